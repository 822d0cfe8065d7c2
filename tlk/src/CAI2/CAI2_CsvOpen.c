/*
 * Opens a CSV file and consumes its first line, so that row reading starts at the second.
 */
#include "CAI2ParameterFile.h"

#include <stdlib.h>
#include <string.h>

int CAI2_CsvOpen(CAI2CsvTable *table, const char *directory, const char *fileName)
{
    /* Clearing the record first lets both table readers pass it to CAI2_CsvClose even when opening
       has failed. */
    memset(table, 0, sizeof *table);
    table->path = directory ? CAI2_JoinPath(directory, fileName) : strdup(fileName);
    if (!table->path) {
        printf("Failed to open file : %s%s%s \n", directory ? directory : "", directory ? "/" : "",
               fileName);
        return -1;
    }
    table->file = fopen(table->path, "r");
    if (!table->file) {
        printf("Failed to open file : %s \n", table->path);
        return -1;
    }
    if (!fgets(table->line, sizeof table->line, table->file))
        return CAI2_CsvFail(table, 0);
    return 0;
}
