#include "tlk_com.h"
#include "tlk_com_internal.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The common body of the single-element readers: reads the whole dataset
 * with `reader` and copies element `index` (element_size bytes) of the
 * flattened dataset to value. Failures and an index outside the dataset
 * are reported at the caller's source location `src` with `message` and
 * give `error`. */
int tlk_ftscai_readvalue(void *value, size_t element_size, hid_t loc, const char *name, int index,
                         int (*reader)(int *, hsize_t *, void **, hid_t, const char *),
                         const char *message, int error, const char *src)
{
    int rank = 0;
    hsize_t extents[TLK_MAX_RANK];
    void *buffer = NULL;
    unsigned long long count = 1;
    int i;

    if (value == NULL) {
        printf("data(first parameter) : %s [%s(%d)]\n", TLK_MSG_PARAMETER, src, __LINE__);
        return TLK_ERR_PARAMETER;
    }
    if (reader(&rank, extents, &buffer, loc, name) != TLK_OK) {
        printf("%s : %s [%s(%d)]\n", name, message, src, __LINE__);
        free(buffer);
        return error;
    }
    for (i = 0; i < rank; ++i)
        count *= extents[i];
    if (index < 0 || (unsigned long long)index >= count) {
        printf("%d : %s [%s(%d)]\n", index, message, src, __LINE__);
        free(buffer);
        return error;
    }
    memcpy(value, (const char *)buffer + (size_t)index * element_size, element_size);
    free(buffer);
    return TLK_OK;
}
