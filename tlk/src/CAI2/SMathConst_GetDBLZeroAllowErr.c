#include "SMathLib.h"

/* Values strictly inside (-1e-300, 1e-300) count as zero. */
static const double s_zeroAllowErr = 1e-300;

double SMathConst_GetDBLZeroAllowErr(void)
{
    return s_zeroAllowErr;
}
