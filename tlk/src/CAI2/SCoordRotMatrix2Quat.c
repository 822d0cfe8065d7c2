#include "SMathLib.h"

#include <math.h>

/* The unit quaternion of a rotation matrix, the inverse of
 * SQuat2VectRotMatrix. The branch is chosen by the first of the four
 * diagonal combinations that is clearly away from zero, so that the divisor
 * 4q is never small. */
int SCoordRotMatrix2Quat(SQuat *result, SMatrix m)
{
    SQuat q;
    double k;
    if (!result)
        return SMATH_ERR_NULL;
    if (fabs(1.0 + m.m11 + m.m22 + m.m33) > 0.1) {
        q.q4 = sqrt(1.0 + m.m11 + m.m22 + m.m33) / 2.0;
        k = 1.0 / (4.0 * q.q4);
        q.q1 = (m.m23 - m.m32) * k;
        q.q2 = (m.m31 - m.m13) * k;
        q.q3 = (m.m12 - m.m21) * k;
    } else if (fabs(1.0 + m.m11 - m.m22 - m.m33) > 0.1) {
        q.q1 = sqrt(1.0 + m.m11 - m.m22 - m.m33) / 2.0;
        k = 1.0 / (4.0 * q.q1);
        q.q2 = (m.m12 + m.m21) * k;
        q.q3 = (m.m13 + m.m31) * k;
        q.q4 = (m.m23 - m.m32) * k;
    } else if (fabs(1.0 - m.m11 + m.m22 - m.m33) > 0.1) {
        q.q2 = sqrt(1.0 - m.m11 + m.m22 - m.m33) / 2.0;
        k = 1.0 / (4.0 * q.q2);
        q.q1 = (m.m12 + m.m21) * k;
        q.q3 = (m.m23 + m.m32) * k;
        q.q4 = (m.m31 - m.m13) * k;
    } else {
        q.q3 = sqrt(1.0 - m.m11 - m.m22 + m.m33) / 2.0;
        k = 1.0 / (4.0 * q.q3);
        q.q1 = (m.m13 + m.m31) * k;
        q.q2 = (m.m23 + m.m32) * k;
        q.q4 = (m.m12 - m.m21) * k;
    }
    *result = q;
    SQuat_DivScalar(result, SQuat_Norm(q), q);
    return SMATH_OK;
}
