#ifndef TALIRMAP_MAPBILLBOARD_H
#define TALIRMAP_MAPBILLBOARD_H

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace TalirMap {

class TileGrid;

// The scale bar with its length in kilometres (web Mercator and
// latitude/longitude maps) and the coordinate under the cursor, in an opaque
// dark box with a light outline, legible over any map or margin.
class MapBillboard : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(MapBillboard)
public:
    explicit MapBillboard(QWidget *parent = nullptr);

    void makeScaleImage();
    QLabel *makeLabel(QString text);

    int scaleValue() const { return m_scaleValue; }
    int barWidth() const { return m_barWidth; }
    QLabel *cursorLabel() const { return m_cursorLabel; }
    QLabel *barLabel() const { return m_barLabel; }
    QLabel *valueLabel() const { return m_valueLabel; }
    QLabel *zeroLabel() const { return m_zeroLabel; }
    QLabel *unitLabel() const { return m_unitLabel; }

    // Kilometres of the scale: km rounded down to its leading digit.
    static int leadingDigitFloor(int km);

    // The cursor line for a position, and the line while the cursor is over
    // no position.
    static QString cursorText(double lat, double lon);
    static QString noPositionText();
    // The width the box needs to show the widest cursor line in its font (a
    // latitude and a longitude of the most digits, with signs).
    int readoutWidth() const;
    // The box's size: least, widened to the readout width and heightened to
    // what its lines need.
    QSize fittedSize(QSize least) const;

public slots:
    void cursorPosTrackingSlot(double lat, double lon);
    // The cursor is over no position: the line before any position.
    void cursorPosClearSlot();
    void InitWidgets(TalirMap::TileGrid *pBaseMap);
    void updateScaleLabel();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool showsScale() const;

    QLabel *m_cursorLabel = nullptr;
    QLabel *m_barLabel = nullptr;
    QLabel *m_valueLabel = nullptr;
    QLabel *m_zeroLabel = nullptr;
    QLabel *m_unitLabel = nullptr;
    QVBoxLayout *m_column;
    QHBoxLayout *m_scaleRow;
    TileGrid *m_grid = nullptr;
    int m_scaleLength = 150;
    int m_barWidth = 0;
    int m_scaleValue = 0;
};

} // namespace TalirMap

#endif // TALIRMAP_MAPBILLBOARD_H
