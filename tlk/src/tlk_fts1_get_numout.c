/* Validates the band, polarisation and number of an FTS-1 sounding and gives
 * the sounding number. Only selection by number (flag 2) is offered;
 * latitude and longitude are not used. */
#define TLK_SRC "../tlk/src/tlk_fts1_get_numout"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

int tlk_fts1_get_numout(int *out, hid_t file, int flag, int number, int band, int polarisation,
                        double latitude, double longitude)
{
    int ret;
    (void)latitude;
    (void)longitude;

    if (out == NULL) {
        TLK_REPORT("numout (first parameter)", TLK_MSG_PARAMETER);
        return TLK_ERR_PARAMETER;
    }
    ret = tlk_ftscai_check_band(band, 1, 4);
    if (ret == 0)
        ret = tlk_fts_check_ps(band, polarisation);
    if (ret != 0) {
        TLK_REPORT_PASS(ret);
        return TLK_ERR_PASS;
    }
    *out = number;
    if (flag != TLK_FTS_SELECT_NUMBER) {
        TLK_REPORT_D(flag, TLK_MSG_FLAG);
        return TLK_ERR_FLAG;
    }
    ret = tlk_fts_check_num(file, band < 4 ? "/exposureAttribute/numPoints_SWIR" : "/exposureAttribute/numPoints_TIR",
                            number);
    if (ret != 0) {
        TLK_REPORT_PASS(ret);
        return TLK_ERR_PASS;
    }
    return TLK_OK;
}
