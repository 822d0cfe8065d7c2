#ifndef TALIRLAYER_RASTERLAYER_H
#define TALIRLAYER_RASTERLAYER_H

#include "widgets/ColorRecords.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>

class QImage;

namespace TalirLayer {

class T2ImageData;

// One product overlay read from image files of the 3600 x 1800 global grid
// (an RGB composite of three files or one file through a palette), painted
// into the layer controller's canvas.
class RasterLayer
{
public:
    static constexpr int kGridWidth = 3600;
    static constexpr int kGridHeight = 1800;

    RasterLayer();
    virtual ~RasterLayer();
    RasterLayer(const RasterLayer &) = delete;
    RasterLayer &operator=(const RasterLayer &) = delete;

    // RGB form, T = short or float; the last argument only selects the type.
    template <typename T>
    bool loadImage(QString redPath, QString greenPath, QString bluePath, tag_RGBColor color, T);
    // Palette form, T = unsigned char, char, short or float.
    template <typename T>
    bool loadImage(QString path, QVector<tag_ColorCode> &palette, T);

    // Paints the coloured pixels into a canvas of the grid's size.
    void DrawItem(QImage *canvas);

    T2ImageData *imageData() { return m_data.get(); }

    // Reads an image file and decompresses it when its length field announces
    // exactly `expected` bytes; the length found (announced or decompressed)
    // goes to actualSize. An empty result on any mismatch.
    static QByteArray readImageFile(const QString &path, qint64 expected, qint64 &actualSize);

private:
    std::unique_ptr<T2ImageData> m_data;
};

} // namespace TalirLayer

#endif // TALIRLAYER_RASTERLAYER_H
