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

/* Satellite position of every line: Hermite interpolation over four samples
 * with the velocities as derivatives; a time outside the samples is
 * extrapolated along the straight line through the first or last two. */
static int interpolatePositions(const Work *w, const double *lineTimes, int lineCount,
                                const double *sampleTimes, int sampleCount,
                                const SVector *samplePositions, SVector *out)
{
    int line, axis, first, last;
    for (line = 0; line < lineCount; ++line) {
        const double t = lineTimes[line];
        if (CAI2_SearchPoint(sampleTimes, sampleCount, &first, &last, 4, t) != 0) {
            printf("Searching Interpolation points failed.");
            return -1;
        }
        if (first == last) {
            const int i0 = first == 0 ? 0 : sampleCount - 2;
            const SVector p0 = samplePositions[i0], p1 = samplePositions[i0 + 1];
            const double f = (t - sampleTimes[i0]) / (sampleTimes[i0 + 1] - sampleTimes[i0]);
            SVector_Set(&out[line], p0.x + (p1.x - p0.x) * f, p0.y + (p1.y - p0.y) * f,
                        p0.z + (p1.z - p0.z) * f);
            continue;
        }
        for (axis = 0; axis < 3; ++axis) {
            double value, derivative;
            if (SInterpHermiteCore(sampleTimes, w->sample[axis], w->sample[3 + axis], first, last,
                                   &value, t, &derivative) != 0) {
                printf("Hermite interpolation failed.");
                return -1;
            }
            if (axis == 0)
                out[line].x = value;
            else if (axis == 1)
                out[line].y = value;
            else
                out[line].z = value;
        }
    }
    return 0;
}

/* Attitude matrix of every line: spherical linear interpolation between the
 * quaternions of the two samples around the line's time (beyond the samples
 * the same formula extrapolates from the first or last two). */
static int interpolateAttitudes(const Work *w, const double *lineTimes, int lineCount,
                                const double *sampleTimes, int sampleCount, SMatrix *out)
{
    int line, first, last;
    for (line = 0; line < lineCount; ++line) {
        const double t = lineTimes[line];
        SQuat q;
        if (CAI2_SearchPoint(sampleTimes, sampleCount, &first, &last, 2, t) != 0) {
            printf("Searching Interpolation points failed.");
            return -1;
        }
        if (first == last) {
            if (first > 0)
                --first;
            else
                last = 1;
        }
        if (SQuat_Slerp(&q, sampleTimes[first], sampleTimes[last], t, w->sampleQuat[first],
                        w->sampleQuat[last]) != 0) {
            puts("Attitude interpolation failed.");
            return -1;
        }
        SQuat2VectRotMatrix(&out[line], q);
    }
    return 0;
}

int CAI2_CalcGeolocation(const CAI2SensorParameter *param, const double *lineTimes, int lineCount,
                         const double *sampleTimes, int sampleCount, const SVector *samplePositions,
                         const SVector *sampleVelocities, const SMatrix *sampleMatrices, int band,
                         int start_pixel, int end_pixel, int start_line, int end_line,
                         double *latlon, int geo_data_num_pixels_per_line, int geo_data_num_lines)
{
    Work w = { NULL, NULL, NULL, NULL, { NULL, NULL, NULL, NULL, NULL, NULL } };
    int detectorCount, pixelCount, lastLine, lastPixel, i, line, pixel, ret = -1;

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
    if (!latlon) {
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
    for (i = 0; i < sampleCount; ++i) {
        w.sample[0][i] = samplePositions[i].x;
        w.sample[1][i] = samplePositions[i].y;
        w.sample[2][i] = samplePositions[i].z;
        w.sample[3][i] = sampleVelocities[i].x;
        w.sample[4][i] = sampleVelocities[i].y;
        w.sample[5][i] = sampleVelocities[i].z;
    }

    if (interpolatePositions(&w, lineTimes, lineCount, sampleTimes, sampleCount, samplePositions,
                             w.linePosition) != 0)
        goto done;
    for (i = 0; i < sampleCount; ++i)
        SCoordRotMatrix2Quat(&w.sampleQuat[i], sampleMatrices[i]);
    if (interpolateAttitudes(&w, lineTimes, lineCount, sampleTimes, sampleCount, w.lineMatrix) != 0)
        goto done;
    for (i = 0; i < detectorCount; ++i)
        CAI2_VectorCalc(param, band, i + 1, &w.lineOfSight[i]);

    for (line = start_line; line <= lastLine; ++line) {
        const SMatrix m = w.lineMatrix[line - 1];
        const SVector origin = w.linePosition[line - 1];
        double *row = latlon + (size_t)(line - start_line) * (size_t)geo_data_num_pixels_per_line * 2;
        if ((line - 1) % 1000 == 0)
            printf("Processing %dth line...\n", line - 1);
        for (pixel = start_pixel; pixel <= lastPixel; ++pixel) {
            double lat, lon;
            SVector direction;
            SMatrix_MulVect(&direction, m, w.lineOfSight[pixel - 1]);
            if (SGeoObsPosLatLon(&lat, &lon, direction, origin) != 0 || !isfinite(lat)
                || !isfinite(lon)) {
                puts("Latitude and Longitude calculate failed.");
                goto done;
            }
            row[(size_t)(pixel - start_pixel) * 2] = lat * 180.0 / 3.141592653589793;
            row[(size_t)(pixel - start_pixel) * 2 + 1] = lon * 180.0 / 3.141592653589793;
        }
    }
    ret = 0;

done:
    releaseWork(&w);
    return ret;
}
