/* Gathers what the geolocation of one band needs from a product file and hands it to
   CAI2_CalcGeolocationInto, which receives the lat and lon arrays. Datasets come in whole through
   readTimes and readSampleRows, and rowsOf checks their shape before anything is indexed. The
   subset lines tie the two kinds of data together: each entry is a line number of the standard
   band, and that line's time dates one satellite sample. Helpers report their own failures and
   return null, so the main function only has to leave through its common cleanup. */
#define TLK_SRC "../tlk/src/tlk_cai2_geocalc"

#include "CAI2Geolocation.h"
#include "tlk_com.h"
#include "tlk_fts.h"
#include "tlk_report.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

#define STD_BAND_PATH      "/GeometryAttribute/stdBand"
#define TIME_500M_PATH     "/LineAttribute_500/observationTime_ContinuousTime"
#define TIME_1KM_PATH      "/LineAttribute_1km/observationTime_ContinuousTime"
#define SUBSET_LINE_PATH   "/GeometryAttribute/subsetLine"
#define SAT_POS_PATH       "/SatelliteGeometry/satPos_ECR"
#define SAT_VEL_PATH       "/SatelliteGeometry/satVel_ECR"
#define SAT_MATRIX_PATH    "/SatelliteGeometry/satToECR_Matrix"

#define MSG_SHAPE "Dataset shape error."

/* A dataset read as rows: the first extent, and the product of the others
 * (1 for a one-dimensional dataset). -1 when it has no rows or more rows
 * than an int holds. */
static int rowsOf(int rank, const hsize_t extents[TLK_MAX_RANK], int *rows, unsigned long long *rowSize)
{
    int i;
    *rows = 0;
    *rowSize = 1;
    /* The upper bound makes the cast to int below exact. Extents of 1200 and 3 give 1200 rows of
       size 3; a single extent of 1200 leaves the row size at 1. */
    if (rank < 1 || extents[0] < 1 || extents[0] > (hsize_t)INT_MAX)
        return -1;
    for (i = 1; i < rank; ++i)
        *rowSize *= extents[i];
    *rows = (int)extents[0];
    /* A later extent of 0 turns the product into 0, so a dataset with empty rows is refused too. */
    return *rowSize >= 1 ? 0 : -1;
}

/* A whole line-time dataset of rows of one or more columns; null after a
 * report line (with the reader's code in *code, and the line readFailLine
 * after the reader's own when it is above 0). */
static double *readTimes(hid_t file, const char *name, int *rows, unsigned long long *columns, int *code,
                         int readFailLine)
{
    int rank = 0;
    hsize_t extents[TLK_MAX_RANK];
    void *buffer = NULL;
    *code = tlk_com_readr8(&rank, extents, &buffer, file, name);
    if (*code != TLK_OK) {
        if (readFailLine > 0)
            printf("%d : [%s(%d)]\n", *code, TLK_SRC, readFailLine);
        /* The reader may hand out a buffer even when it fails, and free accepts the initial null. */
        free(buffer);
        return NULL;
    }
    /* A third dimension would be folded into the column count, so it is refused. *code stays
       TLK_OK on this path: the null return is what tells the caller of the failure. */
    if (rank > 2 || rowsOf(rank, extents, rows, columns) != 0) {
        TLK_REPORT(name, MSG_SHAPE);
        free(buffer);
        return NULL;
    }
    return (double *)buffer;
}

/* Column `column` of a line-time dataset read by readTimes as a new series
 * of one value per row; null after a report line. */
static double *timeColumn(const double *times, int rows, unsigned long long columns, int column,
                          const char *allocName, int allocLine)
{
    int i;
    double *series;
    /* Columns count from 0. A standard band of 5 or 10 asks for column 4, so it passes only when
       the dataset has at least five columns. */
    if (column < 0 || (unsigned long long)column >= columns) {
        printf("%d : %s [%s(%d)]\n", column, MSG_SHAPE, TLK_SRC, __LINE__);
        return NULL;
    }
    series = (double *)malloc(sizeof(double) * (size_t)rows);
    if (!series) {
        printf("NULL == %s : Memory allocation fail [%s(%d)]\n", allocName, TLK_SRC, allocLine);
        return NULL;
    }
    /* Rows lie one after the other: with 4 columns, row 2 of column 1 is element 2 * 4 + 1 = 9. */
    for (i = 0; i < rows; ++i)
        series[i] = times[(size_t)i * columns + (size_t)column];
    return series;
}

/* A satellite dataset of at least `count` rows of `width` doubles, read
 * into a new buffer; null after a report line. */
