#include "CAI2ParameterFile.h"

/* A band registration table (CT): 2056 rows "pixel, 10 band values". */
int CAI2ReadBandRegistrationCT(const char *path, CAI2BandRegistration table)
{
    return CAI2_ReadPixelRowTable(path, CAI2_StoreBandRegistration, table);
}
