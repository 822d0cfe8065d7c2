#include "CAI2Geolocation.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#define CAI2_SRC "../tlk/src/CAI2/CAI2_CalcGeolocation"

/* Working memory of one call. */
typedef struct {
    SMatrix *lineMatrix;
    SVector *linePosition;
    SQuat *sampleQuat;
    SVector *lineOfSight;
    double *sample[6]; /* position x, y, z and velocity x, y, z */
} Work;

static void releaseWork(Work *w)
{
    int i;
    free(w->lineMatrix);
    free(w->linePosition);
    free(w->sampleQuat);
    free(w->lineOfSight);
    for (i = 0; i < 6; ++i)
        free(w->sample[i]);
}

static int allocateWork(Work *w, int lineCount, int sampleCount, int detectorCount)
{
    /* Source lines reported for the six sample arrays. */
    static const int sampleLines[6] = { 208, 215, 222, 229, 235, 241 };
    int i;
    w->lineMatrix = (SMatrix *)malloc(sizeof(SMatrix) * (size_t)lineCount);
    if (!w->lineMatrix) {
        printf("Memory allocation failed. (%s %d)\n", CAI2_SRC, 180);
        return -1;
    }
    w->linePosition = (SVector *)malloc(sizeof(SVector) * (size_t)lineCount);
    if (!w->linePosition) {
        printf("Memory allocation failed. (%s %d)\n", CAI2_SRC, 187);
        return -1;
    }
    w->sampleQuat = (SQuat *)malloc(sizeof(SQuat) * (size_t)sampleCount);
    if (!w->sampleQuat) {
        printf("Memory allocation failed. (%s %d)\n", CAI2_SRC, 194);
        return -1;
    }
    w->lineOfSight = (SVector *)malloc(sizeof(SVector) * (size_t)detectorCount);
    if (!w->lineOfSight) {
        printf("Memory allocation failed. (%s %d)\n", CAI2_SRC, 201);
        return -1;
    }
    for (i = 0; i < 6; ++i) {
        w->sample[i] = (double *)malloc(sizeof(double) * (size_t)sampleCount);
        if (!w->sample[i]) {
            printf("Memory allocation failed. (%s %d)\n", CAI2_SRC, sampleLines[i]);
            return -1;
        }
    }
    return 0;
}

/* Checks of the window and the output array; 0, or -1 after the check's
 * line. */
static int checkArguments(int band, int pixelCount, int lineCount, int start_pixel, int end_pixel,
                          int start_line, int end_line, int pixelsPerLine, int lines)
{
    if (start_pixel < 1 || start_pixel > pixelCount) {
        printf("start_pixel of band %d must be from 1 to %d\n", band, pixelCount);
        return -1;
    }
    if (end_pixel < 1 || end_pixel > pixelCount) {
        printf("end_pixel of band %d must be from 1 to %d\n", band, pixelCount);
        return -1;
    }
    if (end_pixel < start_pixel) {
        puts("end_pixel must be equal to or greater than start_pixel");
        return -1;
    }
    if (start_line < 1 || start_line > lineCount) {
        printf("start_line must be from 1 to %d\n", lineCount);
        return -1;
    }
    if (end_line < 1 || end_line > lineCount) {
        printf("end_line must be from 1 to %d\n", lineCount);
        return -1;
    }
    if (end_line < start_line) {
        puts("end_line must be equal to or greater than start_line");
        return -1;
    }
    if (pixelsPerLine < 1) {
        puts("geo_data_num_pixels_per_line must be equal to or greater than 1");
        return -1;
    }
    if (lines < 1) {
        puts("geo_data_num_lines must be equal to or greater than 1");
        return -1;
    }
    return 0;
}

/* What one line of a per-line step ended with: 0, or the failure whose
 * message the step prints for its first failing line. */
enum {
    LINE_OK = 0,
    LINE_SEARCH_FAILED,
    LINE_HERMITE_FAILED,
    LINE_SLERP_FAILED,
    LINE_LATLON_FAILED
};

/* Prints the message of a line's failure, as the step that met it first in
 * line order does. */
static void reportLineFailure(signed char failure)
{
    switch (failure) {
    case LINE_SEARCH_FAILED: printf("Searching Interpolation points failed."); break;
    case LINE_HERMITE_FAILED: printf("Hermite interpolation failed."); break;
    case LINE_SLERP_FAILED: puts("Attitude interpolation failed."); break;
    case LINE_LATLON_FAILED: puts("Latitude and Longitude calculate failed."); break;
    default: break;
    }
}

/* Runs job over lines [first, last) with the runner (in one go without
 * one) and returns the failure of the first line in line order that failed,
 * or LINE_OK. The status of line L is status[L - base]. */
static signed char runLines(const CAI2_LineRunner *runner, CAI2_LineJob job, void *context, int first,
                            int last, const signed char *status, int base)
{
    int line;
    if (last <= first)
        return LINE_OK;
    if (runner && runner->run)
        runner->run(runner->context, first, last, job, context);
    else
        job(context, first, last);
    for (line = first; line < last; ++line)
        if (status[line - base] != LINE_OK)
            return status[line - base];
    return LINE_OK;
}

