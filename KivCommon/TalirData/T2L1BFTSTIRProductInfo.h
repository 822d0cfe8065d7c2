#ifndef TALIRDATA_T2L1BFTSTIRPRODUCTINFO_H
#define TALIRDATA_T2L1BFTSTIRPRODUCTINFO_H

#include "TalirData/T2L1BFTSProductInfo.h"

namespace TalirData {

// Second-satellite spectrometer level 1B TIR soundings, type 17.
class T2L1BFTSTIRProductInfo : public T2L1BFTSProductInfo
{
public:
    T2L1BFTSTIRProductInfo();
    ~T2L1BFTSTIRProductInfo() override;
};

} // namespace TalirData

#endif // TALIRDATA_T2L1BFTSTIRPRODUCTINFO_H
