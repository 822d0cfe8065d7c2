#ifndef TALIRDATA_T1L3CAINDVIPRODUCTINFO_H
#define TALIRDATA_T1L3CAINDVIPRODUCTINFO_H

#include "TalirData/T1L3CAIProductInfo.h"

#include <QCoreApplication>

namespace TalirData {

// First-satellite imager level 3 vegetation index, type 12, code "NDVI":
// one float image "image.bin"; the frame number comes from characters 37 to
// 39 of the file name.
class T1L3CAINDVIProductInfo : public T1L3CAIProductInfo
{
    Q_DECLARE_TR_FUNCTIONS(TalirData::T1L3CAINDVIProductInfo)

public:
    T1L3CAINDVIProductInfo();
    ~T1L3CAINDVIProductInfo() override;

    int init() override;
    int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;

    const char *const m_dataPath = "/Data/NDVI/NDVI";
    QVector<float> m_inValList{-0.3f};
    float m_gridStep = 1.0f / 30.0f;
};

} // namespace TalirData

#endif // TALIRDATA_T1L3CAINDVIPRODUCTINFO_H
