#ifndef TALIRMAP_TILEDECODER_H
#define TALIRMAP_TILEDECODER_H

#include <QByteArray>
#include <QImage>

namespace TalirMap {

// Turns the bytes of a tile, from the web or from a file, into a picture ready
// to draw. The format is taken from the data.
class TileDecoder
{
public:
    // A null image when the bytes are no picture.
    static QImage decode(const QByteArray &bytes);
};

} // namespace TalirMap

#endif // TALIRMAP_TILEDECODER_H
