/*
 * Geometry math library of the CAI-2 geolocation: 3-vectors, 3x3 matrices,
 * quaternions, attitude conversions, spherical linear interpolation,
 * Hermite interpolation and the line-of-sight intersection with the WGS 84
 * ellipsoid.
 *
 * Records travel by value into a function; a result comes back through the
 * pointer that is the function's first argument. Angles are in radians,
 * lengths in metres. A value counts as zero when it lies strictly between
 * minus and plus the zero tolerance (SMathConst_GetDBLZeroAllowErr).
 *
 * Status codes: 0 success; -1 a zero divisor or a degenerate input; -2 no
 * intersection in front of the observer; -3 a zero norm or length; -4 a
 * null result pointer.
 */
#ifndef CAI2_SMATHLIB_H
#define CAI2_SMATHLIB_H

#ifdef __cplusplus
extern "C" {
#endif

/* A 3-vector. */
typedef struct {
    double x;
    double y;
    double z;
} SVector;

/* A 3x3 matrix, row by row; M times v is M . v with v a column. */
typedef struct {
    double m11, m12, m13;
    double m21, m22, m23;
    double m31, m32, m33;
} SMatrix;

/* A quaternion: q1 to q3 the vector part, q4 the scalar part. */
typedef struct {
    double q1;
    double q2;
    double q3;
    double q4;
} SQuat;

#define SMATH_OK             0
#define SMATH_ERR_DEGENERATE -1
#define SMATH_ERR_NO_CROSS   -2
#define SMATH_ERR_ZERO_NORM  -3
#define SMATH_ERR_NULL       -4

/* Library constants. */
double SGeoConst_GetSquareEarthRadiusEqu(void);
double SGeoConst_GetSquareEarthRadiusPol(void);
double SMathConst_GetDBLZeroAllowErr(void);

/* Vectors. */
SVector *SVector_Init(SVector *v);
SVector *SVector_Set(SVector *v, double x, double y, double z);
SVector *SVector_AddVect(SVector *result, SVector a, SVector b);
SVector *SVector_MulScalar(SVector *result, double s, SVector v);

/* Matrices. */
SMatrix *SMatrix_Init(SMatrix *m);
SMatrix *SMatrix_Set(SMatrix *m, double m11, double m12, double m13, double m21, double m22,
                     double m23, double m31, double m32, double m33);
SVector *SMatrix_MulVect(SVector *result, SMatrix m, SVector v);

/* Quaternions. */
SQuat *SQuat_Init(SQuat *q);
SQuat *SQuat_Set(SQuat *q, double q1, double q2, double q3, double q4);
double SQuat_Norm(SQuat q);
int SQuat_DivScalar(SQuat *result, double s, SQuat q);
SMatrix *SQuat2VectRotMatrix(SMatrix *result, SQuat q);
int SCoordRotMatrix2Quat(SQuat *result, SMatrix m);
int SQuat_Slerp(SQuat *result, double t0, double t1, double t, SQuat qa, SQuat qb);

/* Hermite interpolation through the nodes first to last of times, values
 * and derivatives, evaluated with its derivative at x. */
int SInterpHermiteCore(const double *times, const double *values, const double *derivatives,
                       int first, int last, double *value, double x, double *derivative);

/* Ellipsoid. */
int SGeoObsPosECR(SVector *point, SVector direction, SVector origin);
int SGeoRadOfCentricLatLon(double *latitude, double *longitude, SVector point);
int SGeoRadOfGeographicLatLon(double *latitude, double *longitude, SVector point);
int SGeoObsPosLatLon(double *latitude, double *longitude, SVector direction, SVector origin);

#ifdef __cplusplus
}
#endif

#endif /* CAI2_SMATHLIB_H */
