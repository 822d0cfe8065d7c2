// Registration of first-satellite imager level 1B products (type 1, four
// bands) at the shipped product settings (base/config/productSetting.ini):
// square swaths of 1000, 2000 and 4000 pixels of 0.0055 degree (about 11 x
// 11 degrees at 2000), each registered whole under the real progress runner
// in a process of its own (so that its peak memory is that registration's
// and its process's, nothing that ran before), then taken apart into the
// steps of the table runner, and a directory of 20 products registered in
// one job. Prints wall times and peak memory.
//
//   bench_registration [--sizes 1000,2000,4000] [--interval DEG] [--files N] [work directory]
//   bench_registration --write SIZE PATH      writes the swath product of SIZE x SIZE pixels
//   bench_registration --register PATH [DIR] [--copy] [--param DIR] [--marks]
//                                              one registration (by link, or by copy) into an
//                                              empty library under DIR (default: the current
//                                              directory), as a process of its own; prints
//                                              "processMs peakMb result registrationMs"
//
// --interval replaces the shipped interval of the type (TRB0) for a run.

#include "TalirData/FileCommit.h"
#include "TalirData/GridIndex.h"
#include "TalirData/ImageCompression.h"
#include "TalirData/LatLonMap.h"
#include "TalirData/ProductInfo.h"
#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

#include "BenchBase.h"
#include "T1L1BCAIFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

using Bench::resetPeak;
using Bench::statusMb;

double peakMb()
{
    return statusMb("VmHWM:");
}

// Pixel spacing of the swaths in degrees.
constexpr double SPACING = 0.0055;

// A square swath of size x size pixels around (35 N, 135 E), turned by 8
// degrees as an orbit track is, with a smooth radiance and some texture.
Fixture::T1L1BCAIProduct swath(int size, double centreLat = 35.0, double centreLon = 135.0)
{
    Fixture::T1L1BCAIProduct p;
    p.pixels = size;
    p.lines = size;
    const size_t n = size_t(size) * size_t(size);
    p.lat.resize(n);
    p.lon.resize(n);
    const double a = 8.0 * M_PI / 180.0;
    const double half = (size - 1) * SPACING / 2.0;
    for (int l = 0; l < size; ++l) {
        for (int c = 0; c < size; ++c) {
            const double y = half - l * SPACING;
            const double x = c * SPACING - half;
            p.lat[size_t(l) * size_t(size) + size_t(c)] = float(centreLat + x * std::sin(a) + y * std::cos(a));
            p.lon[size_t(l) * size_t(size) + size_t(c)] = float(centreLon + x * std::cos(a) - y * std::sin(a));
        }
    }
    p.radiance = [size](int band, int i) {
        const int l = i / size, c = i % size;
        return float(band * 10 + 50.0 * std::sin(l * 0.01) * std::cos(c * 0.013) + (i % 7) * 0.1);
    };
    return p;
}

// The shipped product settings into dir/config, with the interval of TRB0
// replaced when one is given.
bool installSettings(const QString &dir, double interval)
{
    if (!Bench::installShippedSettings(dir))
        return false;
    if (interval > 0) {
        QSettings s(dir + QStringLiteral("/config/productSetting.ini"), QSettings::IniFormat);
        s.setValue(QStringLiteral("TRB0/intervalDeg"), interval);
        s.sync();
    }
    return true;
}

struct Step {
    double ms = 0;
    double peak = 0;
};

// Times one step: wall time and the peak resident memory while it ran.
template <typename Job>
void timed(Step &step, Job job)
{
    resetPeak();
    QElapsedTimer t;
    t.start();
    job();
    step.ms += Bench::elapsedMs(t);
    step.peak = std::max(step.peak, peakMb());
}

struct Steps {
    Step positions, lookup, nearest, read, gather, compress, write;
    qint64 packedBytes = 0;
};

