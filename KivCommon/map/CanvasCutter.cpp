/*
 * Resamples a global 3600 x 1800 canvas into a view by taking the nearest canvas cell for each
 * view pixel, without blending. The cut method adds the view's origin to a pixel position, has the
 * inverse projection turn that world pixel into a coordinate, and lets canvasColumn and canvasRow
 * turn the coordinate into a cell. The tool must already hold the units of the zoom level being
 * shown. Bands write separate rows of the view and only read what they share.
 */
#include "map/CanvasCutter.h"

#include "map/ParallelRows.h"
#include "map/Projection.h"

#include <cmath>
#include <vector>

namespace TalirLayer {

namespace {
constexpr int kColumns = 3600;
constexpr int kRows = 1800;

// NaN fails the comparison with 0 and gives cell 0, as negative values do. The upper clamp matters
// at the far edge: longitude 180 gives 3600, which becomes column 3599 and does not wrap to 0.
int roundedCell(double v, int count)
{
    const double r = std::floor(v + 0.5);
    if (!(r >= 0.0))
        return 0;
    return r >= count ? count - 1 : int(r);
}
} // namespace

int CanvasCutter::canvasColumn(double lon)
{
    return roundedCell((lon + 180.0) * 10.0, kColumns);
}

int CanvasCutter::canvasRow(double lat)
{
    return roundedCell((90.0 - lat) * 10.0, kRows);
}

QImage CanvasCutter::cut(const QImage &canvas, TalirMap::GeoTool tool, QPoint origin, QSize size)
{
    using namespace TalirMap;
    QImage view(size, QImage::Format_ARGB32_Premultiplied);
    if (view.isNull())
        return view;
    // A new QImage has undefined contents, and the loops below skip pixels that have no
    // coordinate.
    view.fill(0);
    // The rows are read as 32-bit QRgb at fixed cell positions, so a canvas of another size or
    // depth leaves the view transparent.
    if (canvas.width() != kColumns || canvas.height() != kRows || canvas.depth() != 32)
        return view;

    const int width = size.width();
    uchar *viewBits = view.bits();
    const qsizetype viewStride = view.bytesPerLine();
    const uchar *canvasBits = canvas.constBits();
    const qsizetype canvasStride = canvas.bytesPerLine();
    auto canvasLine = [=](int row) { return reinterpret_cast<const QRgb *>(canvasBits + row * canvasStride); };
    auto viewLine = [=](int y) { return reinterpret_cast<QRgb *>(viewBits + y * viewStride); };

    const MapType type = tool.mapType();
    if (type == MT_WEB_MERCATOR || type == MT_LATLON) {
        // Both projections are separable: longitude follows the column alone
        // and latitude the row alone.
        std::vector<int> column(size_t(width), -1);
        // An entry of -1 marks a row or column without a coordinate; its pixels are skipped.
        std::vector<int> row(size_t(size.height()), -1);
        for (int x = 0; x < width; ++x) {
            double lon = 0.0;
            const bool ok = type == MT_WEB_MERCATOR
                ? Projection::mercatorLongitude(tool.degPerPixel(), origin.x() + x, lon)
                : Projection::latLonLongitude(tool.degPerPixelX(), origin.x() + x, lon);
            if (ok)
                column[size_t(x)] = canvasColumn(lon);
        }
        for (int y = 0; y < size.height(); ++y) {
            double lat = 0.0;
            const bool ok = type == MT_WEB_MERCATOR
                ? Projection::mercatorLatitude(tool.degPerPixel(), origin.y() + y, lat)
                : Projection::latLonLatitude(tool.degPerPixelY(), origin.y() + y, lat);
            if (ok)
                row[size_t(y)] = canvasRow(lat);
        }
        ParallelRows::run(size.height(), [&](int first, int last) {
            for (int y = first; y < last; ++y) {
                if (row[size_t(y)] < 0)
                    continue;
                const QRgb *src = canvasLine(row[size_t(y)]);
                QRgb *dst = viewLine(y);
                for (int x = 0; x < width; ++x) {
                    if (column[size_t(x)] >= 0)
                        dst[x] = src[column[size_t(x)]];
                }
            }
        });
        return view;
    }

    if (type != MT_NORTH_POLAR && type != MT_SOUTH_POLAR)
        return view;
    // Here latitude and longitude both depend on x and y together, so each pixel needs its own
    // inverse projection.
    ParallelRows::run(size.height(), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            QRgb *dst = viewLine(y);
            for (int x = 0; x < width; ++x) {
                double lat = 0.0, lon = 0.0;
                if (!tool.image2geo(origin.x() + x, origin.y() + y, lat, lon))
                    continue;
                dst[x] = canvasLine(canvasRow(lat))[canvasColumn(lon)];
            }
        }
    });
    return view;
}

} // namespace TalirLayer
