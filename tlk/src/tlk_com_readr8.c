#include "tlk_com.h"
#include "tlk_com_internal.h"

/* Reads a whole dataset of type code 212 in its file byte order. */
int tlk_com_readr8(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name)
{
    return tlk_com_readcode(TLK_TYPE_R8, rank, extents, buffer, loc, name, NULL);
}
