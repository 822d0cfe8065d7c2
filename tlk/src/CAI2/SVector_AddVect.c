/*
 * Adds two vectors componentwise; a null result is returned unwritten.
 */
#include "SMathLib.h"

SVector *SVector_AddVect(SVector *result, SVector a, SVector b)
{
    if (result) {
        result->x = a.x + b.x;
        result->y = a.y + b.y;
        result->z = a.z + b.z;
    }
    return result;
}
