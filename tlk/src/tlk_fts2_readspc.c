/* Reads one FTS-2 spectrum from [sample][sounding][2]: sample i of sounding
 * m is the float pair at index 2 (i x soundings + m - 1). The sounding
 * number is checked against the dataset's own extents first. */
#define TLK_SRC "../tlk/src/tlk_fts2_readspc"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

#include <limits.h>
#include <stdlib.h>

int tlk_fts2_readspc(int *n, float **spectrum, hid_t file, const char *dataset, int number)
{
    int rank = 0;
    hsize_t extents[TLK_MAX_RANK] = {0};
    void *buffer = NULL;
    const float *values;
    hsize_t samples;
    hsize_t soundings;
    hsize_t i;

    if (n == NULL || spectrum == NULL) {
        TLK_REPORT(n == NULL ? "ndata (first parameter)" : "datay (second parameter)", TLK_MSG_PARAMETER);
        return TLK_ERR_PARAMETER;
    }
    if (tlk_com_readr4(&rank, extents, &buffer, file, dataset) != 0 || buffer == NULL) {
        free(buffer);
        TLK_REPORT(dataset, TLK_MSG_READR4);
        return TLK_ERR_READR4;
    }
    samples = extents[0];
    soundings = extents[1];
    if (rank != 3 || extents[2] != 2 || number < 1 || (hsize_t)number > soundings || samples == 0
        || samples > (hsize_t)(INT_MAX / 2)) {
        free(buffer);
        TLK_REPORT(dataset, TLK_MSG_READR4);
        return TLK_ERR_READR4;
    }
    *n = (int)samples;
    *spectrum = (float *)malloc((size_t)samples * 2 * sizeof(float));
    if (*spectrum == NULL) {
        free(buffer);
        TLK_REPORT("datay", TLK_MSG_MEMORY);
        return TLK_ERR_MEMORY;
    }
    values = (const float *)buffer;
    for (i = 0; i < samples; ++i) {
        const hsize_t at = 2 * (i * soundings + (hsize_t)(number - 1));
        (*spectrum)[2 * i] = values[at];
        (*spectrum)[2 * i + 1] = values[at + 1];
    }
    free(buffer);
    return TLK_OK;
}
