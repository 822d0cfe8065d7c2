#include "CAI2Geolocation.h"

#include <stddef.h>

/* The cells as latitude, longitude pairs, the lines one after the other. */
int tlk_cai2_geocalc(hid_t file, const char *parameterDirectory, int band, int start_pixel,
                     int end_pixel, int start_line, int end_line, double *latlon,
                     int geo_data_num_pixels_per_line, int geo_data_num_lines)
{
    return tlk_cai2_geocalc_into(file, parameterDirectory, band, start_pixel, end_pixel, start_line,
                                 end_line, latlon, latlon ? latlon + 1 : NULL, 2,
                                 geo_data_num_pixels_per_line, geo_data_num_lines, NULL);
}
