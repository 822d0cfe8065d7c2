#include "tlk_com.h"
#include "tlk_com_internal.h"

/* Reads a whole dataset of type code 202 in its file byte order. */
int tlk_com_readi1u(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name)
{
    return tlk_com_readcode(TLK_TYPE_I1U, rank, extents, buffer, loc, name, NULL);
}
