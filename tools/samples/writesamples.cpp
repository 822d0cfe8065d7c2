// Writes sample product files into a directory: first-satellite imager
// level 1B scenes over four regions, two of them in a sub-directory so that a
// whole tree can be registered at once; one product of each first-satellite
// level 2 and 3 type (2 to 12) in "level2-3", with values inside the shipped
// colour settings; spectrometer level 1B soundings of both satellites with
// their camera pictures (the second satellite's SWIR and TIR granules with
// their common part), and the second satellite's spectrometer level 2
// products along a day of orbits; and one product of each second-satellite
// imager type (level 1A forward, backward and common view, level 1B, cloud
// discrimination, aerosol). With a second directory it also writes the 27
// synthetic CAI-2 sensor parameter files there, which the level 1A samples
// are geolocated with (they fit only these samples).

#include "Cai2Fixture.h"
#include "Fts2L2Fixture.h"
#include "FtsFixture.h"
#include "T1FileName.h"
#include "T1L1BCAIFixture.h"
#include "T1L2CLDMFixture.h"
#include "T1L2FTSFixture.h"
#include "T1L3CAIFixture.h"
#include "T1L3FTSFixture.h"
#include "T2L1ACAIFixture.h"
#include "T2L1BCAIFixture.h"
#include "T2L2AERPFixture.h"
#include "T2L2CLDDFixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTextStream>

#include <cmath>

