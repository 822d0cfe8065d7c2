#include "CAI2ParameterFile.h"

#include <stdio.h>
#include <string.h>

/* Stray-light settings of band 5 or 10 ("key = value" lines). */
int CAI2ReadStrayLightCorrectionB5B10(const char *path, CAI2StrayLightB5B10 *setting)
{
    static const CAI2KeyFileStyle style = { "../tlk/src/CAI2/CAI2ReadStrayLightCorrectionB5B10",
                                            60, 1, CAI2_INVALID_STRAY_B5B10, "data" };
    char termKeys[CAI2_STRAY_TERM_NUM][3][64];
    CAI2KeyEntry entries[19];
    int n = 0, i;

    memset(setting, 0, sizeof *setting);
    entries[n++] = (CAI2KeyEntry){ "filtering.startPixelNo", CAI2_KEY_INT, 1, 0, &setting->startPixelNo, 0 };
    entries[n++] = (CAI2KeyEntry){ "filtering.endPixelNo", CAI2_KEY_INT, 1, 0, &setting->endPixelNo, 0 };
    entries[n++] = (CAI2KeyEntry){ "filtering.Woutside", CAI2_KEY_INT, 1, 0, &setting->woutside, 0 };
    for (i = 0; i < CAI2_STRAY_TERM_NUM; ++i) {
        snprintf(termKeys[i][0], sizeof termKeys[i][0], "strayLightCorrection.H_%d", i + 1);
        snprintf(termKeys[i][1], sizeof termKeys[i][1], "strayLightCorrection.H_%d.startPixelNo", i + 1);
        snprintf(termKeys[i][2], sizeof termKeys[i][2], "strayLightCorrection.H_%d.endPixelNo", i + 1);
        entries[n++] = (CAI2KeyEntry){ termKeys[i][0], CAI2_KEY_STRING, 1, 1, setting->term[i].fileName, 0 };
        entries[n++] = (CAI2KeyEntry){ termKeys[i][1], CAI2_KEY_INT, 1, 0, &setting->term[i].startPixelNo, 0 };
        entries[n++] = (CAI2KeyEntry){ termKeys[i][2], CAI2_KEY_INT, 1, 0, &setting->term[i].endPixelNo, 0 };
    }
    entries[n++] = (CAI2KeyEntry){ "strayLightCorrection.A", CAI2_KEY_STRING, 1, 1, setting->fileNameA, 0 };

    return CAI2_ReadKeyFile(path, &style, entries, n);
}
