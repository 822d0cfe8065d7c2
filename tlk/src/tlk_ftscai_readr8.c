#include "tlk_com.h"
#include "tlk_com_internal.h"

/* Element `index` of the flattened 64-bit float dataset name. */
int tlk_ftscai_readr8(double *value, hid_t loc, const char *name, int index)
{
    return tlk_ftscai_readvalue(value, sizeof(double), loc, name, index, tlk_com_readr8, TLK_MSG_READR8,
                                TLK_ERR_READR8, "../tlk/src/tlk_ftscai_readr8");
}
