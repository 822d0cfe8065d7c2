/*
 * Holds the description of one overlay and, on request, its coloured picture. The static makers
 * just record paths, colours or coordinates; load then reads the files through a temporary
 * RasterLayer and paints them into m_colours. loadInto is the shared file-reading step, which
 * LayersCtrl also uses directly. isLoaded tells whether the last load succeeded and has not been
 * released.
 */
#include "map/LayerLoad.h"

#include "map/PageBuffer.h"
#include "map/RasterLayer.h"

namespace TalirLayer {

LayerLoad LayerLoad::rgb(const QString &redPath, const QString &greenPath, const QString &bluePath,
                         const tag_RGBColor &color, LayersCtrl::ImgDataType type)
{
    LayerLoad load;
    load.m_kind = Rgb;
    load.m_paths = QStringList{redPath, greenPath, bluePath};
    load.m_rgb = color;
    load.m_type = type;
    return load;
}

LayerLoad LayerLoad::palette(const QString &path, const QVector<tag_ColorCode> &palette, LayersCtrl::ImgDataType type)
{
    LayerLoad load;
    load.m_kind = Palette;
    load.m_paths = QStringList{path};
    load.m_palette = palette;
    load.m_type = type;
    return load;
}

LayerLoad LayerLoad::points(const QVector<float> &lat, const QVector<float> &lon, int prodIndex)
{
    LayerLoad load;
    load.m_kind = Points;
    load.m_lat = lat;
    load.m_lon = lon;
    load.m_prodIndex = prodIndex;
    return load;
}

// The last argument of loadImage carries no data: its type alone selects the overload for the
// pixel type. RGB composites take short and float files, palette images also the two 8-bit types.
bool LayerLoad::loadInto(RasterLayer &layer)
{
    if (m_kind == Rgb) {
        switch (m_type) {
        case LayersCtrl::IDT_SHORT:
            return layer.loadImage(m_paths.at(0), m_paths.at(1), m_paths.at(2), m_rgb, short(0));
        case LayersCtrl::IDT_FLOAT:
            return layer.loadImage(m_paths.at(0), m_paths.at(1), m_paths.at(2), m_rgb, float(0));
        default:
            return false;
        }
    }
    if (m_kind == Palette) {
        switch (m_type) {
        case LayersCtrl::IDT_SHORT:
            return layer.loadImage(m_paths.at(0), m_palette, short(0));
        case LayersCtrl::IDT_FLOAT:
            return layer.loadImage(m_paths.at(0), m_palette, float(0));
        case LayersCtrl::IDT_CHAR:
            return layer.loadImage(m_paths.at(0), m_palette, char(0));
        case LayersCtrl::IDT_UCHAR:
            return layer.loadImage(m_paths.at(0), m_palette, static_cast<unsigned char>(0));
        default:
            return false;
        }
    }
    return false;
}

bool LayerLoad::load()
{
    // Dropping the earlier result first means that a failed reload leaves isLoaded false instead
    // of showing old colours.
    release();
    if (m_kind == Points) {
        m_loaded = true;
        return true;
    }
    // The layer lives for this call only, so what it holds of the files is gone on return and just
    // the coloured image remains.
    RasterLayer layer;
    if (!loadInto(layer))
        return false;
    // The colours go into a transparent image of the canvas's size: a pixel
    // that DrawItem would paint is opaque there, any other stays 0.
    m_colours = PageBuffer::zeroImage(RasterLayer::kGridWidth, RasterLayer::kGridHeight,
                                      QImage::Format_ARGB32_Premultiplied);
    if (m_colours.isNull())
        return false;
    layer.DrawItem(&m_colours);
    m_loaded = true;
    return true;
}

// The kind, paths and colours are kept, so load can be called again later.
void LayerLoad::release()
{
    m_loaded = false;
    m_colours = QImage();
}

} // namespace TalirLayer
