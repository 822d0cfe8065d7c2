#include "CAI2Geolocation.h"

/* Line of sight of a detector: three polynomials of degree 10 in the scaled
 * detector number x = (detector - origin) * scale give the vector in the
 * sensor frame, and the sensor alignment matrix turns it into the satellite
 * frame. */
int CAI2_VectorCalc(const CAI2SensorParameter *param, int band, int detector, SVector *vector)
{
    const CAI2VectorParameter *v;
    const double *c;
    double x;
    SVector sensor;
    SMatrix alignment;
    if (!param || !vector || band < 1 || band > CAI2_BAND_NUM)
        return -1;
    v = &param->vector[band - 1];
    c = v->coefficient;
    x = ((double)detector - v->pixelOrigin) * v->pixelScale;
    SVector_Set(&sensor,
                CAI2_Poly10(x, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10]),
                CAI2_Poly10(x, c[11], c[12], c[13], c[14], c[15], c[16], c[17], c[18], c[19], c[20],
                            c[21]),
                CAI2_Poly10(x, c[22], c[23], c[24], c[25], c[26], c[27], c[28], c[29], c[30], c[31],
                            c[32]));
    SMatrix_Set(&alignment, param->sensorAlignment[0][0], param->sensorAlignment[0][1],
                param->sensorAlignment[0][2], param->sensorAlignment[1][0],
                param->sensorAlignment[1][1], param->sensorAlignment[1][2],
                param->sensorAlignment[2][0], param->sensorAlignment[2][1],
                param->sensorAlignment[2][2]);
    SMatrix_MulVect(vector, alignment, sensor);
    return 0;
}
