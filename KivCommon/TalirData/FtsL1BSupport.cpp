/*
 * Fills a sounding point set from an open HDF5 file through the reader functions the caller
 * passes, and copies the product's identity into it. Failures are logged and returned as result
 * codes; the point set may then be partly filled.
 */
#include "TalirData/FtsL1BSupport.h"

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/ProductInfo.h"
#include "TalirData/TlkWrapper.h"

#include <QDebug>

namespace TalirData {

int FtsL1BSupport::readTimes(const hid_t &fileId, const char *path, const TimeReader &read,
                             FTSPointDataAccessor &points, ProductInfo &product)
{
    if (read(fileId, path, points.timeList) != 0 || points.timeList.isEmpty()) {
        qDebug() << "read err :time";
        return RESULT_READ;
    }
    // First and last in file order, not the smallest and largest; the check above guarantees that
    // both exist.
    product.startDate = points.timeList.first();
    product.endDate = points.timeList.last();
    return RESULT_OK;
}

int FtsL1BSupport::readPositions(const hid_t &fileId, const char *latPath, const char *lonPath,
                                 const PositionReader &read, FTSPointDataAccessor &points)
{
    if (read(fileId, latPath, points.latList) != 0) {
        qDebug() << "read err :Lat";
        return RESULT_READ;
    }
    if (read(fileId, lonPath, points.lonList) != 0) {
        qDebug() << "read err :Lon";
        return RESULT_READ;
    }
    // Lists that differ cannot say where a sounding lies.
    QVector<qint64> latDims;
    QVector<qint64> lonDims;
    // Tested in both directions because either dataset may be the flat one: 10 x 3 latitudes fit
    // 30 longitudes, and the reverse.
    if (tlkfuncReadDims(fileId, latPath, latDims) != 0 || tlkfuncReadDims(fileId, lonPath, lonDims) != 0
        || !(ProductInfo::holdsLayout(latDims, lonDims) || ProductInfo::holdsLayout(lonDims, latDims))) {
        qDebug() << "read err :Lat/Lon shape" << latDims << lonDims;
        return RESULT_READ;
    }
    return RESULT_OK;
}

int FtsL1BSupport::readDoublesAsFloats(const hid_t &fileId, const char *path, QVector<float> &out)
{
    QVector<double> values;
    if (tlkfuncReadr8(fileId, path, 0, values) != 0)
        return RESULT_NG;
    // Replaces whatever out held; an empty dataset gives an empty list and still RESULT_OK.
    out.resize(values.size());
    for (int i = 0; i < values.size(); ++i)
        out[i] = float(values.at(i));
    return RESULT_OK;
}

void FtsL1BSupport::completeIdentity(FTSPointDataAccessor &points, const ProductInfo &product)
{
    points.CopyData(product.fileName, product.fileFullName, product.storagePath, product.ProductType);
    // CopyData does not carry the pass, so it is set separately.
    points.pass = product.pass;
}

} // namespace TalirData
