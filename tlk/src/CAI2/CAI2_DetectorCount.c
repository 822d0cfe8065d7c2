/*
 * Bands 5 and 10 have their own detector count; any other number, even an invalid one, gets
 * CAI2_PIXEL_NUM.
 */
#include "CAI2Geolocation.h"

int CAI2_DetectorCount(int band)
{
    return (band == 5 || band == 10) ? CAI2_PIXEL_NUM_1KM : CAI2_PIXEL_NUM;
}
