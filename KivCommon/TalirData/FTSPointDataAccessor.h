#ifndef TALIRDATA_FTSPOINTDATAACCESSOR_H
#define TALIRDATA_FTSPOINTDATAACCESSOR_H

#include "TalirData/TalirTypes.h"

#include <QString>
#include <QVector>

class QDomDocument;
class QDomElement;
class QDomNode;

namespace TalirData {

// The soundings of one spectrometer level 1B product: identity, counts, one
// latitude, longitude and time per sounding, and the camera image list. The
// members are read directly by the map, the FTS viewer and the KML export.
class FTSPointDataAccessor
{
public:
    FTSPointDataAccessor();
    FTSPointDataAccessor(const FTSPointDataAccessor &) = default;
    FTSPointDataAccessor &operator=(const FTSPointDataAccessor &) = default;
    virtual ~FTSPointDataAccessor();

    void CopyData(const QString &fileName, const QString &fileFullName, const QString &storagePath,
                  const ProductType &productType);

    // Reads the sounding elements of the metadata file, starting at node and
    // advancing it along its siblings.
    virtual int pointMetaDataRead(QDomNode &node);
    // Appends the sounding elements to the root element of the metadata file.
    virtual int pointMetaDataWrite(QDomDocument &doc, QDomElement &root);

    // Lowers the counts to the entries behind them (soundingNum to the
    // shortest of the three sounding lists, soundingNumCAM to the camera
    // list) and drops camera indices without an image entry, so that a
    // consumer walking a count never runs past a list. Counts not read
    // (-999) and other non-positive counts stay.
    void boundCounts();

    ProductType productType = UNKNOWN;
    QString fileName;
    QString fileFullName;
    QString storagePath;
    int pass = -999;
    int soundingNum = -999;
    int soundingNumCAM = -999;
    int soundingNumSWIR = -999;
    int soundingNumTIR = -999;
    QVector<float> latList;
    QVector<float> lonList;
    QVector<QString> timeList;
    QVector<int> CAMIndexList;
    QVector<QString> CAMImageList;
};

} // namespace TalirData

#endif // TALIRDATA_FTSPOINTDATAACCESSOR_H
