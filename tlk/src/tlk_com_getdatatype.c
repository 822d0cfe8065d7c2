/* Opens a dataset by name and maps its datatype's class to a tool-kit type code, leaving integers
   and floats to helpers that also look at byte order and size. */
#define TLK_SRC "../tlk/src/tlk_com_getdatatype"
#include "tlk_com.h"
#include "tlk_com_internal.h"
#include "tlk_report.h"

/* Classifies the datatype of dataset name into a type code. */
int tlk_com_getdatatype(hid_t loc, const char *name)
{
    hid_t dataset;
    hid_t datatype;
    int code;

    TLK_H5_QUIET(dataset, H5Dopen2(loc, name, H5P_DEFAULT));
    if (dataset < 0) {
        TLK_REPORT(name, TLK_MSG_H5DOPEN);
        return TLK_ERR_H5DOPEN;
    }
    datatype = H5Dget_type(dataset);
    if (datatype < 0) {
        TLK_REPORT(name, TLK_MSG_H5DGET_TYPE);
        H5Dclose(dataset);
        return TLK_ERR_H5DGET_TYPE;
    }
    /* The datatype has a handle of its own and stays usable after the dataset is closed. */
    H5Dclose(dataset);

    switch (H5Tget_class(datatype)) {
    case H5T_INTEGER:
        code = tlk_com_getdatatype_int(datatype);
        break;
    case H5T_FLOAT:
        code = tlk_com_getdatatype_float(datatype);
        break;
    case H5T_STRING:
        code = TLK_TYPE_CHAR;
        break;
    case H5T_COMPOUND:
        code = TLK_TYPE_COMPOUND;
        break;
    /* Other classes yield a negative code without a report line. */
    default:
        code = TLK_ERR_NO_TYPE;
        break;
    }
    H5Tclose(datatype);
    return code;
}
