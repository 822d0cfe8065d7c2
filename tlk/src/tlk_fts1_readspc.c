/* Reads one FTS-1 spectrum: band 4 (TIR) from [observation][sample][2],
 * bands 1 to 3 (SWIR) from [observation][polarisation][sample][2]. The
 * sounding number and polarisation are checked against the dataset's own
 * extents before any sample is copied. */
#define TLK_SRC "../tlk/src/tlk_fts1_readspc"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#define FTS1_FILL_VALUE (-9999.0f)

/* Loads the whole dataset, copies one sounding's pairs into a new buffer and frees the rest. On
   success the caller owns that buffer, and also on TLK_ERR_INVALID, where n and spectrum stay set. */
int tlk_fts1_readspc(int *n, float **spectrum, hid_t file, const char *dataset, int number, int band,
                     int polarisation)
{
    int rank = 0;
    hsize_t extents[TLK_MAX_RANK] = {0};
    void *buffer = NULL;
    hsize_t samples;
    hsize_t start;
    hsize_t i;
    int shapeOk;

    if (n == NULL || spectrum == NULL) {
        TLK_REPORT(n == NULL ? "ndata (first parameter)" : "datay (second parameter)", TLK_MSG_PARAMETER);
        return TLK_ERR_PARAMETER;
    }
    if (tlk_com_readr4(&rank, extents, &buffer, file, dataset) != 0 || buffer == NULL) {
        free(buffer);
        TLK_REPORT(dataset, TLK_MSG_READR4);
        return TLK_ERR_READR4;
    }
    if (band == 4) {
        shapeOk = rank == 3 && extents[2] == 2 && number >= 1 && (hsize_t)number <= extents[0];
        samples = extents[1];
        /* This is computed before the shape is known to be good; it is used only once the check
           below has passed. */
        start = (hsize_t)(number - 1) * samples;
    } else {
        shapeOk = rank == 4 && extents[3] == 2 && number >= 1 && (hsize_t)number <= extents[0]
                  && polarisation >= 1 && (hsize_t)polarisation <= extents[1];
        samples = extents[2];
        /* Counts samples, not floats, to skip: number 3, polarisation 2 and two polarisations per
           observation give (1 + 2 * 2) * samples, or 5 * samples. */
        start = shapeOk ? ((hsize_t)(polarisation - 1) + (hsize_t)(number - 1) * extents[1]) * samples : 0;
    }
    /* The upper limit keeps 2n, the number of floats delivered, within an int. */
    if (!shapeOk || samples == 0 || samples > (hsize_t)(INT_MAX / 2)) {
        free(buffer);
        TLK_REPORT(dataset, TLK_MSG_READR4);
        return TLK_ERR_READR4;
    }
    *n = (int)samples;
    *spectrum = (float *)malloc((size_t)samples * 2 * sizeof(float));
    if (*spectrum == NULL) {
        free(buffer);
        TLK_REPORT("datay", TLK_MSG_MEMORY);
        return TLK_ERR_MEMORY;
    }
    /* Each sample is two floats, hence the factor 2 on both the offset and the length. */
    memcpy(*spectrum, (const float *)buffer + start * 2, (size_t)samples * 2 * sizeof(float));
    free(buffer);
    /* Only band 4 is searched for the fill value; a single hit in either float of a pair rejects
       the whole spectrum. */
    if (band == 4) {
        for (i = 0; i < samples * 2; ++i) {
            if ((*spectrum)[i] == FTS1_FILL_VALUE) {
                TLK_REPORT_F(FTS1_FILL_VALUE, TLK_MSG_INVALID);
                return TLK_ERR_INVALID;
            }
        }
    }
    return TLK_OK;
}
