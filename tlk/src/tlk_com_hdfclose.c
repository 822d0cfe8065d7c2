/* Closes an HDF5 file handle, turning a failure into one report line with the handle's number and
   a status code. */
#define TLK_SRC "../tlk/src/tlk_com_hdfclose"
#include "tlk_com.h"
#include "tlk_com_internal.h"
#include "tlk_report.h"

/* Closes a file opened by the caller. */
int tlk_com_hdfclose(hid_t file)
{
    herr_t status;

    TLK_H5_QUIET(status, H5Fclose(file));
    if (status < 0) {
        printf("%lld : %s [%s(%d)]\n", (long long)file, TLK_MSG_H5FCLOSE, TLK_SRC, __LINE__);
        return TLK_ERR_H5FCLOSE;
    }
    return TLK_OK;
}