// The table runner's work for the four bands, step by step and one after
// another, with the same pieces it uses.
Steps timeSteps(const QString &path, const QString &outDir, double interval)
{
    using namespace TalirData;
    Steps s;
    const hid_t file = fileOpenHdf(path);
    QVector<float> lat, lon;
    timed(s.positions, [&] {
        tlkfuncReadr4(file, "/Data/geolocation/latitude", lat);
        tlkfuncReadr4(file, "/Data/geolocation/longitude", lon);
    });
    GridIndex index;
    {
        LatLonMap map(interval);
        timed(s.lookup, [&] { map.fill(lat, lon); });
        timed(s.nearest, [&] { index.build(lat, lon, map, GRID_WIDTH, GRID_HEIGHT); });
    }
    const QVector<float> invalid{-9999.0f, -9998.0f, -9000.0f, -8000.0f};
    for (int b = 1; b <= 4; ++b) {
        QVector<float> values, grid;
        QByteArray packed;
        timed(s.read, [&] {
            tlkfuncReadr4(file, QByteArray("/Data/radiance/band") + QByteArray::number(b) + "Radiance", values);
        });
        timed(s.gather, [&] { index.gather<float>(values, invalid, grid); });
        timed(s.compress, [&] {
            packed = compressImage(reinterpret_cast<const char *>(grid.constData()),
                                   qint64(grid.size()) * qint64(sizeof(float)));
        });
        s.packedBytes += packed.size();
        timed(s.write, [&] {
            commitFile(outDir + QStringLiteral("/band%1_image.bin").arg(b), packed.constData(), packed.size());
        });
    }
    fileCloseHdf(file);
    return s;
}

// Registers the files into a new, empty library under dir/lib in one job of
// the real progress runner, as the main window's registration job does.
Bench::Registration registerFiles(const QString &dir, const QStringList &paths, bool copy)
{
    QDir::setCurrent(dir);
    TalirData::ProductMng lib;
    Bench::freshLibrary(lib);
    return Bench::registerTimed(lib, paths, copy);
}

void printStep(const char *name, const Step &s)
{
    std::printf("    %-34s %8.0f ms   peak %6.0f MB\n", name, s.ms, s.peak);
}

