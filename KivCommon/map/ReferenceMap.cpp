/*
 * Shows a small world picture with a red frame around the displayed area and turns clicks into
 * coordinates. setMap chooses picture and size, SetDispRect scales the displayed area from zoom 0
 * pixels to picture pixels, and mousePressEvent scales the other way before GeoTool converts the
 * point. The frame is stored already scaled, so SetDispRect must be called again after the
 * projection changes.
 */
#include "map/ReferenceMap.h"

#include "map/GeoTool.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyleOption>

namespace TalirMap {

ReferenceMap::ReferenceMap(QWidget *parent)
    : QWidget(parent)
{
}

QString ReferenceMap::picturePath(MapType type)
{
    switch (type) {
    case MT_WEB_MERCATOR:
        return QStringLiteral("://refmap/3857ref.png");
    case MT_NORTH_POLAR:
        return QStringLiteral("://refmap/32661ref.png");
    case MT_SOUTH_POLAR:
        return QStringLiteral("://refmap/32761ref.png");
    case MT_LATLON:
    default:
        return QStringLiteral("://refmap/4326ref.png");
    }
}

bool ReferenceMap::setMap(MapType type)
{
    if (type == MT_LATLON) {
        m_picWidth = 240;
        m_picHeight = 120;
    } else {
        m_picWidth = 180;
        m_picHeight = 180;
    }
    m_picture = QImage(picturePath(type));
    if (m_picture.isNull())
        return false;

    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(51, 51, 51, 128));
    setPalette(pal);
    setAutoFillBackground(true);
    m_mapType = type;
    repaint();
    return true;
}

void ReferenceMap::SetDispRect(QRect r)
{
    // Picture height over the 256 pixels of the world at zoom 0: 120 / 256 = 0.46875 and 180 / 256
    // = 0.703125.
    const double s = m_mapType == MT_LATLON ? 0.46875 : 0.703125;
    const int left = int(r.left() * s);
    const int top = int(r.top() * s);
    // QRect takes inclusive corners, hence the -1: a width of 256 gives 180 picture pixels, from
    // left to left + 179.
    const int right = left + int(r.width() * s) - 1;
    const int bottom = top + int(r.height() * s) - 1;
    m_viewRect = QRect(QPoint(left, top), QPoint(right, bottom));
    repaint();
}

void ReferenceMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // A QWidget subclass with its own paintEvent has to draw this primitive itself for style sheet
    // backgrounds to appear.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (!m_picture.isNull())
        painter.drawImage(QRect(0, 0, m_picWidth, m_picHeight), m_picture);
    painter.setPen(QPen());
    // drawRect with a thin pen covers one pixel more than the rectangle's size, so ending at width
    // - 2 puts the line on the picture's last column and row.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(m_picWidth - 2, m_picHeight - 2)));
    painter.setPen(QPen(QBrush(Qt::red), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(m_viewRect);
}

void ReferenceMap::mousePressEvent(QMouseEvent *event)
{
    // The height is -1 until setMap has run, so earlier clicks are ignored.
    if (m_picHeight <= 0)
        return;
    GeoTool tool(m_mapType, 256);
    tool.UpdateUnitPerLatLon(0);
    // The inverse of the scale in SetDispRect: a click at (90, 90) on a 180 pixel picture becomes
    // (128, 128).
    const double f = 256.0 / m_picHeight;
    const QPoint pos(qRound(event->localPos().x()), qRound(event->localPos().y()));
    const QPoint world(int(pos.x() * f), int(pos.y() * f));
    QGeoCoordinate c;
    if (tool.image2geo(0, world, c)) {
        m_clicked = c;
        emit UpdateMap(QGeoCoordinate(m_clicked));
    }
}

// Left empty on purpose of event handling: the QWidget version would ignore the event and pass it
// on to the parent.
void ReferenceMap::mouseReleaseEvent(QMouseEvent *)
{
}

} // namespace TalirMap
