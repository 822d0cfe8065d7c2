/*
 * Offers CAI2_CalcGeolocationInto to callers that want both coordinates interleaved in a single
 * array.
 */
#include "CAI2Geolocation.h"

#include <stddef.h>

/* The cells as latitude, longitude pairs, one line after the other. */
int CAI2_CalcGeolocation(const CAI2SensorParameter *param, const double *lineTimes, int lineCount,
                         const double *sampleTimes, int sampleCount, const SVector *samplePositions,
                         const SVector *sampleVelocities, const SMatrix *sampleMatrices, int band,
                         int start_pixel, int end_pixel, int start_line, int end_line,
                         double *latlon, int geo_data_num_pixels_per_line, int geo_data_num_lines)
{
    /* Stride 2 with the longitude pointer one double further puts cell k at latlon[2k] and
       latlon[2k + 1]. A null latlon gives two null pointers, which the callee rejects; the null
       runner makes it call its line jobs directly. */
    return CAI2_CalcGeolocationInto(param, lineTimes, lineCount, sampleTimes, sampleCount,
                                    samplePositions, sampleVelocities, sampleMatrices, band,
                                    start_pixel, end_pixel, start_line, end_line, latlon,
                                    latlon ? latlon + 1 : NULL, 2, geo_data_num_pixels_per_line,
                                    geo_data_num_lines, NULL);
}
