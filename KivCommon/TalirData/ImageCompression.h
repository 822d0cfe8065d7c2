#ifndef TALIRDATA_IMAGECOMPRESSION_H
#define TALIRDATA_IMAGECOMPRESSION_H

#include <QByteArray>

namespace TalirData {

// The content of an image file for size raw bytes: their length as 4 bytes
// in big-endian order, then one zlib stream of them compressed at level 9,
// which is what qUncompress reads. Empty when the bytes cannot be
// compressed (more than 4 GB, or no memory).
QByteArray compressImage(const char *bytes, qint64 size);

} // namespace TalirData

#endif // TALIRDATA_IMAGECOMPRESSION_H
