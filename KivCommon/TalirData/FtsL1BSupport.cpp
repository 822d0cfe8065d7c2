#include "TalirData/FtsL1BSupport.h"

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/ProductInfo.h"
#include "TalirData/TlkWrapper.h"

#include <QDebug>

namespace TalirData {

void FtsL1BSupport::completeIdentity(FTSPointDataAccessor &points, const ProductInfo &product)
{
    points.CopyData(product.fileName, product.fileFullName, product.storagePath, product.ProductType);
    points.pass = product.pass;
}

bool FtsL1BSupport::sameShape(const hid_t &fileId, const char *latPath, const char *lonPath)
{
    QVector<qint64> latDims;
    QVector<qint64> lonDims;
    if (tlkfuncReadDims(fileId, latPath, latDims) != 0 || tlkfuncReadDims(fileId, lonPath, lonDims) != 0
        || latDims != lonDims) {
        qDebug() << "read err :Lat/Lon shape" << latDims << lonDims;
        return false;
    }
    return true;
}

} // namespace TalirData
