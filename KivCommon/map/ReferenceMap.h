#ifndef TALIRMAP_REFERENCEMAP_H
#define TALIRMAP_REFERENCEMAP_H

#include "map/MapType.h"

#include <QGeoCoordinate>
#include <QImage>
#include <QRect>
#include <QWidget>

namespace TalirMap {

// A small picture of the whole world in the current projection with a red
// rectangle around the displayed part; a click recentres the map there.
class ReferenceMap : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(ReferenceMap)
public:
    explicit ReferenceMap(QWidget *parent = nullptr);

    // Loads the built-in world picture of the projection; false when it cannot
    // be read (the map type then stays).
    bool setMap(MapType type);
    // r: the displayed area in world pixels of zoom 0.
    void SetDispRect(QRect r);

    int pictureWidth() const { return m_picWidth; }
    int pictureHeight() const { return m_picHeight; }
    QRect viewRect() const { return m_viewRect; }
    MapType mapType() const { return m_mapType; }
    const QImage &picture() const { return m_picture; }

    static QString picturePath(MapType type);

signals:
    void UpdateMap(QGeoCoordinate c);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_picWidth = -1;
    int m_picHeight = -1;
    QImage m_picture;
    QRect m_viewRect;
    QGeoCoordinate m_clicked;
    MapType m_mapType = MT_WEB_MERCATOR;
};

} // namespace TalirMap

#endif // TALIRMAP_REFERENCEMAP_H
