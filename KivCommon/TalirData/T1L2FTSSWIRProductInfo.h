#ifndef TALIRDATA_T1L2FTSSWIRPRODUCTINFO_H
#define TALIRDATA_T1L2FTSSWIRPRODUCTINFO_H

#include "TalirData/T1L2FTSProductInfo.h"

#include <QCoreApplication>

namespace TalirData {

// First-satellite spectrometer level 2 column products of the SWIR band,
// types 2, 3 and 4 (CO2, CH4 and H2O total column): one layer,
// "retrieved0.bin".
class T1L2FTSSWIRProductInfo : public T1L2FTSProductInfo
{
    Q_DECLARE_TR_FUNCTIONS(TalirData::T1L2FTSSWIRProductInfo)

public:
    explicit T1L2FTSSWIRProductInfo(TalirData::ProductType type);
    ~T1L2FTSSWIRProductInfo() override;
};

} // namespace TalirData

#endif // TALIRDATA_T1L2FTSSWIRPRODUCTINFO_H
