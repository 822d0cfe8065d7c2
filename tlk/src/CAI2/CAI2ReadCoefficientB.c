/*
 * Loads coefficientB of the band blocks; the shared reader calls the selector to find where a
 * row's values go.
 */
#include "CAI2ParameterFile.h"

static double *selectCoefficientB(CAI2BandBlock *block)
{
    return block->coefficientB;
}

/* "CAI2_Coefficient_B.csv": rows "band, 4 values". */
int CAI2ReadCoefficientB(const char *directory, CAI2SensorParameter *param)
{
    return CAI2_ReadBandValuesTable(directory, "CAI2_Coefficient_B.csv", param,
                                    selectCoefficientB);
}
