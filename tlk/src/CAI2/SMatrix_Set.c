/*
 * Fills a matrix row by row and returns the pointer it was given, so calls can be nested; a null
 * pointer is passed back with nothing written.
 */
#include "SMathLib.h"

SMatrix *SMatrix_Set(SMatrix *m, double m11, double m12, double m13, double m21, double m22,
                     double m23, double m31, double m32, double m33)
{
    if (m) {
        m->m11 = m11; m->m12 = m12; m->m13 = m13;
        m->m21 = m21; m->m22 = m22; m->m23 = m23;
        m->m31 = m31; m->m32 = m32; m->m33 = m33;
    }
    return m;
}
