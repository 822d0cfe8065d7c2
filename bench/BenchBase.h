#ifndef BENCH_BENCHBASE_H
#define BENCH_BENCHBASE_H

// Shared by the benchmark programs: their quiet offscreen start and work
// directory, times and memory figures, registrations timed under the real
// progress runner with the marks of their progress values (also each in a
// process of its own, so that its peak memory is its own), a base
// directory laid out as the build's ready one (its settings, default colour
// files and offline tile trees) and a library filled with real
// registrations of first-satellite imager level 1B products.

#include "T1L1BCAIFixture.h"

#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "widgets/ProgressThreadDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace Bench {

// A benchmark runs offscreen (unless keepPlatform and a platform is set)
// and without debug lines; called before the application object is made.
inline void runQuiet(bool keepPlatform = false)
{
    if (!keepPlatform || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
}

// The work directory of a run, made and entered: the one given, else the
// temporary one.
inline QString enterWorkDir(const QString &given, const QTemporaryDir &temp)
{
    const QString work = given.isEmpty() ? temp.path() : given;
    QDir().mkpath(work);
    QDir::setCurrent(work);
    return work;
}

// Milliseconds since the timer started.
inline double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

inline double medianMs(int runs, const std::function<void()> &job)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        job();
        times.push_back(elapsedMs(timer));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The mean time of a run over runs runs one after another, job(i) being
// run i.
inline double meanMs(int runs, const std::function<void(int)> &job)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        job(i);
    return elapsedMs(timer) / runs;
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

// The shipped product settings (base/config/productSetting.ini) as
// dir/config/productSetting.ini; false when they cannot be copied.
inline bool installShippedSettings(const QString &dir)
{
    QDir().mkpath(dir + QStringLiteral("/config"));
    const QString target = dir + QStringLiteral("/config/productSetting.ini");
    QFile::remove(target);
    return QFile::copy(QStringLiteral(PROJECT_SOURCE_DIR "/base/config/productSetting.ini"), target);
}

// An empty storage root (relative to the current directory) and the library
// on it, its list read; param is the tool kit's parameter directory.
inline void freshLibrary(TalirData::ProductMng &lib, const QString &param = QString(),
                         const QString &root = QStringLiteral("lib"))
{
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    lib.init(param, root);
    lib.ReadListFile();
}

// A progress value set during a registration: when, in ms from its start,
// and with peaks per mark the peak memory since the mark before.
struct Mark {
    int value = 0;
    double ms = 0;
    double peakMb = 0;
};

// One registration job: its result, wall time, peak memory while it ran,
// resident memory before and after, and every progress value it set.
struct Registration {
    int result = 1;
    double ms = 0;
    double peakMb = 0;
    double beforeMb = 0;
    double afterMb = 0;
    QVector<Mark> marks;

    // When a value was first set, or -1.
    double at(int value) const
    {
        for (const Mark &m : marks)
            if (m.value == value)
                return m.ms;
        return -1;
    }
    // From the first mark of a to the first of b, or -1.
    double between(int a, int b) const
    {
        const double ta = at(a), tb = at(b);
        return ta >= 0 && tb >= 0 ? tb - ta : -1;
    }
};

// Registers the files one after another (stopping at the first failure) in
// one job of the real progress runner, as the main window's registration
// job does, and times it. With peaksPerMark each mark takes the peak since
// the mark before and starts a new one; the job's peak is then the largest.
inline Registration registerTimed(TalirData::ProductMng &lib, const QStringList &paths, bool copy,
                                  bool peaksPerMark = false)
{
    Registration r;
    CstmForm::ProgressThreadDialog runner(CstmForm::MultiProgressDialog::DISPMODE(0), true, nullptr);
    runner.setMinMaxIndividualProgressValue(0, 100);
    QElapsedTimer t;
    QMutex lock;
    // Runs on the worker at each progress value.
    QObject::connect(
        &runner, &CstmForm::ProgressThreadDialog::emitIndividualProgressValue, &runner,
        [&](int value) {
            QMutexLocker locked(&lock);
            Mark m{value, elapsedMs(t), 0};
            if (peaksPerMark) {
                m.peakMb = statusMb("VmHWM:");
                resetPeak();
            }
            r.marks.append(m);
        },
        Qt::DirectConnection);
    resetPeak();
    r.beforeMb = statusMb("VmRSS:");
    t.start();
    runner.runExec([&] {
        for (const QString &path : paths) {
            r.result = lib.RegiNewProduct(path, copy, runner);
            if (r.result != 0)
                break;
        }
    });
    r.ms = elapsedMs(t);
    r.peakMb = statusMb("VmHWM:");
    for (const Mark &m : qAsConst(r.marks))
        r.peakMb = std::max(r.peakMb, m.peakMb);
    r.afterMb = statusMb("VmRSS:");
    return r;
}

// One registration in a process of its own: what the child printed.
struct ChildRegistration {
    int result = 1;
    // The child's whole life, from its start to its exit, as its parent saw
    // it; and the registration job alone, as the child timed it.
    double processMs = 0;
    double ms = 0;
    // The child's resident peak: its start (Qt, the libraries) and this one
    // registration, nothing else.
    double peakMb = 0;
};

// The --register mode of the benchmark programs: registers path (by copy
// or by link) into an empty library under dir with the tool kit's
// parameter directory param, dir holding config/productSetting.ini (the
// shipped one is put there when it has none). Prints "processMs peakMb
// result registrationMs" (with marks, first each progress value and the ms
// at which it was set, on standard error) and returns 0 when the
// registration succeeded. processTime runs from the start of main.
inline int registerAsProcess(const QString &path, const QString &dir, const QString &param, bool copy,
                             const QElapsedTimer &processTime, bool marks = false);

// Runs `program --register path dir [--param param] [--copy]` and reads
// what it printed; result stays 1 when the child could not be run.
inline ChildRegistration registerInChild(const QString &program, const QString &path, const QString &dir,
                                         const QString &param = QString(), bool copy = false);

// The options of the --register mode in args (after the program name):
// --register PATH [DIR] [--param DIR] [--copy] [--marks]. False when args
// are not that mode.
struct RegisterArgs {
    QString path;
    QString dir;
    QString param;
    bool copy = false;
    bool marks = false;
};
inline bool registerArgs(const QStringList &args, RegisterArgs &out)
{
    if (args.size() < 2 || args[0] != QLatin1String("--register"))
        return false;
    out.path = QFileInfo(args[1]).absoluteFilePath();
    out.dir = QDir::currentPath();
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--param") && i + 1 < args.size())
            out.param = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == QLatin1String("--copy"))
            out.copy = true;
        else if (args[i] == QLatin1String("--marks"))
            out.marks = true;
        else
            out.dir = QFileInfo(args[i]).absoluteFilePath();
    }
    return true;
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
        const int result = registerTimed(lib, {path}, false).result;
        if (result != 0) {
            std::fprintf(stderr, "registration %d failed: %d\n", i, result);
            return false;
        }
    }
    return true;
}

