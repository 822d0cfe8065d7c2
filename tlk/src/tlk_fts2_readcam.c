/* Writes FTS-2 camera picture number (1-based) of a level 1B common granule
 * into the current directory as "<sounding identifier>.jpg". The picture's
 * raster is the dataset named after its sounding identifier; the picture
 * number is checked against the identifiers stored and the raster's rank
 * against the [height][width][3] layout. */
#define TLK_SRC "../tlk/src/tlk_fts2_readcam"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

int tlk_fts2_readcam(hid_t file, int number)
{
    int ret;
    char kind = 0;
    int rank = 0;
    hsize_t extents[TLK_MAX_RANK] = {0};
    void *buffer = NULL;
    hsize_t count = 1;
    int soundingId;
    char path[64];
    char name[TLK_FTS_CAMNAME_SIZE];
    int i;

    ret = tlk_fts2_check_fileid(&kind, file, TLK_FTS_LEVEL_1B, TLK_FTS2_KIND_COM);
    if (ret == 0)
        ret = tlk_fts_check_num(file, "/CAMData/numImages_CAM", number);
    if (ret != 0) {
        TLK_REPORT_PASS(ret);
        return TLK_ERR_PASS;
    }

    ret = tlk_com_readi4s(&rank, extents, &buffer, file, "/CAMData/soundingID");
    if (ret != 0 || buffer == NULL) {
        free(buffer);
        TLK_REPORT_PASS(ret);
        return TLK_ERR_PASS;
    }
    for (i = 0; i < rank; ++i)
        count *= extents[i];
    if ((hsize_t)number > count) {
        free(buffer);
        TLK_REPORT_D(number, TLK_MSG_OBS_NUMBER);
        return TLK_ERR_OBS_NUMBER;
    }
    soundingId = ((const int32_t *)buffer)[number - 1];
    free(buffer);
    buffer = NULL;

    snprintf(path, sizeof path, "/CAMData/CAM_Image/image_CAM_%04d", soundingId);
    rank = 0;
    if (tlk_com_readi1u(&rank, extents, &buffer, file, path) != 0 || buffer == NULL || rank != 3) {
        TLK_REPORT(path, TLK_MSG_READI1U);
        free(buffer);
        return TLK_ERR_READI1U;
    }
    snprintf(name, sizeof name, "%d.jpg", soundingId);
    ret = tlk_fts2_dumpcam(extents, (const unsigned char *)buffer, name);
    free(buffer);
    if (ret != 0) {
        TLK_REPORT_PASS(ret);
        return TLK_ERR_PASS;
    }
    return TLK_OK;
}
