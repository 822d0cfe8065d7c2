/*
 * Spreads each pixel row over the band blocks and stops at the first bad row; rows stored before
 * it stay in param.
 */
#include "CAI2ParameterFile.h"

/* "CAI2_Night_Observation.csv": rows "pixel, 10 values", value k for
 * band k. */
int CAI2ReadNightObservation(const char *directory, CAI2SensorParameter *param)
{
    CAI2CsvTable table;
    int ret, pixel, band;
    if (CAI2_CsvOpen(&table, directory, "CAI2_Night_Observation.csv") != 0) {
        CAI2_CsvClose(&table);
        return -1;
    }
    while ((ret = CAI2_CsvNextRow(&table)) == 1) {
        pixel = CAI2_TokenToInt(table.token[0]);
        if (pixel < 1 || pixel > CAI2_PIXEL_NUM) {
            ret = CAI2_CsvFail(&table, 1);
            break;
        }
        if (table.tokenCount < 1 + CAI2_BAND_NUM) {
            ret = CAI2_CsvFail(&table, 0);
            break;
        }
        /* Token 0 is the pixel, so token[band] needs no offset: for pixel 3, token 5 goes to
           band[4].nightObservation[2]. */
        for (band = 1; band <= CAI2_BAND_NUM; ++band)
            param->band[band - 1].nightObservation[pixel - 1] = CAI2_TokenToDouble(table.token[band]);
    }
    /* Also needed after a failed row, to release the path. */
    CAI2_CsvClose(&table);
    return ret == 0 ? 0 : -1;
}
