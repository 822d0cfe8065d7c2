#include "CAI2ParameterFile.h"

#include <string.h>

#define TLK_SRC "../tlk/src/CAI2/CAI2ReadChCrosstalkCorrectionB5B10"

/* Table row (0-based) of data row r (1-based): each half of 20 rows is
 * stored as its first 4 rows, its last 4 rows, then its middle 12. */
static int tableRowOf(int dataRow)
{
    const int half = (dataRow - 1) / 20;
    const int r = (dataRow - 1) % 20; /* 0 to 19 within the half */
    int row;
    if (r < 4)
        row = r;
    else if (r < 16)
        row = r + 4;
    else
        row = r - 12;
    return half * 20 + row;
}

/* A channel crosstalk table: 40 data rows "v1, v2, v3, v4"; comment lines,
 * empty lines and the header lines (holding "CH") are skipped. */
int CAI2ReadChCrosstalkCorrectionB5B10(const char *path, CAI2CrosstalkTable table)
{
    char line[1023];
    int dataRow = 0, values = 0;
    FILE *file = fopen(path, "r");
    if (!file) {
        printf("Failed to read file %s :%s [%s(%d)]\n", path, "File open error.", TLK_SRC, 60);
        return -1;
    }
    memset(table, 0, sizeof(CAI2CrosstalkTable));
    while (fgets(line, sizeof line, file)) {
        double v[CAI2_COEF_NUM];
        int row;
        if (line[0] == '#' || line[0] == '\n' || line[0] == '\r' || strstr(line, "CH"))
            continue;
        ++dataRow;
        if (dataRow > CAI2_CROSSTALK_ROW_NUM
            || sscanf(line, "%lf, %lf, %lf, %lf", &v[0], &v[1], &v[2], &v[3]) != 4) {
            line[strcspn(line, "\r\n")] = '\0';
            printf("Invalid parameter (file: %s line: %d) %s\n", path, dataRow, line);
            fclose(file);
            return -1;
        }
        row = tableRowOf(dataRow);
        memcpy(table[row], v, sizeof v);
        values += CAI2_COEF_NUM;
    }
    fclose(file);
    if (values < CAI2_CROSSTALK_ROW_NUM * CAI2_COEF_NUM) {
        printf("No enough data (file: %s)\n", path);
        return -1;
    }
    return 0;
}
