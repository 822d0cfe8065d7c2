#include "SMathLib.h"

/* WGS 84 polar radius b = 6356752.31424518 m (flattening 1/298.257223563),
 * kept as the double b * b. */
static const double s_squareEarthRadiusPol = 6356752.31424518 * 6356752.31424518;

double SGeoConst_GetSquareEarthRadiusPol(void)
{
    return s_squareEarthRadiusPol;
}
