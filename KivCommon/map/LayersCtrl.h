#ifndef TALIRLAYER_LAYERSCTRL_H
#define TALIRLAYER_LAYERSCTRL_H

#include "widgets/ColorRecords.h"
#include "widgets/FormPaletteImage.h"

#include <QGeoCoordinate>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>
#include <vector>

namespace TalirMap {
class MapBillboard;
class ReferenceMap;
class TileGrid;
} // namespace TalirMap

namespace TalirLayer {

class LayerLoad;
class PointLayer;

// The transparent widget over the tile grid that shows everything drawn over
// the tiles: raster overlays (painted once into a global 0.1-degree canvas),
// observation-point pins, the scale and cursor billboard, the reference map
// and the colour bar. Mouse events pass through to the grid beneath; a right
// click on a pin reports the product and point.
class LayersCtrl : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(LayersCtrl)
public:
    // Element type of an image file.
    enum ImgDataType : int {
        IDT_SHORT = 0,
        IDT_FLOAT = 1,
        IDT_CHAR = 2,
        IDT_UCHAR = 3
    };

    explicit LayersCtrl(TalirMap::TileGrid *grid);
    ~LayersCtrl() override;

    void initLayers();
    // Removes every overlay and redraws.
    void clearLayer();
    void resetRasterLayer();

    // A map job fills the overlays on its worker while the controller goes on
    // drawing and hit-testing what it holds: between beginFill() and
    // endFill(), both called on the GUI thread before and after the job, the
    // add operations fill a set of overlays of their own, which endFill()
    // hands over in place of those held.
    void beginFill();
    void endFill();

    // RGB overlay of three files (types 0 and 1). Safe on a worker thread.
    bool addMappedImage(const QString &redPath, const QString &greenPath, const QString &bluePath,
                        const tag_RGBColor &color, const ImgDataType &type);
    // Palette overlay of one file (types 0 to 3). Safe on a worker thread.
    bool addMappedImage(const QString &path, QVector<tag_ColorCode> &palette, const ImgDataType &type);
    // A new point layer. Safe on a worker thread.
    bool addObsPoints(QVector<float> &lat, QVector<float> &lon, int &prodIndex);
    // The overlay a LayerLoad names, added at once through the add operation
    // of its kind. Safe on a worker thread.
    bool addOverlay(LayerLoad &overlay);
    // Adds an overlay that LayerLoad::load() has read and coloured, as its
    // add operation would have added it; false (nothing changed) when it was
    // not loaded. Safe on a worker thread, like the add operations.
    bool addLoaded(LayerLoad &load);

    PointLayer *GetPointItems(int prodIndex);
    int GetLayerItemCount() const { return m_held.rasterCount; }
    int GetPointItemCount() const { return int(m_held.pointLayers.size()); }

    // An empty palette hides the colour bar; otherwise it shows the palette
    // with the text as caption.
    void SetColorBar(QVector<tag_ColorCode> &palette, QString unit);
    void SetIsVisibleRefMap(bool visible) { m_refMapShown = visible; }
    void SetIsVisibleScale(bool visible) { m_scaleShown = visible; }
    void SetIsVisibleColorBar(bool visible) { m_colorBarShown = visible; }
    void MapTypeChange();

    void ctrlSubWindows();
    void setMapBillboad();
    void cutRasterLayer(QImage *view);

    const QImage &canvas() const { return m_held.canvas; }
    const QImage &viewImage() const { return m_view; }
    QPoint scrollOffset() const { return m_scrollOffset; }
    TalirMap::MapBillboard *billboard() const { return m_billboard; }
    TalirMap::ReferenceMap *referenceMap() const { return m_refMap; }
    CstmForm::FormPaletteImage *colorBar() { return &m_colorBar; }

signals:
    void FTSPointSelected(int prodIndex, int pointIndex, QPoint pt);

public slots:
    void viewLayerSlot();
    void UpdateMapSlot(QGeoCoordinate cord);
    void updateDispRangeSlot();
    void updateScrollPosSlot(QPoint d);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The overlays: the canvas of the raster overlays, their count and the
    // point layers.
    struct Overlays {
        QImage canvas;
        int rasterCount = 0;
        std::vector<std::unique_ptr<PointLayer>> pointLayers;
    };
    // What the add operations fill: the overlays held, or those of a
    // running fill.
    Overlays &target() { return m_fill ? *m_fill : m_held; }

    TalirMap::MapBillboard *m_billboard = nullptr;
    TalirMap::ReferenceMap *m_refMap = nullptr;
    TalirMap::TileGrid *m_grid;
    Overlays m_held;
    QImage m_view;
    CstmForm::FormPaletteImage m_colorBar;
    QPoint m_scrollOffset;
    bool m_refMapShown = true;
    bool m_scaleShown = true;
    bool m_colorBarShown = false;
    std::unique_ptr<Overlays> m_fill;
};

} // namespace TalirLayer

#endif // TALIRLAYER_LAYERSCTRL_H
