#include "SMathLib.h"

/* WGS 84 equatorial radius a = 6378137.0 m, kept as the double a * a. */
static const double s_squareEarthRadiusEqu = 6378137.0 * 6378137.0;

double SGeoConst_GetSquareEarthRadiusEqu(void)
{
    return s_squareEarthRadiusEqu;
}
