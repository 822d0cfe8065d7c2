/*
 * Reads a length-prefixed zlib file in two steps: open makes the bytes available and compares the
 * announced length with the expected one, then decode inflates the rest into the caller's buffer.
 * The bytes come from a file mapping or, failing that, from a copy held in m_copy; m_data points
 * to either. decode relies on m_expected from the last open, so it should follow a successful one.
 */
#include "map/ImageFileReader.h"

#include <libdeflate.h>
#include <zlib.h>

#include <climits>
#include <memory>

namespace TalirLayer {

namespace {

struct FreeDecompressor {
    void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
};

// The whole length of a zlib stream that inflates past the expected size,
// counted through a small window; 0 for a damaged stream or one longer than
// an array can hold (as Qt's decompression reports them).
qint64 inflatedLength(const unsigned char *in, qint64 length)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return 0;
    unsigned char window[1 << 16];
    qint64 total = 0;
    const unsigned char *next = in;
    qint64 left = length;
    int rc = Z_OK;
    do {
        if (zs.avail_in == 0 && left > 0) {
            // zlib counts its input in a 32-bit uInt, so longer input is handed over in pieces.
            const uInt chunk = uInt(qMin<qint64>(left, UINT_MAX));
            zs.next_in = const_cast<Bytef *>(next);
            zs.avail_in = chunk;
            next += chunk;
            left -= chunk;
        }
        zs.next_out = window;
        zs.avail_out = sizeof window;
        // The window is overwritten in each round, as just the count matters. A truncated stream
        // ends in an error code once no progress is possible, which makes the result 0.
        rc = inflate(&zs, Z_NO_FLUSH);
        total += qint64(sizeof window - zs.avail_out);
    } while (rc == Z_OK && total <= INT_MAX);
    inflateEnd(&zs);
    return rc == Z_STREAM_END && total <= INT_MAX ? total : 0;
}

} // namespace

bool ImageFileReader::open(const QString &path, qint64 expected, qint64 &size)
{
    size = 0;
    m_data = nullptr;
    m_length = 0;
    m_copy.clear();
    m_expected = expected;
    // m_data has been cleared by now, since it may point into a mapping of the previous file.
    m_file.close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    const qint64 fileSize = m_file.size();
    m_data = fileSize > 0 ? m_file.map(0, fileSize) : nullptr;
    m_length = fileSize;
    // An empty file or a failed mapping ends up here; m_copy must then live as long as m_data is
    // used.
    if (!m_data) {
        m_copy = m_file.readAll();
        m_data = reinterpret_cast<const unsigned char *>(m_copy.constData());
        m_length = m_copy.size();
    }
    if (m_length < 4)
        return false;
    // The bytes 00 C5 C1 00 give 12960000, the size of 3600 x 1800 16-bit values. The casts keep a
    // first byte of 128 or more out of a signed int's sign bit.
    const quint32 announced = (quint32(m_data[0]) << 24) | (quint32(m_data[1]) << 16) | (quint32(m_data[2]) << 8)
        | quint32(m_data[3]);
    size = announced;
    return qint64(announced) == expected && m_length <= INT_MAX;
}

bool ImageFileReader::decode(void *out, qint64 &size)
{
    size = 0;
    if (!m_data || m_length < 4 || !out)
        return false;
    std::unique_ptr<libdeflate_decompressor, FreeDecompressor> d(libdeflate_alloc_decompressor());
    if (!d)
        return false;
    size_t produced = 0;
    // Passing &produced makes libdeflate accept a stream shorter than the buffer and report its
    // length, which is then compared with m_expected.
    const libdeflate_result r = libdeflate_zlib_decompress(d.get(), m_data + 4, size_t(m_length - 4), out,
                                                           size_t(m_expected), &produced);
    if (r == LIBDEFLATE_SUCCESS) {
        size = qint64(produced);
        return size == m_expected;
    }
    if (r == LIBDEFLATE_INSUFFICIENT_SPACE)
        size = inflatedLength(m_data + 4, m_length - 4);
    return false;
}

} // namespace TalirLayer
