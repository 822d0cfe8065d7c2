#include "CAI2ParameterFile.h"

/* Store of the band registration tables: data row = pixel, column = band. */
int CAI2_StoreBandRegistration(void *context, const char *path, int row, int band, int value)
{
    int(*table)[CAI2_PIXEL_NUM] = (int(*)[CAI2_PIXEL_NUM])context;
    (void)path;
    table[band - 1][row - 1] = value;
    return 0;
}