/* The inputs and results of the per-line steps; every line writes only its
 * own entries. */
typedef struct {
    const Work *w;
    const double *lineTimes;
    const double *sampleTimes;
    int sampleCount;
    const SVector *samplePositions;
    signed char *status;
    /* The pixel step: the window and where its cells go. */
    int start_pixel;
    int lastPixel;
    int start_line;
    double *lat;
    double *lon;
    size_t stride;
    size_t pixelsPerLine;
} Lines;

/* Satellite position of lines [first, last) (0-based): Hermite
 * interpolation over four samples with the velocities as derivatives; a
 * time outside the samples is extrapolated along the straight line through
 * the first or last two. */
static void interpolatePositions(void *context, int first, int last)
{
    const Lines *c = (const Lines *)context;
    const Work *w = c->w;
    const double *sampleTimes = c->sampleTimes;
    const int sampleCount = c->sampleCount;
    int line, axis, lo, hi;
    for (line = first; line < last; ++line) {
        const double t = c->lineTimes[line];
        SVector *out = &w->linePosition[line];
        c->status[line] = LINE_OK;
        if (CAI2_SearchPoint(sampleTimes, sampleCount, &lo, &hi, 4, t) != 0) {
            c->status[line] = LINE_SEARCH_FAILED;
            continue;
        }
        if (lo == hi) {
            const int i0 = lo == 0 ? 0 : sampleCount - 2;
            const SVector p0 = c->samplePositions[i0], p1 = c->samplePositions[i0 + 1];
            const double f = (t - sampleTimes[i0]) / (sampleTimes[i0 + 1] - sampleTimes[i0]);
            SVector_Set(out, p0.x + (p1.x - p0.x) * f, p0.y + (p1.y - p0.y) * f,
                        p0.z + (p1.z - p0.z) * f);
            continue;
        }
        for (axis = 0; axis < 3; ++axis) {
            double value, derivative;
            if (SInterpHermiteCore(sampleTimes, w->sample[axis], w->sample[3 + axis], lo, hi, &value,
                                   t, &derivative) != 0) {
                c->status[line] = LINE_HERMITE_FAILED;
                break;
            }
            if (axis == 0)
                out->x = value;
            else if (axis == 1)
                out->y = value;
            else
                out->z = value;
        }
    }
}

/* Attitude matrix of lines [first, last): spherical linear interpolation
 * between the quaternions of the two samples around the line's time
 * (beyond the samples the same formula extrapolates from the first or last
 * two). */
static void interpolateAttitudes(void *context, int first, int last)
{
    const Lines *c = (const Lines *)context;
    const Work *w = c->w;
    int line, lo, hi;
    for (line = first; line < last; ++line) {
        const double t = c->lineTimes[line];
        SQuat q;
        c->status[line] = LINE_OK;
        if (CAI2_SearchPoint(c->sampleTimes, c->sampleCount, &lo, &hi, 2, t) != 0) {
            c->status[line] = LINE_SEARCH_FAILED;
            continue;
        }
        if (lo == hi) {
            if (lo > 0)
                --lo;
            else
                hi = 1;
        }
        if (SQuat_Slerp(&q, c->sampleTimes[lo], c->sampleTimes[hi], t, w->sampleQuat[lo],
                        w->sampleQuat[hi]) != 0) {
            c->status[line] = LINE_SLERP_FAILED;
            continue;
        }
        SQuat2VectRotMatrix(&w->lineMatrix[line], q);
    }
}

/* The pixels of the window in lines [first, last) (1-based band lines): a
 * line stops at its first pixel whose line of sight finds no point. */
static void locatePixels(void *context, int first, int last)
{
    const Lines *c = (const Lines *)context;
    const Work *w = c->w;
    int line, pixel;
    for (line = first; line < last; ++line) {
        const SMatrix m = w->lineMatrix[line - 1];
        const SVector origin = w->linePosition[line - 1];
        const size_t row = (size_t)(line - c->start_line) * c->pixelsPerLine;
        c->status[line - 1] = LINE_OK;
        for (pixel = c->start_pixel; pixel <= c->lastPixel; ++pixel) {
            double lat, lon;
            SVector direction;
            const size_t cell = (row + (size_t)(pixel - c->start_pixel)) * c->stride;
            SMatrix_MulVect(&direction, m, w->lineOfSight[pixel - 1]);
            if (SGeoObsPosLatLon(&lat, &lon, direction, origin) != 0 || !isfinite(lat)
                || !isfinite(lon)) {
                c->status[line - 1] = LINE_LATLON_FAILED;
                break;
            }
            c->lat[cell] = lat * 180.0 / 3.141592653589793;
            c->lon[cell] = lon * 180.0 / 3.141592653589793;
        }
    }
}

