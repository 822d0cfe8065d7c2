#include "CAI2ParameterFile.h"

/* A saturation value must fit the signed 16-bit table. */
static int storeSaturation(void *context, const char *path, int row, int band, int value)
{
    short(*table)[CAI2_PIXEL_NUM] = (short(*)[CAI2_PIXEL_NUM])context;
    if (value > 32767 || value < -32768) {
        printf("Failed to read file, Line %d, Band %d, DN saturation value error %d: %s \n", row,
               band, value, path);
        return -1;
    }
    table[band - 1][row - 1] = (short)value;
    return 0;
}

/* "CAI2_Saturation_correction.csv": 2056 rows "pixel, 10 band values". */
int CAI2ReadSaturationCorrection(const char *path, CAI2SaturationTable table)
{
    return CAI2_ReadPixelRowTable(path, storeSaturation, table);
}
