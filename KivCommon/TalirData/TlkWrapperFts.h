#ifndef TALIRDATA_TLKWRAPPERFTS_H
#define TALIRDATA_TLKWRAPPERFTS_H

// Qt-side access to the spectrometer part of the tool kit: one spectrum of a
// sounding as two vectors, and the extraction of one camera picture as a
// JPEG file into the current directory. Results are 0 or RESULT_NG; the
// tool kit's buffers are always freed.

#include "TalirData/TalirTypes.h"
#include "widgets/ColorRecords.h"

#include <hdf5.h>

#include <QVector>

namespace TalirData {

// Writes camera picture number (1-based) of an FTS-1 level 1B file as
// "<time tag>.jpg" into the current directory.
int tlkfuncfts1Readcam(const hid_t &fileId, int number);
// Writes camera picture number (1-based) of an FTS-2 level 1B common granule
// as "<sounding identifier>.jpg" into the current directory.
int tlkfuncfts2Readcam(const hid_t &fileId, int number);

// Appends the n wavenumbers and n values of one spectrum of sounding number
// (1-based) to the two vectors; nothing is appended after a failure. The
// FTS-1 value is the first float of each sample pair (the real part of the
// observed spectrum), the FTS-2 value the magnitude of the pair.
int tlkFuncFts1Getspc(const hid_t &fileId, int number, int band, fts_flag_ps polarisation,
                      QVector<double> &wavenumbers, QVector<double> &values);
int tlkFuncFts2Getspc(const hid_t &fileId, int number, int band, fts_flag_ps polarisation,
                      QVector<double> &wavenumbers, QVector<double> &values);

} // namespace TalirData

#endif // TALIRDATA_TLKWRAPPERFTS_H
