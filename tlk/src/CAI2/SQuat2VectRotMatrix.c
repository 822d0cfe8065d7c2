#include "SMathLib.h"

/* The rotation matrix of q as given (not normalised first): a quaternion of
 * a rotation by angle a about z gives rows (cos a, sin a, 0),
 * (-sin a, cos a, 0), (0, 0, 1). */
SMatrix *SQuat2VectRotMatrix(SMatrix *result, SQuat q)
{
    const double q11 = q.q1 * q.q1, q22 = q.q2 * q.q2, q33 = q.q3 * q.q3, q44 = q.q4 * q.q4;
    return SMatrix_Set(result,
                       q11 - q22 - q33 + q44,
                       2.0 * (q.q1 * q.q2 + q.q3 * q.q4),
                       2.0 * (q.q1 * q.q3 - q.q2 * q.q4),
                       2.0 * (q.q1 * q.q2 - q.q3 * q.q4),
                       -q11 + q22 - q33 + q44,
                       2.0 * (q.q2 * q.q3 + q.q1 * q.q4),
                       2.0 * (q.q1 * q.q3 + q.q2 * q.q4),
                       2.0 * (q.q2 * q.q3 - q.q1 * q.q4),
                       -q11 - q22 + q33 + q44);
}
