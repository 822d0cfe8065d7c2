#ifndef TALIRDATA_T1L3FTSPRODUCTINFO_H
#define TALIRDATA_T1L3FTSPRODUCTINFO_H

#include "TalirData/T1L3ProductInfo.h"

#include <QCoreApplication>

namespace TalirData {

// First-satellite spectrometer level 3 mixing ratios: type 8 (XCO2) and
// type 9 (XCH4), one value per grid point with the point's position; the
// grid interval of the file sizes the lookup cells. One float image,
// "XCO2.bin" or "XCH4.bin".
class T1L3FTSProductInfo : public T1L3ProductInfo
{
    Q_DECLARE_TR_FUNCTIONS(TalirData::T1L3FTSProductInfo)

public:
    explicit T1L3FTSProductInfo(TalirData::ProductType type);
    ~T1L3FTSProductInfo() override;

    int getLatLon(hid_t fileId) override;
    int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;

    // Grid intervals that make lookup cells: those the product settings
    // allow.
    static constexpr double MIN_INTERVAL = 0.01;
    static constexpr double MAX_INTERVAL = 10.0;

    const char *const m_latPath = "/Data/geolocation/latitude";
    const char *const m_lonPath = "/Data/geolocation/longitude";
    QString m_dataPath = QStringLiteral("uninitialized");
    const char *const m_intervalPath = "/Attribute/intervalLengthOfLatitude";
    QVector<float> m_lat;
    QVector<float> m_lon;
    QVector<float> m_inValList;

private:
    // The grid interval of the file; 0 when it cannot be read or lies
    // outside MIN_INTERVAL..MAX_INTERVAL.
    double readInterval(hid_t fileId) const;
};

} // namespace TalirData

#endif // TALIRDATA_T1L3FTSPRODUCTINFO_H
