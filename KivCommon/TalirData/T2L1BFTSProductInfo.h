#ifndef TALIRDATA_T2L1BFTSPRODUCTINFO_H
#define TALIRDATA_T2L1BFTSPRODUCTINFO_H

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/T2FTSProductInfo.h"

namespace TalirData {

// Base of the second-satellite spectrometer level 1B products (SWIR, TIR and
// the common part COM): the sounding times, positions and count kept as a
// point set in "prodInfo.xml". The SWIR and TIR products show the camera
// pictures of the COM product of the same observation, found by GetAccessor
// beside their own storage directory.
class T2L1BFTSProductInfo : public T2FTSProductInfo
{
public:
    T2L1BFTSProductInfo();
    ~T2L1BFTSProductInfo() override;

    int init() override;
    int WriteMetaData() override;
    int ReadMetaData() override;
    int getObsDate(hid_t fileId) override;
    int getLatLon(hid_t fileId) override;
    int getObsPoint(hid_t fileId) override;
    int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;

    // The point set, completed with the product's identity and, for a SWIR
    // or TIR product, with the camera pictures of its COM sibling; it lives
    // as long as the product object.
    FTSPointDataAccessor *GetAccessor();

    FTSPointDataAccessor m_accessor;
    const char *const m_soundingTimePath = "/SoundingAttribute/observationTime";
    const char *const m_soundingLatPath = "/SoundingGeometry/latitude";
    const char *const m_soundingLonPath = "/SoundingGeometry/longitude";
    const char *const m_numSoundingsPath = "/SoundingAttribute/numSoundings";

private:
    // Takes the camera lists of the COM sibling's metadata, when one is
    // found; leaves them as they are otherwise.
    void borrowCameraPictures();
};

} // namespace TalirData

#endif // TALIRDATA_T2L1BFTSPRODUCTINFO_H
