/*
 * Configures the spectrometer base class for one of two profile products. The type selects the
 * dataset and layer count, and that count also sets the length of the display list, so items and
 * image files stay in step.
 */
#include "TalirData/T1L2FTSTIRProductInfo.h"

namespace TalirData {

T1L2FTSTIRProductInfo::T1L2FTSTIRProductInfo(TalirData::ProductType type)
{
    ProductType = type;
    band = BandType::TIR;
    // Ends in an open bracket, which the loop closes after the layer number.
    QString prefix;
    switch (type) {
    case T1L2FTSTIR_P01T:
        code = QStringLiteral("P01T");
        m_dataPath = QStringLiteral("/Data/retrievedProfile/CO2Profile");
        m_layerNum = 28;
        prefix = tr("CO2プロファイル(リトリーバル層");
        break;
    case T1L2FTSTIR_P02T:
        code = QStringLiteral("P02T");
        m_dataPath = QStringLiteral("/Data/retrievedProfile/CH4Profile");
        m_layerNum = 22;
        prefix = tr("CH4プロファイル(リトリーバル層");
        break;
    default:
        qDebug() << "type error, not expected type: " << int(type);
        return;
    }
    m_inValList = {-9999.0f};
    // Item n (from 1) names the file of layer n - 1.
    for (int n = 1; n <= m_layerNum; ++n)
        dispItemList.append(prefix + QString::number(n) + QLatin1Char(')'));
    // The list cannot be empty here: the layer count is 28 or 22.
    dispItem = dispItemList.first();
}

T1L2FTSTIRProductInfo::~T1L2FTSTIRProductInfo() = default;

} // namespace TalirData
