/*
 * Sets the SWIR band at construction; reading stays with the base.
 */
#include "TalirData/T2L2FTSSWIRProductInfo.h"

namespace TalirData {

T2L2FTSSWIRProductInfo::T2L2FTSSWIRProductInfo()
{
    band = BandType::SWIR;
}

T2L2FTSSWIRProductInfo::~T2L2FTSSWIRProductInfo() = default;

} // namespace TalirData
