#ifndef TALIRDATA_T1L2PRODUCTINFO_H
#define TALIRDATA_T1L2PRODUCTINFO_H

#include "TalirData/ProductInfo.h"

namespace TalirData {

// Base of the first satellite's level 2 products: the observation period
// from the time list, one latitude and longitude per sample, and the storage
// directory from the date in the file name (characters 9 to 16). Level 2
// products keep no metadata.
class T1L2ProductInfo : public ProductInfo
{
public:
    T1L2ProductInfo();
    ~T1L2ProductInfo() override;

    int init() override;
    // Returns writeMetaData(-1): level 2 products write no metadata.
    int WriteMetaData() override;
    // Reads nothing: a restored product keeps its list fields and files.
    int ReadMetaData() override;
    int getObsDate(hid_t fileId) override;
    int getLatLon(hid_t fileId) override;

    virtual int writeMetaData(int) = 0;

    // Dataset of the time list; the cloud flag product names its own.
    QString m_timeListPath = QStringLiteral("/scanAttribute/time");
    const char *const m_latPath = "/Data/geolocation/latitude";
    const char *const m_lonPath = "/Data/geolocation/longitude";
    QVector<float> m_lat;
    QVector<float> m_lon;

protected:
    // Frees the positions: nothing reads them once the images are written.
    void releasePositions();
};

} // namespace TalirData

#endif // TALIRDATA_T1L2PRODUCTINFO_H
