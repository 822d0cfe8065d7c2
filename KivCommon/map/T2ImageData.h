#ifndef TALIRLAYER_T2IMAGEDATA_H
#define TALIRLAYER_T2IMAGEDATA_H

#include "map/BitType.h"
#include "map/PageBuffer.h"
#include "widgets/ColorRecords.h"

#include <QVector>

#include <memory>
#include <vector>

namespace TalirLayer {

// A typed pixel buffer with per-channel display ranges (channel 0 blue, 1
// green, 2 red) and a palette, turning one pixel of product data into a
// display colour: alpha in bits 24-31, blue 16-23, green 8-15, red 0-7; 0 for
// a transparent pixel. Rows are 4-byte aligned.
class T2ImageData
{
public:
    T2ImageData();
    virtual ~T2ImageData();
    T2ImageData(const T2ImageData &) = delete;
    T2ImageData &operator=(const T2ImageData &) = delete;

    // A new zero-filled buffer with the default display ranges of the type.
    bool Create(int width, int height, BitType type);
    void Destroy();
    bool IsCreated() const { return !m_buffer.isNull(); }

    int GetImageWidth() const { return m_width; }
    int GetImageHeight() const { return m_height; }
    BitType GetBitType() const { return m_type; }
    int GetLineSize() const { return m_lineSize; }
    unsigned char *GetImagePtr() { return m_buffer.data(); }
    const unsigned char *GetImagePtr() const { return m_buffer.data(); }

    // Bytes per row of a buffer of that type and width; 0 for an unknown type
    // or a row that does not fit an int.
    static int GetImgLineSize(BitType type, int width);

    void SetDispMinMax();
    void SetDispMinMax(double rMin, double rMax, double gMin, double gMax, double bMin, double bMax);
    double dispMin(int channel) const { return m_dispMin[channel]; }
    double dispMax(int channel) const { return m_dispMax[channel]; }

    void SetcolorPaletteParam(QVector<tag_ColorCode> &palette);
    const QVector<tag_ColorCode> &palette() const { return m_palette; }

    // Display colour of a pixel; 0 when empty or outside the image. Safe to
    // call from several threads at once once the buffer is filled.
    quint32 GetTgtColor(int x, int y) const;
    // The display colours of the pixels of row y, as GetTgtColor gives them
    // one by one, into out (the image width); nothing for a row outside the
    // image. Safe from several threads at once, like GetTgtColor.
    void GetTgtColorRow(int y, quint32 *out) const;

    static constexpr quint32 kOpaqueBlack = 0xFF000000u;

private:
    quint32 getColor_BT_0801(int x, int y) const;
    quint32 getColor_BT_1601(int x, int y) const;
    quint32 getColor_BT_0803(int x, int y) const;
    quint32 getColor_BT_3201(int x, int y) const;
    quint32 getColor_BT_1603(int x, int y) const;
    quint32 getColor_BT_3203(int x, int y) const;

    // Tables derived from the palette and ranges: the colour of every 8-bit
    // and every 16-bit value, the float stops, and the rounded ranges.
    void rebuildPaletteTables();
    void rebuildRangeTables();
    const unsigned char *pixel(int x, int y, int bytes) const;

    QVector<tag_ColorCode> m_palette;
    int m_width = 0;
    int m_height = 0;
    BitType m_type = BT_NONE;
    int m_lineSize = 0;
    PageBuffer m_buffer;
    double m_dispMin[3] = {0.0, 0.0, 0.0};
    double m_dispMax[3] = {1.0, 1.0, 1.0};

    std::vector<quint32> m_lut8;
    std::vector<quint32> m_lut16;
    std::vector<float> m_stopValue;
    std::vector<float> m_stopRed, m_stopGreen, m_stopBlue;
    short m_rangeShort[3][2] = {{0, 1}, {0, 1}, {0, 1}};
    float m_rangeFloat[3][2] = {{0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}};
};

} // namespace TalirLayer

#endif // TALIRLAYER_T2IMAGEDATA_H
