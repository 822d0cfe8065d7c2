/*
 * Tags the shared level 1B spectrometer product as TIR, by band and type.
 */
#include "TalirData/T2L1BFTSTIRProductInfo.h"

namespace TalirData {

T2L1BFTSTIRProductInfo::T2L1BFTSTIRProductInfo()
{
    band = BandType::TIR;
    ProductType = T2L1BFTS_TIR;
}

T2L1BFTSTIRProductInfo::~T2L1BFTSTIRProductInfo() = default;

} // namespace TalirData