namespace {

struct Scene {
    const char *subDir;
    const char *date;
    int pass;
    int frame;
    double north, south, west, east;
};

const Scene kScenes[] = {
    {"", "20100305", 101, 45, 46.0, 30.0, 128.0, 146.0},
    {"", "20100612", 202, 12, 56.0, 40.0, -6.0, 16.0},
    {"more", "20101120", 303, 77, 0.0, -16.0, -72.0, -50.0},
    {"more", "20110214", 404, 31, -18.0, -36.0, 114.0, 136.0},
};

// The distance in degrees between neighbouring pixels of the first
// satellite's imager scenes, along a line and from line to line.
constexpr double kPixelStepDeg = 0.05;

// A smooth field between 0 and 1 over a swath position (u, v in 0..1).
double wave(double u, double v, double phase)
{
    return 0.5 + 0.25 * std::sin(6.0 * u + phase) + 0.25 * std::cos(5.0 * v - phase * 0.7);
}

// Reports a file that could not be written.
bool reportWrite(bool ok, const QString &path, QTextStream &err)
{
    if (!ok)
        err << "cannot write " << path << "\n";
    return ok;
}

// Radiance of band b at pixel (line, pixel): smooth waves that differ per
// band; bands 2 and 3 within the RGB cut-offs of the shipped colour settings
// (0 to 150), band 1 across the shipped palette (100 to 400).
float radiance(const Scene &s, int band, int line, int pixel, int lines, int pixels)
{
    const double u = double(pixel) / (pixels - 1);
    const double v = double(line) / (lines - 1);
    const double w = wave(u, v, band * 1.3 + s.pass * 0.01);
    return float(band == 1 ? 100.0 + 300.0 * w : 10.0 + 130.0 * w);
}

// A smooth field of 0 to 1 over the globe.
double field(double lat, double lon, double phase)
{
    return 0.5 + 0.25 * std::sin(lat * 0.07 + phase) + 0.25 * std::cos(lon * 0.045 - phase * 0.6);
}

// Soundings along 14 descending orbit tracks, 180 along each.
void tracks(std::vector<float> &lat, std::vector<float> &lon)
{
    for (int t = 0; t < 14; ++t) {
        for (int k = 0; k < 180; ++k) {
            const double la = 80.0 - k * (160.0 / 179.0);
            double lo = -170.0 + t * 25.7 + la * 0.3;
            if (lo >= 180.0)
                lo -= 360.0;
            lat.push_back(float(la));
            lon.push_back(float(lo));
        }
    }
}

// The level 2 and 3 products: the palette ranges of the shipped colour
// settings, the date of each.
bool writeLevel2And3(const QString &dir, QTextStream &err, int &written)
{
    auto name = [](int type, const char *date) {
        Fixture::T1Name n;
        n.date = QLatin1String(date);
        n.pass = 50 + type;
        n.frame = 10 + type;
        n.ndviFrame = type == 12 ? 3 : -1;
        return Fixture::t1TypeFileName(type, n);
    };
    auto done = [&](bool ok, const QString &path) {
        written += ok ? 1 : 0;
        return reportWrite(ok, path, err);
    };

    // Spectrometer columns and profiles: low + (high - low) x field, each
    // layer a little apart.
    const struct {
        int type;
        double low, high;
    } columns[] = {{2, 382, 418}, {3, 1710, 1890}, {4, 300, 5700}, {5, 372, 418}, {6, 1610, 1990}};
    for (const auto &c : columns) {
        Fixture::T1L2FTSProduct p;
        p.type = c.type;
        tracks(p.lat, p.lon);
        p.scans = int(p.lat.size());
        const std::vector<float> lat = p.lat, lon = p.lon;
        const double low = c.low, high = c.high;
        p.value = [lat, lon, low, high](int s, int layer) {
            return float(low + (high - low) * field(lat[size_t(s)], lon[size_t(s)], layer * 0.2));
        };
        const QString date = QStringLiteral("201004%1").arg(c.type, 2, 10, QLatin1Char('0'));
        p.times = QStringList{date.left(4) + "-04-" + date.mid(6) + " 00:10:00.000",
                              date.left(4) + "-04-" + date.mid(6) + " 23:50:00.000"};
        const QString path = dir + "/" + name(c.type, qPrintable(date));
        if (!done(Fixture::writeT1L2FTS(path, p), path))
            return false;
    }

    // Cloud flags over a swath of 12 x 12 degrees: clouds where a field is
    // high, each test a little apart; the edge without data.
    {
        Fixture::T1L2CLDMProduct p;
        p.lines = 240;
        p.pixels = 240;
        p.north = 42.0;
        p.south = 30.0;
        p.west = 128.0;
        p.east = 140.0;
        p.flag = [](int i) {
            const int l = i / 240, c = i % 240;
            if (l < 4 || c < 4)
                return int32_t(0x80000000u);
            int32_t w = 1;
            for (int t = 0; t < 4; ++t)
                if (field(l * 0.9, c * 1.3, t * 0.5) > 0.62)
                    w |= int32_t(1) << (20 + t);
            return w;
        };
        p.times = QStringList{"2010-05-07 02:00:00.000", "2010-05-07 02:04:00.000"};
        const QString path = dir + "/" + name(7, "20100507");
        if (!done(Fixture::writeT1L2CLDM(path, p), path))
            return false;
    }

    // Spectrometer mixing ratios on a global grid of 2.5 degrees.
    for (const int type : {8, 9}) {
        Fixture::T1L3FTSProduct p;
        p.type = type;
        p.rows = 68;
        p.cols = 144;
        p.north = 83.75;
        p.west = -178.75;
        p.step = 2.5;
        p.interval = {2.5f};
        const double low = type == 8 ? 382 : 1710, high = type == 8 ? 418 : 1890;
        p.value = [low, high](int k) {
            const double lat = 83.75 - (k / 144) * 2.5, lon = -178.75 + (k % 144) * 2.5;
            return float(low + (high - low) * field(lat, lon, 1.0));
        };
        p.begin = "2010-06-01";
        p.end = "2010-06-30";
        const QString path = dir + "/" + name(type, type == 8 ? "20100601" : "20100602");
        if (!done(Fixture::writeT1L3FTS(path, p), path))
            return false;
    }

    // Imager grids over Japan: radiance 0 to 1000 (16-bit), reflectance 0 to
    // 1 by band and surface, and a vegetation index of -1 to 1.
    for (const int type : {10, 11, 12}) {
        Fixture::T1L3CAIProduct p;
        p.type = type;
        const double step = type == 12 ? 1.0 / 30.0 : 0.125;
        if (type == 10) {
            p.begin = QStringLiteral("2010-07-01T00:00:00");
            p.end = QStringLiteral("2010-07-31T23:59:59");
        } else {
            p.begin = QStringLiteral("2010-07-01");
            p.end = QStringLiteral("2010-07-31");
        }
        p.rows = int(16.0 / step);
        p.cols = int(18.0 / step);
        p.north = QStringLiteral("46.0");
        p.west = QStringLiteral("128.0");
        const int rows = p.rows, cols = p.cols;
        p.value = [type, rows, cols](int d, int i) {
            // Waves over the grid, each band and surface its own.
            const double u = wave(double(i % cols) / (cols - 1), double(i / cols) / (rows - 1), d * 0.9);
            return type == 10 ? 40.0 + 900.0 * u : type == 11 ? 0.02 + 0.96 * u : 2.0 * u - 1.0;
        };
        const char *dates[] = {"20100701", "20100702", "20100703"};
        const QString path = dir + "/" + name(type, dates[type - 10]);
        if (!done(Fixture::writeT1L3CAI(path, p), path))
            return false;
    }
    return true;
}

// The second satellite's samples over Japan: a view of 200 x 150 samples.
Fixture::Cai2Swath swath(double shift)
{
    return Fixture::Cai2Swath{200, 150, 42.0 + shift, 33.0 + shift, 132.0 + shift, 144.0 + shift, {}, {}};
}

double uOf(int i, int pixels) { return double(i % pixels) / (pixels - 1); }
double vOf(int i, int pixels, int lines) { return double(i / pixels) / (lines - 1); }

// Level 1A, both views and the common view: geolocated from the synthetic
// sensor parameter files along a northbound orbit over 135 E; values inside
// the shipped cut-offs (0 to 1500).
bool writeLevel1A(const QString &dir, QTextStream &err)
{
    Fixture::Cai2Orbit orbit;
    orbit.lonDeg = 135.0;
    const double start = 5000.0;
    orbit.equatorTime = start - 30.0 * M_PI / 180.0 / orbit.rate;
    Fixture::T2L1ACAIProduct p = Fixture::T2L1ACAIProduct::make(orbit, 400, start, 0.3, 2056, 1024, 20);
    p.startDate = QStringLiteral("2019-06-02T02:00:00.000000Z");
    p.endDate = QStringLiteral("2019-06-02T02:02:00.000000Z");
    p.image = [&p](int band, int line, int pixel) {
        const double u = double(pixel - 1) / (p.pixels(band) - 1), v = double(line - 1) / (p.lines(band) - 1);
        return short(100 + 1300 * wave(u, v, band * 1.1));
    };
    for (const QChar view : {QChar('F'), QChar('B'), QChar('C')}) {
        // The bands of the view; the common view has none.
        p.bands = view == QLatin1Char('F') ? std::vector<int>{1, 2, 3, 4, 5}
                : view == QLatin1Char('B') ? std::vector<int>{6, 7, 8, 9, 10}
                                           : std::vector<int>{};
        const QString path = dir + QLatin1Char('/')
            + Fixture::t2CaiL1AFileName(view, QStringLiteral("20190602"), 21, 3, QStringLiteral("C1A") + view);
        if (!reportWrite(p.write(path), path, err))
            return false;
    }
    return true;
}

// Level 1B: two views of the same region, radiance inside the shipped
// cut-offs (0 to 150).
bool writeLevel1B(const QString &dir, QTextStream &err)
{
    Fixture::T2L1BCAIProduct p;
    p.forward = swath(0.0);
    p.backward = swath(0.2);
    p.backward.pixels = 180;
    p.startFwd = QStringLiteral("2019-06-03T02:00:00.000000Z");
    p.startBwd = QStringLiteral("2019-06-03T02:01:00.000000Z");
    p.endFwd = QStringLiteral("2019-06-03T02:03:00.000000Z");
    p.endBwd = QStringLiteral("2019-06-03T02:04:00.000000Z");
    p.radiance = [&p](int band, int i) {
        const Fixture::Cai2Swath &s = p.view(band);
        return float(10.0 + 130.0 * wave(uOf(i, s.pixels), vOf(i, s.pixels, s.lines), band * 0.9));
    };
    const QString path = dir + QLatin1Char('/') + Fixture::t2CaiL1BFileName(QStringLiteral("20190603"), 31, 4);
    return reportWrite(Fixture::writeT2L1BCAI(path, p), path, err);
}

// Cloud discrimination: clouds where a smooth field is high, each test
// flagging a little more; every seventh pixel untested.
bool writeCloud(const QString &dir, QTextStream &err)
{
    Fixture::T2L2CLDDProduct p;
    p.forward = swath(0.0);
    p.backward = swath(0.2);
    p.word = [&p](bool fwd, int i) {
        if (i % 7 == 3)
            return 1;
        const Fixture::Cai2Swath &s = fwd ? p.forward : p.backward;
        const double w = wave(uOf(i, s.pixels), vOf(i, s.pixels, s.lines), fwd ? 0.4 : 0.6);
        int word = 0;
        for (int t = 1; t <= 4; ++t)
            if (w > 0.75 - 0.05 * t)
                word |= 1 << (23 + t);
        return word;
    };
    const QString path = dir + QLatin1Char('/') + Fixture::t2CaiL2FileName(QStringLiteral("CLDD"), QStringLiteral("20190604"), 41, 6);
    return reportWrite(Fixture::writeT2L2CLDD(path, p), path, err);
}

// Aerosol: thicknesses and quantities inside the shipped palettes (550 nm
// 0 to 1, 1600 nm 0 to 0.5, Angstrom exponent 0 to 2, black carbon 0 to 0.1,
// PM2.5 0 to 150); a few pixels without a known view or with fill values.
bool writeAerosol(const QString &dir, QTextStream &err)
{
    Fixture::T2L2AERPProduct p;
    p.pixels = 200;
    p.lines = 150;
    p.forward = swath(0.0);
    p.backward = swath(0.2);
    p.usedData = [](int i) { return static_cast<signed char>(i % 97 == 5 ? 3 : (i / 200) % 3); };
    p.record = [&p](int r, int i, int k) {
        if (i % 89 == 7 && k == 6)
            return -999.0f;
        const double w = wave(uOf(i, p.pixels), vOf(i, p.pixels, p.lines), 0.3 * (r + 1));
        switch (k) {
        case 4: return float((r == 2 ? 0.1 : 0.2) * w);
        case 6: return float((r == 2 ? 0.2 : 0.4) * w);
        case 9: return 1.0f;
        default: return 0.0f;
        }
    };
    p.plain = [&p](int q, int i) {
        const double w = wave(uOf(i, p.pixels), vOf(i, p.pixels, p.lines), 1.7 + q);
        const double scale[] = {2.0, 0.1, 150.0};
        return float(scale[q] * w);
    };
    const QString path = dir + QLatin1Char('/') + Fixture::t2CaiL2FileName(QStringLiteral("AERP"), QStringLiteral("20190605"), 51, 7);
    return reportWrite(Fixture::writeT2L2AERP(path, p), path, err);
}

// Spectrometer level 1B soundings of the first satellite over Japan, one
// every four seconds, with a camera picture at every sixth sounding.
bool writeFts1Sample(const QString &dir)
{
    Fixture::Fts1L1BSpec spec;
    spec.observations = 60;
    const QDateTime first({2010, 3, 5}, {1, 2, 3}, Qt::UTC);
    for (int i = 0; i < spec.observations; ++i) {
        spec.lat.push_back(float(30.0 + 0.25 * i));
        spec.lon.push_back(float(128.0 + 0.3 * i));
        const QTime t = first.addSecs(4 * i).time();
        spec.times.push_back(Fixture::DateRecord{2010, 3, 5, int8_t(t.hour()), int8_t(t.minute()), float(t.second())});
    }
    spec.pictures = Fixture::fts1PictureSeries(10, 64, 48, first, 24);
    return Fixture::writeFts1L1B(dir + QLatin1Char('/') + Fixture::t1l1bftsFileName("20100305", 101, 12), spec);
}

// The second satellite's SWIR and TIR soundings over the Pacific and their
// common part, whose pictures belong to the first ten soundings.
bool writeFts2Samples(const QString &dir)
{
    for (const char kind : {'S', 'T', 'C'}) {
        Fixture::Fts2L1BSpec spec;
        spec.kind = kind;
        spec.soundings = 40;
        for (int i = 0; i < spec.soundings; ++i) {
            spec.lat.push_back(-30.0 + 1.2 * i);
            spec.lon.push_back(150.0 + 0.5 * i);
        }
        if (kind == 'C') {
            for (int k = 0; k < 10; ++k)
                spec.pictures.push_back(Fixture::Fts2Picture::fromPicture(k + 1, Fixture::makeNumberedPicture(k, 80, 60)));
        }
        const QString tail = kind == 'C' ? QStringLiteral("000002") : QStringLiteral("000001");
        if (!Fixture::writeFts2L1B(dir + QLatin1Char('/') + Fixture::t2l1bftsFileName(kind, tail), spec))
            return false;
    }
    return true;
}

// Value of quantity q of a level 2 product at sounding s (of n) and layer:
// smooth along the track, inside the shipped palettes.
float level2Value(const QString &code, int q, int s, int n, int layer)
{
    const double w = std::sin(12.0 * M_PI * double(s) / double(n) + q);
    if (code == QLatin1String("TCAP"))
        return w > 0.3 ? 1.0f : 3.0f;
    if (code == QLatin1String("TTGP")) {
        switch (q) {
        case 0: return float(300.0 - 3.5 * layer + 10.0 * w);
        case 1: return float(405.0 + 15.0 * w + 0.2 * layer);
        case 2: return float(1800.0 + 150.0 * w - layer);
        default: return float(15000.0 * std::exp(-layer / 6.0) * (0.8 + 0.2 * w));
        }
    }
    const double centre[4] = {410.0, 1875.0, 100.0, 3000.0};
    const double swing[4] = {18.0, 110.0, 90.0, 2800.0};
    return float(centre[q] + swing[q] * w);
}

bool writeLevel2Samples(const QString &dir)
{
    for (const char *code : {"SWPR", "SWFP", "TCAP", "TTGP"}) {
        Fixture::Fts2L2Spec spec;
        spec.code = QLatin1String(code);
        spec.soundings = 3000;
        const int n = spec.soundings;
        const QString c = spec.code;
        spec.value = [c, n](int q, int s, int layer) { return level2Value(c, q, s, n, layer); };
        if (!Fixture::writeFts2L2(dir + QLatin1Char('/') + Fixture::t2l2ftsFileName(spec.code), spec))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2 && argc != 3) {
        err << "usage: plumar_samples <directory> [<CAI-2 parameter directory>]\n";
        return 2;
    }
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    int written = 0;
    for (const Scene &s : kScenes) {
        const QString dir = root + (*s.subDir ? QStringLiteral("/") + QLatin1String(s.subDir) : QString());
        if (!QDir().mkpath(dir)) {
            err << "cannot create " << dir << "\n";
            return 1;
        }
        // One pixel every 0.05 degree each way, finer than the grid
        // interval of the shipped settings (0.1), as in a real scene, so that
        // every lookup cell inside the scene holds pixels.
        Fixture::T1L1BCAIProduct p;
        p.pixels = int(std::lround((s.east - s.west) / kPixelStepDeg)) + 1;
        p.lines = int(std::lround((s.north - s.south) / kPixelStepDeg)) + 1;
        p.north = s.north;
        p.south = s.south;
        p.west = s.west;
        p.east = s.east;
        const QString day = QString::fromLatin1(s.date);
        const QString stamp = day.left(4) + QLatin1Char('-') + day.mid(4, 2) + QLatin1Char('-') + day.mid(6, 2);
        p.times = QStringList{stamp + QStringLiteral(" 01:02:03.456"), stamp + QStringLiteral(" 01:05:30.000")};
        const int lines = p.lines;
        const int pixels = p.pixels;
        p.radiance = [&s, lines, pixels](int band, int i) {
            return radiance(s, band, i / pixels, i % pixels, lines, pixels);
        };
        const QString path = dir + QLatin1Char('/') + Fixture::t1l1bcaiFileName(day, s.pass, s.frame);
        if (!reportWrite(Fixture::writeT1L1BCAI(path, p), path, err))
            return 1;
        ++written;
    }
    const QString levels = root + QStringLiteral("/level2-3");
    if (!QDir().mkpath(levels) || !writeLevel2And3(levels, err, written))
        return 1;
    const QString fts = root + QStringLiteral("/spectrometer");
    if (!QDir().mkpath(fts) || !writeFts1Sample(fts) || !writeFts2Samples(fts) || !writeLevel2Samples(fts)) {
        err << "cannot write the spectrometer samples in " << fts << "\n";
        return 1;
    }
    written += 1 + 3 + 4;
    if (!writeLevel1A(root, err) || !writeLevel1B(root, err) || !writeCloud(root, err) || !writeAerosol(root, err))
        return 1;
    written += 6;
    QTextStream out(stdout);
    out << written << " sample product files in " << root << "\n";
    if (argc == 3) {
        const QString parameters = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
        if (!Fixture::Cai2ParameterFiles().write(parameters)) {
            err << "cannot write the CAI-2 parameter files into " << parameters << "\n";
            return 1;
        }
        out << Fixture::Cai2ParameterFiles::fileNames().size() << " synthetic CAI-2 parameter files in " << parameters
            << "\n";
    }
    return 0;
}
