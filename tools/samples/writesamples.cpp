// Writes sample product files into a directory: first-satellite imager
// level 1B scenes over four regions, two of them in a sub-directory so that a
// whole tree can be registered at once.

#include "T1L1BCAIFixture.h"

#include <QCoreApplication>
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
    QTextStream(stdout) << written << " sample product files in " << root << "\n";
    return 0;
}
