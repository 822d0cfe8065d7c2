// Registration of second-satellite imager products of realistic size, at
// the grid intervals 0.1 and 0.5 and at the one the shipped settings give:
// level 1B (both views 2000 x 2000 over about 10 x 10 degrees), level 1A
// forward (bands 1 to 4 of 2056 x 4000 pixels, band 5 of 1024 x 2000,
// geolocated from the synthetic sensor parameter files), aerosol (2000 x
// 2000) and cloud discrimination (two views of 2000 x 2000). Prints the wall
// time and peak memory of each registration (by link, under the real
// progress runner) and of its steps, the spans between its progress values.
//
// Run by hand: bench_cai2_products [work directory]
//
// For whole-process comparisons (compare_floor.sh):
//   bench_cai2_products --write-l1b-of L1A_PATH PARAM_DIR PATH
//       writes a level 1B product of the scene of a level 1A forward
//       product: both views of its fine bands' size, the forward view at
//       the geolocated positions of its band 1, the backward view 0.2
//       degree north of them
//   bench_cai2_products --register PATH [DIR] [--copy] [--param DIR] [--marks]
//       one registration as a process of its own (see bench_registration)

#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "TalirData/TlkWrapper.h"
#include "TalirData/TlkWrapperCai2.h"
#include "widgets/ProgressThreadDialog.h"

#include "BenchBase.h"
#include "Cai2Fixture.h"
#include "T2L1ACAIFixture.h"
#include "T2L1BCAIFixture.h"
#include "T2L2AERPFixture.h"
#include "T2L2CLDDFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Bench::Mark;
using Bench::Registration;
using Bench::statusMb;

double wave(int i, int pixels, double phase)
{
    const int l = i / pixels, c = i % pixels;
    return 0.5 + 0.25 * std::sin(l * 0.01 + phase) * std::cos(c * 0.013) + (i % 7) * 0.01;
}

Fixture::Cai2Swath swath(double shift)
{
    return Fixture::Cai2Swath{2000, 2000, 40.0 + shift, 30.0 + shift, 130.0 + shift, 140.0 + shift, {}, {}};
}

// One benchmark case: a product file and the names of the steps between
// its progress values.
struct Case {
    const char *title;
    QString fileName;
    std::function<bool(const QString &)> write;
    double TalirData::ProductSetting::*interval;
    std::function<QString(int)> stepAfter;
};

// The steps of the library and the read sequence, shared by every class.
QString commonStep(int v)
{
    if (v < 20)
        return QStringLiteral("library: storage directory");
    if (v < 25)
        return QStringLiteral("read sequence: sizes, dates, positions");
    if (v == 69)
        return QStringLiteral("end of reading, file closed");
    if (v >= 70)
        return QStringLiteral("metadata and list file");
    return QString();
}

// One registration into an empty library, each progress value with the
// peak since the value before.
Registration registerOnce(const QString &path)
{
    TalirData::ProductMng lib;
    Bench::freshLibrary(lib, QStringLiteral("param"));
    return Bench::registerTimed(lib, {path}, false, true);
}

void printSteps(const Case &c, const Registration &reg)
{
    // Time and peak of each step, summed (time) and maxed (peak) over the
    // spans that start at a value of that step.
    QMap<QString, QPair<double, double>> steps;
    QStringList order;
    for (int i = 0; i + 1 < reg.marks.size(); ++i) {
        const Mark &from = reg.marks.at(i);
        const Mark &to = reg.marks.at(i + 1);
        QString name = commonStep(from.value);
        if (name.isEmpty())
            name = c.stepAfter(from.value);
        if (!steps.contains(name))
            order << name;
        auto &s = steps[name];
        s.first += to.ms - from.ms;
        s.second = std::max(s.second, to.peakMb);
    }
    for (const QString &name : qAsConst(order))
        std::printf("      %-58s %7.0f ms  peak %5.0f MB\n", qPrintable(name), steps[name].first, steps[name].second);
}

