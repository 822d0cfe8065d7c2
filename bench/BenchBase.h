#ifndef BENCH_BENCHBASE_H
#define BENCH_BENCHBASE_H

// Shared by the benchmarks of the main program: a base directory laid out as
// the build's ready one (its settings, default colour files and offline tile
// trees) and a library filled with real registrations of first-satellite
// imager level 1B products.

#include "T1L1BCAIFixture.h"

#include "TalirData/ProductMng.h"
#include "widgets/ProgressThreadDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace Bench {

inline double medianMs(int runs, const std::function<void()> &job)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        job();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A memory figure of /proc/self/status in MB ("VmHWM:" peak, "VmRSS:" now).
inline double statusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Starts a new peak from the memory in use now: what was freed before is
// given back first, then writing 5 to clear_refs resets VmHWM.
inline void resetPeak()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The ready base directory of the build, beside the benchmark programs.
inline QString buildBaseDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../base");
}

// Lays out a base directory at dir from the build's one: a copy of its
// configuration files, its tile trees linked, an empty library; then makes
// dir the current directory. False when the build's base is missing.
inline bool makeBaseDir(const QString &dir)
{
    const QString from = buildBaseDir();
    if (!QFileInfo::exists(from + QStringLiteral("/config/userApp.ini"))) {
        std::fprintf(stderr, "no ready base directory at %s\n", qPrintable(from));
        return false;
    }
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + QStringLiteral("/config"));
    QDir().mkpath(dir + QStringLiteral("/library"));
    QDirIterator it(from + QStringLiteral("/config"), QDir::Files);
    while (it.hasNext()) {
        const QString src = it.next();
        QFile::copy(src, dir + QStringLiteral("/config/") + it.fileName());
    }
    QFile::link(QFileInfo(from + QStringLiteral("/tiles")).canonicalFilePath(), dir + QStringLiteral("/tiles"));
    return QDir::setCurrent(dir);
}

// A swath of size x size pixels, 11 x 11 degrees, north-west corner at
// (lat, lon), with a smooth radiance and a little texture.
inline Fixture::T1L1BCAIProduct swath(int size, double lat, double lon)
{
    Fixture::T1L1BCAIProduct p;
    p.pixels = size;
    p.lines = size;
    p.north = lat;
    p.south = lat - 11.0;
    p.west = lon;
    p.east = lon + 11.0;
    p.radiance = [size](int band, int i) {
        const int l = i / size, c = i % size;
        return float(band * 10 + 50.0 + 50.0 * std::sin(l * 0.01) * std::cos(c * 0.013) + (i % 7) * 0.1);
    };
    return p;
}

// Writes and registers (by link) `count` type-1 products of the given swath
// size into the library of the current base directory, spread over the
// globe; their product files go to inbox. False on the first failure.
inline bool registerType1(int count, int size, const QString &inbox)
{
    QDir().mkpath(inbox);
    TalirData::ProductMng lib;
    if (!lib.init(QString(), QStringLiteral("library")))
        return false;
    lib.ReadListFile();
    for (int i = 0; i < count; ++i) {
        const QString path
            = inbox + QLatin1Char('/') + Fixture::t1l1bcaiFileName(QStringLiteral("20100305"), 100 + i, 1 + i);
        if (!Fixture::writeT1L1BCAI(path, swath(size, 60.0 - 12.0 * (i % 10), -170.0 + 33.0 * (i % 10))))
            return false;
        int result = -1;
        CstmForm::ProgressThreadDialog runner(CstmForm::MultiProgressDialog::DISPMODE(0), true, nullptr);
        runner.setMinMaxIndividualProgressValue(0, 100);
        runner.runExec([&] { result = lib.RegiNewProduct(path, false, runner); });
        if (result != 0) {
            std::fprintf(stderr, "registration %d failed: %d\n", i, result);
            return false;
        }
    }
    return true;
}

} // namespace Bench

#endif // BENCH_BENCHBASE_H
