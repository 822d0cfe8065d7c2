/* Validates the band, polarisation and number of an FTS-2 sounding of a
 * granule of the given kind ("S" bands 1 to 3, "T" bands 4 and 5) and gives
 * the sounding number. Only selection by number (flag 2) is offered. */
#define TLK_SRC "../tlk/src/tlk_fts2_get_numout"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

int tlk_fts2_get_numout(int *out, hid_t file, int flag, int number, int band, int polarisation,
                        double latitude, double longitude, int kind)
{
    int ret;
    (void)latitude;
    (void)longitude;

    if (out == NULL) {
        TLK_REPORT("numout (first parameter)", TLK_MSG_PARAMETER);
        return TLK_ERR_PARAMETER;
    }
    if (kind == TLK_FTS2_KIND_TIR) {
        ret = tlk_ftscai_check_band(band, 4, 5);
    } else if (kind == TLK_FTS2_KIND_SWIR) {
        ret = tlk_ftscai_check_band(band, 1, 3);
    } else {
        TLK_REPORT_C(kind, TLK_MSG_FILE_ID);
        return TLK_ERR_FILE_ID;
    }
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
    ret = tlk_fts_check_num(file, "/SoundingAttribute/numSoundings", number);
    if (ret != 0) {
        TLK_REPORT_PASS(ret);
        return TLK_ERR_PASS;
    }
    return TLK_OK;
}
