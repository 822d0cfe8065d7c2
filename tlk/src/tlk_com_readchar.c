#define TLK_SRC "../tlk/src/tlk_com_readchar"
#include "tlk_com.h"
#include "tlk_com_internal.h"
#include "tlk_report.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

/* Reads a string (or one-byte integer) dataset as n zero-terminated strings
 * of stride length + 1, n being the dataset's element count. */
int tlk_com_readchar(int *rank, hsize_t extents[TLK_MAX_RANK], int *length, char **strings,
                     hid_t loc, const char *name)
{
    const int code = tlk_com_getdatatype(loc, name);
    void *raw = NULL;
    unsigned long long size;
    unsigned long long n;
    unsigned long long width;
    unsigned long long i;
    int status = TLK_ERR_DATA_READ;
    char *out;

    if (length == NULL || strings == NULL) {
        TLK_REPORT(name, TLK_MSG_PARAMETER);
        return TLK_ERR_PARAMETER;
    }
    if (code != TLK_TYPE_CHAR && code != TLK_TYPE_I1S) {
        TLK_REPORT(name, TLK_MSG_TYPE_MATCH);
        return TLK_ERR_TYPE_MATCH;
    }
    size = tlk_com_readbin_status(rank, extents, &raw, loc, name, &status, NULL);
    if (size == 0) {
        free(raw);
        TLK_REPORT(name, TLK_MSG_DATA_READ);
        return status == TLK_ERR_DATA_SIZE ? TLK_ERR_DATA_SIZE : TLK_ERR_DATA_READ;
    }

    n = 1;
    for (i = 0; i < (unsigned long long)*rank; ++i)
        n *= extents[i];
    if (n == 0)
        n = 1;
    /* Fixed-length strings come as n strings of their width, variable-length
     * ones as n strings of the longest one's width: either way n slots. */
    width = size / n;
    if (width > (unsigned long long)INT_MAX) {
        free(raw);
        TLK_REPORT(name, TLK_MSG_DATA_SIZE);
        return TLK_ERR_DATA_SIZE;
    }

    out = (char *)calloc((size_t)n, (size_t)(width + 1));
    if (out == NULL) {
        free(raw);
        TLK_REPORT(name, TLK_MSG_MEMORY);
        return TLK_ERR_MEMORY;
    }
    for (i = 0; i < n; ++i)
        memcpy(out + i * (width + 1), (const char *)raw + i * width, (size_t)width);
    free(raw);
    *length = (int)width;
    *strings = out;
    return TLK_OK;
}
