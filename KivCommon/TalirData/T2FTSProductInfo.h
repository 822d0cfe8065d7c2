#ifndef TALIRDATA_T2FTSPRODUCTINFO_H
#define TALIRDATA_T2FTSPRODUCTINFO_H

#include "TalirData/T2ProductInfo.h"

namespace TalirData {

// Base of every second-satellite spectrometer (FTS-2) product, level 1B and
// level 2: it fixes the sensor word.
class T2FTSProductInfo : public T2ProductInfo
{
public:
    T2FTSProductInfo();
    ~T2FTSProductInfo() override;
};

} // namespace TalirData

#endif // TALIRDATA_T2FTSPRODUCTINFO_H