inline int registerAsProcess(const QString &path, const QString &dir, const QString &param, bool copy,
                             const QElapsedTimer &processTime, bool marks)
{
    QDir().mkpath(dir);
    QDir::setCurrent(dir);
    if (!QFileInfo::exists(dir + QStringLiteral("/config/productSetting.ini")) && !installShippedSettings(dir))
        return 1;
    if (!TalirData::ProductSetting::getData())
        return 1;
    const double startPeak = statusMb("VmHWM:");
    TalirData::ProductMng lib;
    freshLibrary(lib, param);
    const Registration r = registerTimed(lib, {path}, copy);
    if (marks)
        for (const Mark &m : r.marks)
            std::fprintf(stderr, "%3d %8.1f ms\n", m.value, m.ms);
    std::printf("%.0f %.0f %d %.1f\n", elapsedMs(processTime), std::max(startPeak, r.peakMb), r.result, r.ms);
    std::fflush(stdout);
    return r.result == 0 ? 0 : 1;
}

inline ChildRegistration registerInChild(const QString &program, const QString &path, const QString &dir,
                                         const QString &param, bool copy)
{
    ChildRegistration c;
    QStringList args{QStringLiteral("--register"), path, dir};
    if (!param.isEmpty())
        args << QStringLiteral("--param") << param;
    if (copy)
        args << QStringLiteral("--copy");
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    child.start(program, args);
    if (!child.waitForFinished(-1))
        return c;
    c.processMs = elapsedMs(t);
    // The last line is the child's own; the tool kit may print before it.
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> f = lines.isEmpty() ? QList<QByteArray>() : lines.last().split(' ');
    if (f.size() >= 4) {
        c.peakMb = f[1].toDouble();
        c.result = f[2].toInt();
        c.ms = f[3].toDouble();
    }
    return c;
}

} // namespace Bench

#endif // BENCH_BENCHBASE_H
