/*
 * Sets the sensor name shared by the FTS-2 product classes.
 */
#include "TalirData/T2FTSProductInfo.h"

namespace TalirData {

T2FTSProductInfo::T2FTSProductInfo()
{
    sensorName = QStringLiteral("FTS2");
}

T2FTSProductInfo::~T2FTSProductInfo() = default;

} // namespace TalirData
