/*
 * Loads coefficientE per band; the selector returns the array's address, so the shared reader
 * writes straight into the block.
 */
#include "CAI2ParameterFile.h"

static double *selectCoefficientE(CAI2BandBlock *block)
{
    return block->coefficientE;
}

/* "CAI2_Coefficient_E.csv": rows "band, 4 values". */
int CAI2ReadCoefficientE(const char *directory, CAI2SensorParameter *param)
{
    return CAI2_ReadBandValuesTable(directory, "CAI2_Coefficient_E.csv", param,
                                    selectCoefficientE);
}
