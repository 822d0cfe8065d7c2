/*
 * Fills the brightnessConversion rows of the band blocks: the shared band and pixel table reader
 * parses, and the selector picks the member.
 */
#include "CAI2ParameterFile.h"

static double (*selectBrightnessConversion(CAI2BandBlock *block))[CAI2_COEF_NUM]
{
    return block->brightnessConversion;
}

/* "CAI2_Brightness_conversion.csv": rows "band, pixel, 4 values". */
int CAI2ReadBrightnessConversion(const char *directory, CAI2SensorParameter *param)
{
    return CAI2_ReadBandPixelTable(directory, "CAI2_Brightness_conversion.csv", param,
                                   selectBrightnessConversion);
}
