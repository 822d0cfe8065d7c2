/*
 * Stores three components and returns v, or null untouched.
 */
#include "SMathLib.h"

SVector *SVector_Set(SVector *v, double x, double y, double z)
{
    if (v) {
        v->x = x;
        v->y = y;
        v->z = z;
    }
    return v;
}
