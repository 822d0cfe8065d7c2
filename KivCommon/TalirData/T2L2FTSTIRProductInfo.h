#ifndef TALIRDATA_T2L2FTSTIRPRODUCTINFO_H
#define TALIRDATA_T2L2FTSTIRPRODUCTINFO_H

#include "TalirData/T2L2FTSProductInfo.h"

namespace TalirData {

// Base of the second-satellite spectrometer level 2 TIR products: it fixes
// the band.
class T2L2FTSTIRProductInfo : public T2L2FTSProductInfo
{
public:
    T2L2FTSTIRProductInfo();
    ~T2L2FTSTIRProductInfo() override;
};

} // namespace TalirData

#endif // TALIRDATA_T2L2FTSTIRPRODUCTINFO_H
