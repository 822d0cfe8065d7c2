#include "SMathLib.h"

#include <math.h>

/* Hermite interpolation: the polynomial H of degree 2m - 1 through the
 * m = last - first + 1 nodes with H(t_i) = f_i and H'(t_i) = f'_i, and its
 * derivative, both at x. Built from the Lagrange basis L_i:
 *   H(x)  = sum L_i^2 ((1 - 2u c_i) f_i + u f'_i),  u = x - t_i,
 *   c_i   = L_i'(t_i) = sum_{j != i} 1 / (t_i - t_j),
 *   d_i   = L_i'(x).
 * Two nodes at the same time return -1. */
int SInterpHermiteCore(const double *times, const double *values, const double *derivatives,
                       int first, int last, double *value, double x, double *derivative)
{
    const double zero = SMathConst_GetDBLZeroAllowErr();
    int i, j, k;
    if (value)
        *value = 0.0;
    if (derivative)
        *derivative = 0.0;
    if (!times || !values || !derivatives || !value || !derivative || last < first)
        return SMATH_ERR_DEGENERATE;
    for (i = first; i <= last; ++i)
        for (j = i + 1; j <= last; ++j)
            if (fabs(times[i] - times[j]) < zero)
                return SMATH_ERR_DEGENERATE;

    for (i = first; i <= last; ++i) {
        double L = 1.0, c = 0.0, d = 0.0, u;
        for (j = first; j <= last; ++j) {
            double dij, prod;
            if (j == i)
                continue;
            dij = times[i] - times[j];
            L *= (x - times[j]) / dij;
            c += 1.0 / dij;
            prod = 1.0;
            for (k = first; k <= last; ++k) {
                if (k == i || k == j)
                    continue;
                prod *= (x - times[k]) / (times[i] - times[k]);
            }
            d += prod / dij;
        }
        u = x - times[i];
        *value += L * L * ((1.0 - 2.0 * u * c) * values[i] + u * derivatives[i]);
        *derivative += L * ((2.0 * u * d + L) * derivatives[i]
                            + 2.0 * (d * (1.0 - 2.0 * u * c) - L * c) * values[i]);
    }
    return SMATH_OK;
}
