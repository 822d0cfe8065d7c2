/*
 * Multiplies a matrix by a column vector. Both operands arrive as copies, so result may point to
 * the caller's own v.
 */
#include "SMathLib.h"

SVector *SMatrix_MulVect(SVector *result, SMatrix m, SVector v)
{
    if (result) {
        result->x = m.m11 * v.x + m.m12 * v.y + m.m13 * v.z;
        result->y = m.m21 * v.x + m.m22 * v.y + m.m23 * v.z;
        result->z = m.m31 * v.x + m.m32 * v.y + m.m33 * v.z;
    }
    return result;
}
