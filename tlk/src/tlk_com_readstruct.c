#include "tlk_com.h"
#include "tlk_com_internal.h"

/* Reads a whole compound dataset; the records are delivered as raw bytes in
 * their file layout. */
int tlk_com_readstruct(int *rank, hsize_t extents[TLK_MAX_RANK], void **buffer, hid_t loc, const char *name)
{
    return tlk_com_readcode(TLK_TYPE_COMPOUND, rank, extents, buffer, loc, name, NULL);
}
