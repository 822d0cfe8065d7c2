/*
 * Tags the shared level 1B spectrometer product as SWIR, by band and type.
 */
#include "TalirData/T2L1BFTSSWIRProductInfo.h"

namespace TalirData {

T2L1BFTSSWIRProductInfo::T2L1BFTSSWIRProductInfo()
{
    band = BandType::SWIR;
    ProductType = T2L1BFTS_SWIR;
}

T2L1BFTSSWIRProductInfo::~T2L1BFTSSWIRProductInfo() = default;

} // namespace TalirData
