/*
 * Loads nightObservationCondition, four values per band rather than per pixel, using the shared
 * band table reader and a selector for the member.
 */
#include "CAI2ParameterFile.h"

static double *selectNightObservationCondition(CAI2BandBlock *block)
{
    return block->nightObservationCondition;
}

/* "CAI2_Night_ObservationCondition.csv": rows "band, 4 values". */
int CAI2ReadNightObservationCondition(const char *directory, CAI2SensorParameter *param)
{
    return CAI2_ReadBandValuesTable(directory, "CAI2_Night_ObservationCondition.csv", param,
                                    selectNightObservationCondition);
}