// The level 1B product of the scene of a level 1A forward product (see the
// head of the file); false when the level 1A product cannot be geolocated.
bool writeLevel1BOf(const QString &level1A, const QString &param, const QString &path)
{
    const hid_t file = TalirData::fileOpenHdf(level1A);
    if (file < 0)
        return false;
    int pixels = 0, lines = 0;
    QVector<double> lat, lon;
    const bool ok = TalirData::tlkfuncReadi4s(file, "/SceneAttribute/pixels_500", pixels) == 0
        && TalirData::tlkfuncReadi4s(file, "/SceneAttribute/lines_500", lines) == 0
        && TalirData::tlkfuncCai2Setlatlon(file, 1, 1, lines, pixels, 1, param, lat, lon) == 0;
    TalirData::fileCloseHdf(file);
    if (!ok)
        return false;
    Fixture::T2L1BCAIProduct p;
    for (Fixture::Cai2Swath *view : {&p.forward, &p.backward}) {
        view->pixels = pixels;
        view->lines = lines;
        const double north = view == &p.backward ? 0.2 : 0.0;
        view->lat.resize(size_t(lat.size()));
        view->lon.resize(size_t(lon.size()));
        for (int i = 0; i < lat.size(); ++i) {
            view->lat[size_t(i)] = float(lat[i] + north);
            view->lon[size_t(i)] = float(lon[i]);
        }
    }
    p.radiance = [pixels](int band, int i) { return float(150.0 * wave(i, pixels, band)); };
    return Fixture::writeT2L1BCAI(path, p);
}

} // namespace

