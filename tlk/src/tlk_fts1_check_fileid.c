/* Confirms from its file identifier that a file is an FTS-1 product of the
 * wanted processing level. */
#define TLK_SRC "../tlk/src/tlk_fts1_check_fileid"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

#include <stdlib.h>

#define FTS1_FILEID_DATASET "/globalAttribute/metadata/fileIdentifier"

int tlk_fts1_check_fileid(hid_t file, int level)
{
    int rank = 0;
    hsize_t extents[TLK_MAX_RANK] = {0};
    int length = 0;
    char *strings = NULL;
    int n1 = 0, n2 = 0, n3 = 0;
    char found = 0;

    if (tlk_com_readchar(&rank, extents, &length, &strings, file, FTS1_FILEID_DATASET) != 0) {
        free(strings);
        TLK_REPORT(FTS1_FILEID_DATASET, TLK_MSG_READCHAR);
        return TLK_ERR_READCHAR;
    }
    /* The first string is terminated inside the block (stride length + 1). */
    if (strings == NULL || sscanf(strings, "TALIRTFTS%4d%8d%7d_1%c", &n1, &n2, &n3, &found) != 4) {
        free(strings);
        TLK_REPORT(FTS1_FILEID_DATASET, TLK_MSG_FILE_READ);
        return TLK_ERR_FILE_READ;
    }
    free(strings);
    if (found != (char)level) {
        /* The identifier is 64-bit; print all of it. */
        printf("%lld : %s [%s(%d)]\n", (long long)file, TLK_MSG_FILE_ID, TLK_SRC, __LINE__);
        return TLK_ERR_FILE_ID;
    }
    return TLK_OK;
}
