#ifndef TALIRDATA_T2L1ACAIPRODUCTINFO_H
#define TALIRDATA_T2L1ACAIPRODUCTINFO_H

#include "TalirData/T2CAIProductInfo.h"

#include <QCoreApplication>

namespace TalirData {

// Second-satellite imager (CAI-2) level 1A product of one view: types 13
// (forward, bands 1 to 5), 14 (backward, bands 6 to 10) and 15 (common, no
// bands). Each band is geolocated by the tool kit from the sensor parameter
// files, resampled onto the global grid and written as "band<N>_image.bin"
// (16-bit); the four image sizes are kept in "prodInfo.xml".
class T2L1ACAIProductInfo : public T2CAIProductInfo
{
    Q_DECLARE_TR_FUNCTIONS(TalirData::T2L1ACAIProductInfo)

public:
    explicit T2L1ACAIProductInfo(TalirData::ProductType type);
    ~T2L1ACAIProductInfo() override;

    int init() override;
    int WriteMetaData() override;
    int ReadMetaData() override;
    int getPixelLineNum(hid_t fileId) override;
    int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;

    // Read by the CAI viewer: the image dataset of a band ("%d": its number).
    const char *const m_bandFormat = "/ImageData/band%d";
    QVector<short> m_inValList{-999, -998};
    const char *const m_pixels500Path = "/SceneAttribute/pixels_500";
    const char *const m_lines500Path = "/SceneAttribute/lines_500";
    const char *const m_pixels1kmPath = "/SceneAttribute/pixels_1km";
    const char *const m_lines1kmPath = "/SceneAttribute/lines_1km";
    int m_pixels_500 = 0;
    int m_lines_500 = 0;
    int m_pixels_1km = 0;
    int m_lines_1km = 0;

private:
    // One row per band of bandList, each over the band's own geolocation.
    QVector<GridImageSpec> imageTable(hid_t fileId) const;
};

} // namespace TalirData

#endif // TALIRDATA_T2L1ACAIPRODUCTINFO_H
