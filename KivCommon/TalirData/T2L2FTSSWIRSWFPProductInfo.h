#ifndef TALIRDATA_T2L2FTSSWIRSWFPPRODUCTINFO_H
#define TALIRDATA_T2L2FTSSWIRSWFPPRODUCTINFO_H

#include "TalirData/T2L2FTSSWIRProductInfo.h"

namespace TalirData {

// Second-satellite spectrometer level 2 SWIR retrieval product, type 23,
// code "SWFP": XCO2, XCH4, XCO and XH2O, one float image each ("XCO2.bin",
// "XCH4.bin", "XCO.bin", "XH2O.bin"), display items in that order.
class T2L2FTSSWIRSWFPProductInfo : public T2L2FTSSWIRProductInfo
{
public:
    T2L2FTSSWIRSWFPProductInfo();
    ~T2L2FTSSWIRSWFPProductInfo() override;

protected:
    QVector<GridImageSpec> imageTable() const override;
    double gridInterval(const ProductSetting &settings) const override;
};

} // namespace TalirData

#endif // TALIRDATA_T2L2FTSSWIRSWFPPRODUCTINFO_H
