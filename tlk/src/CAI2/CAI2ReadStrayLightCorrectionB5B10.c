/*
 * Reads the stray-light settings of band 5 or 10 by clearing the record, pointing the shared key
 * entries at its fields and returning the result of CAI2_ReadKeyFile.
 */
#include "CAI2ParameterFile.h"

#include <string.h>

/* Stray-light settings of band 5 or 10 ("key = value" lines). */
int CAI2ReadStrayLightCorrectionB5B10(const char *path, CAI2StrayLightB5B10 *setting)
{
    static const CAI2KeyFileStyle style = { "../tlk/src/CAI2/CAI2ReadStrayLightCorrectionB5B10",
                                            60, 1, CAI2_INVALID_STRAY_B5B10, "data" };
    char termKeys[CAI2_STRAY_TERM_NUM][3][64];
    /* Exactly full: 3 filtering keys, 5 terms of 3 keys each and the matrix file. */
    CAI2KeyEntry entries[19];
    int n = 0;

    memset(setting, 0, sizeof *setting);
    n = CAI2_AddStrayLightEntries(entries, n, termKeys, &setting->startPixelNo, &setting->endPixelNo,
                                  &setting->woutside, setting->term, setting->fileNameA);

    return CAI2_ReadKeyFile(path, &style, entries, n);
}
