/*
 * Euclidean length over all four components: (0, 3, 0, 4) gives 5.
 */
#include "SMathLib.h"

#include <math.h>

double SQuat_Norm(SQuat q)
{
    return sqrt(q.q1 * q.q1 + q.q2 * q.q2 + q.q3 * q.q3 + q.q4 * q.q4);
}
