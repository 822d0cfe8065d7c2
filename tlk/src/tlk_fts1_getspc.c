/* One FTS-1 spectrum of a level 1B file with its wavenumber axis: band 1 to
 * 3 (SWIR, polarisation 1 or 2) or 4 (TIR), sounding chosen by number. */
#define TLK_SRC "../tlk/src/tlk_fts1_getspc"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

#include <stdio.h>

/* Each step feeds the next: the file identity is confirmed, the request is validated into a
   sounding number, the spectrum read sets n, and n then sizes the axis built from start and step.
   A failing callee has its code reported and replaced by TLK_ERR_PASS, while null arguments and a
   bad step return their own codes. A failure after the spectrum read leaves that buffer with the
   caller. */
int tlk_fts1_getspc(int *n, double **axis, float **spectrum, hid_t file, int flag, int number,
                    double latitude, double longitude, int band, int polarisation)
{
    int ret;
    int sounding = 0;
    const char *group;
    char path[128];
    double start = 0.0;
    double step = 0.0;

    if (n == NULL) {
        TLK_REPORT("ndata (first parameter)", TLK_MSG_PARAMETER);
        return TLK_ERR_PARAMETER;
    }
    if (axis == NULL || spectrum == NULL) {
        TLK_REPORT(axis == NULL ? "datax (second parameter)" : "datay (third parameter)", TLK_MSG_PARAMETER);
        return TLK_ERR_PARAMETER;
    }
    /* Both buffers may be freed by the caller whatever the outcome. */
    *n = 0;
    *axis = NULL;
    *spectrum = NULL;

    ret = tlk_fts1_check_fileid(file, TLK_FTS_LEVEL_1B);
    if (ret != 0)
        goto pass;
    ret = tlk_fts1_get_numout(&sounding, file, flag, number, band, polarisation, latitude, longitude);
    if (ret != 0)
        goto pass;

    /* The band is already limited to 1 to 4 here, so band 2 gives
       /spectrum/SWIR/band2/observedSpectrum. */
    group = band < 4 ? "SWIR" : "TIR";
    snprintf(path, sizeof path, "/spectrum/%s/band%d/observedSpectrum", group, band);
    ret = tlk_fts1_readspc(n, spectrum, file, path, sounding, band, polarisation);
    if (ret != 0)
        goto pass;

    snprintf(path, sizeof path, "/spectrum/%s/band%d/obsBeginningWavenumber", group, band);
    ret = tlk_ftscai_readr8(&start, file, path, 0);
    if (ret != 0)
        goto pass;
    /* The start is stored per band but the step per group, so bands 1 to 3 share one interval. */
    snprintf(path, sizeof path, "/spectrum/%s/interval", group);
    ret = tlk_ftscai_readr8(&step, file, path, 0);
    if (ret != 0)
        goto pass;
    /* Written as a negation so that NaN is refused too. */
    if (!(step > 0.0)) {
        TLK_REPORT_F(step, TLK_MSG_NOT_POSITIVE);
        return TLK_ERR_NOT_POSITIVE;
    }
    ret = tlk_fts_calcwn(axis, *n, start, step);
    if (ret != 0)
        goto pass;
    return TLK_OK;

pass:
    TLK_REPORT_PASS(ret);
    return TLK_ERR_PASS;
}
