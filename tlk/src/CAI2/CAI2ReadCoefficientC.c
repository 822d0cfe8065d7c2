/*
 * Loads coefficientC, which has four values per pixel, so the selector returns a pointer to rows
 * of four.
 */
#include "CAI2ParameterFile.h"

static double (*selectCoefficientC(CAI2BandBlock *block))[CAI2_COEF_NUM]
{
    return block->coefficientC;
}

/* "CAI2_Coefficient_C.csv": rows "band, pixel, 4 values". */
int CAI2ReadCoefficientC(const char *directory, CAI2SensorParameter *param)
{
    return CAI2_ReadBandPixelTable(directory, "CAI2_Coefficient_C.csv", param, selectCoefficientC);
}
