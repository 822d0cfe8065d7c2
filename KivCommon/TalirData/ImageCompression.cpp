#include "TalirData/ImageCompression.h"

#include <libdeflate.h>

#include <climits>
#include <memory>

namespace TalirData {

namespace {

struct FreeCompressor {
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

} // namespace

QByteArray compressImage(const char *bytes, qint64 size)
{
    if (size < 0 || size > qint64(INT_MAX) || (size > 0 && bytes == nullptr))
        return QByteArray();
    // One compressor per thread, kept for the thread's next images (a level
    // 9 compressor is large to set up).
    thread_local std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(libdeflate_alloc_compressor(9));
    if (!compressor)
        return QByteArray();
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), size_t(size));
    if (bound > size_t(INT_MAX) - 4)
        return QByteArray();
    QByteArray out(int(bound + 4), Qt::Uninitialized);
    const size_t packed = libdeflate_zlib_compress(compressor.get(), bytes, size_t(size), out.data() + 4, bound);
    if (packed == 0)
        return QByteArray();
    const quint32 length = quint32(size);
    out[0] = char(length >> 24);
    out[1] = char(length >> 16);
    out[2] = char(length >> 8);
    out[3] = char(length);
    out.resize(int(packed + 4));
    // Gives back what the bound reserved beyond the stream.
    out.squeeze();
    return out;
}

} // namespace TalirData
