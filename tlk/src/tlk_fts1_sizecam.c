/* Offset and size of FTS-1 camera picture number (1-based) inside the byte
 * array of all pictures, from the per-picture sizes. The number is checked
 * against the sizes stored, and every size up to it must be non-negative
 * with a sum that fits an int. */
#define TLK_SRC "../tlk/src/tlk_fts1_sizecam"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

#include <limits.h>
#include <stdint.h>
#include <stdlib.h>

int tlk_fts1_sizecam(int *offset, int *size, hid_t file, const char *sizeDataset, int number)
{
    int rank = 0;
    hsize_t extents[TLK_MAX_RANK] = {0};
    void *buffer = NULL;
    const int32_t *sizes;
    hsize_t count = 1;
    long long sum = 0;
    int i;

    if (offset == NULL || size == NULL) {
        TLK_REPORT(offset == NULL ? "offset (first parameter)" : "size (second parameter)", TLK_MSG_PARAMETER);
        return TLK_ERR_PARAMETER;
    }
    if (tlk_com_readi4s(&rank, extents, &buffer, file, sizeDataset) != 0 || buffer == NULL) {
        free(buffer);
        TLK_REPORT(sizeDataset, TLK_MSG_READI4S);
        return TLK_ERR_READI4S;
    }
    for (i = 0; i < rank; ++i)
        count *= extents[i];
    if (number < 1 || (hsize_t)number > count) {
        free(buffer);
        TLK_REPORT(sizeDataset, TLK_MSG_READI4S);
        return TLK_ERR_READI4S;
    }
    sizes = (const int32_t *)buffer;
    for (i = 0; i < number; ++i) {
        if (sizes[i] < 0 || sum + sizes[i] > INT_MAX) {
            free(buffer);
            TLK_REPORT(sizeDataset, TLK_MSG_READI4S);
            return TLK_ERR_READI4S;
        }
        sum += sizes[i];
    }
    *size = sizes[number - 1];
    *offset = (int)(sum - sizes[number - 1]);
    free(buffer);
    return TLK_OK;
}