int benchSizes(const QString &work, const QList<int> &sizes, int files)
{
    const TalirData::ProductSetting *settings = TalirData::ProductSetting::getData();
    if (!settings) {
        std::fprintf(stderr, "no product settings\n");
        return 1;
    }
    const double interval = settings->intervalTRB0;
    std::printf("type-1 product, 4 bands, pixel spacing %.4f degree, lookup interval %.2f (TRB0), %d threads\n",
                SPACING, interval, QThread::idealThreadCount());

    // Each whole registration runs in a child process in work/child, at the
    // settings of this run (--interval included).
    const QString child = work + QStringLiteral("/child");
    QDir().mkpath(child + QStringLiteral("/config"));
    QFile::remove(child + QStringLiteral("/config/productSetting.ini"));
    if (!QFile::copy(work + QStringLiteral("/config/productSetting.ini"),
                     child + QStringLiteral("/config/productSetting.ini"))) {
        std::fprintf(stderr, "cannot copy the product settings for the child processes\n");
        return 1;
    }

    for (const int size : sizes) {
        const QString dir = work + QStringLiteral("/in%1").arg(size);
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + Fixture::t1l1bcaiFileName();
        if (!Fixture::writeT1L1BCAI(path, swath(size))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("\n%d x %d pixels (%.1f x %.1f degrees, product file %.0f MB), resident before %.0f MB\n", size,
                    size, size * SPACING, size * SPACING, QFileInfo(path).size() / 1048576.0, statusMb("VmRSS:"));

        const int runs = size >= 4000 ? 3 : 5;
        for (const bool copy : {false, true}) {
            std::vector<double> times, processes;
            double peak = 0;
            for (int run = 0; run < runs; ++run) {
                const Bench::ChildRegistration r
                    = Bench::registerInChild(QCoreApplication::applicationFilePath(), path, child, QString(), copy);
                if (r.result != 0) {
                    std::printf("  registration failed: %d\n", r.result);
                    return 1;
                }
                times.push_back(r.ms);
                processes.push_back(r.processMs);
                peak = std::max(peak, r.peakMb);
            }
            std::sort(times.begin(), times.end());
            std::sort(processes.begin(), processes.end());
            std::printf("  registration by %s: %.0f ms (median of %d, each in a process of its own; best %.0f, "
                        "worst %.0f ms), whole process %.0f ms; peak memory of its process %.0f MB\n",
                        copy ? "copy" : "link", times[times.size() / 2], runs, times.front(), times.back(),
                        processes[processes.size() / 2], peak);
        }

        const QString out = work + QStringLiteral("/steps");
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        const Steps s = timeSteps(path, out, interval);
        std::printf("  steps, one after another (peak: the process's resident peak during the step):\n");
        printStep("positions read", s.positions);
        printStep("lookup built", s.lookup);
        printStep("nearest sample chosen (once)", s.nearest);
        printStep("4 bands read", s.read);
        printStep("4 gathers", s.gather);
        printStep("4 compressions", s.compress);
        printStep("4 writes", s.write);
        std::printf("    image files %.1f MB in all\n", s.packedBytes / 1048576.0);
        QFile::remove(path);
    }

    if (files > 0) {
        const QString dir = work + QStringLiteral("/directory");
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        QStringList paths;
        for (int i = 0; i < files; ++i) {
            const QString path = dir + QLatin1Char('/') + Fixture::t1l1bcaiFileName(QStringLiteral("20100305"), 100 + i);
            if (!Fixture::writeT1L1BCAI(path, swath(1000, 20.0 + i, 100.0 + 3.0 * i)))
                return 1;
            paths << path;
        }
        const Bench::Registration r = registerFiles(work, paths, false);
        if (r.result != 0) {
            std::printf("directory registration failed: %d\n", r.result);
            return 1;
        }
        std::printf("\ndirectory of %d products of 1000 x 1000 pixels, by link, one job in this process: %.0f ms "
                    "(%.0f ms a product); the process's peak while the job ran %.0f MB, resident before the job "
                    "%.0f MB and after it %.0f MB\n",
                    files, r.ms, r.ms / files, r.peakMb, r.beforeMb, r.afterMb);
        QDir(dir).removeRecursively();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::runQuiet();
    QElapsedTimer processTime;
    processTime.start();
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    if (args.size() == 3 && args[0] == QLatin1String("--write")) {
        const int size = args[1].toInt();
        return size > 0 && Fixture::writeT1L1BCAI(args[2], swath(size)) ? 0 : 1;
    }
    Bench::RegisterArgs reg;
    if (Bench::registerArgs(args, reg))
        return Bench::registerAsProcess(reg.path, reg.dir, reg.param, reg.copy, processTime, reg.marks);
    QList<int> sizes{1000, 2000, 4000};
    double interval = 0;
    int files = 20;
    QString work;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sizes") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString &s : args[++i].split(QLatin1Char(',')))
                sizes << s.toInt();
        } else if (args[i] == QLatin1String("--interval") && i + 1 < args.size()) {
            interval = args[++i].toDouble();
        } else if (args[i] == QLatin1String("--files") && i + 1 < args.size()) {
            files = args[++i].toInt();
        } else {
            work = args[i];
        }
    }
    QTemporaryDir temp;
    work = Bench::enterWorkDir(work.isEmpty() ? QString() : QFileInfo(work).absoluteFilePath(), temp);
    if (!installSettings(work, interval)) {
        std::fprintf(stderr, "cannot copy the shipped product settings\n");
        return 1;
    }
    return benchSizes(work, sizes, files);
}