static double *readSampleRows(hid_t file, const char *name, int count, unsigned long long width,
                              int readFailLine)
{
    int rank = 0, rows;
    hsize_t extents[TLK_MAX_RANK];
    void *buffer = NULL;
    unsigned long long rowSize;
    const int code = tlk_com_readr8(&rank, extents, &buffer, file, name);
    if (code != TLK_OK) {
        printf("%d : [%s(%d)]\n", code, TLK_SRC, readFailLine);
        free(buffer);
        return NULL;
    }
    /* Only the product of the later extents counts, so matrices stored as n x 9 or n x 3 x 3 both
       match a width of 9. Surplus rows are accepted and ignored; fewer than count would let the
       callers' loops run past the buffer. */
    if (rank < 2 || rowsOf(rank, extents, &rows, &rowSize) != 0 || rowSize != width || rows < count) {
        TLK_REPORT(name, MSG_SHAPE);
        free(buffer);
        return NULL;
    }
    return (double *)buffer;
}

/* Returns 0 on success and -1 on any failure. The pixel and line ranges, the output arrays, the
   stride and the runner are handed on unchanged; a stride of 2 with lon one double after lat gives
   interleaved pairs. */
int tlk_cai2_geocalc_into(hid_t file, const char *parameterDirectory, int band, int start_pixel,
                          int end_pixel, int start_line, int end_line, double *lat, double *lon,
                          int stride, int geo_data_num_pixels_per_line, int geo_data_num_lines,
                          const CAI2_LineRunner *runner)
{
    /* Every pointer starts null and ret starts at -1, so a jump to done from any step frees just
       what exists and reports failure. */
    CAI2SensorParameter *param = NULL;
    double *times500 = NULL, *times1km = NULL;
    double *stdTimes = NULL, *lineTimes = NULL, *sampleTimes = NULL;
    double *positions = NULL, *velocities = NULL, *matrices = NULL;
    SVector *samplePos = NULL, *sampleVel = NULL;
    SMatrix *sampleMatrix = NULL;
    void *subsetBuffer = NULL;
    int stdBand = 0, stdRows = 0, lineRows = 0, sampleCount = 0, rank = 0, code, i, ret = -1;
    unsigned long long columns500 = 0, columns1km = 0;
    hsize_t extents[TLK_MAX_RANK];
    unsigned long long subsetSize;

    code = tlk_ftscai_check_band(band, 1, CAI2_BAND_NUM);
    if (code != TLK_OK) {
        printf("%d [%s(%d)]\n", code, TLK_SRC, 85);
        return -1;
    }

    param = (CAI2SensorParameter *)calloc(1, sizeof *param);
    if (!param) {
        printf("NULL == sns_param : Memory allocation fail [%s(%d)]\n", TLK_SRC, 93);
        return -1;
    }
    if (!parameterDirectory || CAI2_InitSensorParameter(parameterDirectory, param) != 0) {
        printf("%d : [%s(%d)]\n", -1, TLK_SRC, 101);
        goto done;
    }

    code = tlk_ftscai_readi4s(&stdBand, file, STD_BAND_PATH, 0);
    if (code != TLK_OK) {
        printf("%d : [%s(%d)]\n", code, TLK_SRC, 110);
        goto done;
    }
    /* The value comes from the file and selects a column below, so it is checked first. */
    if (stdBand < 1 || stdBand > CAI2_BAND_NUM) {
        TLK_REPORT(STD_BAND_PATH, TLK_MSG_INVALID);
        goto done;
    }

    /* The standard band's line times date the satellite samples. The 500 m
     * line times are read once, for them and for a 500 m band. */
    times500 = readTimes(file, TIME_500M_PATH, &stdRows, &columns500, &code, 123);
    if (!times500)
        goto done;
    /* Bands 1 to 5 and 6 to 10 share the same columns: standard bands 2 and 7 both give column 1. */
    stdTimes = timeColumn(times500, stdRows, columns500, (stdBand <= 5 ? stdBand : stdBand - 5) - 1,
                          "adStdContinuousTime", 134);
    if (!stdTimes)
        goto done;

    /* Bands 5 and 10 have their own line times, in column 0 of the 1 km dataset, and so their own
       row count. The satellite samples are still dated by the 500 m times. */
    if (band == 5 || band == 10) {
        times1km = readTimes(file, TIME_1KM_PATH, &lineRows, &columns1km, &code, 0);
        if (!times1km)
            goto done;
        lineTimes = timeColumn(times1km, lineRows, columns1km, 0, "adContinuousTime", 180);
    } else {
        lineRows = stdRows;
        lineTimes = timeColumn(times500, stdRows, columns500, (band <= 5 ? band : band - 5) - 1,
                               "adContinuousTime", 180);
    }
    if (!lineTimes)
        goto done;

    if (tlk_com_readi4s(&rank, extents, &subsetBuffer, file, SUBSET_LINE_PATH) != TLK_OK)
        goto done;
    {
        int rows;
        /* The dataset is taken as a flat list, so 1 x 400 and 400 x 1 both mean 400 samples.
           Passing this check also means at least one sample, so no allocation below has size 0. */
        if (rowsOf(rank, extents, &rows, &subsetSize) != 0
            || subsetSize * (unsigned long long)rows > (unsigned long long)INT_MAX) {
            TLK_REPORT(SUBSET_LINE_PATH, MSG_SHAPE);
            goto done;
        }
        sampleCount = (int)(subsetSize * (unsigned long long)rows);
    }

    sampleTimes = (double *)malloc(sizeof(double) * (size_t)sampleCount);
    if (!sampleTimes) {
        printf("NULL == adSubsetTime : Memory allocation fail [%s(%d)]\n", TLK_SRC, 218);
        goto done;
    }
    samplePos = (SVector *)malloc(sizeof(SVector) * (size_t)sampleCount);
    if (!samplePos) {
        printf("NULL == adPosParam : Memory allocation fail [%s(%d)]\n", TLK_SRC, 225);
        goto done;
    }
    sampleVel = (SVector *)malloc(sizeof(SVector) * (size_t)sampleCount);
    if (!sampleVel) {
        printf("NULL == adVelParam : Memory allocation fail [%s(%d)]\n", TLK_SRC, 232);
        goto done;
    }
    sampleMatrix = (SMatrix *)malloc(sizeof(SMatrix) * (size_t)sampleCount);
    if (!sampleMatrix) {
        printf("NULL == ad2PEcrMatrix : Memory allocation fail [%s(%d)]\n", TLK_SRC, 239);
        goto done;
    }

    for (i = 0; i < sampleCount; ++i) {
        const int subsetLine = ((const int *)subsetBuffer)[i];
        if (subsetLine < 1 || subsetLine > stdRows) {
            printf("%d : %s [%s(%d)]\n", subsetLine, TLK_MSG_INVALID, TLK_SRC, __LINE__);
            goto done;
        }
        sampleTimes[i] = stdTimes[subsetLine - 1];
    }

    positions = readSampleRows(file, SAT_POS_PATH, sampleCount, 3, 249);
    if (!positions)
        goto done;
    velocities = readSampleRows(file, SAT_VEL_PATH, sampleCount, 3, 256);
    if (!velocities)
        goto done;
    /* Position and velocity get the same factor so that their length units stay consistent. */
    for (i = 0; i < sampleCount; ++i) {
        const double *p = positions + (size_t)i * 3, *v = velocities + (size_t)i * 3;
        SVector_Set(&samplePos[i], p[0] * 1000.0, p[1] * 1000.0, p[2] * 1000.0);
        SVector_Set(&sampleVel[i], v[0] * 1000.0, v[1] * 1000.0, v[2] * 1000.0);
    }

    matrices = readSampleRows(file, SAT_MATRIX_PATH, sampleCount, 9, 281);
    if (!matrices)
        goto done;
    /* The nine matrix elements are passed on in file order and, unlike the vectors, unscaled. */
    for (i = 0; i < sampleCount; ++i) {
        const double *m = matrices + (size_t)i * 9;
        SMatrix_Set(&sampleMatrix[i], m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
    }

    /* lineRows belongs to lineTimes, while sampleCount is the common length of the sample times,
       positions, velocities and matrices; swapping them would break the array bounds. */
    if (CAI2_CalcGeolocationInto(param, lineTimes, lineRows, sampleTimes, sampleCount, samplePos,
                                 sampleVel, sampleMatrix, band, start_pixel, end_pixel, start_line,
                                 end_line, lat, lon, stride, geo_data_num_pixels_per_line,
                                 geo_data_num_lines, runner) != 0) {
        printf("%d : [%s(%d)]\n", -1, TLK_SRC, 319);
        goto done;
    }
    ret = 0;

/* Success falls through to here as well, so all working buffers end with this call. lat and lon
   belong to the caller and are not freed. */
done:
    free(param);
    free(times500);
    free(times1km);
    free(stdTimes);
    free(lineTimes);
    free(subsetBuffer);
    free(sampleTimes);
    free(samplePos);
    free(sampleVel);
    free(sampleMatrix);
    free(positions);
    free(velocities);
    free(matrices);
    return ret;
}
