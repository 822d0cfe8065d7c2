#ifndef TALIRDATA_T1L1BCAIPRODUCTINFO_H
#define TALIRDATA_T1L1BCAIPRODUCTINFO_H

#include "TalirData/ProductInfo.h"

#include <QCoreApplication>
#include <QMap>

namespace TalirData {

// First-satellite imager (CAI) level 1B product, type 1, code "TRB0": the
// radiance of four bands, each resampled onto the global grid and written as
// "band<N>_image.bin"; the image size is kept in "prodInfo.xml".
class T1L1BCAIProductInfo : public ProductInfo
{
    Q_DECLARE_TR_FUNCTIONS(TalirData::T1L1BCAIProductInfo)

public:
    T1L1BCAIProductInfo();
    ~T1L1BCAIProductInfo() override;

    int init() override;
    int WriteMetaData() override;
    int ReadMetaData() override;
    int getPixelLineNum(hid_t fileId) override;
    int getObsDate(hid_t fileId) override;
    int getLatLon(hid_t fileId) override;
    int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;

    // Records the image size for every band of bandList.
    void setLinePixels(int lines, int pixels);

    // Read by the CAI viewer.
    QMap<int, int> m_linesMap;
    QMap<int, int> m_pixelsMap;
    // Radiance dataset of a band; its "%d" takes the band number.
    const char *const m_bandFormat = "/Data/radiance/band%dRadiance";

    int m_pixels = 0;
    int m_lines = 0;
    int m_bandNum = 4;
    QVector<float> m_lat;
    QVector<float> m_lon;
    QVector<float> m_inValList{-9999.0f, -9998.0f, -9000.0f, -8000.0f};
    const char *const m_latPath = "/Data/geolocation/latitude";
    const char *const m_lonPath = "/Data/geolocation/longitude";
    const char *const m_numPixelPath = "/frameAttribute/numPixel";
    const char *const m_numLinePath = "/frameAttribute/numLine";
    const char *const m_timePath = "/frameAttribute/time";

private:
    // The images of the product: one row per band of bandList.
    QVector<GridImageSpec> imageTable() const;
};

} // namespace TalirData

#endif // TALIRDATA_T1L1BCAIPRODUCTINFO_H
