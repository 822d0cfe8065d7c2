/*
 * Loads coefficientF per band through the shared table reader, whose result, 0 or -1, is returned
 * unchanged.
 */
#include "CAI2ParameterFile.h"

static double *selectCoefficientF(CAI2BandBlock *block)
{
    return block->coefficientF;
}

/* "CAI2_Coefficient_F.csv": rows "band, 4 values". */
int CAI2ReadCoefficientF(const char *directory, CAI2SensorParameter *param)
{
    return CAI2_ReadBandValuesTable(directory, "CAI2_Coefficient_F.csv", param,
                                    selectCoefficientF);
}
