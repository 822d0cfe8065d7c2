/* Checks that a band number lies in lowest..highest. */
#define TLK_SRC "../tlk/src/tlk_ftscai_check_band"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

int tlk_ftscai_check_band(int band, int lowest, int highest)
{
    if (band < lowest || band > highest) {
        TLK_REPORT_D(band, TLK_MSG_BAND);
        return TLK_ERR_BAND;
    }
    return TLK_OK;
}
