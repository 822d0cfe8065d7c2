/*
 * Stores the components, scalar part last, and returns the given pointer, null included.
 */
#include "SMathLib.h"

SQuat *SQuat_Set(SQuat *q, double q1, double q2, double q3, double q4)
{
    if (q) {
        q->q1 = q1;
        q->q2 = q2;
        q->q3 = q3;
        q->q4 = q4;
    }
    return q;
}
