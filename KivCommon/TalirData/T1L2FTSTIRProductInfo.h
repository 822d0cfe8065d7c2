#ifndef TALIRDATA_T1L2FTSTIRPRODUCTINFO_H
#define TALIRDATA_T1L2FTSTIRPRODUCTINFO_H

#include "TalirData/T1L2FTSProductInfo.h"

#include <QCoreApplication>

namespace TalirData {

// First-satellite spectrometer level 2 profile products of the TIR band:
// type 5 (CO2 profile, 28 retrieval layers) and type 6 (CH4 profile, 22
// layers); display item k names "retrieved<k>.bin".
class T1L2FTSTIRProductInfo : public T1L2FTSProductInfo
{
    Q_DECLARE_TR_FUNCTIONS(TalirData::T1L2FTSTIRProductInfo)

public:
    explicit T1L2FTSTIRProductInfo(TalirData::ProductType type);
    ~T1L2FTSTIRProductInfo() override;
};

} // namespace TalirData

#endif // TALIRDATA_T1L2FTSTIRPRODUCTINFO_H
