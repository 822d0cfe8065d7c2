/*
 * CAI-2 sensor parameters: the record filled from the 27 files of the
 * sensor parameter directory, and the readers that fill it.
 *
 * Every reader prints its failures on standard output and returns 0 or -1.
 * Tables are indexed [band - 1][pixel - 1]; an entry that no row of its file
 * sets keeps the value the record was created with (zero for a record from
 * calloc).
 */
#ifndef CAI2_CAI2SENSORPARAMETER_H
#define CAI2_CAI2SENSORPARAMETER_H

#ifdef __cplusplus
extern "C" {
#endif

#define CAI2_BAND_NUM          10    /* bands 1 to 10 */
#define CAI2_PIXEL_NUM         2056  /* detectors of a 500 m band */
#define CAI2_PIXEL_NUM_1KM     1024  /* detectors of a 1 km band (5 and 10) */
#define CAI2_IMAGE_PARAM_NUM   22    /* integers per band of the image parameters */
#define CAI2_POLY_ORDER        10    /* line-of-sight polynomials of degree 10 */
#define CAI2_POLY_COEF_NUM     33    /* X, Y and Z coefficients c0 to c10 */
#define CAI2_COEF_NUM          4     /* values of a radiometric coefficient row */
#define CAI2_FILE_NAME_SIZE    256   /* file name fields, terminator included */
#define CAI2_STRAY_TERM_NUM    5     /* stray-light terms H_1 to H_5 */
#define CAI2_OUTBAND_SLOT_NUM  3     /* outband reference slots */
#define CAI2_CROSSTALK_ROW_NUM 40    /* rows of a channel crosstalk table */
#define CAI2_PROCESS_SWITCH_NUM 12   /* image process switches */

/* Radiometric values of one band. */
typedef struct {
    double nightObservation[CAI2_PIXEL_NUM];
    double nightObservationCondition[CAI2_COEF_NUM];
    double coefficientA[CAI2_COEF_NUM];
    double coefficientB[CAI2_COEF_NUM];
    double coefficientC[CAI2_PIXEL_NUM][CAI2_COEF_NUM];
    double coefficientD[CAI2_COEF_NUM];
    double coefficientE[CAI2_COEF_NUM];
    double coefficientF[CAI2_COEF_NUM];
    double brightnessConversion[CAI2_PIXEL_NUM][CAI2_COEF_NUM];
} CAI2BandBlock;

/* Line-of-sight polynomials of one band: X c0..c10, Y c0..c10, Z c0..c10 in
 * the scaled detector number x = (detector - pixelOrigin) * pixelScale. */
typedef struct {
    double coefficient[CAI2_POLY_COEF_NUM];
    double pixelOrigin;
    double pixelScale;
} CAI2VectorParameter;

typedef struct {
    char fileName[CAI2_FILE_NAME_SIZE];
    int startPixelNo;
    int endPixelNo;
} CAI2StrayLightTerm;

typedef struct {
    int bandNo; /* -1 when the slot is unused */
    char fileName[CAI2_FILE_NAME_SIZE];
} CAI2OutbandSlot;

/* Stray-light settings of the bands 1 and 6. */
typedef struct {
    int refBandNo;
    int refPixelMargin;
    int refLineMargin;
    int startPixelNo;
    int endPixelNo;
    int woutside;
    CAI2StrayLightTerm term[CAI2_STRAY_TERM_NUM];
    char fileNameA[CAI2_FILE_NAME_SIZE];
    CAI2OutbandSlot outband[CAI2_OUTBAND_SLOT_NUM];
    char crossTalkFileName[CAI2_FILE_NAME_SIZE];
} CAI2StrayLightB1B6;

/* Stray-light settings of the bands 5 and 10. */
typedef struct {
    int startPixelNo;
    int endPixelNo;
    int woutside;
    CAI2StrayLightTerm term[CAI2_STRAY_TERM_NUM];
    char fileNameA[CAI2_FILE_NAME_SIZE];
} CAI2StrayLightB5B10;

typedef int CAI2BandRegistration[CAI2_BAND_NUM][CAI2_PIXEL_NUM];
typedef short CAI2SaturationTable[CAI2_BAND_NUM][CAI2_PIXEL_NUM];
typedef double CAI2CrosstalkTable[CAI2_CROSSTALK_ROW_NUM][CAI2_COEF_NUM];

typedef struct {
    int imageParameter[CAI2_BAND_NUM][CAI2_IMAGE_PARAM_NUM]; /* [0]: pixel count */
    CAI2BandBlock band[CAI2_BAND_NUM];
    CAI2VectorParameter vector[CAI2_BAND_NUM];
    double sensorAlignment[3][3]; /* row-major */
    CAI2BandRegistration bandRegistrationCT;
    CAI2BandRegistration bandRegistrationAT;
    CAI2StrayLightB1B6 strayLightB1;
    CAI2StrayLightB1B6 strayLightB6;
    CAI2StrayLightB5B10 strayLightB5;
    CAI2StrayLightB5B10 strayLightB10;
    CAI2CrosstalkTable chCrosstalkB5;
    CAI2CrosstalkTable chCrosstalkB10;
    CAI2BandRegistration bandRegistrationCT_B1;
    CAI2BandRegistration bandRegistrationAT_B1;
    CAI2BandRegistration bandRegistrationCT_B6;
    CAI2BandRegistration bandRegistrationAT_B6;
    CAI2SaturationTable saturation;
    int imageProcessSetting[CAI2_PROCESS_SWITCH_NUM]; /* 1 On, 0 Off */
} CAI2SensorParameter;

/* Reads the 27 files of the directory into the record; 0, or -1 at the
 * first failing file. */
int CAI2_InitSensorParameter(const char *directory, CAI2SensorParameter *param);

/* Readers that join the directory and their own file name. */
int CAI2ReadBrightnessConversion(const char *directory, CAI2SensorParameter *param);
int CAI2ReadCoefficientA(const char *directory, CAI2SensorParameter *param);
int CAI2ReadCoefficientB(const char *directory, CAI2SensorParameter *param);
int CAI2ReadCoefficientC(const char *directory, CAI2SensorParameter *param);
int CAI2ReadCoefficientD(const char *directory, CAI2SensorParameter *param);
int CAI2ReadCoefficientE(const char *directory, CAI2SensorParameter *param);
int CAI2ReadCoefficientF(const char *directory, CAI2SensorParameter *param);
int CAI2ReadImageParameter(const char *directory, CAI2SensorParameter *param);
int CAI2ReadNightObservation(const char *directory, CAI2SensorParameter *param);
int CAI2ReadNightObservationCondition(const char *directory, CAI2SensorParameter *param);
int CAI2ReadSensorAlignment(const char *directory, CAI2SensorParameter *param);
int CAI2ReadVectorConversion(const char *directory, CAI2SensorParameter *param);
int CAI2ReadPixelParameter(const char *directory, CAI2SensorParameter *param);

/* Readers that take a full path and the member to fill. */
int CAI2ReadBandRegistrationCT(const char *path, CAI2BandRegistration table);
int CAI2ReadBandRegistrationAT(const char *path, CAI2BandRegistration table);
int CAI2ReadStrayLightCorrectionB1B6(const char *path, CAI2StrayLightB1B6 *setting);
int CAI2ReadStrayLightCorrectionB5B10(const char *path, CAI2StrayLightB5B10 *setting);
int CAI2ReadChCrosstalkCorrectionB5B10(const char *path, CAI2CrosstalkTable table);
int CAI2ReadSaturationCorrection(const char *path, CAI2SaturationTable table);
int CAI2ReadImageProcessSetting(const char *path, int switches[CAI2_PROCESS_SWITCH_NUM]);

#ifdef __cplusplus
}
#endif

#endif /* CAI2_CAI2SENSORPARAMETER_H */
