// Registration of spectrometer products of realistic size under the real
// progress runner, with the shipped grid interval of 1.0 degree:
// - TTGP (second satellite, level 2 TIR profiles) of 20,000 soundings along
//   a day of orbits: 120 images;
// - SWFP (level 2 SWIR) on the same soundings: 4 images;
// - an FTS-2 level 1B common part of 200 camera pictures of 640 x 480 with
//   its SWIR sibling, and the sibling's GetAccessor;
// - an FTS-1 level 1B product of 5,000 soundings and 100 camera pictures.
// Prints the wall time and peak memory of each registration and the time
// of its steps, taken from the progress marks the product sets: dates and
// positions (20 to 24), values read (25 to 60), images resampled, compressed
// and written (60 to 69), camera pictures (25 or 28 to 69), metadata and
// list (70 to 80). The level 2 image work is also taken apart outside the
// registration, with the pieces the registration runs: one lookup and
// choice of samples, then per image a gather and the image file's
// compression, one image after another.
//
// Run by hand: bench_fts_products [work directory] [l2|l1b: only those cases]

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/FreshMemory.h"
#include "TalirData/GridIndex.h"
#include "TalirData/ImageCompression.h"
#include "TalirData/ProductInfo.h"
#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "TalirData/T2L1BFTSProductInfo.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

#include "BenchBase.h"
#include "Fts2L2Fixture.h"
#include "FtsFixture.h"
#include "ProductSettingFixture.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using Bench::Registration;

// The best of three registrations, each into a fresh library.
Registration bestOfThree(const QString &path)
{
    Registration best;
    best.ms = 1e30;
    double peak = 0;
    for (int i = 0; i < 3; ++i) {
        TalirData::ProductMng lib;
        Bench::freshLibrary(lib);
        const Registration r = Bench::registerTimed(lib, {path}, false);
        if (r.result != 0) {
            best.result = r.result;
            return best;
        }
        peak = std::max(peak, r.peakMb);
        if (r.ms < best.ms)
            best = r;
    }
    best.peakMb = peak;
    return best;
}

void printLevel2(const char *what, const Registration &r)
{
    std::printf("%s: %.0f ms (best of 3), peak %.0f MB (resident before %.0f MB)\n", what, r.ms, r.peakMb,
                r.beforeMb);
    std::printf("  steps: open, dates, positions, count %.0f ms; values read %.0f ms; images resampled, "
                "compressed and written %.0f ms; list %.0f ms\n",
                r.at(24), r.between(25, 60), r.between(60, 69), r.between(70, 80));
}

// The image work of a level 2 product taken apart with the pieces its
// registration runs: the lookup filled in bulk and the choice of samples
// once, then per image its layer taken out of the profile, a gather into
// fresh memory and the image file's compression (libdeflate, level 9),
// one image after another on this thread (the registration runs the
// compressions on the thread pool, several at once).
void level2Steps(const QString &path, const QStringList &datasets, int layers, double interval)
{
    QElapsedTimer t;
    t.start();
    const hid_t file = TalirData::fileOpenHdf(path);
    QVector<float> lat, lon;
    TalirData::tlkfuncReadr4(file, "/SoundingGeometry/latitude", lat);
    TalirData::tlkfuncReadr4(file, "/SoundingGeometry/longitude", lon);
    QVector<QVector<float>> profiles;
    for (const QString &d : datasets) {
        QVector<float> v;
        TalirData::tlkfuncReadr4(file, d.toUtf8().constData(), v);
        profiles.append(v);
    }
    TalirData::fileCloseHdf(file);
    const double readMs = Bench::elapsedMs(t);

    t.restart();
    TalirData::LatLonMap map(interval);
    map.fill(lat, lon);
    TalirData::GridIndex index;
    index.build(lat, lon, map, TalirData::GRID_WIDTH, TalirData::GRID_HEIGHT);
    const double indexMs = Bench::elapsedMs(t);

    double layerMs = 0, gatherMs = 0, compressMs = 0;
    qint64 bytes = 0;
    const QVector<float> invalid{layers > 1 ? -9.9e36f : -999.0f};
    const qint64 cells = qint64(TalirData::GRID_WIDTH) * TalirData::GRID_HEIGHT;
    for (const QVector<float> &all : profiles) {
        for (int i = 0; i < layers; ++i) {
            t.restart();
            QVector<float> layer = TalirData::freshVector<float>(lat.size());
            for (int s = 0; s < lat.size(); ++s)
                layer[s] = all[s * layers + i];
            layerMs += Bench::elapsedMs(t);
            t.restart();
            std::unique_ptr<float[]> grid(new float[size_t(cells)]);
            index.gatherInto<float>(layer, invalid, grid.get());
            gatherMs += Bench::elapsedMs(t);
            t.restart();
            const QByteArray packed
                = TalirData::compressImage(reinterpret_cast<const char *>(grid.get()), cells * qint64(sizeof(float)));
            compressMs += Bench::elapsedMs(t);
            bytes += packed.size();
        }
    }
    const int images = int(profiles.size()) * layers;
    std::printf("  apart: read %.0f ms, lookup and choice of samples %.0f ms, %d layers taken out %.0f ms, "
                "%d gathers %.0f ms, %d image compressions one after another %.0f ms (%.1f MB)\n",
                readMs, indexMs, images, layerMs, images, gatherMs, images, compressMs, bytes / 1048576.0);
}

