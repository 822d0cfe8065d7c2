#include "CAI2ParameterFile.h"

/* "CAI2_Pixel_Parameter.csv": rows "band, origin, scale" of the scaled
 * detector number. Every band must have its row: without it every detector
 * of the band would share one line of sight. */
int CAI2ReadPixelParameter(const char *directory, CAI2SensorParameter *param)
{
    CAI2CsvTable table;
    int seen[CAI2_BAND_NUM] = { 0 };
    int ret, band;
    if (CAI2_CsvOpen(&table, directory, "CAI2_Pixel_Parameter.csv") != 0) {
        CAI2_CsvClose(&table);
        return -1;
    }
    while ((ret = CAI2_CsvNextRow(&table)) == 1) {
        band = CAI2_TokenToInt(table.token[0]);
        if (band < 1 || band > CAI2_BAND_NUM) {
            ret = CAI2_CsvFail(&table, 1);
            break;
        }
        if (table.tokenCount < 3) {
            ret = CAI2_CsvFail(&table, 0);
            break;
        }
        param->vector[band - 1].pixelOrigin = CAI2_TokenToDouble(table.token[1]);
        param->vector[band - 1].pixelScale = CAI2_TokenToDouble(table.token[2]);
        seen[band - 1] = 1;
    }
    if (ret == 0)
        ret = CAI2_CheckEveryBand(seen, table.path);
    CAI2_CsvClose(&table);
    return ret == 0 ? 0 : -1;
}
