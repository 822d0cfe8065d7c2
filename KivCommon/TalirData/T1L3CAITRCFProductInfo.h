#ifndef TALIRDATA_T1L3CAITRCFPRODUCTINFO_H
#define TALIRDATA_T1L3CAITRCFPRODUCTINFO_H

#include "TalirData/T1L3CAIProductInfo.h"

#include <QCoreApplication>

namespace TalirData {

// First-satellite imager level 3 reflectance, type 11, code "TRCF": the land
// reflectance of bands 1 to 4 in "image0.bin" to "image3.bin" and the sea
// reflectance in "image4.bin" to "image7.bin"; display item k names
// image<k>.bin.
class T1L3CAITRCFProductInfo : public T1L3CAIProductInfo
{
    Q_DECLARE_TR_FUNCTIONS(TalirData::T1L3CAITRCFProductInfo)

public:
    T1L3CAITRCFProductInfo();
    ~T1L3CAITRCFProductInfo() override;

    int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;

    const char *const m_landPathFormat = "/Data/reflectance/land/band%dReflectance";
    const char *const m_seaPathFormat = "/Data/reflectance/sea/band%dReflectance";
    QVector<float> m_inValList{-9999.0f};
    float m_gridStep = 0.125f;

private:
    // Land and sea of each band in turn: image0, image4, image1, image5, ...
    QVector<GridImageSpec> imageTable() const;
};

} // namespace TalirData

#endif // TALIRDATA_T1L3CAITRCFPRODUCTINFO_H
