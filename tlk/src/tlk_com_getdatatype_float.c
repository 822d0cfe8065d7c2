#include "tlk_com.h"

/* Type code of a floating-point datatype: 211 (4 bytes) or 212 (8 bytes);
 * -500 for any other order or size. */
int tlk_com_getdatatype_float(hid_t datatype)
{
    const H5T_order_t order = H5Tget_order(datatype);

    if (order != H5T_ORDER_LE && order != H5T_ORDER_BE)
        return TLK_ERR_NO_TYPE;
    switch (H5Tget_size(datatype)) {
    case 4:  return TLK_TYPE_R4;
    case 8:  return TLK_TYPE_R8;
    default: return TLK_ERR_NO_TYPE;
    }
}
