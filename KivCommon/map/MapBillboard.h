#ifndef TALIRMAP_MAPBILLBOARD_H
#define TALIRMAP_MAPBILLBOARD_H

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace TalirMap {

class TileGrid;

// The scale bar with its length in kilometres (web Mercator and
// latitude/longitude maps) and the coordinate under the cursor.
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

public slots:
    void cursorPosTrackingSlot(double lat, double lon);
    void InitWidgets(TalirMap::TileGrid *pBaseMap);
    void updateScaleLabel();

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
