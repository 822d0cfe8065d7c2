#include "tlk_com.h"
#include "tlk_com_internal.h"

#include <stdio.h>

/* The common body of the typed readers: the dataset must classify as
 * `code`, else the mismatch is reported (at the typed reader's own source
 * location `src`) with `mismatch_message` and `mismatch_code`; then the whole
 * dataset is read; a dataset larger than the file can hold gives
 * TLK_ERR_DATA_SIZE, any other failed read TLK_ERR_DATA_READ. With a target
 * the elements go where it says. */
int tlk_com_readtyped(int code, const char *mismatch_message, int mismatch_code, const char *src,
                      int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name,
                      const tlk_read_target *target)
{
    int status = TLK_ERR_DATA_READ;
    if (tlk_com_getdatatype(loc, name) != code) {
        printf("%s : %s [%s(%d)]\n", name, mismatch_message, src, __LINE__);
        return mismatch_code;
    }
    if (tlk_com_readbin_status(rank, extents, buffer, loc, name, &status, target) == 0) {
        /* A dataset larger than its file keeps its own code. */
        printf("%s : %s [%s(%d)]\n", name, TLK_MSG_DATA_READ, src, __LINE__);
        return status == TLK_ERR_DATA_SIZE ? TLK_ERR_DATA_SIZE : TLK_ERR_DATA_READ;
    }
    return TLK_OK;
}