// A camera picture with the texture of a scene (smooth shapes and grain),
// which the JPEG compressor works at as at a real one.
Fixture::RgbPicture scene(int k, int width, int height)
{
    Fixture::RgbPicture p;
    p.width = width;
    p.height = height;
    p.rgb.resize(size_t(width) * size_t(height) * 3);
    quint32 grain = 2463534242u + quint32(k);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            const double w = std::sin(x * 0.02 + k) * std::cos(y * 0.03 - k) * 0.5 + 0.5;
            const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
            for (int c = 0; c < 3; ++c)
                p.rgb[at + size_t(c)] = uint8_t(std::min(255.0, 40.0 + 160.0 * w * (0.6 + 0.2 * c) + (grain >> (8 * c) & 31)));
        }
    }
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::runQuiet();
    QApplication app(argc, argv);

    QTemporaryDir temp;
    const QString work = Bench::enterWorkDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), temp);
    // The shipped intervals of the spectrometer products.
    Fixture::writeProductSetting(work, {{"SWPR/intervalDeg", "1.0"}, {"SWFP/intervalDeg", "1.0"},
                                        {"TCAP/intervalDeg", "1.0"}, {"TTGP/intervalDeg", "1.0"}},
                                 QStringLiteral("0.5"));
    const TalirData::ProductSetting *settings = TalirData::ProductSetting::getData();
    if (!settings) {
        std::fprintf(stderr, "no product settings\n");
        return 1;
    }
    QDir().mkpath(QStringLiteral("in"));
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    // Level 2 on 20,000 soundings along a day of orbits.
    for (const char *code : {"TTGP", "SWFP"}) {
        if (only == QLatin1String("l1b"))
            break;
        Fixture::Fts2L2Spec spec;
        spec.code = QLatin1String(code);
        spec.soundings = 20000;
        const QString path = work + QStringLiteral("/in/") + Fixture::t2l2ftsFileName(spec.code);
        if (!Fixture::writeFts2L2(path, spec))
            return 1;
        const Registration r = bestOfThree(path);
        if (r.result != 0) {
            std::printf("%s registration failed: %d\n", code, r.result);
            return 1;
        }
        const bool ttgp = spec.code == QLatin1String("TTGP");
        printLevel2(qPrintable(QStringLiteral("%1, 20000 soundings, %2 images at %3 degree")
                                   .arg(spec.code)
                                   .arg(ttgp ? 120 : 4)
                                   .arg(ttgp ? settings->intervalTTGP : settings->intervalSWFP)),
                    r);
        level2Steps(path, Fixture::fts2L2Datasets(spec.code), ttgp ? 30 : 1,
                    ttgp ? settings->intervalTTGP : settings->intervalSWFP);
    }

    if (only == QLatin1String("l2"))
        return 0;

    // FTS-2 level 1B: the common part with 200 pictures of 640 x 480 and its
    // SWIR sibling.
    {
        const QString comPath = work + QStringLiteral("/in/") + Fixture::t2l1bftsFileName('C', "000002");
        const QString swirPath = work + QStringLiteral("/in/") + Fixture::t2l1bftsFileName('S', "000001");
        {
            Fixture::Fts2L1BSpec com;
            com.kind = 'C';
            for (int k = 0; k < 200; ++k)
                com.pictures.push_back(Fixture::Fts2Picture::fromPicture(k + 1, scene(k, 640, 480)));
            Fixture::Fts2L1BSpec swir;
            swir.kind = 'S';
            swir.soundings = 2000;
            const QDateTime first({2019, 6, 1}, {3, 0, 0}, Qt::UTC);
            for (int i = 0; i < swir.soundings; ++i)
                swir.times << first.addSecs(i).toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.678Z"));
            if (!Fixture::writeFts2L1B(comPath, com) || !Fixture::writeFts2L1B(swirPath, swir))
                return 1;
        }
        double best = 1e30, peak = 0, before = 0, pictures = 0, meta = 0, swirMs = 1e30, swirPeak = 0, accessor = 1e30;
        for (int i = 0; i < 3; ++i) {
            TalirData::ProductMng lib;
            Bench::freshLibrary(lib);
            const Registration c = Bench::registerTimed(lib, {comPath}, false);
            const Registration s = Bench::registerTimed(lib, {swirPath}, false);
            if (c.result != 0 || s.result != 0) {
                std::printf("FTS-2 level 1B registration failed: %d %d\n", c.result, s.result);
                return 1;
            }
            if (c.ms < best) {
                best = c.ms;
                before = c.beforeMb;
                pictures = c.between(25, 69);
                meta = c.between(70, 80);
            }
            peak = std::max(peak, c.peakMb);
            swirMs = std::min(swirMs, s.ms);
            swirPeak = std::max(swirPeak, s.peakMb);
            auto *p = static_cast<TalirData::T2L1BFTSProductInfo *>(lib.products.first());
            QElapsedTimer t;
            t.start();
            const TalirData::FTSPointDataAccessor *points = p->GetAccessor();
            accessor = std::min(accessor, Bench::elapsedMs(t));
            if (points->soundingNumCAM != 200) {
                std::printf("the SWIR product found %d pictures\n", points->soundingNumCAM);
                return 1;
            }
        }
        std::printf("FTS-2 level 1B common part, 200 pictures of 640 x 480: %.0f ms (best of 3), peak %.0f MB "
                    "(resident before %.0f MB)\n",
                    best, peak, before);
        std::printf("  steps: pictures %.0f ms, metadata and list %.0f ms\n", pictures, meta);
        std::printf("FTS-2 level 1B SWIR sibling, 2000 soundings: %.0f ms (best of 3), peak %.0f MB; "
                    "GetAccessor with the sibling's 200 pictures %.2f ms\n",
                    swirMs, swirPeak, accessor);
    }

    // FTS-1 level 1B: 5,000 soundings and 100 pictures.
    {
        const QString path = work + QStringLiteral("/in/") + Fixture::t1l1bftsFileName("20100305");
        Fixture::Fts1L1BSpec spec;
        spec.observations = 5000;
        for (int i = 0; i < spec.observations; ++i) {
            spec.lat.push_back(float(-60.0 + 120.0 * i / spec.observations));
            spec.lon.push_back(float(-180.0 + 360.0 * i / spec.observations));
            spec.times.push_back(Fixture::DateRecord{2010, 3, 5, int8_t(i / 3600), int8_t(i / 60 % 60), float(i % 60)});
        }
        spec.pictures = Fixture::fts1PictureSeries(100, 320, 240, QDateTime({2010, 3, 5}, {0, 0, 0}, Qt::UTC), 50);
        for (size_t k = 0; k < spec.pictures.size(); ++k)
            spec.pictures[k].jpeg = Fixture::encodeJpeg(scene(int(k), 640, 480), 90);
        if (!Fixture::writeFts1L1B(path, spec))
            return 1;
        spec = Fixture::Fts1L1BSpec();
        const Registration r = bestOfThree(path);
        if (r.result != 0) {
            std::printf("FTS-1 registration failed: %d\n", r.result);
            return 1;
        }
        std::printf("FTS-1 level 1B, 5000 soundings, 100 pictures: %.0f ms (best of 3), peak %.0f MB "
                    "(resident before %.0f MB)\n",
                    r.ms, r.peakMb, r.beforeMb);
        std::printf("  steps: open, dates, positions, counts %.0f ms; pictures %.0f ms; metadata and list %.0f ms\n",
                    r.at(24), r.between(28, 69), r.between(70, 80));
    }
    return 0;
}
