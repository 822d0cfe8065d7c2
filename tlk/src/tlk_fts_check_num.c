/* Checks a 1-based sounding or picture number against the count stored in
 * element 0 of a count dataset. */
#define TLK_SRC "../tlk/src/tlk_fts_check_num"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

int tlk_fts_check_num(hid_t file, const char *countDataset, int number)
{
    int count = 0;
    int ret = tlk_ftscai_readi4s(&count, file, countDataset, 0);
    if (ret != 0) {
        TLK_REPORT_PASS(ret);
        return TLK_ERR_PASS;
    }
    if (count <= 0) {
        TLK_REPORT_D(count, TLK_MSG_NOT_POSITIVE);
        return TLK_ERR_NOT_POSITIVE;
    }
    if (number < 1 || number > count) {
        TLK_REPORT_D(number, TLK_MSG_OBS_NUMBER);
        return TLK_ERR_OBS_NUMBER;
    }
    return TLK_OK;
}
