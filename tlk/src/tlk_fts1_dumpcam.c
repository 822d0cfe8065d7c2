/* Writes size bytes from offset of an FTS-1 camera byte array unchanged as
 * a file in the current directory. A file whose writing failed is removed,
 * so that no partial picture is left behind. */
#define TLK_SRC "../tlk/src/tlk_fts1_dumpcam"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

#include <stdio.h>

int tlk_fts1_dumpcam(const char *bytes, const char *fileName, int offset, int size)
{
    FILE *fp;
    size_t written;
    int closed;

    if (bytes == NULL || fileName == NULL || offset < 0 || size < 0) {
        TLK_REPORT(bytes == NULL ? "data (first parameter)"
                   : fileName == NULL ? "name (second parameter)"
                   : offset < 0 ? "offset (third parameter)" : "size (fourth parameter)",
                   TLK_MSG_PARAMETER);
        return TLK_ERR_PARAMETER;
    }
    fp = fopen(fileName, "wb");
    if (fp == NULL) {
        TLK_REPORT(fileName, TLK_MSG_FILE_OPEN);
        return TLK_ERR_FILE_OPEN;
    }
    written = fwrite(bytes + offset, 1, (size_t)size, fp);
    /* Buffered bytes reach the disk only when the file is closed. */
    closed = fclose(fp);
    if (written < (size_t)size || closed != 0) {
        TLK_REPORT_D(written, TLK_MSG_FILE_WRITE);
        remove(fileName);
        return TLK_ERR_FILE_WRITE;
    }
    return TLK_OK;
}
