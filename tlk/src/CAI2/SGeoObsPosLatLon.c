#include "SMathLib.h"

/* Geodetic latitude and longitude of the point where the line of sight
 * from origin along direction first meets the ellipsoid. */
int SGeoObsPosLatLon(double *latitude, double *longitude, SVector direction, SVector origin)
{
    SVector point;
    int ret = SGeoObsPosECR(&point, direction, origin);
    if (ret != SMATH_OK)
        return ret;
    return SGeoRadOfGeographicLatLon(latitude, longitude, point);
}
