/*
 * Sets the TIR band at construction and adds no reading.
 */
#include "TalirData/T2L2FTSTIRProductInfo.h"

namespace TalirData {

T2L2FTSTIRProductInfo::T2L2FTSTIRProductInfo()
{
    band = BandType::TIR;
}

T2L2FTSTIRProductInfo::~T2L2FTSTIRProductInfo() = default;

} // namespace TalirData
