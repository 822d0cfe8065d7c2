/*
 * Loads product grids from image files into a T2ImageData and paints them onto a canvas. Both
 * loadImage forms first empty the layer, check and decode the files, and leave a filled buffer
 * with its display ranges or palette set only on success. DrawItem then asks that buffer for
 * colours row by row, so after a failed load it paints nothing. Decoding of the RGB files,
 * interleaving and painting are split over ParallelRows, with each range writing only its own
 * elements or rows.
 */
#include "map/RasterLayer.h"

#include "map/ImageFileReader.h"
#include "map/PageBuffer.h"
#include "map/ParallelRows.h"
#include "map/T2ImageData.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <climits>
#include <cstring>
#include <vector>

namespace TalirLayer {

namespace {

// 3600 * 1800 = 6480000 cells, so a file of shorts must decompress to 12960000 bytes and one of
// floats to 25920000. The 64-bit type keeps the later products free of int overflow.
constexpr qint64 kCells = qint64(RasterLayer::kGridWidth) * RasterLayer::kGridHeight;

// Maps the element type of a palette file to its buffer type. The primary template has no body, so
// loading with any other type fails to compile instead of picking a wrong pixel size.
template <typename T>
struct PaletteType;
template <>
struct PaletteType<unsigned char> {
    static constexpr BitType value = BT_0801;
};
// Signed char shares the 8-bit type of unsigned char: the colour lookup reads the raw byte, so a
// stored -1 is looked up as 255.
template <>
struct PaletteType<char> {
    static constexpr BitType value = BT_0801;
};
template <>
struct PaletteType<short> {
    static constexpr BitType value = BT_1601;
};
template <>
struct PaletteType<float> {
    static constexpr BitType value = BT_3201;
};

// The same mapping for composites, where a pixel holds three elements; only short and float are
// supported.
template <typename T>
struct RgbType;
template <>
struct RgbType<short> {
    static constexpr BitType value = BT_1603;
};
template <>
struct RgbType<float> {
    static constexpr BitType value = BT_3203;
};

} // namespace

RasterLayer::RasterLayer()
    : m_data(new T2ImageData)
{
}

RasterLayer::~RasterLayer() = default;

QByteArray RasterLayer::readImageFile(const QString &path, qint64 expected, qint64 &actualSize)
{
    ImageFileReader reader;
    // A QByteArray is sized by an int here, so a larger length is refused before the cast below
    // could cut it.
    if (!reader.open(path, expected, actualSize) || expected > INT_MAX)
        return QByteArray();
    // The bytes start uninitialized because decode has to fill them; when it fails, the array is
    // dropped and an empty one returned.
    QByteArray out(int(expected), Qt::Uninitialized);
    if (!reader.decode(out.data(), actualSize))
        return QByteArray();
    return out;
}

template <typename T>
bool RasterLayer::loadImage(QString redPath, QString greenPath, QString bluePath, tag_RGBColor color, T)
{
    // Emptying the layer before any check means that each early return leaves nothing for DrawItem
    // to paint, rather than the previous picture.
    m_data->Destroy();
    if (!QFileInfo::exists(redPath) || !QFileInfo::exists(greenPath) || !QFileInfo::exists(bluePath))
        return false;

    // The files are taken in the order red, green, blue and the first one
    // that fails is reported, as if each were read and decompressed before
    // the next is opened; the streams of the files before it decompress in
    // parallel.
    const qint64 expected = kCells * qint64(sizeof(T));
    const QString paths[3] = {redPath, greenPath, bluePath};
    const char *const names[3] = {"RFile", "GFile", "BFile"};
    ImageFileReader readers[3];
    qint64 sizes[3] = {0, 0, 0};
    bool decoded[3] = {false, false, false};
    int opened = 0;
    // Stops at the first file that cannot be opened, so opened is both the number of usable
    // readers and the index of the failing file.
    while (opened < 3 && readers[opened].open(paths[opened], expected, sizes[opened]))
        ++opened;
    PageBuffer planes[3];
    for (int i = 0; i < opened; ++i)
        planes[i] = PageBuffer(size_t(expected));
    // The lambda uses local arrays by reference, so run must have finished all its ranges when it
    // returns. Each index touches only its own reader, plane and flag, and needs no lock.
    ParallelRows::run(opened, [&](int first, int last) {
        for (int i = first; i < last; ++i)
            decoded[i] = !planes[i].isNull() && readers[i].decode(planes[i].data(), sizes[i]);
    });
    for (int i = 0; i < 3; ++i) {
        // The order of this loop decides which file is reported. If blue does not open (opened =
        // 2) but red fails to decode, red is named, since index 0 is tested first. The test on
        // opened also ends the loop before a file that was never opened.
        if (i == opened || !decoded[i]) {
            qDebug().noquote() << QString::fromLatin1(names[i])
                    + QStringLiteral(" size after decompression is wrong = ") + QString::number(sizes[i]);
            return false;
        }
    }

    if (!m_data->Create(kGridWidth, kGridHeight, RgbType<T>::value)) {
        qDebug() << "loadImage" << ":" << 115 << "Error: fail imageData create";
        return false;
    }
    const int lineSize = T2ImageData::GetImgLineSize(RgbType<T>::value, kGridWidth);
    unsigned char *buffer = m_data->GetImagePtr();
    const T *red = reinterpret_cast<const T *>(planes[0].data());
    const T *green = reinterpret_cast<const T *>(planes[1].data());
    const T *blue = reinterpret_cast<const T *>(planes[2].data());
    ParallelRows::run(kGridHeight, [&](int first, int last) {
        for (int row = first; row < last; ++row) {
            T *out = reinterpret_cast<T *>(buffer + size_t(row) * size_t(lineSize));
            const size_t base = size_t(row) * kGridWidth;
            for (int col = 0; col < kGridWidth; ++col) {
                // Channel 0 is blue, 1 green and 2 red, the order in which T2ImageData reads a
                // pixel and indexes its ranges.
                out[3 * col + 0] = blue[base + col];
                out[3 * col + 1] = green[base + col];
                out[3 * col + 2] = red[base + col];
            }
        }
    });
    // Has to follow Create, which resets the ranges to the defaults of the type.
    m_data->SetDispMinMax(double(color.R.min), double(color.R.max), double(color.G.min), double(color.G.max),
                          double(color.B.min), double(color.B.max));
    return true;
}

template <typename T>
bool RasterLayer::loadImage(QString path, QVector<tag_ColorCode> &palette, T)
{
    m_data->Destroy();
    if (!QFileInfo::exists(path)) {
        qDebug() << "loadImage" << "Error: fileName not found" << path;
        return false;
    }
    const qint64 expected = kCells * qint64(sizeof(T));
    const QString wrongSize = QStringLiteral("File size after decompression is wrong = ");
    ImageFileReader reader;
    qint64 size = 0;
    if (!reader.open(path, expected, size)) {
        qDebug().noquote() << wrongSize + QString::number(size);
        return false;
    }
    // The buffer is created only once the announced length is accepted, so a file of the wrong
    // size costs no allocation.
    if (!m_data->Create(kGridWidth, kGridHeight, PaletteType<T>::value))
        return false;
    // 3600 elements fill a row exactly, so the rows need no alignment bytes
    // and the stream inflates straight into the buffer.
    if (!reader.decode(m_data->GetImagePtr(), size)) {
        // A failed decode may have written part of the buffer, so it is released and IsCreated
        // becomes false again.
        m_data->Destroy();
        qDebug().noquote() << wrongSize + QString::number(size);
        return false;
    }
    // Create has already built the colour tables from whatever palette was held before; this call
    // replaces them.
    m_data->SetcolorPaletteParam(palette);
    return true;
}

void RasterLayer::DrawItem(QImage *canvas)
{
    if (!m_data->IsCreated() || !canvas || canvas->isNull())
        return;
    const int width = m_data->GetImageWidth();
    const int height = m_data->GetImageHeight();
    // Rows and columns are copied one to one without scaling, and written as 32-bit pixels, so any
    // other canvas is left untouched.
    if (canvas->width() != width || canvas->height() != height || canvas->depth() != 32)
        return;
    // The non-const bits() detaches an image that shares its pixels. It is called once, before the
    // work is split, so that the threads only see a plain pointer.
    uchar *bits = canvas->bits();
    const qsizetype stride = canvas->bytesPerLine();
    const T2ImageData *data = m_data.get();
    ParallelRows::run(height, [=](int first, int last) {
        std::vector<quint32> colours(size_t(width), 0u);
        for (int row = first; row < last; ++row) {
            data->GetTgtColorRow(row, colours.data());
            auto *line = reinterpret_cast<QRgb *>(bits + row * stride);
            for (int col = 0; col < width; ++col) {
                const quint32 c = colours[size_t(col)];
                // Alpha 0 marks a transparent pixel; skipping it keeps what the canvas already
                // shows there.
                if ((c >> 24) == 0)
                    continue;
                // The colour word has red in its low byte, whereas QRgb has it in bits 16-23, so
                // the channels are repacked: 0xFF0000FF becomes qRgb(255, 0, 0).
                line[col] = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
            }
        }
    });
}

// The template bodies are visible only in this source file, so other sources can link just the
// element types instantiated here.
template bool RasterLayer::loadImage<short>(QString, QString, QString, tag_RGBColor, short);
template bool RasterLayer::loadImage<float>(QString, QString, QString, tag_RGBColor, float);
template bool RasterLayer::loadImage<unsigned char>(QString, QVector<tag_ColorCode> &, unsigned char);
template bool RasterLayer::loadImage<char>(QString, QVector<tag_ColorCode> &, char);
template bool RasterLayer::loadImage<short>(QString, QVector<tag_ColorCode> &, short);
template bool RasterLayer::loadImage<float>(QString, QVector<tag_ColorCode> &, float);

} // namespace TalirLayer
