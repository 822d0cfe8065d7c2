/*
 * Converts a token to a double; text that is no number gives 0 without an error.
 */
#include "CAI2ParameterFile.h"

#include <stdlib.h>

double CAI2_TokenToDouble(const char *token)
{
    return strtod(token, NULL);
}
