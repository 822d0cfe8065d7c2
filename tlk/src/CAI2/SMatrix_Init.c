/*
 * Sets all nine elements to zero, so the result is not the identity.
 */
#include "SMathLib.h"

SMatrix *SMatrix_Init(SMatrix *m)
{
    if (m)
        SMatrix_Set(m, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    return m;
}
