/*
 * Configures the spectrometer base class for one of three column products: the type selects the
 * dataset and display item, and all three share one fill value and a single layer. The inherited
 * readProduct later works from these fields alone, so they must be set here.
 */
#include "TalirData/T1L2FTSSWIRProductInfo.h"

namespace TalirData {

T1L2FTSSWIRProductInfo::T1L2FTSSWIRProductInfo(TalirData::ProductType type)
{
    ProductType = type;
    band = BandType::SWIR;
    switch (type) {
    case T1L2FTSSWIR_C01S:
        code = QStringLiteral("C01S(L2)");
        m_dataPath = QStringLiteral("/Data/totalColumn/CO2TotalColumn");
        dispItem = tr("CO2カラム量");
        break;
    case T1L2FTSSWIR_C02S:
        code = QStringLiteral("C02S(L2)");
        m_dataPath = QStringLiteral("/Data/totalColumn/CH4TotalColumn");
        dispItem = tr("CH4カラム量");
        break;
    case T1L2FTSSWIR_C03S:
        code = QStringLiteral("C03S(L2)");
        m_dataPath = QStringLiteral("/Data/totalColumn/H2OTotalColumn");
        dispItem = tr("H2Oカラム量");
        break;
    default:
        qDebug() << "type error, not expected type: " << int(type);
        // Only ProductType and band are set by then; m_dataPath keeps its empty default.
        return;
    }
    m_inValList = {-1.0e31f};
    m_layerNum = 1;
}

T1L2FTSSWIRProductInfo::~T1L2FTSSWIRProductInfo() = default;

} // namespace TalirData
