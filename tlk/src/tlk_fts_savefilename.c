/* File name of camera picture number (1-based): its time string from the
 * time dataset followed by ".jpg". The string becomes a file name in the
 * current directory, so it is taken only when it is a plain name of
 * letters, digits, "_" and "-" that fits the 32-byte buffer with ".jpg". */
#define TLK_SRC "../tlk/src/tlk_fts_savefilename"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

#include <stdlib.h>
#include <string.h>

#define CAM_EXTENSION ".jpg"

static int isPlainNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

int tlk_fts_savefilename(char *name, hid_t file, const char *timeDataset, int number)
{
    int rank = 0;
    hsize_t extents[TLK_MAX_RANK] = {0};
    int length = 0;
    char *strings = NULL;
    hsize_t count = 1;
    const char *entry;
    size_t used = 0;
    const size_t limit = TLK_FTS_CAMNAME_SIZE - sizeof(CAM_EXTENSION);
    int i;

    if (name == NULL) {
        TLK_REPORT("name (first parameter)", TLK_MSG_PARAMETER);
        return TLK_ERR_PARAMETER;
    }
    name[0] = '\0';
    if (tlk_com_readchar(&rank, extents, &length, &strings, file, timeDataset) != 0 || strings == NULL
        || length < 0) {
        free(strings);
        TLK_REPORT(timeDataset, TLK_MSG_READCHAR);
        return TLK_ERR_READCHAR;
    }
    for (i = 0; i < rank; ++i)
        count *= extents[i];
    if (number < 1 || (hsize_t)number > count) {
        free(strings);
        TLK_REPORT(timeDataset, TLK_MSG_READCHAR);
        return TLK_ERR_READCHAR;
    }
    entry = strings + (size_t)(length + 1) * (size_t)(number - 1);
    while (used < (size_t)length && entry[used] != '\0' && used <= limit)
        ++used;
    if (used == 0 || used > limit) {
        free(strings);
        TLK_REPORT(timeDataset, TLK_MSG_READCHAR);
        return TLK_ERR_READCHAR;
    }
    for (i = 0; i < (int)used; ++i) {
        if (!isPlainNameChar(entry[i])) {
            free(strings);
            TLK_REPORT(timeDataset, TLK_MSG_READCHAR);
            return TLK_ERR_READCHAR;
        }
    }
    memcpy(name, entry, used);
    memcpy(name + used, CAM_EXTENSION, sizeof(CAM_EXTENSION));
    free(strings);
    return TLK_OK;
}
