#include "CAI2ParameterFile.h"

/* 0 when every band 1 to CAI2_BAND_NUM was seen in the table at path;
 * otherwise -1 after "No data for band" for the first band missing. */
int CAI2_CheckEveryBand(const int seen[CAI2_BAND_NUM], const char *path)
{
    int band;

    for (band = 1; band <= CAI2_BAND_NUM; ++band) {
        if (!seen[band - 1]) {
            printf("No data for band %d (file: %s)\n", band, path);
            return -1;
        }
    }
    return 0;
}
