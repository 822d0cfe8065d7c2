/* One FTS-2 spectrum of a level 1B SWIR or TIR granule with its wavenumber
 * axis: bands 1 to 3 (polarisation 1 P or 2 S) of a SWIR granule, bands 4
 * and 5 of a TIR granule, sounding chosen by number. */
#define TLK_SRC "../tlk/src/tlk_fts2_getspc"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

#include <stdio.h>

int tlk_fts2_getspc(int *n, double **axis, float **spectrum, hid_t file, int flag, int number,
                    double latitude, double longitude, int band, int polarisation)
{
    int ret;
    int sounding = 0;
    char kind = 0;
    char path[128];
    int k;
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
    *n = 0;
    *axis = NULL;
    *spectrum = NULL;

    ret = tlk_fts2_check_fileid(&kind, file, TLK_FTS_LEVEL_1B, TLK_FTS2_KIND_ANY);
    if (ret != 0)
        goto pass;
    ret = tlk_fts2_get_numout(&sounding, file, flag, number, band, polarisation, latitude, longitude, kind);
    if (ret != 0)
        goto pass;

    /* Band and polarisation are valid here: 1..3 with 1 or 2, or 4..5. */
    if (band < 4) {
        snprintf(path, sizeof path, "/SoundingData/Radiance/band%d%s", band, polarisation == 1 ? "P" : "S");
        k = 2 * band + polarisation - 3;
    } else {
        snprintf(path, sizeof path, "/SoundingData/Radiance/band%d", band);
        k = band - 4;
    }
    ret = tlk_fts2_readspc(n, spectrum, file, path, sounding);
    if (ret != 0)
        goto pass;

    ret = tlk_ftscai_readr8(&start, file, "/SoundingData/WavenumberInfo/beginWN", k);
    if (ret != 0)
        goto pass;
    ret = tlk_ftscai_readr8(&step, file, "/SoundingData/WavenumberInfo/deltaWN", k);
    if (ret != 0)
        goto pass;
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