int CAI2_CalcGeolocationInto(const CAI2SensorParameter *param, const double *lineTimes, int lineCount,
                             const double *sampleTimes, int sampleCount,
                             const SVector *samplePositions, const SVector *sampleVelocities,
                             const SMatrix *sampleMatrices, int band, int start_pixel, int end_pixel,
                             int start_line, int end_line, double *lat, double *lon, int stride,
                             int geo_data_num_pixels_per_line, int geo_data_num_lines,
                             const CAI2_LineRunner *runner)
{
    Work w = { NULL, NULL, NULL, NULL, { NULL, NULL, NULL, NULL, NULL, NULL } };
    Lines lines;
    signed char *status = NULL;
    signed char failure;
    int detectorCount, pixelCount, lastLine, lastPixel, i, line, next, ret = -1;

    if (!param || !lineTimes || !sampleTimes || !samplePositions || !sampleVelocities
        || !sampleMatrices || band < 1 || band > CAI2_BAND_NUM || lineCount < 0
        || sampleCount < 0) {
        puts("Invalid geolocation arguments");
        return -1;
    }
    detectorCount = CAI2_DetectorCount(band);
    pixelCount = param->imageParameter[band - 1][0];
    if (pixelCount > detectorCount) {
        printf("Pixel count %d of band %d exceeds its %d detectors\n", pixelCount, band,
               detectorCount);
        return -1;
    }
    if (checkArguments(band, pixelCount, lineCount, start_pixel, end_pixel, start_line, end_line,
                       geo_data_num_pixels_per_line, geo_data_num_lines) != 0)
        return -1;
    if (!lat || !lon || stride < 1) {
        puts("Invalid geolocation arguments");
        return -1;
    }
    for (i = 1; i < sampleCount; ++i) {
        if (!(sampleTimes[i] > sampleTimes[i - 1])) {
            printf("Sample times must strictly ascend (sample %d)\n", i + 1);
            return -1;
        }
    }

    lastLine = end_line - start_line < geo_data_num_lines ? end_line
                                                          : start_line + geo_data_num_lines - 1;
    lastPixel = end_pixel - start_pixel < geo_data_num_pixels_per_line
                    ? end_pixel
                    : start_pixel + geo_data_num_pixels_per_line - 1;

    if (allocateWork(&w, lineCount, sampleCount > 0 ? sampleCount : 1, detectorCount) != 0)
        goto done;
    status = (signed char *)malloc((size_t)(lineCount > 0 ? lineCount : 1));
    if (!status) {
        printf("Memory allocation failed. (%s %d)\n", CAI2_SRC, 243);
        goto done;
    }
    for (i = 0; i < sampleCount; ++i) {
        w.sample[0][i] = samplePositions[i].x;
        w.sample[1][i] = samplePositions[i].y;
        w.sample[2][i] = samplePositions[i].z;
        w.sample[3][i] = sampleVelocities[i].x;
        w.sample[4][i] = sampleVelocities[i].y;
        w.sample[5][i] = sampleVelocities[i].z;
    }
    lines.w = &w;
    lines.lineTimes = lineTimes;
    lines.sampleTimes = sampleTimes;
    lines.sampleCount = sampleCount;
    lines.samplePositions = samplePositions;
    lines.status = status;
    lines.start_pixel = start_pixel;
    lines.lastPixel = lastPixel;
    lines.start_line = start_line;
    lines.lat = lat;
    lines.lon = lon;
    lines.stride = (size_t)stride;
    lines.pixelsPerLine = (size_t)geo_data_num_pixels_per_line;

    /* Every line is computed on its own, so the lines may run at once; a
     * step's failure is the one of its first failing line, as one line
     * after the other would meet it. */
    failure = runLines(runner, interpolatePositions, &lines, 0, lineCount, status, 0);
    if (failure != LINE_OK) {
        reportLineFailure(failure);
        goto done;
    }
    for (i = 0; i < sampleCount; ++i)
        SCoordRotMatrix2Quat(&w.sampleQuat[i], sampleMatrices[i]);
    failure = runLines(runner, interpolateAttitudes, &lines, 0, lineCount, status, 0);
    if (failure != LINE_OK) {
        reportLineFailure(failure);
        goto done;
    }
    for (i = 0; i < detectorCount; ++i)
        CAI2_VectorCalc(param, band, i + 1, &w.lineOfSight[i]);

    /* The window in blocks that end before each line whose progress line is
     * printed, so that the progress lines, and a failure after them, come
     * in the order of one line after the other. */
    for (line = start_line; line <= lastLine; line = next) {
        if ((line - 1) % 1000 == 0)
            printf("Processing %dth line...\n", line - 1);
        next = ((line - 1) / 1000 + 1) * 1000 + 1;
        if (next > lastLine + 1)
            next = lastLine + 1;
        failure = runLines(runner, locatePixels, &lines, line, next, status, 1);
        if (failure != LINE_OK) {
            reportLineFailure(failure);
            goto done;
        }
    }
    ret = 0;

done:
    free(status);
    releaseWork(&w);
    return ret;
}
