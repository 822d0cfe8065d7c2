/*
 * Decodes picture bytes and converts them to premultiplied ARGB32, which QPainter blends without
 * multiplying alpha per pixel.
 */
#include "map/TileDecoder.h"

namespace TalirMap {

QImage TileDecoder::decode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return QImage();
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace TalirMap
