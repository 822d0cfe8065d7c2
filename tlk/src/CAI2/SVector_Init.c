/*
 * Zeroes a vector and returns it; null passes straight through.
 */
#include "SMathLib.h"

SVector *SVector_Init(SVector *v)
{
    if (v) {
        v->x = 0.0;
        v->y = 0.0;
        v->z = 0.0;
    }
    return v;
}
