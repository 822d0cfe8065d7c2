#include "tlk_com.h"
#include "tlk_com_internal.h"

/* Element `index` of the flattened signed 32-bit dataset name. The buffer
 * holds the file's byte order; the products store little-endian values,
 * the order of this machine. */
int tlk_ftscai_readi4s(int *value, hid_t loc, const char *name, int index)
{
    return tlk_ftscai_readvalue(value, sizeof(int), loc, name, index, tlk_com_readi4s, TLK_MSG_READI4S,
                                TLK_ERR_READI4S, "../tlk/src/tlk_ftscai_readi4s");
}
