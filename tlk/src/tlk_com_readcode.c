#include "tlk_com.h"
#include "tlk_com_internal.h"

#include <stddef.h>

/* The typed readers: type code, what a dataset of another type reports and
 * returns, and the reader's own source location for its report lines. */
static const struct {
    int code;
    const char *mismatch_message;
    int mismatch_code;
    const char *src;
} readers[] = {
    { TLK_TYPE_I1S, TLK_MSG_TYPE_MATCH, TLK_ERR_TYPE_MATCH, "../tlk/src/tlk_com_readi1s" },
    { TLK_TYPE_I1U, TLK_MSG_TYPE_MATCH, TLK_ERR_TYPE_MATCH, "../tlk/src/tlk_com_readi1u" },
    { TLK_TYPE_I2S, TLK_MSG_TYPE_MATCH, TLK_ERR_TYPE_MATCH, "../tlk/src/tlk_com_readi2s" },
    { TLK_TYPE_I2U, TLK_MSG_TYPE_MATCH, TLK_ERR_TYPE_MATCH, "../tlk/src/tlk_com_readi2u" },
    { TLK_TYPE_I4S, TLK_MSG_TYPE_MATCH, TLK_ERR_TYPE_MATCH, "../tlk/src/tlk_com_readi4s" },
    { TLK_TYPE_R4, TLK_MSG_TYPE_MATCH, TLK_ERR_TYPE_MATCH, "../tlk/src/tlk_com_readr4" },
    { TLK_TYPE_R8, TLK_MSG_TYPE_MATCH, TLK_ERR_TYPE_MATCH, "../tlk/src/tlk_com_readr8" },
    { TLK_TYPE_COMPOUND, TLK_MSG_NOT_COMPOUND, TLK_ERR_NOT_COMPOUND, "../tlk/src/tlk_com_readstruct" },
};

/* Reads a whole dataset as the typed reader of `code` does. */
int tlk_com_readcode(int code, int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc,
                     const char *name, const tlk_read_target *target)
{
    size_t i;
    for (i = 0; i < sizeof readers / sizeof readers[0]; ++i)
        if (readers[i].code == code)
            return tlk_com_readtyped(code, readers[i].mismatch_message, readers[i].mismatch_code,
                                     readers[i].src, rank, extents, buffer, loc, name, target);
    return TLK_ERR_NO_TYPE;
}
