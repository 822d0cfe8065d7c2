#include "SMathLib.h"

#include <math.h>

/* Geocentric latitude and longitude of a point; the Earth's centre has
 * neither (-1, nothing written), a point on the polar axis has longitude 0. */
int SGeoRadOfCentricLatLon(double *latitude, double *longitude, SVector point)
{
    const double zero = SMathConst_GetDBLZeroAllowErr();
    double lon;
    if (!latitude || !longitude)
        return SMATH_ERR_NULL;
    if (fabs(point.x) < zero && fabs(point.y) < zero) {
        if (fabs(point.z) < zero)
            return SMATH_ERR_DEGENERATE;
        lon = 0.0;
    } else {
        lon = atan2(point.y, point.x);
    }
    *longitude = lon;
    *latitude = asin(point.z / sqrt(point.x * point.x + point.y * point.y + point.z * point.z));
    return SMATH_OK;
}
