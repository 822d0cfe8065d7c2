/* Confirms from its granule identifier that a file is an FTS-2 product of
 * the wanted processing level and granule kind, and gives the kind. */
#define TLK_SRC "../tlk/src/tlk_fts2_check_fileid"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

#include <stdlib.h>

#define FTS2_FILEID_DATASET "/Metadata/granuleID"

/* The kind is written only on success. With TLK_FTS2_KIND_ANY the kind letter is not tested here,
   so the caller must judge it, as tlk_fts2_getspc does by passing it to tlk_fts2_get_numout, which
   refuses all but S and T. */
int tlk_fts2_check_fileid(char *kind, hid_t file, int level, int wantedKind)
{
    int rank = 0;
    hsize_t extents[TLK_MAX_RANK] = {0};
    int length = 0;
    char *strings = NULL;
    int n1 = 0, n2 = 0, n3 = 0;
    char foundLevel = 0;
    char foundKind = 0;

    if (kind == NULL) {
        TLK_REPORT("kind (first parameter)", TLK_MSG_PARAMETER);
        return TLK_ERR_PARAMETER;
    }
    if (tlk_com_readchar(&rank, extents, &length, &strings, file, FTS2_FILEID_DATASET) != 0) {
        free(strings);
        TLK_REPORT(FTS2_FILEID_DATASET, TLK_MSG_READCHAR);
        return TLK_ERR_READCHAR;
    }
    /* All five fields must convert, so a wrong prefix or a short identifier is refused. The widths
       split digits that run together: 123456789012 yields 1234 and 56789012. */
    if (strings == NULL
        || sscanf(strings, "TALIR2TFTS2%4d%8d%5d_1%c%c", &n1, &n2, &n3, &foundLevel, &foundKind) != 5) {
        free(strings);
        TLK_REPORT(FTS2_FILEID_DATASET, TLK_MSG_FILE_READ);
        return TLK_ERR_FILE_READ;
    }
    free(strings);
    if (foundLevel != (char)level || (wantedKind != TLK_FTS2_KIND_ANY && foundKind != (char)wantedKind)) {
        printf("%lld : %s [%s(%d)]\n", (long long)file, TLK_MSG_FILE_ID, TLK_SRC, __LINE__);
        return TLK_ERR_FILE_ID;
    }
    *kind = foundKind;
    return TLK_OK;
}
