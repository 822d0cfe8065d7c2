#ifndef TALIRDATA_FTSL1BSUPPORT_H
#define TALIRDATA_FTSL1BSUPPORT_H

#include <hdf5.h>

#include <QString>
#include <QVector>

#include <functional>

namespace TalirData {

class FTSPointDataAccessor;
class ProductInfo;

// What the spectrometer level 1B products of both satellites do alike with
// their sounding point set: reading its times and positions, and its
// identity. The satellites differ in the readers they pass.
class FtsL1BSupport
{
public:
    using TimeReader = std::function<int(const hid_t &, const char *, QVector<QString> &)>;
    using PositionReader = std::function<int(const hid_t &, const char *, QVector<float> &)>;

    // Reads the sounding times into the point set and takes the product's
    // observation period from the first and the last. 0, or -300 when they
    // cannot be read or there is none.
    static int readTimes(const hid_t &fileId, const char *path, const TimeReader &read, FTSPointDataAccessor &points,
                         ProductInfo &product);
    // Reads the sounding latitudes and longitudes into the point set. 0, or
    // -300 when either cannot be read or the two differ in shape (one of
    // each per sounding).
    static int readPositions(const hid_t &fileId, const char *latPath, const char *lonPath,
                             const PositionReader &read, FTSPointDataAccessor &points);
    // A double dataset (every value of one dimension, the first column of
    // two) narrowed to float; 0 or RESULT_NG.
    static int readDoublesAsFloats(const hid_t &fileId, const char *path, QVector<float> &out);

    // The identity part of GetAccessor: file names, storage directory, type
    // and pass of the product.
    static void completeIdentity(FTSPointDataAccessor &points, const ProductInfo &product);
};

} // namespace TalirData

#endif // TALIRDATA_FTSL1BSUPPORT_H
