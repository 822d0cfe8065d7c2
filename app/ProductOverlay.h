#ifndef PRODUCTOVERLAY_H
#define PRODUCTOVERLAY_H

#include "map/LayerLoad.h"
#include "widgets/ColorRecords.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

class MapColorSetting;
struct tag_ColorSet;

namespace TalirData {
class ProductInfo;
}
namespace TalirLayer {
class LayersCtrl;
}

// What the map job draws of one registered product: the image files of its
// selected display item with the colour setting of its kind, or its
// observation points, handed to the layer controller. One row per product
// type (see ProductOverlay.cpp); a new type adds a row. A row names the one
// overlay of its product through one of the overlay kinds below; what it
// names is loaded afterwards, so that the map job can load the overlays of
// several products at once and add them in order. plan() reads the product
// and the colour settings, on the GUI thread as the map job starts; load()
// and add() run on the job's worker, read only what plan() named and only
// build layer data.
class ProductOverlay
{
    Q_DECLARE_TR_FUNCTIONS(ProductOverlay)

public:
    ProductOverlay(TalirData::ProductInfo &product, int index, TalirLayer::LayersCtrl &layers,
                   const MapColorSetting &colors);

    // True when the layer controller accepted the overlay: plan(), then the
    // controller's add operation of the overlay's kind.
    bool draw();

    // draw() in steps, for loading the overlays of several products at once.
    // plan() runs the product's row: true when it named an overlay. load()
    // reads and colours it; it touches neither the product nor the settings
    // nor the controller, so several may run at once on any threads. add()
    // hands the loaded overlay to the layer controller, which adds it as
    // draw() would have, and frees it; true when accepted.
    bool plan();
    bool load();
    bool add();

    // Set by draw() when the overlay is a palette: its stops (as the layer
    // controller used them) and the colour bar's title, the product code as
    // plan() found it.
    bool drewPalette() const { return m_drewPalette; }
    const QVector<tag_ColorCode> &paletteCodes() const { return m_codes; }
    QString paletteTitle() const;

    // Parts of a row.
    TalirData::ProductInfo &product() const { return m_product; }
    const MapColorSetting &colors() const { return m_colors; }
    TalirLayer::LayersCtrl &layers() const { return m_layers; }
    // Position of the product in the drawn list (the index its points carry).
    int &index() { return m_index; }
    // Position of the selected display item in the item list, or -1.
    int item() const { return m_item; }
    // A file of the storage directory; empty when the product has none.
    QString file(const QString &name) const;
    // The file of the selected item among names; empty when it names none.
    QString itemFile(const QStringList &names) const;

    // The overlay kinds; type is the layer controller's image data type.
    // Each names the product's overlay for the steps above and returns true;
    // false, naming nothing, for an empty file path (no image).
    bool palette(const QString &path, const QVector<tag_ColorCode> &stops, int type);
    bool oneColour(const QString &path, const QColor &colour, int type);
    bool rgb(const tag_RGBColor &set, int type);
    bool colourSet(const tag_ColorSet &set, int type);
    bool points(QVector<float> lat, QVector<float> lon);

private:
    // After the controller's answer: whether a palette was drawn.
    bool settle(bool added);

    TalirData::ProductInfo &m_product;
    int m_index;
    TalirLayer::LayersCtrl &m_layers;
    const MapColorSetting &m_colors;
    int m_item;
    TalirLayer::LayerLoad m_load;
    bool m_isPalette = false;
    bool m_drewPalette = false;
    QVector<tag_ColorCode> m_codes;
    // The product code, taken by plan().
    QString m_title;
};

#endif // PRODUCTOVERLAY_H
