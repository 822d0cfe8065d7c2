#define TLK_SRC "../tlk/src/tlk_com_readchar"
#include "tlk_com.h"
#include "tlk_com_internal.h"
#include "tlk_report.h"

#include <stdlib.h>
#include <string.h>

/* True when dataset name holds variable-length strings. */
static int is_variable_string(hid_t loc, const char *name)
{
    hid_t dataset;
    hid_t datatype;
    int result = 0;

    TLK_H5_QUIET(dataset, H5Dopen2(loc, name, H5P_DEFAULT));
    if (dataset < 0)
        return 0;
    datatype = H5Dget_type(dataset);
    if (datatype >= 0) {
        result = H5Tget_class(datatype) == H5T_STRING && H5Tis_variable_str(datatype) > 0;
        H5Tclose(datatype);
    }
    H5Dclose(dataset);
    return result;
}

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
    int variable;
    char *out;

    if (length == NULL || strings == NULL) {
        TLK_REPORT(name, TLK_MSG_PARAMETER);
        return TLK_ERR_PARAMETER;
    }
    if (code != TLK_TYPE_CHAR && code != TLK_TYPE_I1S) {
        TLK_REPORT(name, TLK_MSG_TYPE_MATCH);
        return TLK_ERR_TYPE_MATCH;
    }
    variable = code == TLK_TYPE_CHAR && is_variable_string(loc, name);
    size = tlk_com_readbin(rank, extents, &raw, loc, name);
    if (size == 0) {
        free(raw);
        TLK_REPORT(name, TLK_MSG_DATA_READ);
        return TLK_ERR_DATA_READ;
    }

    n = 1;
    for (i = 0; i < (unsigned long long)*rank; ++i)
        n *= extents[i];
    if (n == 0)
        n = 1;
    /* A variable-length dataset delivers its first string only: it becomes
     * string 0 at its full length, the others stay empty. */
    width = variable ? size : size / n;

    out = (char *)calloc((size_t)n, (size_t)(width + 1));
    if (out == NULL) {
        free(raw);
        TLK_REPORT(name, TLK_MSG_MEMORY);
        return TLK_ERR_MEMORY;
    }
    if (variable) {
        memcpy(out, raw, (size_t)width);
    } else {
        for (i = 0; i < n; ++i)
            memcpy(out + i * (width + 1), (const char *)raw + i * width, (size_t)width);
    }
    free(raw);
    *length = (int)width;
    *strings = out;
    return TLK_OK;
}
