#include "SMathLib.h"

#include <math.h>

/* First intersection of the ray origin + lambda * direction (lambda >= 0)
 * with the ellipsoid x^2/a^2 + y^2/a^2 + z^2/b^2 = 1. The direction need
 * not be normalised. */
int SGeoObsPosECR(SVector *point, SVector direction, SVector origin)
{
    const double a2 = SGeoConst_GetSquareEarthRadiusEqu();
    const double b2 = SGeoConst_GetSquareEarthRadiusPol();
    const SVector d = direction, p = origin;
    double A, B, C, D, lambda;
    SVector step;
    if (!point)
        return SMATH_ERR_NULL;

    A = b2 * (d.x * d.x + d.y * d.y) + a2 * d.z * d.z;
    B = b2 * (p.x * d.x + p.y * d.y) + a2 * p.z * d.z;
    C = b2 * (p.x * p.x + p.y * p.y) + a2 * p.z * p.z - a2 * b2;
    D = B * B - A * C;
    if (D < 0.0)
        return SMATH_ERR_NO_CROSS;
    if (fabs(A) < SMathConst_GetDBLZeroAllowErr())
        return SMATH_ERR_ZERO_NORM;
    lambda = (-B - sqrt(D)) / A;
    if (lambda < 0.0)
        return SMATH_ERR_NO_CROSS;

    SVector_AddVect(point, p, *SVector_MulScalar(&step, lambda, d));
    return SMATH_OK;
}
