// Writes sample product files into a directory: first-satellite imager
// level 1B scenes over four regions, two of them in a sub-directory so that a
// whole tree can be registered at once; spectrometer level 1B soundings of
// both satellites with their camera pictures (the second satellite's SWIR
// and TIR granules with their common part), and the second satellite's
// spectrometer level 2 products along a day of orbits.

#include "Fts2L2Fixture.h"
#include "FtsFixture.h"
#include "T1L1BCAIFixture.h"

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

// Radiance of band b at pixel (line, pixel): smooth waves that differ per
// band; bands 2 and 3 within the RGB cut-offs of the shipped colour settings
// (0 to 150), band 1 across the shipped palette (100 to 400).
float radiance(const Scene &s, int band, int line, int pixel, int lines, int pixels)
{
    const double u = double(pixel) / (pixels - 1);
    const double v = double(line) / (lines - 1);
    const double phase = band * 1.3 + s.pass * 0.01;
    const double w = 0.5 + 0.25 * std::sin(6.0 * u + phase) + 0.25 * std::cos(5.0 * v - phase * 0.7);
    return float(band == 1 ? 100.0 + 300.0 * w : 10.0 + 130.0 * w);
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
    if (argc != 2) {
        err << "usage: plumar_samples <directory>\n";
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
        Fixture::T1L1BCAIProduct p;
        p.pixels = 180;
        p.lines = 160;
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
        if (!Fixture::writeT1L1BCAI(path, p)) {
            err << "cannot write " << path << "\n";
            return 1;
        }
        ++written;
    }
    const QString fts = root + QStringLiteral("/spectrometer");
    if (!QDir().mkpath(fts) || !writeFts1Sample(fts) || !writeFts2Samples(fts) || !writeLevel2Samples(fts)) {
        err << "cannot write the spectrometer samples in " << fts << "\n";
        return 1;
    }
    written += 1 + 3 + 4;
    QTextStream(stdout) << written << " sample product files in " << root << "\n";
    return 0;
}
