#include "TalirData/TlkWrapperCai2.h"

#include "TalirData/LatLonMap.h"

#include "CAI2/CAI2Geolocation.h"
#include "tlk_com.h"

#include <QDebug>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace TalirData {

namespace {

struct FreeDeleter {
    void operator()(double *p) const { std::free(p); }
};

// Coordinate of the points that the window does not cover.
constexpr double MISSING_COORDINATE = -999.0;

} // namespace

int tlkfuncCai2Setlatlon(const hid_t &fileId, const int &startLine, const int &startPixel,
                         const int &endLine, const int &endPixel, const int &band,
                         QString parameterDirectory, QVector<double> &latitudes,
                         QVector<double> &longitudes, LatLonMap &map)
{
    // An empty window still reaches the tool kit, which reports it.
    const qint64 points = endLine > 0 && endPixel > 0 ? qint64(endLine) * qint64(endPixel) : 0;
    if (points > qint64(std::numeric_limits<int>::max())) {
        std::printf("data_latlon : %s [%s(%d)]\n", TLK_MSG_MEMORY, "../KivCommon/TalirData/tlkwrapper", __LINE__);
        return -100;
    }
    // Only the window's cells are written by the tool kit; the buffer is not
    // cleared, so that untouched pages of a large window cost nothing.
    std::unique_ptr<double, FreeDeleter> buffer(
        static_cast<double *>(std::malloc(size_t(std::max<qint64>(points, 1)) * 2 * sizeof(double))));
    if (!buffer) {
        std::printf("data_latlon : %s [%s(%d)]\n", TLK_MSG_MEMORY, "../KivCommon/TalirData/tlkwrapper", __LINE__);
        return -100;
    }

    // The directory in the file system's encoding, at its full length.
    const QByteArray directory = QFile::encodeName(parameterDirectory);
    if (tlk_cai2_geocalc(fileId, directory.constData(), band, startPixel, endPixel, startLine, endLine,
                         buffer.get(), endPixel, endLine)
        != 0)
        return RESULT_NG;

    // The tool kit put line L, pixel P at cell (L - startLine) * endPixel +
    // (P - startPixel); the vectors hold it at (L - 1) * endPixel + (P - 1).
    const double *cells = buffer.get();
    int k = 0;
    try {
        latitudes.resize(int(points));
        longitudes.resize(int(points));
        for (int line = 1; line <= endLine; ++line) {
            for (int pixel = 1; pixel <= endPixel; ++pixel, ++k) {
                if (line < startLine || pixel < startPixel) {
                    latitudes[k] = MISSING_COORDINATE;
                    longitudes[k] = MISSING_COORDINATE;
                    continue;
                }
                const size_t cell = size_t(line - startLine) * size_t(endPixel) + size_t(pixel - startPixel);
                latitudes[k] = cells[2 * cell];
                longitudes[k] = cells[2 * cell + 1];
                map.setLatLon(latitudes[k], longitudes[k], k);
            }
        }
    } catch (...) {
        qDebug() << "Qvector NG i =" << k;
        latitudes.clear();
        longitudes.clear();
        map.init();
        return RESULT_NG;
    }
    return 0;
}

} // namespace TalirData
