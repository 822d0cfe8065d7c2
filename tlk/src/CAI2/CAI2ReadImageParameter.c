#include "CAI2ParameterFile.h"

/* "CAI2_Image_Parameter.csv": rows "band, 22 integers", the first the
 * band's pixel count. Every band must have its row: the pixel count bounds
 * the geolocation window. */
int CAI2ReadImageParameter(const char *directory, CAI2SensorParameter *param)
{
    CAI2CsvTable table;
    int seen[CAI2_BAND_NUM] = { 0 };
    int ret, band, i;
    if (CAI2_CsvOpen(&table, directory, "CAI2_Image_Parameter.csv") != 0) {
        CAI2_CsvClose(&table);
        return -1;
    }
    while ((ret = CAI2_CsvNextRow(&table)) == 1) {
        band = CAI2_TokenToInt(table.token[0]);
        if (band < 1 || band > CAI2_BAND_NUM) {
            ret = CAI2_CsvFail(&table, 1);
            break;
        }
        if (table.tokenCount < 1 + CAI2_IMAGE_PARAM_NUM) {
            ret = CAI2_CsvFail(&table, 0);
            break;
        }
        for (i = 0; i < CAI2_IMAGE_PARAM_NUM; ++i)
            param->imageParameter[band - 1][i] = CAI2_TokenToInt(table.token[1 + i]);
        seen[band - 1] = 1;
    }
    if (ret == 0)
        ret = CAI2_CheckEveryBand(seen, table.path);
    CAI2_CsvClose(&table);
    return ret == 0 ? 0 : -1;
}
