/*
 * Fills one CAI2SensorParameter from a directory of parameter files, driven by two tables.
 * Thirteen readers take the directory and the whole record. The other fourteen files go through
 * readByPath, which joins the path, picks the reader by its PathReader value and casts the
 * destination to the type that reader expects. Stray light settings get a second pass that puts
 * the directory in front of the file names stored in them.
 */
#include "CAI2ParameterFile.h"

#include <stdlib.h>

/* Readers of the files 14 to 27, which take a full path. */
typedef enum {
    READ_REGISTRATION_CT,
    READ_REGISTRATION_AT,
    READ_STRAY_B1B6,
    READ_STRAY_B5B10,
    READ_CROSSTALK,
    READ_SATURATION,
    READ_PROCESS_SETTING
} PathReader;

/* Converts the names held by a B1 or B6 setting: the terms, fileNameA, the out-of-band slots and
   the crosstalk file. Empty names pass through unchanged, so unfilled slots need no special case
   here. The path serves the error message alone. */
static int absolutiseB1B6(const char *directory, CAI2StrayLightB1B6 *s, const char *path)
{
    int i;
    for (i = 0; i < CAI2_STRAY_TERM_NUM; ++i)
        if (CAI2_MakeAbsoluteFileName(directory, s->term[i].fileName, path) != 0)
            return -1;
    if (CAI2_MakeAbsoluteFileName(directory, s->fileNameA, path) != 0)
        return -1;
    for (i = 0; i < CAI2_OUTBAND_SLOT_NUM; ++i)
        if (CAI2_MakeAbsoluteFileName(directory, s->outband[i].fileName, path) != 0)
            return -1;
    return CAI2_MakeAbsoluteFileName(directory, s->crossTalkFileName, path);
}

/* Same conversion for B5 and B10, where the terms and fileNameA are the names to handle. */
static int absolutiseB5B10(const char *directory, CAI2StrayLightB5B10 *s, const char *path)
{
    int i;
    for (i = 0; i < CAI2_STRAY_TERM_NUM; ++i)
        if (CAI2_MakeAbsoluteFileName(directory, s->term[i].fileName, path) != 0)
            return -1;
    return CAI2_MakeAbsoluteFileName(directory, s->fileNameA, path);
}

/* The destination must really have the type that the reader value implies, because the void
   pointer and the casts hide a mismatch from the compiler. The result is the reader's status, or
   -1 when no path could be allocated. */
static int readByPath(const char *directory, const char *fileName, PathReader reader,
                      void *destination)
{
    /* Stays -1 when no case matches, so an unknown reader value counts as a failure. */
    int ret = -1;
    char *path = CAI2_JoinPath(directory, fileName);
    if (!path) {
        printf("Failed to open file : %s/%s \n", directory, fileName);
        return -1;
    }
    switch (reader) {
    case READ_REGISTRATION_CT:
        ret = CAI2ReadBandRegistrationCT(path, (int(*)[CAI2_PIXEL_NUM])destination);
        break;
    case READ_REGISTRATION_AT:
        ret = CAI2ReadBandRegistrationAT(path, (int(*)[CAI2_PIXEL_NUM])destination);
        break;
    case READ_STRAY_B1B6:
        ret = CAI2ReadStrayLightCorrectionB1B6(path, (CAI2StrayLightB1B6 *)destination);
        /* The stored names are meaningful only after a successful read, and a name that becomes
           too long turns the whole read into a failure. */
        if (ret == 0)
            ret = absolutiseB1B6(directory, (CAI2StrayLightB1B6 *)destination, path);
        break;
    case READ_STRAY_B5B10:
        ret = CAI2ReadStrayLightCorrectionB5B10(path, (CAI2StrayLightB5B10 *)destination);
        if (ret == 0)
            ret = absolutiseB5B10(directory, (CAI2StrayLightB5B10 *)destination, path);
        break;
    case READ_CROSSTALK:
        ret = CAI2ReadChCrosstalkCorrectionB5B10(path, (double(*)[CAI2_COEF_NUM])destination);
        break;
    case READ_SATURATION:
        ret = CAI2ReadSaturationCorrection(path, (short(*)[CAI2_PIXEL_NUM])destination);
        break;
    case READ_PROCESS_SETTING:
        ret = CAI2ReadImageProcessSetting(path, (int *)destination);
        break;
    }
    /* Each case breaks out to this point, so the joined path is released after success and failure
       alike. */
    free(path);
    return ret;
}

