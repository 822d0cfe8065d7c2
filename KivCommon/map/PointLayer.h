#ifndef TALIRLAYER_POINTLAYER_H
#define TALIRLAYER_POINTLAYER_H

#include <QGeoCoordinate>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QVector>

class QPainter;

namespace TalirMap {
class TileGrid;
}

namespace TalirLayer {

// The observation points of one spectrometer product, drawn as pins; one of
// them may be selected (red, drawn on top). A point's number is its position
// in the product's full point list, also when points without coordinates were
// left out.
class PointLayer
{
public:
    // Which pins DrawPoints draws: all of them, the selected one on top; all
    // but the selected one; or the selected one alone. Several layers draw
    // their other pins first and their selected pins after, so that no
    // layer's pins cover another layer's selected pin.
    enum class Pins { All, Others, Selected };

    PointLayer();
    virtual ~PointLayer();

    // Appends every point whose latitude and longitude are not -999.
    void SetCoord(QVector<float> &lat, QVector<float> &lon, int &prodIndex);
    // Draws the pins inside rect (display pixels) into image, whose pixel
    // (0, 0) is the rectangle's top left corner.
    void DrawPoints(QImage *image, QRect rect, TalirMap::TileGrid *grid, Pins pins = Pins::All);
    void DrawMarker(QImage *image, QPoint pos, bool selected, int zoomLevel);
    // Hit test at a display position; a hit selects the point.
    bool IsObsPoint(QPoint pos, TalirMap::TileGrid *grid, int &prodIndex, int &pointIndex);
    void SetSelectIndex(int index) { m_selectIndex = index; }

    int GetSelectIndex() const { return m_selectIndex; }
    int GetProdIndex() const { return m_prodIndex; }
    const QVector<QGeoCoordinate> &points() const { return m_points; }
    // Position in the input list of each kept point.
    const QVector<int> &pointNumbers() const { return m_numbers; }

    // The pin picture: red or gray, 16 pixels below zoom 5, else 32.
    static const QImage &pinImage(bool selected, int zoomLevel);

private:
    static void drawPin(QPainter &painter, QPoint pos, bool selected, int zoomLevel);

    int m_prodIndex = 0;
    QVector<QGeoCoordinate> m_points;
    QVector<int> m_numbers;
    int m_selectIndex = -1;
};

} // namespace TalirLayer

#endif // TALIRLAYER_POINTLAYER_H
