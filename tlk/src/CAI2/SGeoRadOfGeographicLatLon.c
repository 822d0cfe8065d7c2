#include "SMathLib.h"

#include <math.h>

/* Geodetic latitude and longitude of a point on the ellipsoid surface:
 * tan(geodetic) = tan(geocentric) * a^2 / b^2. */
int SGeoRadOfGeographicLatLon(double *latitude, double *longitude, SVector point)
{
    const double a2 = SGeoConst_GetSquareEarthRadiusEqu();
    const double b2 = SGeoConst_GetSquareEarthRadiusPol();
    double psi;
    int ret = SGeoRadOfCentricLatLon(&psi, longitude, point);
    if (ret != SMATH_OK)
        return ret;
    if (fabs(a2) < SMathConst_GetDBLZeroAllowErr())
        return SMATH_ERR_ZERO_NORM;
    *latitude = atan2(sin(psi), cos(psi) * (b2 / a2));
    return SMATH_OK;
}
