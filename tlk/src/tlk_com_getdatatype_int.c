#include "tlk_com.h"

/* Type code of an integer datatype: 201 (signed) or 202 (unsigned) plus an
 * offset by size; -500 for any other order, sign or size. */
int tlk_com_getdatatype_int(hid_t datatype)
{
    const H5T_order_t order = H5Tget_order(datatype);
    const H5T_sign_t sign = H5Tget_sign(datatype);
    int code;

    if (order != H5T_ORDER_LE && order != H5T_ORDER_BE)
        return TLK_ERR_NO_TYPE;
    if (sign == H5T_SGN_2)
        code = TLK_TYPE_I1S;
    else if (sign == H5T_SGN_NONE)
        code = TLK_TYPE_I1U;
    else
        return TLK_ERR_NO_TYPE;

    switch (H5Tget_size(datatype)) {
    case 1:  return code;
    case 2:  return code + 2;
    case 4:  return code + 4;
    case 8:  return code + 6;
    case 16: return code + 8;
    default: return TLK_ERR_NO_TYPE;
    }
}
