/* Checks the polarisation of a SWIR band (1 P, 2 S); TIR bands take any. */
#define TLK_SRC "../tlk/src/tlk_fts_check_ps"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

int tlk_fts_check_ps(int band, int polarisation)
{
    if (band > 3)
        return TLK_OK;
    if (polarisation != 1 && polarisation != 2) {
        TLK_REPORT_D(polarisation, TLK_MSG_PS);
        return TLK_ERR_PS;
    }
    return TLK_OK;
}
