#ifndef TALIRDATA_T2L2FTSSWIRPRODUCTINFO_H
#define TALIRDATA_T2L2FTSSWIRPRODUCTINFO_H

#include "TalirData/T2L2FTSProductInfo.h"

namespace TalirData {

// Base of the second-satellite spectrometer level 2 SWIR products: it fixes
// the band.
class T2L2FTSSWIRProductInfo : public T2L2FTSProductInfo
{
public:
    T2L2FTSSWIRProductInfo();
    ~T2L2FTSSWIRProductInfo() override;
};

} // namespace TalirData

#endif // TALIRDATA_T2L2FTSSWIRPRODUCTINFO_H
