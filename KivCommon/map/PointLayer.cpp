/*
 * Turns a product's coordinate lists into pins on a view and finds the pin under a display
 * position. SetCoord fills two parallel vectors, the points and their numbers in the input.
 * Drawing and hit testing both convert each point to world pixels at the grid's current zoom, so
 * no pixel position is stored that a zoom could outdate. A hit stores the point's number as the
 * selection, which later drawing shows in red.
 */
#include "map/PointLayer.h"

#include "TalirData/CommonUtil.h"
#include "map/GeoTool.h"
#include "map/TileGrid.h"

#include <QPainter>

#include <cmath>

namespace TalirLayer {

namespace {
constexpr float kMissing = -999.0f;
constexpr int kLargePinZoom = 5;

QImage loadPin(const char *path)
{
    return QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

PointLayer::PointLayer() = default;

PointLayer::~PointLayer() = default;

const QImage &PointLayer::pinImage(bool selected, int zoomLevel)
{
    // Function statics: the pictures are loaded once, on the first call, and the returned
    // references stay valid afterwards.
    static const QImage red16 = loadPin(":/icon/pin16_red.png");
    static const QImage gray16 = loadPin(":/icon/pin16_gray.png");
    static const QImage red32 = loadPin(":/icon/pin32_red.png");
    static const QImage gray32 = loadPin(":/icon/pin32_gray.png");
    if (zoomLevel < kLargePinZoom)
        return selected ? red16 : gray16;
    return selected ? red32 : gray32;
}

void PointLayer::SetCoord(QVector<float> &lat, QVector<float> &lon, int &prodIndex)
{
    for (int i = 0; i < lat.size(); ++i) {
        if (i >= lon.size())
            break;
        if (lat.at(i) == kMissing || lon.at(i) == kMissing)
            continue;
        m_points.append(QGeoCoordinate(double(lat.at(i)), double(lon.at(i))));
        // Latitudes 35, -999, 36 keep two points numbered 0 and 2, so a selection must be compared
        // with these numbers, not with positions in m_points.
        m_numbers.append(i);
    }
    m_prodIndex = prodIndex;
}

void PointLayer::drawPin(QPainter &painter, QPoint pos, bool selected, int zoomLevel)
{
    const QImage &pin = pinImage(selected, zoomLevel);
    // Puts the bottom centre of the picture on the point: a 32 by 32 pin for (100, 100) is drawn
    // from (84, 68).
    painter.drawImage(QPoint(pos.x() - pin.width() / 2, pos.y() - pin.height()), pin);
}

void PointLayer::DrawMarker(QImage *image, QPoint pos, bool selected, int zoomLevel)
{
    if (!image || image->isNull())
        return;
    QPainter painter(image);
    drawPin(painter, pos, selected, zoomLevel);
}

void PointLayer::DrawPoints(QImage *image, QRect rect, TalirMap::TileGrid *grid, Pins pins)
{
    if (!image || image->isNull() || m_points.isEmpty() || !grid)
        return;
    QPoint topLeft, bottomRight;
    if (!grid->getWorldPos(rect.topLeft(), topLeft) || !grid->getWorldPos(rect.bottomRight(), bottomRight))
        return;
    const QRect world(topLeft, bottomRight);
    const int zoom = grid->getZoomLevel();
    const TalirMap::GeoTool *tool = grid->getGeoTool();

    QPainter painter(image);
    bool selectedInside = false;
    QPoint selectedPos;
    for (int i = 0; i < m_points.size(); ++i) {
        const bool selected = m_numbers.at(i) == m_selectIndex;
        if (pins == Pins::Selected && !selected)
            continue;
        QPoint p;
        // The test is on the point itself, so a pin whose point lies just outside the rectangle is
        // left out even if its picture would reach in.
        if (!tool->geo2image(zoom, m_points.at(i), p) || !world.contains(p))
            continue;
        const QPoint pos = p - topLeft;
        if (selected) {
            selectedInside = true;
            selectedPos = pos;
        }
        if (pins == Pins::All || !selected)
            drawPin(painter, pos, selected, zoom);
    }
    // In All mode this paints the selected pin a second time, over pins that came later in the
    // loop; in Selected mode it is the only drawing.
    if (selectedInside && pins != Pins::Others)
        drawPin(painter, selectedPos, true, zoom);
}

bool PointLayer::IsObsPoint(QPoint pos, TalirMap::TileGrid *grid, int &prodIndex, int &pointIndex)
{
    pointIndex = -1;
    QPoint world;
    if (!grid || !grid->getWorldPos(pos, world))
        return false;
    const int zoom = grid->getZoomLevel();
    const QImage &pin = pinImage(true, zoom);
    // A third of the pin's diagonal: 32 by 32 gives 45 / 3 = 15 pixels, measured from the middle
    // of the picture, half a pin height above the point.
    const int radius = int(std::sqrt(double(pin.width() * pin.width() + pin.height() * pin.height()))) / 3;
    const TalirMap::GeoTool *tool = grid->getGeoTool();
    for (int i = 0; i < m_points.size(); ++i) {
        QPoint p;
        if (!tool->geo2image(zoom, m_points.at(i), p))
            continue;
        const int distance =
            TalirData::CommonUtil::getDist<int>(world.x(), world.y(), p.x(), p.y() - pin.height() / 2);
        // The first point in list order within the radius wins, not the nearest; a miss leaves the
        // earlier selection as it was.
        if (distance <= radius) {
            pointIndex = m_numbers.at(i);
            prodIndex = m_prodIndex;
            m_selectIndex = pointIndex;
            return true;
        }
    }
    return false;
}

} // namespace TalirLayer
