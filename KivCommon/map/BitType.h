#ifndef TALIRLAYER_BITTYPE_H
#define TALIRLAYER_BITTYPE_H

namespace TalirLayer {

// Pixel layout of a raster buffer; the value is the number of bits per pixel.
enum BitType : int {
    BT_0801 = 8,   // one 8-bit value, palette by exact value
    BT_1601 = 16,  // one signed 16-bit value, palette
    BT_0803 = 24,  // three 8-bit values (blue, green, red), direct
    BT_3201 = 32,  // one float, palette
    BT_1603 = 48,  // three signed 16-bit values, scaled per channel
    BT_3203 = 96,  // three floats, scaled per channel
    BT_NONE = 999
};

} // namespace TalirLayer

#endif // TALIRLAYER_BITTYPE_H