/* Reads the 27 sensor parameter files of the directory, in a fixed order;
 * the first file that fails ends the call with -1. */
int CAI2_InitSensorParameter(const char *directory, CAI2SensorParameter *param)
{
    typedef int (*DirectoryReader)(const char *, CAI2SensorParameter *);
    /* The loop below takes its bound from sizeof, so a further reader of this kind needs just one
       more entry. */
    static const DirectoryReader directoryReaders[] = {
        CAI2ReadBrightnessConversion, CAI2ReadCoefficientA, CAI2ReadCoefficientB,
        CAI2ReadCoefficientC, CAI2ReadCoefficientD, CAI2ReadCoefficientE,
        CAI2ReadCoefficientF, CAI2ReadImageParameter, CAI2ReadNightObservation,
        CAI2ReadNightObservationCondition, CAI2ReadSensorAlignment, CAI2ReadVectorConversion,
        CAI2ReadPixelParameter
    };
    /* In each row the reader value and the destination must agree: READ_CROSSTALK, for example,
       needs an array with rows of CAI2_COEF_NUM doubles, READ_SATURATION one with rows of
       CAI2_PIXEL_NUM shorts. */
    const struct {
        const char *fileName;
        PathReader reader;
        void *destination;
    } pathReaders[] = {
        { "CAI2_Band_registration_CT.csv", READ_REGISTRATION_CT, param->bandRegistrationCT },
        { "CAI2_Band_registration_AT.csv", READ_REGISTRATION_AT, param->bandRegistrationAT },
        { "CAI2_Stray_light_correction_B1.txt", READ_STRAY_B1B6, &param->strayLightB1 },
        { "CAI2_Stray_light_correction_B6.txt", READ_STRAY_B1B6, &param->strayLightB6 },
        { "CAI2_Stray_light_correction_B5.txt", READ_STRAY_B5B10, &param->strayLightB5 },
        { "CAI2_Stray_light_correction_B10.txt", READ_STRAY_B5B10, &param->strayLightB10 },
        { "CAI2_Ch_crosstalk_correction_B5.csv", READ_CROSSTALK, param->chCrosstalkB5 },
        { "CAI2_Ch_crosstalk_correction_B10.csv", READ_CROSSTALK, param->chCrosstalkB10 },
        { "CAI2_Saturation_correction.csv", READ_SATURATION, param->saturation },
        { "CAI2_ImageProcessSetting.txt", READ_PROCESS_SETTING, param->imageProcessSetting },
        { "CAI2_Band_registration_CT_B1.csv", READ_REGISTRATION_CT, param->bandRegistrationCT_B1 },
        { "CAI2_Band_registration_AT_B1.csv", READ_REGISTRATION_AT, param->bandRegistrationAT_B1 },
        { "CAI2_Band_registration_CT_B6.csv", READ_REGISTRATION_CT, param->bandRegistrationCT_B6 },
        { "CAI2_Band_registration_AT_B6.csv", READ_REGISTRATION_AT, param->bandRegistrationAT_B6 },
    };
    size_t i;
    if (!directory || !param)
        return -1;
    for (i = 0; i < sizeof directoryReaders / sizeof directoryReaders[0]; ++i)
        if (directoryReaders[i](directory, param) != 0)
            return -1;
    /* A failure here leaves what the earlier readers stored in param; nothing is rolled back, so
       after -1 the record may be partly filled. */
    for (i = 0; i < sizeof pathReaders / sizeof pathReaders[0]; ++i)
        if (readByPath(directory, pathReaders[i].fileName, pathReaders[i].reader,
                       pathReaders[i].destination) != 0)
            return -1;
    return 0;
}
