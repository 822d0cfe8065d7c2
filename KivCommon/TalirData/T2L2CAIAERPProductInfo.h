#ifndef TALIRDATA_T2L2CAIAERPPRODUCTINFO_H
#define TALIRDATA_T2L2CAIAERPPRODUCTINFO_H

#include "TalirData/T2L2CAIProductInfo.h"

namespace TalirData {

// Second-satellite imager aerosol product, type 21, code "AERP": per pixel
// the view the product used, the aerosol optical thickness at 550 nm and
// 1600 nm over land and ocean from three aerosol records (fine, coarse,
// sea), and three plain quantities, written as seven float images.
class T2L2CAIAERPProductInfo : public T2L2CAIProductInfo
{
public:
    T2L2CAIAERPProductInfo();
    ~T2L2CAIAERPProductInfo() override;

    // Reads the counts, the views used and the aerosol records, and writes
    // the seven images.
    int readObservedData(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;
    // The images are written while the observed data are read: nothing.
    int writeImageData(CstmForm::ProgressThreadDialog &dialog) override;

    // Elements 4, 6 and 9 of one pixel's ten values of each record.
    struct Elements {
        float e4;
        float e6;
        float e9;
    };
    // The four optical thicknesses of one pixel; a result whose inputs hold
    // a fill value (-996 to -999) is -999, no data.
    static float land550(const Elements &fine, const Elements &coarse);
    static float ocean550(const Elements &fine, const Elements &coarse, const Elements &sea);
    static float land1600(const Elements &fine, const Elements &coarse);
    static float ocean1600(const Elements &fine, const Elements &coarse, const Elements &sea);
    // A record element that means no valid result.
    static bool isFill(float v);

    const char *const m_numPixelPath = "/FrameAttribute/numPixel";
    const char *const m_numLinePath = "/FrameAttribute/numLine";
    const char *const m_usedDataPath = "/AerosolProperty/usedData";
    const char *const m_pm25Path = "/AerosolProperty/pm25";
    const char *const m_aotFinePath = "/AerosolProperty/aotFine";
    const char *const m_aotCoarsePath = "/AerosolProperty/aotCoarse";
    const char *const m_aotSeaPath = "/AerosolProperty/aotSea";
    const char *const m_angstromEXPPath = "/AerosolProperty/angstromEXP";
    const char *const m_bcMassPath = "/AerosolProperty/bcMass";
    int m_pixels = 0;
    int m_line = 0;
    // Position of each pixel in the view it used; -999 where that view is
    // unknown, so that the pixel takes no cell.
    QVector<float> m_lat;
    QVector<float> m_lon;
    QVector<float> m_inValList{-996.0f, -997.0f, -998.0f, -999.0f};

private:
    // m_lat and m_lon from usedData and the two views' positions; 0 or -300.
    int selectViewPositions(hid_t fileId);
    // Every per-pixel dataset holds one value (ten for a record) per pixel
    // of the counts; false after a debug line.
    bool sizesAgree(hid_t fileId) const;
};

} // namespace TalirData

#endif // TALIRDATA_T2L2CAIAERPPRODUCTINFO_H
