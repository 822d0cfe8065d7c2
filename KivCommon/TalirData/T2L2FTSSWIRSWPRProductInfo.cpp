/*
 * Describes three float images to the inherited readProduct through imageTable and gridInterval,
 * while the constructor sets the type, code and display items.
 */
#include "TalirData/T2L2FTSSWIRSWPRProductInfo.h"

#include "TalirData/ProductSetting.h"

namespace TalirData {

T2L2FTSSWIRSWPRProductInfo::T2L2FTSSWIRSWPRProductInfo()
{
    ProductType = T2L2FTSSWIR_SWPR;
    code = QStringLiteral("SWPR");
    dispItemList = {QStringLiteral("XCO2"), QStringLiteral("XCH4"), QStringLiteral("XCO")};
    dispItem = dispItemList.first();
}

T2L2FTSSWIRSWPRProductInfo::~T2L2FTSSWIRSWPRProductInfo() = default;

// XCO2 comes from a "_model" dataset and the other two from "_proxy" ones, though the file names
// drop that difference. Rows follow the order of dispItemList.
QVector<GridImageSpec> T2L2FTSSWIRSWPRProductInfo::imageTable() const
{
    const QVector<double> invalid{-999.0};
    return {
        quantityRow("/GasColumn_Proxy/XCO2_model", GridElement::Float32, invalid, QStringLiteral("XCO2.bin")),
        quantityRow("/GasColumn_Proxy/XCH4_proxy", GridElement::Float32, invalid, QStringLiteral("XCH4.bin")),
        quantityRow("/GasColumn_Proxy/XCO_proxy", GridElement::Float32, invalid, QStringLiteral("XCO.bin")),
    };
}

double T2L2FTSSWIRSWPRProductInfo::gridInterval(const ProductSetting &settings) const
{
    return settings.intervalSWPR;
}

} // namespace TalirData
