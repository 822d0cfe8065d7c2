#ifndef CSTMFORM_FORMPALETTEIMAGE_H
#define CSTMFORM_FORMPALETTEIMAGE_H

#include "widgets/ColorRecords.h"

#include <QImage>
#include <QString>
#include <QVector>
#include <QWidget>

class QMenu;
class QMouseEvent;
class QPaintEvent;
class QPainter;

namespace CstmForm {

class Ui_FormPaletteImage;

// A palette drawn as a 256-pixel colour bar with the value of every stop under
// it. As an editor the user drags inner stops, adds stops by double-clicking
// the bar, recolours a stop by double-clicking its marker and deletes inner
// stops from a context menu. In map-bar mode it is the read-only colour bar of
// the map: white text on a translucent dark background with a caption.
class FormPaletteImage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(FormPaletteImage)

public:
    explicit FormPaletteImage(QWidget *parent = nullptr);
    ~FormPaletteImage() override;

    // Replaces the stops and rebuilds the legend; does not repaint.
    void init(QVector<tag_ColorCode> colorList);
    // Mode 1 rebuilds the colour table from the stops before the image.
    void MakeLegendImage(int mode);
    // Move the first or last stop and rescale the inner ones; false when the
    // end would not stay on its side of the other end.
    bool SetMinVal(double val);
    bool SetMaxVal(double val);
    QVector<tag_ColorCode> GetColorList() const;
    void SetMapBarFlag(bool flag);
    void SetCode(QString code);

    // Bar column (0 to 255) of the stop with the given index.
    int calcX(int index) const;
    // Index of the stop whose marker lies under (x, y), or -1.
    int judgeSelectPoint(int x, int y) const;
    // Inserts a stop of the colour at bar column pos, between the stops
    // around it, while fewer than five stops are held.
    void addColorList(int pos, QColor color);
    void makePalette();
    void DrawLegend(QPainter &painter);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void deleteMenu_triggered();

private:
    static constexpr int kColumns = 256;
    static constexpr int kMaxStops = 5;

    QColor tableColor(int column) const;
    void applyMapBarLook();
    void rebuildAndRepaint();

    int m_legendLeft = 0;
    int m_legendTop = 0;
    int m_markerTop = 0;
    QString m_code;
    bool m_mapBar = false;
    Ui_FormPaletteImage *ui;
    QImage m_legendImage;
    unsigned char m_colorTable[kColumns][3] = {};
    QVector<tag_ColorCode> m_colorList;
    int m_selectIndex = -1;
    bool m_dragging = false;
    // The context menu of inner stops, created on the first right press.
    QMenu *m_deleteMenu = nullptr;
};

} // namespace CstmForm

#endif // CSTMFORM_FORMPALETTEIMAGE_H
