/*
 * Loads coefficientD, one set of four values per band, with the shared reader parsing and the
 * selector giving the destination.
 */
#include "CAI2ParameterFile.h"

static double *selectCoefficientD(CAI2BandBlock *block)
{
    return block->coefficientD;
}

/* "CAI2_Coefficient_D.csv": rows "band, 4 values". */
int CAI2ReadCoefficientD(const char *directory, CAI2SensorParameter *param)
{
    return CAI2_ReadBandValuesTable(directory, "CAI2_Coefficient_D.csv", param,
                                    selectCoefficientD);
}
