/*
 * Divides all four components by s; a divisor that counts as zero gives an error and leaves result
 * unwritten.
 */
#include "SMathLib.h"

#include <math.h>

int SQuat_DivScalar(SQuat *result, double s, SQuat q)
{
    if (!result)
        return SMATH_ERR_NULL;
    if (fabs(s) < SMathConst_GetDBLZeroAllowErr())
        return SMATH_ERR_DEGENERATE;
    SQuat_Set(result, q.q1 / s, q.q2 / s, q.q3 / s, q.q4 / s);
    return SMATH_OK;
}
