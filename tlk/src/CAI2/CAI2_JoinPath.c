/*
 * Builds directory/fileName in a new heap block that the caller must free; NULL means the
 * allocation failed.
 */
#include "CAI2ParameterFile.h"

#include <stdlib.h>
#include <string.h>

char *CAI2_JoinPath(const char *directory, const char *fileName)
{
    const size_t dirLength = strlen(directory);
    const size_t nameLength = strlen(fileName);
    /* The two extra bytes hold the slash and the terminating zero: "a" and "bc" need 1 + 1 + 2 + 1
       = 5. */
    char *path = (char *)malloc(dirLength + 1 + nameLength + 1);
    if (!path)
        return NULL;
    memcpy(path, directory, dirLength);
    path[dirLength] = '/';
    memcpy(path + dirLength + 1, fileName, nameLength + 1);
    return path;
}
