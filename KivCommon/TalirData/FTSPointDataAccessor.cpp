#include "TalirData/FTSPointDataAccessor.h"

#include <QDomDocument>

namespace TalirData {

FTSPointDataAccessor::FTSPointDataAccessor() = default;
FTSPointDataAccessor::~FTSPointDataAccessor() = default;

void FTSPointDataAccessor::CopyData(const QString &name, const QString &fullName, const QString &path,
                                    const ProductType &type)
{
    fileName = name;
    fileFullName = fullName;
    storagePath = path;
    productType = type;
}

int FTSPointDataAccessor::pointMetaDataRead(QDomNode &)
{
    return 0;
}

int FTSPointDataAccessor::pointMetaDataWrite(QDomDocument &, QDomElement &)
{
    return 0;
}

} // namespace TalirData
