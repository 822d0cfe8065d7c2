#include "TalirData/TlkWrapperCai2.h"

#include "TalirData/FreshMemory.h"
#include "TalirData/LatLonMap.h"
#include "map/ParallelRows.h"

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

// Coordinate of the points that the window does not cover.
constexpr double MISSING_COORDINATE = -999.0;

// Runs the tool kit's line jobs on the thread pool.
void runLinesOnPool(void *, int first, int last, CAI2_LineJob job, void *jobContext)
{
    TalirLayer::ParallelRows::run(last - first, [&](int a, int b) { job(jobContext, first + a, first + b); });
}

// The geolocation into fresh vectors, which become the caller's only when
// it succeeded; with a map, every pixel of the window is filed into it.
int setLatLon(const hid_t &fileId, int startLine, int startPixel, int endLine, int endPixel, int band,
              const QString &parameterDirectory, QVector<double> &latitudes, QVector<double> &longitudes,
              LatLonMap *map)
{
    // An empty window still reaches the tool kit, which reports it.
    const qint64 points = endLine > 0 && endPixel > 0 ? qint64(endLine) * qint64(endPixel) : 0;
    if (points > qint64(std::numeric_limits<int>::max())) {
        std::printf("data_latlon : %s [%s(%d)]\n", TLK_MSG_MEMORY, "../KivCommon/TalirData/tlkwrapper", __LINE__);
        return -100;
    }
    QVector<double> lat, lon;
    try {
        // Only the window's cells are written by the tool kit (on every
        // core, which touches their pages there too).
        lat = freshVector<double>(int(points));
        lon = freshVector<double>(int(points));
    } catch (...) {
        // More values than a vector holds cannot be filled; a size it holds
        // that finds no memory is the working memory's failure.
        if (points * qint64(sizeof(double)) < qint64(std::numeric_limits<int>::max()) - 64) {
            std::printf("data_latlon : %s [%s(%d)]\n", TLK_MSG_MEMORY, "../KivCommon/TalirData/tlkwrapper",
                        __LINE__);
            return -100;
        }
        qDebug() << "Qvector NG i =" << 0;
        latitudes.clear();
        longitudes.clear();
        if (map)
            map->init();
        return RESULT_NG;
    }
    // The tool kit puts line L, pixel P at cell (L - startLine) * endPixel +
    // (P - startPixel) of the arrays it is given; the vectors hold it at
    // (L - 1) * endPixel + (P - 1).
    const bool offset = startLine > 1 || startPixel > 1;
    const size_t first = offset && points > 0 ? size_t(startLine - 1) * size_t(endPixel) + size_t(startPixel - 1) : 0;
    const QByteArray directory = QFile::encodeName(parameterDirectory);
    const CAI2_LineRunner runner{&runLinesOnPool, nullptr};
    // A window without cells gets a cell of room all the same: the tool kit
    // reports the window before it looks at the room.
    double noCell[2] = {0.0, 0.0};
    double *latAt = points > 0 ? lat.data() + first : &noCell[0];
    double *lonAt = points > 0 ? lon.data() + first : &noCell[1];
    if (tlk_cai2_geocalc_into(fileId, directory.constData(), band, startPixel, endPixel, startLine, endLine, latAt,
                              lonAt, 1, endPixel, endLine, &runner)
        != 0)
        return RESULT_NG;
    if (offset) {
        for (int line = 1; line <= endLine; ++line) {
            for (int pixel = 1; pixel <= endPixel; ++pixel) {
                if (line < startLine || pixel < startPixel) {
                    const size_t k = size_t(line - 1) * size_t(endPixel) + size_t(pixel - 1);
                    lat[int(k)] = MISSING_COORDINATE;
                    lon[int(k)] = MISSING_COORDINATE;
                }
            }
        }
    }
    latitudes = std::move(lat);
    longitudes = std::move(lon);
    // The window's pixels in the order of their index, as one setLatLon
    // after the other files them; the missing ones have no cell.
    if (map)
        map->fill(latitudes, longitudes);
    return 0;
}

} // namespace

int tlkfuncCai2Setlatlon(const hid_t &fileId, const int &startLine, const int &startPixel,
                         const int &endLine, const int &endPixel, const int &band,
                         QString parameterDirectory, QVector<double> &latitudes,
                         QVector<double> &longitudes, LatLonMap &map)
{
    return setLatLon(fileId, startLine, startPixel, endLine, endPixel, band, parameterDirectory, latitudes,
                     longitudes, &map);
}

int tlkfuncCai2Setlatlon(const hid_t &fileId, const int &startLine, const int &startPixel,
                         const int &endLine, const int &endPixel, const int &band,
                         QString parameterDirectory, QVector<double> &latitudes,
                         QVector<double> &longitudes)
{
    return setLatLon(fileId, startLine, startPixel, endLine, endPixel, band, parameterDirectory, latitudes,
                     longitudes, nullptr);
}

} // namespace TalirData
