/*
 * Describes three signed 8-bit images to the inherited readProduct through imageTable and
 * gridInterval, with display items translated once, at construction.
 */
#include "TalirData/T2L2FTSTIRTCAPProductInfo.h"

#include "TalirData/ProductSetting.h"

namespace TalirData {

T2L2FTSTIRTCAPProductInfo::T2L2FTSTIRTCAPProductInfo()
{
    ProductType = T2L2FTSTIR_TCAP;
    code = QStringLiteral("TCAP");
    dispItemList = {tr("閾値法による雲判別結果"), tr("スライシング法による雲判別結果"),
                    tr("スプリットウィンドウ法による雲判別結果")};
    dispItem = dispItemList.first();
}

T2L2FTSTIRTCAPProductInfo::~T2L2FTSTIRTCAPProductInfo() = default;

// The invalid list belongs to each row: a stored 2 counts as no data in slicing.bin but as a valid
// level in the other two. The signed element type lets -1 be matched.
QVector<GridImageSpec> T2L2FTSTIRTCAPProductInfo::imageTable() const
{
    // Levels 0 and -1 (and 2 of the slicing method) mean no result.
    return {
        quantityRow("/ThresholdMethod/confidentialLevel", GridElement::Int8, {0, -1}, QStringLiteral("threshold.bin")),
        quantityRow("/SlicingMethod/confidentialLevel", GridElement::Int8, {0, 2, -1}, QStringLiteral("slicing.bin")),
        quantityRow("/SplitWindowMethod/confidentialLevel", GridElement::Int8, {0, -1},
                    QStringLiteral("splitwindow.bin")),
    };
}

double T2L2FTSTIRTCAPProductInfo::gridInterval(const ProductSetting &settings) const
{
    return settings.intervalTCAP;
}

} // namespace TalirData
