/*
 * Reads CAI2_PIXEL_NUM rows and hands each band value to the store callback, which decides where
 * it goes. The pixel number is the row's position in the file; column 0 is not consulted.
 */
#include "CAI2ParameterFile.h"

int CAI2_ReadPixelRowTable(const char *path, CAI2PixelValueStore store, void *context)
{
    CAI2CsvTable table;
    int row, band, ret = 0;
    if (CAI2_CsvOpen(&table, NULL, path) != 0) {
        CAI2_CsvClose(&table);
        return -1;
    }
    for (row = 1; ret == 0 && row <= CAI2_PIXEL_NUM; ++row) {
        ret = CAI2_CsvNextRow(&table);
        if (ret < 0)
            break;
        /* Running out of rows before the last pixel is a failure, unlike in
           CAI2_ReadBandValuesTable. */
        if (ret == 0 || table.tokenCount < 1 + CAI2_BAND_NUM) {
            ret = CAI2_CsvFail(&table, 0);
            break;
        }
        /* Replaces the 1 that announced a row, so that ret can carry the status of store. */
        ret = 0;
        for (band = 1; ret == 0 && band <= CAI2_BAND_NUM; ++band)
            ret = store(context, table.path, row, band, CAI2_TokenToInt(table.token[band]));
    }
    CAI2_CsvClose(&table);
    return ret == 0 ? 0 : -1;
}
