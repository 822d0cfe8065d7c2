/*
 * Scales a vector componentwise; v is a copy, so result may alias its source.
 */
#include "SMathLib.h"

SVector *SVector_MulScalar(SVector *result, double s, SVector v)
{
    if (result) {
        result->x = s * v.x;
        result->y = s * v.y;
        result->z = s * v.z;
    }
    return result;
}
