#ifndef TALIRLAYER_LAYERLOAD_H
#define TALIRLAYER_LAYERLOAD_H

#include "map/LayersCtrl.h"
#include "widgets/ColorRecords.h"

#include <QImage>
#include <QString>
#include <QVector>

namespace TalirLayer {

class RasterLayer;

// One overlay of the layer controller taken apart from the controller: what
// its add operation would load (an RGB composite of three image files, one
// image file with a palette, or observation points), loaded and coloured on
// any thread, then added by LayersCtrl::addLoaded in the order the overlays
// stack. Loading the overlays of several products at once gives the canvas
// the controller's add operations would have given one after another.
class LayerLoad
{
public:
    enum Kind {
        Nothing,
        Rgb,
        Palette,
        Points
    };

    LayerLoad() = default;
    static LayerLoad rgb(const QString &redPath, const QString &greenPath, const QString &bluePath,
                         const tag_RGBColor &color, LayersCtrl::ImgDataType type);
    static LayerLoad palette(const QString &path, const QVector<tag_ColorCode> &palette, LayersCtrl::ImgDataType type);
    static LayerLoad points(const QVector<float> &lat, const QVector<float> &lon, int prodIndex);

    Kind kind() const { return m_kind; }
    const QStringList &paths() const { return m_paths; }
    const tag_RGBColor &rgbColor() const { return m_rgb; }
    QVector<tag_ColorCode> &palette() { return m_palette; }
    const LayersCtrl::ImgDataType &type() const { return m_type; }

    // Loads the raster overlay into layer as the controller's add operation
    // does (the raster layer's debug lines included); false for another kind
    // or an image data type the form does not take.
    bool loadInto(RasterLayer &layer);
    // Loads and colours a raster overlay into an image of the canvas's size,
    // transparent where the overlay leaves the canvas as it is; points need
    // no loading. Touches no widget and no controller. False when the add
    // operation would fail.
    bool load();
    bool isLoaded() const { return m_loaded; }
    // Frees what load() built.
    void release();

    const QImage &colours() const { return m_colours; }
    QVector<float> &latitudes() { return m_lat; }
    QVector<float> &longitudes() { return m_lon; }
    int &prodIndex() { return m_prodIndex; }

private:
    Kind m_kind = Nothing;
    QStringList m_paths;
    tag_RGBColor m_rgb{};
    QVector<tag_ColorCode> m_palette;
    LayersCtrl::ImgDataType m_type = LayersCtrl::IDT_SHORT;
    QVector<float> m_lat;
    QVector<float> m_lon;
    int m_prodIndex = 0;
    bool m_loaded = false;
    QImage m_colours;
};

} // namespace TalirLayer

#endif // TALIRLAYER_LAYERLOAD_H
