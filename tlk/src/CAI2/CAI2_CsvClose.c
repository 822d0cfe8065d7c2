/*
 * Releases the file and the path, nulling both so that a repeated call does nothing.
 */
#include "CAI2ParameterFile.h"

#include <stdlib.h>

void CAI2_CsvClose(CAI2CsvTable *table)
{
    if (table->file) {
        fclose(table->file);
        table->file = NULL;
    }
    free(table->path);
    table->path = NULL;
}
