#ifndef TALIRDATA_T2L1BFTSCOMPRODUCTINFO_H
#define TALIRDATA_T2L1BFTSCOMPRODUCTINFO_H

#include "TalirData/T2L1BFTSProductInfo.h"

namespace TalirData {

// Second-satellite spectrometer level 1B common part, type 18: no soundings
// and no dates, only the camera pictures, extracted into its storage
// directory as "<sounding identifier>.jpg" for the SWIR and TIR products of
// the same observation. The library keeps it in its second list.
class T2L1BFTSCOMProductInfo : public T2L1BFTSProductInfo
{
public:
    T2L1BFTSCOMProductInfo();
    ~T2L1BFTSCOMProductInfo() override;

    int getObsDate(hid_t fileId) override;
    int getLatLon(hid_t fileId) override;
    int getObsPoint(hid_t fileId) override;
    int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;

    const char *const m_numImagesPath = "/CAMData/numImages_CAM";
    const char *const m_soundingIdPath = "/CAMData/soundingID";
};

} // namespace TalirData

#endif // TALIRDATA_T2L1BFTSCOMPRODUCTINFO_H
