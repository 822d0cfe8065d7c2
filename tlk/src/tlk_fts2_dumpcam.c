/* Writes an FTS-2 camera raster [height][width][3] (red, green, blue per
 * pixel, rows top to bottom) as a baseline JPEG file of quality 100 in the
 * current directory. The extents are checked before anything is written;
 * errors of the JPEG library end the dump with -640 instead of the process,
 * and a file whose writing failed is removed. */
#define TLK_SRC "../tlk/src/tlk_fts2_dumpcam"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

#include <jpeglib.h>

#define CAM_COMPONENTS 3
#define CAM_QUALITY 100

/* The standard error manager, with a way back out of the library. */
struct dumpErrorManager {
    struct jpeg_error_mgr pub;
    jmp_buf back;
};

static void dumpErrorExit(j_common_ptr cinfo)
{
    struct dumpErrorManager *manager = (struct dumpErrorManager *)cinfo->err;
    (*cinfo->err->output_message)(cinfo);
    longjmp(manager->back, 1);
}

int tlk_fts2_dumpcam(const hsize_t *extents, const unsigned char *raster, const char *fileName)
{
    struct jpeg_compress_struct cinfo;
    struct dumpErrorManager jerr;
    JSAMPROW *volatile rows = NULL;
    FILE *volatile fp = NULL;
    volatile int result = TLK_OK;
    hsize_t height, width, components;
    JDIMENSION accepted;
    hsize_t i;

    if (extents == NULL || raster == NULL || fileName == NULL) {
        TLK_REPORT(extents == NULL ? "dims (first parameter)"
                   : raster == NULL ? "data (second parameter)" : "name (third parameter)",
                   TLK_MSG_PARAMETER);
        return TLK_ERR_PARAMETER;
    }
    height = extents[0];
    width = extents[1];
    components = extents[2];
    if (components != CAM_COMPONENTS) {
        TLK_REPORT_D(components, TLK_MSG_CAM_DUMP);
        return TLK_ERR_CAM_DUMP;
    }
    if (height == 0 || height > JPEG_MAX_DIMENSION || width == 0 || width > JPEG_MAX_DIMENSION) {
        TLK_REPORT_D(height == 0 || height > JPEG_MAX_DIMENSION ? height : width, TLK_MSG_CAM_DUMP);
        return TLK_ERR_CAM_DUMP;
    }

    /* The raster already has the row layout the compressor reads; the rows
     * point into it and are only read. */
    rows = (JSAMPROW *)malloc((size_t)height * sizeof(JSAMPROW));
    if (rows == NULL) {
        TLK_REPORT("imagebuf", TLK_MSG_MEMORY);
        return TLK_ERR_MEMORY;
    }
    for (i = 0; i < height; ++i)
        rows[i] = (JSAMPROW)(raster + (size_t)(i * width * components));

    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = dumpErrorExit;
    if (setjmp(jerr.back)) {
        TLK_REPORT_D(cinfo.next_scanline, TLK_MSG_CAM_DUMP);
        jpeg_destroy_compress(&cinfo);
        free(rows);
        if (fp != NULL) {
            fclose(fp);
            remove(fileName);
        }
        return TLK_ERR_CAM_DUMP;
    }
    jpeg_create_compress(&cinfo);

    fp = fopen(fileName, "wb");
    if (fp == NULL) {
        TLK_REPORT(fileName, TLK_MSG_FILE_OPEN);
        jpeg_destroy_compress(&cinfo);
        free(rows);
        return TLK_ERR_FILE_OPEN;
    }
    jpeg_stdio_dest(&cinfo, fp);

    cinfo.image_width = (JDIMENSION)width;
    cinfo.image_height = (JDIMENSION)height;
    cinfo.input_components = CAM_COMPONENTS;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, CAM_QUALITY, TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    accepted = jpeg_write_scanlines(&cinfo, rows, (JDIMENSION)height);
    if (accepted == (JDIMENSION)height) {
        jpeg_finish_compress(&cinfo);
    } else {
        TLK_REPORT_D(accepted, TLK_MSG_CAM_DUMP);
        result = TLK_ERR_CAM_DUMP;
    }
    jpeg_destroy_compress(&cinfo);
    free(rows);

    if (fclose(fp) != 0 && result == TLK_OK) {
        TLK_REPORT_D(accepted, TLK_MSG_CAM_DUMP);
        result = TLK_ERR_CAM_DUMP;
    }
    if (result != TLK_OK)
        remove(fileName);
    return result;
}
