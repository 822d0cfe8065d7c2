/*
 * Clears the scalar part too, so the result is not the identity rotation.
 */
#include "SMathLib.h"

SQuat *SQuat_Init(SQuat *q)
{
    return SQuat_Set(q, 0.0, 0.0, 0.0, 0.0);
}
