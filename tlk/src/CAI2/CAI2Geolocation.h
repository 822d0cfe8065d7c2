/*
 * CAI-2 geolocation: the latitude and longitude of the pixels of a level 1A
 * band, from the satellite samples of the product and the sensor parameter
 * files.
 */
#ifndef CAI2_CAI2GEOLOCATION_H
#define CAI2_CAI2GEOLOCATION_H

#include "CAI2SensorParameter.h"
#include "SMathLib.h"

#include <hdf5.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Geolocates the window start_pixel..end_pixel x start_line..end_line (1-based,
 * inclusive) of a band of the open product file. latlon holds
 * geo_data_num_pixels_per_line x geo_data_num_lines cells of two doubles,
 * latitude then longitude in degrees; the cell of line L and pixel P is
 * (L - start_line) * geo_data_num_pixels_per_line + (P - start_pixel). Only
 * the window's cells are written. 0 when every cell was computed, else -1. */
int tlk_cai2_geocalc(hid_t file, const char *parameterDirectory, int band, int start_pixel,
                     int end_pixel, int start_line, int end_line, double *latlon,
                     int geo_data_num_pixels_per_line, int geo_data_num_lines);

/* The computation on arrays already read: the band's line times (lineCount
 * of them) and the satellite samples (time, position and velocity in metres,
 * attitude matrix turning a satellite-frame vector into the Earth-fixed
 * frame). 0 or -1. */
int CAI2_CalcGeolocation(const CAI2SensorParameter *param, const double *lineTimes, int lineCount,
                         const double *sampleTimes, int sampleCount, const SVector *samplePositions,
                         const SVector *sampleVelocities, const SMatrix *sampleMatrices, int band,
                         int start_pixel, int end_pixel, int start_line, int end_line,
                         double *latlon, int geo_data_num_pixels_per_line, int geo_data_num_lines);

/* Runs job(jobContext, first, last) over ranges that together cover the
 * lines [first, last) once each, as many at a time as it has threads, and
 * returns when every range has run. The ranges write nothing in common and
 * call no HDF5 function. */
typedef void (*CAI2_LineJob)(void *jobContext, int first, int last);
typedef struct CAI2_LineRunner {
    void (*run)(void *runnerContext, int first, int last, CAI2_LineJob job, void *jobContext);
    void *context;
} CAI2_LineRunner;

/* tlk_cai2_geocalc with the latitude of a cell at lat[cell * stride] and its
 * longitude at lon[cell * stride] (tlk_cai2_geocalc's array is lat = latlon,
 * lon = latlon + 1, stride 2), and the lines computed by runner (one after
 * the other when it is null). The product's datasets are read once, on the
 * calling thread; the results, the messages and their order are those of
 * tlk_cai2_geocalc, except that after a failure cells of lines after the
 * failing one may have been written too. */
int tlk_cai2_geocalc_into(hid_t file, const char *parameterDirectory, int band, int start_pixel,
                          int end_pixel, int start_line, int end_line, double *lat, double *lon,
                          int stride, int geo_data_num_pixels_per_line, int geo_data_num_lines,
                          const CAI2_LineRunner *runner);

/* CAI2_CalcGeolocation into separate latitude and longitude cells (see
 * tlk_cai2_geocalc_into), the lines computed by runner. */
int CAI2_CalcGeolocationInto(const CAI2SensorParameter *param, const double *lineTimes, int lineCount,
                             const double *sampleTimes, int sampleCount,
                             const SVector *samplePositions, const SVector *sampleVelocities,
                             const SMatrix *sampleMatrices, int band, int start_pixel, int end_pixel,
                             int start_line, int end_line, double *lat, double *lon, int stride,
                             int geo_data_num_pixels_per_line, int geo_data_num_lines,
                             const CAI2_LineRunner *runner);

/* The samples first..last (window of them) around time t; first = last when
 * t lies outside the sample times. 0, or -1 when the series is too short. */
int CAI2_SearchPoint(const double *times, int count, int *first, int *last, int window, double t);

/* Line of sight of a detector (1-based) of a band in the satellite frame;
 * not normalised. 0, or -1 for a band outside 1 to 10. */
int CAI2_VectorCalc(const CAI2SensorParameter *param, int band, int detector, SVector *vector);

/* c0 + c1 x + ... + c10 x^10. */
double CAI2_Poly10(double x, double c0, double c1, double c2, double c3, double c4, double c5,
                   double c6, double c7, double c8, double c9, double c10);

/* Detectors of a band: 1024 for the bands 5 and 10, 2056 for the others. */
int CAI2_DetectorCount(int band);

#ifdef __cplusplus
}
#endif

#endif /* CAI2_CAI2GEOLOCATION_H */
