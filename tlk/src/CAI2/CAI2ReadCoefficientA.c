/*
 * Loads coefficientA, four values per band, by passing the shared band table reader a selector for
 * that member.
 */
#include "CAI2ParameterFile.h"

static double *selectCoefficientA(CAI2BandBlock *block)
{
    return block->coefficientA;
}

/* "CAI2_Coefficient_A.csv": rows "band, 4 values". */
int CAI2ReadCoefficientA(const char *directory, CAI2SensorParameter *param)
{
    return CAI2_ReadBandValuesTable(directory, "CAI2_Coefficient_A.csv", param,
                                    selectCoefficientA);
}
