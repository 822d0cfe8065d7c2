/* Writes FTS-1 camera picture number (1-based) of a level 1B file into the
 * current directory, unchanged, as "<time string>.jpg". The pictures lie
 * back to back in one byte array; the picture's offset and size are checked
 * against that array before anything is written. */
#define TLK_SRC "../tlk/src/tlk_fts1_readcam"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

#include <stdlib.h>

#define CAM_DATA_DATASET "/CAM/data_CAM"

int tlk_fts1_readcam(hid_t file, int number)
{
    int ret;
    int offset = 0;
    int size = 0;
    int rank = 0;
    hsize_t extents[TLK_MAX_RANK] = {0};
    void *bytes = NULL;
    hsize_t total = 1;
    char name[TLK_FTS_CAMNAME_SIZE];
    int i;

    ret = tlk_fts1_check_fileid(file, TLK_FTS_LEVEL_1B);
    if (ret == 0)
        ret = tlk_fts_check_num(file, "/exposureAttribute/numPoints_CAM", number);
    if (ret == 0)
        ret = tlk_fts1_sizecam(&offset, &size, file, "/CAM/fileSize_CAM", number);
    if (ret != 0) {
        TLK_REPORT_PASS(ret);
        return TLK_ERR_PASS;
    }

    if (tlk_com_readi1u(&rank, extents, &bytes, file, CAM_DATA_DATASET) != 0 || bytes == NULL) {
        TLK_REPORT(CAM_DATA_DATASET, TLK_MSG_READI1U);
        free(bytes);
        return TLK_ERR_READI1U;
    }
    for (i = 0; i < rank; ++i)
        total *= extents[i];
    if ((hsize_t)offset + (hsize_t)size > total) {
        TLK_REPORT(CAM_DATA_DATASET, TLK_MSG_READI1U);
        free(bytes);
        return TLK_ERR_READI1U;
    }

    ret = tlk_fts_savefilename(name, file, "/CAM/time_CAM", number);
    if (ret == 0)
        ret = tlk_fts1_dumpcam((const char *)bytes, name, offset, size);
    free(bytes);
    if (ret != 0) {
        TLK_REPORT_PASS(ret);
        return TLK_ERR_PASS;
    }
    return TLK_OK;
}
