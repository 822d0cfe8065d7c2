/*
 * Reports a bad table and closes its file, but leaves the path for CAI2_CsvClose to free.
 */
#include "CAI2ParameterFile.h"

int CAI2_CsvFail(CAI2CsvTable *table, int strange)
{
    if (strange)
        printf("The format of %s is strange\n", table->path);
    else
        printf("Failed to read file : %s \n", table->path);
    if (table->file) {
        fclose(table->file);
        table->file = NULL;
    }
    return -1;
}
