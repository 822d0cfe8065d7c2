#ifndef TALIRDATA_TLKWRAPPER_H
#define TALIRDATA_TLKWRAPPER_H

// Qt-side access to product files: open and close, and whole datasets read
// through the tool kit into Qt vectors or single values. Readers return 0 on
// success and RESULT_NG on failure; the tool kit's buffer is always freed.

#include "TalirData/TalirTypes.h"

#include <hdf5.h>

#include <QString>
#include <QVector>

namespace TalirData {

// Value returned by fileOpenHdf when the file cannot be opened.
constexpr hid_t FILE_OPEN_ERROR = -900;

// Copies text in the local 8-bit encoding into dest, at most capacity - 1
// bytes and a terminating zero; nothing is written when capacity <= 0.
void qstringToChar(QString text, char *dest, int capacity);

// Opens a product file read-only; the identifier, or FILE_OPEN_ERROR.
hid_t fileOpenHdf(QString path);
// Closes a file opened by fileOpenHdf; false when HDF5 refuses.
bool fileCloseHdf(const hid_t &fileId);

// Extents of a dataset, outermost first; 0 or RESULT_NG (no such dataset,
// or one without a simple dataspace).
int tlkfuncReadDims(const hid_t &fileId, const char *datasetPath, QVector<qint64> &dims);

int tlkfuncReadCar(const hid_t &fileId, const char *datasetPath, QVector<QString> &out);
int tlkfuncReadi1s(const hid_t &fileId, const char *datasetPath, QVector<signed char> &out);
int tlkfuncReadi2s(const hid_t &fileId, const char *datasetPath, short &out);
int tlkfuncReadi2s(const hid_t &fileId, const char *datasetPath, QVector<short> &out);
int tlkfuncReadi2u(const hid_t &fileId, const char *datasetPath, QVector<unsigned short> &out);
int tlkfuncReadi4s(const hid_t &fileId, const char *datasetPath, int &out);
int tlkfuncReadi4s(const hid_t &fileId, const char *datasetPath, QVector<int> &out);
int tlkfuncReadr4(const hid_t &fileId, const char *datasetPath, QVector<float> &out);
// Appends column `column` of a [d0][d1] dataset (or, for one dimension,
// every element from index `column` on).
int tlkfuncReadr8(const hid_t &fileId, const char *datasetPath, const int &column, QVector<double> &out);
// Date strings ("2019-06-01T03:04:05.678Z") as "yyyy/MM/dd hh:mm:ss.zzz",
// "-" as an empty entry; RESULT_NG (out unchanged) when the first or the
// last entry is empty.
int tlkfuncReadDate(const hid_t &fileId, const char *datasetPath, QVector<QString> &out);
// 12-byte date records as "yyyy/MM/dd hh:mm:ss.zzz".
int tlkfuncReadDateStruct(const hid_t &fileId, const char *datasetPath, QVector<QString> &out);

} // namespace TalirData

#endif // TALIRDATA_TLKWRAPPER_H
