#ifndef TALIRDATA_FTSL1BSUPPORT_H
#define TALIRDATA_FTSL1BSUPPORT_H

#include <hdf5.h>

#include <QString>

namespace TalirData {

class FTSPointDataAccessor;
class ProductInfo;

// What the spectrometer level 1B products of both satellites do alike with
// their sounding point set: its identity and the check on the positions
// read into it.
class FtsL1BSupport
{
public:
    // The identity part of GetAccessor: file names, storage directory, type
    // and pass of the product.
    static void completeIdentity(FTSPointDataAccessor &points, const ProductInfo &product);
    // True when the latitude and longitude datasets have the same extents
    // (logs a debug line when they do not).
    static bool sameShape(const hid_t &fileId, const char *latPath, const char *lonPath);
};

} // namespace TalirData

#endif // TALIRDATA_FTSL1BSUPPORT_H
