#ifndef TALIRDATA_T2L1BFTSSWIRPRODUCTINFO_H
#define TALIRDATA_T2L1BFTSSWIRPRODUCTINFO_H

#include "TalirData/T2L1BFTSProductInfo.h"

namespace TalirData {

// Second-satellite spectrometer level 1B SWIR soundings, type 16.
class T2L1BFTSSWIRProductInfo : public T2L1BFTSProductInfo
{
public:
    T2L1BFTSSWIRProductInfo();
    ~T2L1BFTSSWIRProductInfo() override;
};

} // namespace TalirData

#endif // TALIRDATA_T2L1BFTSSWIRPRODUCTINFO_H