int main(int argc, char **argv)
{
    Bench::runQuiet();
    QElapsedTimer processTime;
    processTime.start();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args[0] == QLatin1String("--write-l1b-of"))
        return writeLevel1BOf(args[1], args[2], args[3]) ? 0 : 1;
    Bench::RegisterArgs reg;
    if (Bench::registerArgs(args, reg))
        return Bench::registerAsProcess(reg.path, reg.dir, reg.param, reg.copy, processTime, reg.marks);

    QTemporaryDir temp;
    const QString work = Bench::enterWorkDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), temp);
    // The shipped settings, the intervals the program reads.
    if (!Bench::installShippedSettings(work)) {
        std::fprintf(stderr, "no shipped product settings\n");
        return 1;
    }
    TalirData::ProductSetting *settings = TalirData::ProductSetting::getData();
    if (!settings || !Fixture::Cai2ParameterFiles().write(QStringLiteral("param"))) {
        std::fprintf(stderr, "no product settings or parameter files\n");
        return 1;
    }

    const QVector<Case> cases{
        {"type 19, level 1B: ten bands, both views 2000 x 2000 over 10 x 10 degrees", Fixture::t2CaiL1BFileName(),
         [](const QString &path) {
             Fixture::T2L1BCAIProduct p;
             p.forward = swath(0.0);
             p.backward = swath(0.05);
             p.radiance = [](int band, int i) { return float(150.0 * wave(i, 2000, band)); };
             return Fixture::writeT2L1BCAI(path, p);
         },
         &TalirData::ProductSetting::intervalCL1B,
         [](int v) {
             if (v < 30)
                 return QStringLiteral("table start");
             switch ((v - 27) % 3) {
             case 0: return QStringLiteral("bands: view positions (first band), lookup, choice, read");
             case 1: return QStringLiteral("bands: size check");
             default: return QStringLiteral("bands: gather, compress and write (thread pool)");
             }
         }},
        {"type 13, level 1A forward: bands 1-4 of 2056 x 4000, band 5 of 1024 x 2000",
         Fixture::t2CaiL1AFileName('F'),
         [](const QString &path) {
             Fixture::Cai2Orbit orbit;
             orbit.lonDeg = 135.0;
             orbit.equatorTime = 5000.0 - 25.0 * M_PI / 180.0 / orbit.rate;
             Fixture::T2L1ACAIProduct p = Fixture::T2L1ACAIProduct::make(orbit, 4000, 5000.0, 0.075, 2056, 1024, 50);
             p.bands = {1, 2, 3, 4, 5};
             p.image = [](int band, int line, int pixel) {
                 return short(750 + 600 * std::sin(line * 0.003 + band) * std::cos(pixel * 0.004) + pixel % 5);
             };
             return p.write(path);
         },
         &TalirData::ProductSetting::intervalT2L1ACAI,
         [](int v) {
             if (v < 30)
                 return QStringLiteral("table start");
             switch ((v - 30) % 7) {
             case 0: return QStringLiteral("bands: geolocation");
             case 2: return QStringLiteral("bands: image read beside the choice of samples");
             case 4: return QStringLiteral("bands: size check");
             default: return QStringLiteral("bands: gather, compress and write (thread pool)");
             }
         }},
        {"type 21, aerosol: 2000 x 2000 pixels, seven images", Fixture::t2CaiL2FileName(QStringLiteral("AERP")),
         [](const QString &path) {
             Fixture::T2L2AERPProduct p;
             p.pixels = p.lines = 2000;
             p.forward = swath(0.0);
             p.backward = swath(0.05);
             p.usedData = [](int i) { return static_cast<signed char>((i / 2000) % 3); };
             p.record = [](int r, int i, int k) {
                 return k == 9 ? 1.0f : float((r + 1) * 0.1 * wave(i, 2000, k));
             };
             p.plain = [](int q, int i) { return float((q + 1) * wave(i, 2000, q)); };
             return Fixture::writeT2L2AERP(path, p);
         },
         &TalirData::ProductSetting::intervalAERP,
         [](int v) {
             return v < 39 ? QStringLiteral("counts, views, records; seven images")
                           : QStringLiteral("(no image step)");
         }},
        {"type 20, cloud discrimination: two views of 2000 x 2000", Fixture::t2CaiL2FileName(QStringLiteral("CLDD")),
         [](const QString &path) {
             Fixture::T2L2CLDDProduct p;
             p.forward = swath(0.0);
             p.backward = swath(0.05);
             p.word = [](bool fwd, int i) {
                 const double w = wave(i, 2000, fwd ? 0.0 : 1.0);
                 int word = i % 11 == 0 ? 1 : 0;
                 for (int t = 1; t <= 4; ++t)
                     if (w > 0.45 + 0.05 * t)
                         word |= 1 << (23 + t);
                 return word;
             };
             return Fixture::writeT2L2CLDD(path, p);
         },
         &TalirData::ProductSetting::intervalCLDD,
         [](int v) { return v < 39 ? QStringLiteral("counts, words") : QStringLiteral("eight images"); }},
    };

    for (const Case &c : cases) {
        const QString dir = work + QStringLiteral("/in");
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + c.fileName;
        if (!c.write(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("\n%s\n  product file %.0f MB, resident before %.0f MB\n", c.title,
                    QFileInfo(path).size() / 1048576.0, statusMb("VmRSS:"));
        const double shipped = settings->*c.interval;
        QVector<double> intervals{0.1, 0.5};
        if (!intervals.contains(shipped))
            intervals.append(shipped);
        for (const double interval : qAsConst(intervals)) {
            settings->*c.interval = interval;
            Registration best;
            double worst = 0;
            for (int run = 0; run < 2; ++run) {
                const Registration r = registerOnce(path);
                if (r.result != 0) {
                    std::printf("  registration failed: %d\n", r.result);
                    return 1;
                }
                worst = std::max(worst, r.ms);
                if (run == 0 || r.ms < best.ms) {
                    const double peak = std::max(best.peakMb, r.peakMb);
                    best = r;
                    best.peakMb = peak;
                } else {
                    best.peakMb = std::max(best.peakMb, r.peakMb);
                }
            }
            std::printf("  interval %.2f%s: registration %.0f ms (best of 2, worst %.0f ms), peak memory %.0f MB\n",
                        interval, interval == shipped ? " (shipped)" : "", best.ms, worst, best.peakMb);
            printSteps(c, best);
        }
        settings->*c.interval = shipped;
        QDir(dir).removeRecursively();
    }
    return 0;
}
