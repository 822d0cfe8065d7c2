#include "CAI2ParameterFile.h"

#include <limits.h>
#include <stdlib.h>

/* Like atoi (leading digits, 0 for text that is no number), but a value
 * beyond the int range is clamped instead of being undefined. */
int CAI2_TokenToInt(const char *token)
{
    long value = strtol(token, NULL, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int)value;
}
