// Registration of first-satellite level 2 and 3 products of realistic size,
// by copy and by link under the real progress runner:
// - P01T: 20 000 soundings over the globe, 28 layers (target 3 s, 600 MB);
// - CLDM: 2000 x 2000 pixels over 10 x 10 degrees (target 1.5 s, 400 MB);
// - TRCF: a global grid of 2880 x 1440 points, eight images (target 12 s,
//   300 MB).
// Prints the wall time and peak memory of each registration and the time
// between its progress marks (its steps: reading, lookup, images, list).
//
// Run by hand: bench_l23 [work directory]

#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "widgets/ProgressThreadDialog.h"

#include "BenchBase.h"
#include "ProductSettingFixture.h"
#include "T1FileName.h"
#include "T1L2CLDMFixture.h"
#include "T1L2FTSFixture.h"
#include "T1L3CAIFixture.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

namespace {

using Bench::Mark;
using Bench::Registration;

// One registration into an empty library.
Registration registerOnce(const QString &path, bool copy)
{
    TalirData::ProductMng lib;
    Bench::freshLibrary(lib);
    return Bench::registerTimed(lib, {path}, copy);
}

// The steps of a registration between the marks it names: (label, from
// mark, to mark).
using Steps = QVector<std::tuple<const char *, int, int>>;

void report(const char *title, const QString &path, double targetMs, double targetMb, const Steps &steps)
{
    std::printf("\n%s (product file %.1f MB; target %.1f s and %.0f MB), resident before %.0f MB\n", title,
                QFileInfo(path).size() / 1048576.0, targetMs / 1000.0, targetMb, Bench::statusMb("VmRSS:"));
    for (const bool copy : {true, false}) {
        Registration best;
        best.ms = 1e30;
        double worst = 0, peak = 0;
        for (int run = 0; run < 3; ++run) {
            const Registration r = registerOnce(path, copy);
            if (r.result != 0) {
                std::printf("  registration failed: %d\n", r.result);
                return;
            }
            if (r.ms < best.ms)
                best = r;
            worst = std::max(worst, r.ms);
            peak = std::max(peak, r.peakMb);
        }
        std::printf("  by %s: %.0f ms (best of 3, worst %.0f ms), peak memory %.0f MB%s\n", copy ? "copy" : "link",
                    best.ms, worst, peak, best.ms <= targetMs && peak <= targetMb ? "" : "  ABOVE TARGET");
        std::printf("   ");
        for (const auto &s : steps) {
            const double from = best.at(std::get<1>(s));
            const double to = best.at(std::get<2>(s));
            std::printf(" %s %.0f ms;", std::get<0>(s), to - from);
        }
        std::printf("\n");
        if (!copy) {
            // One of the product's images compressed again, alone.
            QDirIterator it(QStringLiteral("lib"), {QStringLiteral("*.bin")}, QDir::Files, QDirIterator::Subdirectories);
            QFile image(it.hasNext() ? it.next() : QString());
            if (image.open(QIODevice::ReadOnly)) {
                const QByteArray raw = qUncompress(image.readAll());
                QElapsedTimer t;
                t.start();
                const QByteArray packed = qCompress(raw, 9);
                std::printf("    one image (%s) compressed alone by qCompress at level 9: %.0f ms, %.1f MB\n",
                            qPrintable(QFileInfo(image).fileName()), Bench::elapsedMs(t),
                            packed.size() / 1048576.0);
            }
        }
        if (qEnvironmentVariableIsSet("BENCH_MARKS")) {
            for (const Mark &m : best.marks)
                std::printf(" %d@%.0f", m.value, m.ms);
            std::printf("\n");
        }
    }
}

// The three product files, written by a process of their own so that the
// memory their writing took does not count in the registrations' peaks.
void writeInputs(const QString &dir)
{
    QDir().mkpath(dir);
    {
        // Soundings spread evenly over the globe, 28 layers of a profile.
        Fixture::T1L2FTSProduct p;
        p.type = 5;
        p.scans = 20000;
        std::mt19937 random(5);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int s = 0; s < p.scans; ++s) {
            p.lat.push_back(float(std::asin(2.0 * unit(random) - 1.0) * 180.0 / M_PI));
            p.lon.push_back(float(-180.0 + 360.0 * unit(random)));
        }
        p.value = [](int s, int c) { return float(380.0 + 30.0 * std::sin(s * 0.001 + c * 0.1)); };
        Fixture::writeT1L2FTS(dir + QLatin1Char('/') + Fixture::t1TypeFileName(5), p);
    }
    {
        // A swath of 2000 x 2000 pixels over 10 x 10 degrees, clouds in
        // patches.
        Fixture::T1L2CLDMProduct p;
        p.lines = 2000;
        p.pixels = 2000;
        p.north = 40.0;
        p.south = 30.0;
        p.west = 130.0;
        p.east = 140.0;
        p.flag = [](int i) {
            const int l = i / 2000, c = i % 2000;
            int32_t w = 1;
            for (int t = 0; t < 4; ++t)
                if (std::sin(l * 0.01 + t) * std::cos(c * 0.013 - t) > 0.2)
                    w |= int32_t(1) << (20 + t);
            return w;
        };
        Fixture::writeT1L2CLDM(dir + QLatin1Char('/') + Fixture::t1TypeFileName(7), p);
    }
    {
        // Reflectance of the whole globe at 0.125 degree.
        Fixture::T1L3CAIProduct p;
        p.type = 11;
        p.rows = 1440;
        p.cols = 2880;
        p.west = QStringLiteral("-180");
        p.north = QStringLiteral("90");
        p.value = [](int d, int i) {
            const int r = i / 2880, c = i % 2880;
            return 0.5 + 0.4 * std::sin(r * 0.004 + d) * std::cos(c * 0.003 - d);
        };
        Fixture::writeT1L3CAI(dir + QLatin1Char('/') + Fixture::t1TypeFileName(11), p);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // As the program does (app/main.cpp).
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    Bench::runQuiet();
    if (argc == 3 && qstrcmp(argv[1], "--inputs") == 0) {
        QCoreApplication app(argc, argv);
        writeInputs(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    QApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--register") == 0) {
        QDir::setCurrent(QString::fromLocal8Bit(argv[4]));
        if (!TalirData::ProductSetting::getData())
            return 1;
        const QString in = QString::fromLocal8Bit(argv[3]);
        switch (std::atoi(argv[2])) {
        case 5:
            report("P01T, 20 000 soundings over the globe, 28 layers", in + QLatin1Char('/') + Fixture::t1TypeFileName(5),
                   3000, 600,
                   {{"open+counts+dates+positions", 20, 24}, {"values", 25, 35}, {"lookup", 39, 40},
                    {"28 images", 40, 69}, {"list", 70, 80}});
            break;
        case 7:
            report("CLDM, 2000 x 2000 pixels over 10 x 10 degrees", in + QLatin1Char('/') + Fixture::t1TypeFileName(7),
                   1500, 400,
                   {{"open+counts+dates+positions", 20, 24}, {"flags", 24, 25}, {"decode", 25, 28},
                    {"lookup", 28, 30}, {"4 images", 30, 69}, {"list", 70, 80}});
            break;
        default:
            report("TRCF, global grid of 2880 x 1440 points, 8 images",
                   in + QLatin1Char('/') + Fixture::t1TypeFileName(11), 12000, 300,
                   {{"open+counts+dates", 20, 24}, {"grid+lookup", 25, 40}, {"8 images", 40, 69}, {"list", 70, 80}});
            break;
        }
        return 0;
    }

    QTemporaryDir temp;
    const QString work = Bench::enterWorkDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), temp);
    // The lookup cells of the shipped settings.
    Fixture::writeProductSetting(work, {{"T1L2FTSSWIR/intervalDeg", "1.0"},
                                        {"T1L2FTSTIR/intervalDeg", "1.0"},
                                        {"CLDM/intervalDeg", "0.5"}},
                                 QStringLiteral("0.5"));
    if (!TalirData::ProductSetting::getData()) {
        std::fprintf(stderr, "no product settings\n");
        return 1;
    }
    const QString in = QDir(work).absoluteFilePath(QStringLiteral("in"));
    if (QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--inputs"), in}) != 0) {
        std::fprintf(stderr, "product files not written\n");
        return 1;
    }
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average %s", load.readAll().constData());
    std::fflush(stdout);
    // Each product in a process of its own: a peak is that of one kind of
    // registration, not of memory the ones before left to the allocator.
    for (const int type : {5, 7, 11}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--register"), QString::number(type), in, work});
        child.waitForFinished(-1);
    }
    return 0;
}
