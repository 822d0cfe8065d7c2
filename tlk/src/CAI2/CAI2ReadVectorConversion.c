#include "CAI2ParameterFile.h"

/* "CAI2_VectorParameter.csv": data row k is "k, 33 coefficients" of band k
 * (X c0..c10, Y c0..c10, Z c0..c10); rows after the tenth are not read.
 * All ten rows must be there. */
int CAI2ReadVectorConversion(const char *directory, CAI2SensorParameter *param)
{
    CAI2CsvTable table;
    int ret = 0, band, i;
    if (CAI2_CsvOpen(&table, directory, "CAI2_VectorParameter.csv") != 0) {
        CAI2_CsvClose(&table);
        return -1;
    }
    for (band = 1; band <= CAI2_BAND_NUM; ++band) {
        ret = CAI2_CsvNextRow(&table);
        if (ret < 0)
            break;
        if (ret == 0) {
            printf("No data for band %d (file: %s)\n", band, table.path);
            ret = -1;
            break;
        }
        if (CAI2_TokenToInt(table.token[0]) != band) {
            ret = CAI2_CsvFail(&table, 1);
            break;
        }
        if (table.tokenCount < 1 + CAI2_POLY_COEF_NUM) {
            ret = CAI2_CsvFail(&table, 0);
            break;
        }
        for (i = 0; i < CAI2_POLY_COEF_NUM; ++i)
            param->vector[band - 1].coefficient[i] = CAI2_TokenToDouble(table.token[1 + i]);
        ret = 0;
    }
    CAI2_CsvClose(&table);
    return ret == 0 ? 0 : -1;
}
