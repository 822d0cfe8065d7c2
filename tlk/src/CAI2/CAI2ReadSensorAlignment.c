#include "CAI2ParameterFile.h"

/* "CAI2_Sensor_Alignment.csv": data row k holds column k of the alignment
 * matrix (m1k, m2k, m3k). All three rows must be there: a missing one would
 * leave a zero column in the matrix. */
int CAI2ReadSensorAlignment(const char *directory, CAI2SensorParameter *param)
{
    CAI2CsvTable table;
    int ret = 0, column, i;
    if (CAI2_CsvOpen(&table, directory, "CAI2_Sensor_Alignment.csv") != 0) {
        CAI2_CsvClose(&table);
        return -1;
    }
    for (column = 0; column < 3; ++column) {
        ret = CAI2_CsvNextRow(&table);
        if (ret < 0)
            break;
        if (ret == 0) {
            printf("No enough data (file: %s)\n", table.path);
            ret = -1;
            break;
        }
        if (table.tokenCount < 3) {
            ret = CAI2_CsvFail(&table, 0);
            break;
        }
        for (i = 0; i < 3; ++i)
            param->sensorAlignment[i][column] = CAI2_TokenToDouble(table.token[i]);
        ret = 0;
    }
    CAI2_CsvClose(&table);
    return ret == 0 ? 0 : -1;
}
