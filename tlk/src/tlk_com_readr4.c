#include "tlk_com.h"
#include "tlk_com_internal.h"

/* Reads a whole dataset of type code 211 in its file byte order. */
int tlk_com_readr4(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name)
{
    return tlk_com_readtyped(TLK_TYPE_R4, TLK_MSG_TYPE_MATCH, TLK_ERR_TYPE_MATCH, "../tlk/src/tlk_com_readr4",
                             rank, extents, buffer, loc, name);
}
