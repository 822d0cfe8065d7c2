/*
 * Reads one line and splits it in place, so the tokens point into the table's line buffer and hold
 * only until the next call. Returns 1 for a row, 0 when fgets yields no line and -1 for a line
 * without tokens.
 */
#include "CAI2ParameterFile.h"

#include <string.h>

static int isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

int CAI2_CsvNextRow(CAI2CsvTable *table)
{
    char *p;
    size_t length;
    if (!fgets(table->line, sizeof table->line, table->file))
        return 0;
    ++table->dataRow;

    length = strlen(table->line);
    if (length > 0 && table->line[length - 1] == '\n')
        table->line[--length] = '\0';
    if (length > 0 && table->line[length - 1] == '\r')
        table->line[--length] = '\0';

    table->tokenCount = 0;
    p = table->line;
    for (;;) {
        /* A run of separators counts as one: "1,,2" gives two tokens, not an empty one between. */
        while (isSeparator(*p))
            *p++ = '\0';
        if (*p == '\0')
            break;
        if (table->tokenCount < CAI2_CSV_MAX_TOKENS)
            table->token[table->tokenCount++] = p;
        while (*p != '\0' && !isSeparator(*p))
            ++p;
    }
    if (table->tokenCount == 0)
        return CAI2_CsvFail(table, 0);
    return 1;
}
