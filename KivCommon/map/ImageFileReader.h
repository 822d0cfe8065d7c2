#ifndef TALIRLAYER_IMAGEFILEREADER_H
#define TALIRLAYER_IMAGEFILEREADER_H

#include <QFile>
#include <QString>

namespace TalirLayer {

// Reads one image file of the global grid: a 4-byte big-endian length of
// the data, then one zlib stream of it. The length field is checked against
// the size the caller expects before anything is decompressed, and the
// stream is inflated straight into the caller's buffer, so nothing of the
// announced size is ever allocated here. Each reader is used by one thread;
// several readers may run at once.
class ImageFileReader
{
public:
    ImageFileReader() = default;
    ImageFileReader(const ImageFileReader &) = delete;
    ImageFileReader &operator=(const ImageFileReader &) = delete;

    // Opens the file and reads its length field. False when the file cannot
    // be read (size 0) or the field announces another size than `expected`
    // (size: the announced one); size is the size found either way.
    bool open(const QString &path, qint64 expected, qint64 &size);

    // Decompresses the opened stream into out, which holds the expected
    // number of bytes. False when the stream is damaged (size 0) or decodes
    // to another length (size: that length, or 0 past 2^31 - 1 bytes); out
    // may then hold part of the data.
    bool decode(void *out, qint64 &size);

private:
    QFile m_file;
    const unsigned char *m_data = nullptr;
    qint64 m_length = 0;
    QByteArray m_copy;
    qint64 m_expected = 0;
};

} // namespace TalirLayer

#endif // TALIRLAYER_IMAGEFILEREADER_H
