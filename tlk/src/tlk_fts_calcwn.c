/* Builds a wavenumber axis of n values: axis[i] = i x step + start. */
#define TLK_SRC "../tlk/src/tlk_fts_calcwn"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

#include <stdlib.h>

int tlk_fts_calcwn(double **axis, int n, double start, double step)
{
    int i;

    if (axis == NULL || n < 0) {
        TLK_REPORT(axis == NULL ? "datax (first parameter)" : "n (second parameter)", TLK_MSG_PARAMETER);
        return TLK_ERR_PARAMETER;
    }
    /* At least one element, so that an empty axis is still a valid buffer. */
    *axis = (double *)malloc((size_t)(n > 0 ? n : 1) * sizeof(double));
    if (*axis == NULL) {
        TLK_REPORT("datax", TLK_MSG_MEMORY);
        return TLK_ERR_MEMORY;
    }
    for (i = 0; i < n; ++i)
        (*axis)[i] = i * step + start;
    return TLK_OK;
}
