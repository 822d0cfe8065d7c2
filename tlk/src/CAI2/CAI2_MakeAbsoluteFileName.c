/*
 * Puts the directory in front of a file name inside the caller's fixed-size buffer, leaving empty
 * names and names that start with a slash as they are.
 */
#include "CAI2ParameterFile.h"

#include <string.h>

int CAI2_MakeAbsoluteFileName(const char *directory, char fileName[CAI2_FILE_NAME_SIZE],
                              const char *settingPath)
{
    const size_t dirLength = strlen(directory);
    const size_t nameLength = strlen(fileName);
    if (nameLength == 0 || fileName[0] == '/')
        return 0;
    /* Equality is refused too, because the terminating zero needs the last byte. */
    if (dirLength + 1 + nameLength >= CAI2_FILE_NAME_SIZE) {
        printf("File name too long: %s/%s (file: %s)\n", directory, fileName, settingPath);
        return -1;
    }
    /* The name moves right before the directory overwrites its start; the two ranges can overlap,
       hence memmove. */
    memmove(fileName + dirLength + 1, fileName, nameLength + 1);
    memcpy(fileName, directory, dirLength);
    fileName[dirLength] = '/';
    return 0;
}
