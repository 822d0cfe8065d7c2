#ifndef TALIRDATA_T2L2FTSTIRTCAPPRODUCTINFO_H
#define TALIRDATA_T2L2FTSTIRTCAPPRODUCTINFO_H

#include "TalirData/T2L2FTSTIRProductInfo.h"

#include <QCoreApplication>

namespace TalirData {

// Second-satellite spectrometer level 2 TIR cloud product, type 24, code
// "TCAP": the confidence level of three cloud discrimination methods
// (threshold, slicing, split window), one signed 8-bit image each
// ("threshold.bin", "slicing.bin", "splitwindow.bin"), display items in that
// order. Cells without data stay 0.
class T2L2FTSTIRTCAPProductInfo : public T2L2FTSTIRProductInfo
{
    Q_DECLARE_TR_FUNCTIONS(TalirData::T2L2FTSTIRTCAPProductInfo)

public:
    T2L2FTSTIRTCAPProductInfo();
    ~T2L2FTSTIRTCAPProductInfo() override;

protected:
    QVector<GridImageSpec> imageTable() const override;
    double gridInterval(const ProductSetting &settings) const override;
};

} // namespace TalirData

#endif // TALIRDATA_T2L2FTSTIRTCAPPRODUCTINFO_H
