#ifndef TALIRDATA_T1L1BFTSPRODUCTINFO_H
#define TALIRDATA_T1L1BFTSPRODUCTINFO_H

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/ProductInfo.h"

namespace TalirData {

// First-satellite spectrometer (FTS) level 1B product, type 0: its soundings
// kept as a point set in "prodInfo.xml" and its camera pictures extracted as
// JPEG files into the storage directory, named after their time tags. No
// grid image is written.
class T1L1BFTSProductInfo : public ProductInfo
{
public:
    T1L1BFTSProductInfo();
    ~T1L1BFTSProductInfo() override;

    int init() override;
    int WriteMetaData() override;
    int ReadMetaData() override;
    int getObsDate(hid_t fileId) override;
    int getLatLon(hid_t fileId) override;
    int getObsPoint(hid_t fileId) override;
    int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;

    // The point set, completed with the product's identity; it lives as
    // long as the product object.
    FTSPointDataAccessor *GetAccessor();

    FTSPointDataAccessor m_accessor;

    const char *const m_timePath = "/exposureAttribute/observationTime";
    const char *const m_latPath = "/exposureAttribute/geometricInfo/pointAttribute/centerLat";
    const char *const m_lonPath = "/exposureAttribute/geometricInfo/pointAttribute/centerLon";
    const char *const m_numPointsPath = "/exposureAttribute/numPoints";
    const char *const m_numPointsCamPath = "/exposureAttribute/numPoints_CAM";
    const char *const m_numPointsSwirPath = "/exposureAttribute/numPoints_SWIR";
    const char *const m_numPointsTirPath = "/exposureAttribute/numPoints_TIR";
    const char *const m_camIndexPath = "/CAM/index_CAM";
    const char *const m_camTimePath = "/CAM/time_CAM";
};

} // namespace TalirData

#endif // TALIRDATA_T1L1BFTSPRODUCTINFO_H
