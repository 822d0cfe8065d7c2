// Geolocates one CAI-2 band of 2056 pixels by 4000 lines from a synthetic
// level 1A product and parameter directory, and prints the time of the
// tool-kit call (its lines one after the other), the time of the wrapper
// that a registration calls (the lines on every core, the two position
// vectors filled, no lookup) and the peak memory of the process.

#include "Cai2Fixture.h"

#include "CAI2/CAI2Geolocation.h"
#include "TalirData/TlkWrapperCai2.h"

#include <QCoreApplication>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pixels = 2056, lines = 4000;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString params = dir.filePath(QStringLiteral("params"));
    const QString product = dir.filePath(QStringLiteral("product.h5"));
    Fixture::Cai2Orbit orbit;
    orbit.equatorTime = 1000.0 + lines / 2 * 0.075;
    if (!Fixture::Cai2ParameterFiles().write(params)
        || !Fixture::Cai2L1AProduct::make(orbit, lines, 1000.0, 0.075, 40).write(product)) {
        std::fprintf(stderr, "cannot write the inputs\n");
        return 1;
    }

    std::vector<double> latlon(size_t(pixels) * lines * 2);
    const hid_t file = H5Fopen(QFile::encodeName(product).constData(), H5F_ACC_RDONLY, H5P_DEFAULT);
    QElapsedTimer timer;
    timer.start();
    const int ret = tlk_cai2_geocalc(file, QFile::encodeName(params).constData(), 1, 1, pixels, 1,
                                     lines, latlon.data(), pixels, lines);
    const qint64 ms = timer.elapsed();
    QVector<double> lat, lon;
    timer.restart();
    const int wrapped = TalirData::tlkfuncCai2Setlatlon(file, 1, 1, lines, pixels, 1, params, lat, lon);
    const qint64 wrapperMs = timer.elapsed();
    H5Fclose(file);
    std::fflush(stdout);

    double sum = 0.0;
    for (double v : latlon)
        sum += v;
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("bench_cai2_geolocation: band 1, %d x %d pixels, result %d (checksum %.6f)\n", pixels,
                lines, ret, sum);
    bool same = wrapped == 0 && lat.size() == pixels * lines;
    for (int k = 0; same && k < lat.size(); ++k)
        same = lat[k] == latlon[size_t(k) * 2] && lon[k] == latlon[size_t(k) * 2 + 1];
    std::printf("tool-kit call, lines one after the other: %lld ms; wrapper, lines on every core: %lld ms "
                "(result %d, positions %s); peak memory (ru_maxrss): %ld kB\n",
                static_cast<long long>(ms), static_cast<long long>(wrapperMs), wrapped, same ? "the same" : "DIFFER",
                usage.ru_maxrss);
    return ret == 0 && same && std::isfinite(sum) ? 0 : 1;
}
