#include "CAI2Geolocation.h"

/* The powers are formed by successive multiplication; the sum runs from the
 * highest term down and c0 is added last. */
double CAI2_Poly10(double x, double c0, double c1, double c2, double c3, double c4, double c5,
                   double c6, double c7, double c8, double c9, double c10)
{
    const double c[CAI2_POLY_ORDER + 1] = { c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10 };
    double power[CAI2_POLY_ORDER + 1];
    double sum;
    int i;
    power[1] = x;
    for (i = 2; i <= CAI2_POLY_ORDER; ++i)
        power[i] = power[i - 1] * x;
    sum = c[CAI2_POLY_ORDER] * power[CAI2_POLY_ORDER];
    for (i = CAI2_POLY_ORDER - 1; i >= 1; --i)
        sum += c[i] * power[i];
    return sum + c0;
}
