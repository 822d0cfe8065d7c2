#include "SMathLib.h"

#include <math.h>

static const double s_halfPi = 1.5707963267948966;

/* acos of a cosine that rounding may have pushed just outside [-1, 1]
 * (equal attitudes give 1.0000000000000002); clamped so that it never
 * yields NaN. */
static double clampedAcos(double c)
{
    if (c > 1.0)
        c = 1.0;
    else if (c < -1.0)
        c = -1.0;
    return acos(c);
}

/* Spherical linear interpolation between the attitudes qa at t0 and qb at
 * t1, evaluated at t (outside t0 to t1 the same formula extrapolates). The
 * shorter arc is taken; the result is not normalised. */
int SQuat_Slerp(SQuat *result, double t0, double t1, double t, SQuat qa, SQuat qb)
{
    const double zero = SMathConst_GetDBLZeroAllowErr();
    double na, nb, c, theta, s;
    if (!result)
        return SMATH_ERR_NULL;
    if (fabs(t1 - t0) < zero) {
        *result = qa;
        return SMATH_OK;
    }
    na = SQuat_Norm(qa);
    nb = SQuat_Norm(qb);
    if (na < zero || nb < zero)
        return SMATH_ERR_ZERO_NORM;

    c = (qa.q1 * qb.q1 + qa.q2 * qb.q2 + qa.q3 * qb.q3 + qa.q4 * qb.q4) / na / nb;
    theta = clampedAcos(c);
    if (theta >= s_halfPi) {
        SQuat_Set(&qb, -qb.q1, -qb.q2, -qb.q3, -qb.q4);
        theta = clampedAcos(-c);
    }

    s = (t - t0) / (t1 - t0);
    if (theta < 1e-10) {
        SQuat_Set(result, qa.q1 + (qb.q1 - qa.q1) * s, qa.q2 + (qb.q2 - qa.q2) * s,
                  qa.q3 + (qb.q3 - qa.q3) * s, qa.q4 + (qb.q4 - qa.q4) * s);
    } else {
        const double sinTheta = sin(theta);
        const double wa = sin((1.0 - s) * theta) / sinTheta;
        const double wb = sin(s * theta) / sinTheta;
        SQuat_Set(result, qa.q1 * wa + qb.q1 * wb, qa.q2 * wa + qb.q2 * wb,
                  qa.q3 * wa + qb.q3 * wb, qa.q4 * wa + qb.q4 * wb);
    }
    return SMATH_OK;
}
