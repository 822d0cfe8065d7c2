#ifndef TALIRDATA_T2L2FTSSWIRSWPRPRODUCTINFO_H
#define TALIRDATA_T2L2FTSSWIRSWPRPRODUCTINFO_H

#include "TalirData/T2L2FTSSWIRProductInfo.h"

namespace TalirData {

// Second-satellite spectrometer level 2 SWIR proxy product, type 22, code
// "SWPR": XCO2, XCH4 and XCO, one float image each ("XCO2.bin", "XCH4.bin",
// "XCO.bin"), display items in that order.
class T2L2FTSSWIRSWPRProductInfo : public T2L2FTSSWIRProductInfo
{
public:
    T2L2FTSSWIRSWPRProductInfo();
    ~T2L2FTSSWIRSWPRProductInfo() override;

protected:
    QVector<GridImageSpec> imageTable() const override;
    double gridInterval(const ProductSetting &settings) const override;
};

} // namespace TalirData

#endif // TALIRDATA_T2L2FTSSWIRSWPRPRODUCTINFO_H
