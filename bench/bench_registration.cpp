// Registration of a first-satellite imager level 1B product (type 1) of
// realistic size: four bands over a swath of about 10 x 10 degrees, once of
// 2000 x 2000 pixels and once of 500 x 500. Prints the wall time and the
// peak memory of whole registrations (by copy and by link, under the real
// progress runner) and of their steps (read, resample, compress, write).
//
// Run by hand: bench_registration [work directory]

#include "TalirData/LatLonMap.h"
#include "TalirData/ProductInfo.h"
#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

#include "ProductSettingFixture.h"
#include "T1L1BCAIFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

// A memory figure of /proc/self/status in MB: "VmHWM:" the peak resident
// memory since the last reset, "VmRSS:" the current one.
double statusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

double peakMb()
{
    return statusMb("VmHWM:");
}

// Starts a new peak (Linux: writing 5 to clear_refs resets VmHWM).
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

Fixture::T1L1BCAIProduct swath(int size)
{
    Fixture::T1L1BCAIProduct p;
    p.pixels = size;
    p.lines = size;
    p.north = 40.0;
    p.south = 30.0;
    p.west = 130.0;
    p.east = 140.0;
    // Smooth radiance with a little texture, as an image has.
    p.radiance = [size](int band, int i) {
        const int l = i / size, c = i % size;
        return float(band * 10 + 50.0 * std::sin(l * 0.01) * std::cos(c * 0.013) + (i % 7) * 0.1);
    };
    return p;
}

struct Steps {
    double read = 0, resample = 0, compress = 0, write = 0;
};

// The registration's image work taken apart: the same operations the
// product class runs, timed one by one.
Steps timeSteps(const QString &path, const QString &outDir, double interval)
{
    Steps s;
    QElapsedTimer t;
    t.start();
    const hid_t file = TalirData::fileOpenHdf(path);
    QVector<float> lat, lon;
    TalirData::tlkfuncReadr4(file, "/Data/geolocation/latitude", lat);
    TalirData::tlkfuncReadr4(file, "/Data/geolocation/longitude", lon);
    TalirData::LatLonMap map(interval);
    for (int i = 0; i < lat.size(); ++i)
        map.setLatLon(lat[i], lon[i], i);
    map.prepare();
    s.read += t.nsecsElapsed() / 1e6;
    const QVector<float> invalid{-9999.0f, -9998.0f, -9000.0f, -8000.0f};
    for (int b = 1; b <= 4; ++b) {
        t.restart();
        QVector<float> values;
        TalirData::tlkfuncReadr4(file, QByteArray("/Data/radiance/band") + QByteArray::number(b) + "Radiance",
                                 values);
        s.read += t.nsecsElapsed() / 1e6;
        t.restart();
        QVector<float> grid;
        TalirData::ProductInfo::thinningImage<float, float>(lat, lon, 3600, 1800, values, grid, map, invalid);
        s.resample += t.nsecsElapsed() / 1e6;
        t.restart();
        const QByteArray packed
            = qCompress(reinterpret_cast<const uchar *>(grid.constData()), int(grid.size() * sizeof(float)), 9);
        s.compress += t.nsecsElapsed() / 1e6;
        t.restart();
        QSaveFile out(outDir + QStringLiteral("/band%1_image.bin").arg(b));
        if (out.open(QIODevice::WriteOnly)) {
            out.write(packed);
            out.commit();
        }
        s.write += t.nsecsElapsed() / 1e6;
    }
    TalirData::fileCloseHdf(file);
    return s;
}

int registerOnce(const QString &path, bool copy, double &ms, double &peak)
{
    QDir(QStringLiteral("lib")).removeRecursively();
    QDir().mkpath(QStringLiteral("lib"));
    TalirData::ProductMng lib;
    lib.init(QString(), QStringLiteral("lib"));
    lib.ReadListFile();
    int result = 1;
    CstmForm::ProgressThreadDialog runner(CstmForm::MultiProgressDialog::DISPMODE(0), true, nullptr);
    runner.setMinMaxIndividualProgressValue(0, 100);
    resetPeak();
    QElapsedTimer t;
    t.start();
    runner.runExec([&] { result = lib.RegiNewProduct(path, copy, runner); });
    ms = t.nsecsElapsed() / 1e6;
    peak = peakMb();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);

    QTemporaryDir temp;
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    QDir().mkpath(work);
    QDir::setCurrent(work);
    Fixture::writeProductSetting(work);
    const TalirData::ProductSetting *settings = TalirData::ProductSetting::getData();
    if (!settings) {
        std::fprintf(stderr, "no product settings\n");
        return 1;
    }

    std::printf("registration of a type-1 product, 4 bands, swath 10 x 10 degrees, interval %.2f\n",
                settings->intervalTRB0);
    for (const int size : {2000, 500}) {
        const QString name = Fixture::t1l1bcaiFileName();
        const QString dir = work + QStringLiteral("/in%1").arg(size);
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + name;
        Fixture::writeT1L1BCAI(path, swath(size));
        std::printf("\n%d x %d pixels (product file %.1f MB), resident before %.0f MB\n", size, size,
                    QFileInfo(path).size() / 1048576.0, statusMb("VmRSS:"));

        for (const bool copy : {true, false}) {
            double best = 1e30, worst = 0, peak = 0;
            for (int run = 0; run < 3; ++run) {
                double ms = 0, p = 0;
                const int r = registerOnce(path, copy, ms, p);
                if (r != 0) {
                    std::printf("  registration failed: %d\n", r);
                    return 1;
                }
                best = std::min(best, ms);
                worst = std::max(worst, ms);
                peak = std::max(peak, p);
            }
            std::printf("  registration by %s: %.0f ms (best of 3, worst %.0f ms), peak memory %.0f MB\n",
                        copy ? "copy" : "link", best, worst, peak);
        }

        QDir().mkpath(QStringLiteral("steps"));
        resetPeak();
        const Steps s = timeSteps(path, QStringLiteral("steps"), settings->intervalTRB0);
        std::printf("  steps: read %.0f ms (positions, map, 4 bands), resample %.0f ms, compress %.0f ms, "
                    "write %.0f ms; peak %.0f MB\n",
                    s.read, s.resample, s.compress, s.write, peakMb());
    }
    return 0;
}
