#include "CAI2ParameterFile.h"

#include <stdio.h>

/* Appends, from entry n on, the keys that both stray-light settings files
 * share, in their file order: the filtering window, the correction terms
 * H_1 to H_n with their pixel ranges, and the matrix file A. termKeys holds
 * the generated key texts and must live as long as the entries. Returns the
 * new entry count. */
int CAI2_AddStrayLightEntries(CAI2KeyEntry *entries, int n, char termKeys[CAI2_STRAY_TERM_NUM][3][64],
                              int *startPixelNo, int *endPixelNo, int *woutside, CAI2StrayLightTerm *term,
                              char *fileNameA)
{
    int i;

    entries[n++] = (CAI2KeyEntry){ "filtering.startPixelNo", CAI2_KEY_INT, 1, 0, startPixelNo, 0 };
    entries[n++] = (CAI2KeyEntry){ "filtering.endPixelNo", CAI2_KEY_INT, 1, 0, endPixelNo, 0 };
    entries[n++] = (CAI2KeyEntry){ "filtering.Woutside", CAI2_KEY_INT, 1, 0, woutside, 0 };
    for (i = 0; i < CAI2_STRAY_TERM_NUM; ++i) {
        snprintf(termKeys[i][0], sizeof termKeys[i][0], "strayLightCorrection.H_%d", i + 1);
        snprintf(termKeys[i][1], sizeof termKeys[i][1], "strayLightCorrection.H_%d.startPixelNo", i + 1);
        snprintf(termKeys[i][2], sizeof termKeys[i][2], "strayLightCorrection.H_%d.endPixelNo", i + 1);
        entries[n++] = (CAI2KeyEntry){ termKeys[i][0], CAI2_KEY_STRING, 1, 1, term[i].fileName, 0 };
        entries[n++] = (CAI2KeyEntry){ termKeys[i][1], CAI2_KEY_INT, 1, 0, &term[i].startPixelNo, 0 };
        entries[n++] = (CAI2KeyEntry){ termKeys[i][2], CAI2_KEY_INT, 1, 0, &term[i].endPixelNo, 0 };
    }
    entries[n++] = (CAI2KeyEntry){ "strayLightCorrection.A", CAI2_KEY_STRING, 1, 1, fileNameA, 0 };
    return n;
}
