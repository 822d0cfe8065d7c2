/*
 * Reads the stray-light settings of band 1 or 6 in two stages. A list of key entries, pointing at
 * fields of the record or at local buffers for the outband texts, is built and handed to
 * CAI2_ReadKeyFile. After that, fillOutbandSlots joins the reference band list with the file names
 * read under the outband keys. A failed read returns -1 before any slot is filled.
 */
#include "CAI2ParameterFile.h"

#include <stdio.h>
#include <string.h>

/* Bands whose outband correction file a reference slot can name. */
static int isOutbandBand(int band)
{
    return band == 2 || band == 3 || band == 4 || band == 7 || band == 8 || band == 9;
}

/* The order matters: position i here is also the index of the band's name in outbandNames. */
static const int s_outbandBands[6] = { 2, 3, 4, 7, 8, 9 };

/* Fills the reference slots from "outbandCorrection.refBand", a list of band
 * numbers separated by commas or tabs: an outband band takes its file name
 * and makes the next slot current; any other number is overwritten by the
 * next one. */
static void fillOutbandSlots(CAI2StrayLightB1B6 *setting, char *refBand,
                             char outbandNames[6][CAI2_FILE_NAME_SIZE])
{
    int slot = 0, i;
    char *p = refBand;
    while (slot < CAI2_OUTBAND_SLOT_NUM) {
        char *end;
        int band;
        p += strspn(p, ",\t");
        if (*p == '\0')
            break;
        end = p + strcspn(p, ",\t");
        /* Cuts the number off in place and steps past its separator; at the end of the text p
           lands on the terminator, which ends the loop. */
        if (*end != '\0')
            *end++ = '\0';
        band = CAI2_TokenToInt(p);
        p = end;
        setting->outband[slot].bandNo = band;
        /* The slot stays current: "2,5,7" puts 2 in slot 0, 5 and then 7 in slot 1, and leaves
           slot 2 at -1. */
        if (!isOutbandBand(band))
            continue;
        for (i = 0; i < 6; ++i)
            if (s_outbandBands[i] == band)
                strcpy(setting->outband[slot].fileName, outbandNames[i]);
        ++slot;
    }
}

/* Stray-light settings of band 1 or 6 ("key = value" lines). */
int CAI2ReadStrayLightCorrectionB1B6(const char *path, CAI2StrayLightB1B6 *setting)
{
    static const CAI2KeyFileStyle style = { "../tlk/src/CAI2/CAI2ReadStrayLightCorrectionB1B6", 62,
                                            1, CAI2_INVALID_STRAY_B1B6, "data" };
    char termKeys[CAI2_STRAY_TERM_NUM][3][64];
    char outbandKeys[6][32];
    char refBand[CAI2_FILE_NAME_SIZE] = "";
    char outbandNames[6][CAI2_FILE_NAME_SIZE];
    /* Exactly full: 3 saturation keys, 19 shared ones, the band list, 6 outband names and the
       crosstalk file. A new key needs a larger array. */
    CAI2KeyEntry entries[30];
    int n = 0, i;

    memset(setting, 0, sizeof *setting);
    /* Must follow the memset, which would turn the unused mark -1 into band 0. */
    for (i = 0; i < CAI2_OUTBAND_SLOT_NUM; ++i)
        setting->outband[i].bandNo = -1;
    memset(outbandNames, 0, sizeof outbandNames);

    entries[n++] = (CAI2KeyEntry){ "saturationCorrection.refBandNo", CAI2_KEY_INT, 1, 0, &setting->refBandNo, 0 };
    entries[n++] = (CAI2KeyEntry){ "saturationCorrection.refBand.refPixelMargin", CAI2_KEY_INT, 1, 0, &setting->refPixelMargin, 0 };
    entries[n++] = (CAI2KeyEntry){ "saturationCorrection.refBand.refLineMargin", CAI2_KEY_INT, 1, 0, &setting->refLineMargin, 0 };
    n = CAI2_AddStrayLightEntries(entries, n, termKeys, &setting->startPixelNo, &setting->endPixelNo,
                                  &setting->woutside, setting->term, setting->fileNameA);
    entries[n++] = (CAI2KeyEntry){ "outbandCorrection.refBand", CAI2_KEY_STRING, 0, 1, refBand, 0 };
    for (i = 0; i < 6; ++i) {
        /* Each entry keeps a pointer to its key text, so every key needs its own buffer until the
           file is read. */
        snprintf(outbandKeys[i], sizeof outbandKeys[i], "outbandCorrection.H%d", s_outbandBands[i]);
        entries[n++] = (CAI2KeyEntry){ outbandKeys[i], CAI2_KEY_STRING, 0, 1, outbandNames[i], 0 };
    }
    entries[n++] = (CAI2KeyEntry){ "crossTalkCorrection.H", CAI2_KEY_STRING, 1, 0, setting->crossTalkFileName, 0 };

    if (CAI2_ReadKeyFile(path, &style, entries, n) != 0)
        return -1;
    fillOutbandSlots(setting, refBand, outbandNames);
    return 0;
}
