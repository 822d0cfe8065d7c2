/*
 * Supplies what the inherited readProduct needs for this product: imageTable names the four float
 * datasets and their files, and gridInterval picks the cell size from the settings. The
 * constructor sets the identity and display items.
 */
#include "TalirData/T2L2FTSSWIRSWFPProductInfo.h"

#include "TalirData/ProductSetting.h"

namespace TalirData {

T2L2FTSSWIRSWFPProductInfo::T2L2FTSSWIRSWFPProductInfo()
{
    ProductType = T2L2FTSSWIR_SWFP;
    code = QStringLiteral("SWFP");
    dispItemList = {QStringLiteral("XCO2"), QStringLiteral("XCH4"), QStringLiteral("XCO"), QStringLiteral("XH2O")};
    dispItem = dispItemList.first();
}

T2L2FTSSWIRSWFPProductInfo::~T2L2FTSSWIRSWFPProductInfo() = default;

// Call after the positions and sounding count are read, because quantityRow copies both sizes into
// each row.
QVector<GridImageSpec> T2L2FTSSWIRSWFPProductInfo::imageTable() const
{
    const QVector<double> invalid{-999.0};
    return {
        quantityRow("/RetrievalResult/xco2", GridElement::Float32, invalid, QStringLiteral("XCO2.bin")),
        quantityRow("/RetrievalResult/xch4", GridElement::Float32, invalid, QStringLiteral("XCH4.bin")),
        quantityRow("/RetrievalResult/xco", GridElement::Float32, invalid, QStringLiteral("XCO.bin")),
        quantityRow("/RetrievalResult/xh2o", GridElement::Float32, invalid, QStringLiteral("XH2O.bin")),
    };
}

double T2L2FTSSWIRSWFPProductInfo::gridInterval(const ProductSetting &settings) const
{
    return settings.intervalSWFP;
}

} // namespace TalirData
