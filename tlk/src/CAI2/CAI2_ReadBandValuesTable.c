/*
 * Loads a CSV whose rows hold a band number and then CAI2_COEF_NUM values, with select choosing
 * the array of that band to fill. Rows may come in any order; a repeated band overwrites the
 * earlier values, and an absent band is not reported.
 */
#include "CAI2ParameterFile.h"

int CAI2_ReadBandValuesTable(const char *directory, const char *fileName,
                             CAI2SensorParameter *param, CAI2BandValuesSelector select)
{
    CAI2CsvTable table;
    int ret, band, i;
    if (CAI2_CsvOpen(&table, directory, fileName) != 0) {
        CAI2_CsvClose(&table);
        return -1;
    }
    while ((ret = CAI2_CsvNextRow(&table)) == 1) {
        double *values;
        band = CAI2_TokenToInt(table.token[0]);
        /* Must precede the indexing below; a first token that is no number converts to 0 and is
           refused here. */
        if (band < 1 || band > CAI2_BAND_NUM) {
            ret = CAI2_CsvFail(&table, 1);
            break;
        }
        if (table.tokenCount < 1 + CAI2_COEF_NUM) {
            ret = CAI2_CsvFail(&table, 0);
            break;
        }
        values = select(&param->band[band - 1]);
        for (i = 0; i < CAI2_COEF_NUM; ++i)
            values[i] = CAI2_TokenToDouble(table.token[1 + i]);
    }
    CAI2_CsvClose(&table);
    return ret == 0 ? 0 : -1;
}
