#include "TalirData/ImageCompression.h"

#include <climits>

namespace TalirData {

QByteArray compressImage(const char *bytes, qint64 size)
{
    if (size < 0 || size > qint64(INT_MAX))
        return QByteArray();
    return qCompress(reinterpret_cast<const uchar *>(bytes), int(size), 9);
}

} // namespace TalirData
