#include "CAI2Geolocation.h"

/* Chooses `window` consecutive samples around t for an interpolation: the
 * window / 2 samples before the first sample at or after t and the
 * window / 2 from it on, shifted inside the series at its ends. A time
 * outside the series gives first = last = 0 (before) or count - 1 (after). */
int CAI2_SearchPoint(const double *times, int count, int *first, int *last, int window, double t)
{
    int lo, hi, half;
    if (!times || !first || !last)
        return -1;
    *first = *last = 0;
    if (count < window || count < 2 || window < 2)
        return -1;
    if (t < times[0])
        return 0;
    if (t > times[count - 1]) {
        *first = *last = count - 1;
        return 0;
    }
    lo = 0;
    hi = count - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (t > times[mid])
            lo = mid + 1;
        else
            hi = mid;
    }
    half = window / 2;
    if (lo - half < 0) {
        *first = 0;
        *last = 2 * half - 1;
    } else if (lo + half > count) {
        *first = count - 2 * half;
        *last = count - 1;
    } else {
        *first = lo - half;
        *last = lo + half - 1;
    }
    return 0;
}
