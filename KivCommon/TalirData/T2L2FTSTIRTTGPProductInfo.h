#ifndef TALIRDATA_T2L2FTSTIRTTGPPRODUCTINFO_H
#define TALIRDATA_T2L2FTSTIRTTGPPRODUCTINFO_H

#include "TalirData/T2L2FTSTIRProductInfo.h"

#include <QCoreApplication>

namespace TalirData {

// Second-satellite spectrometer level 2 TIR profile product, type 25, code
// "TTGP": four vertical profiles per sounding (temperature, CO2, CH4, H2O)
// of m_layerNum layers each, one float image per profile and layer
// ("temp_1.bin" to "H2O_30.bin"). Display item k belongs to profile
// k / m_layerNum and layer k % m_layerNum + 1; the main window finds its
// file with getOutputFilePath.
class T2L2FTSTIRTTGPProductInfo : public T2L2FTSTIRProductInfo
{
    Q_DECLARE_TR_FUNCTIONS(TalirData::T2L2FTSTIRTTGPProductInfo)

public:
    T2L2FTSTIRTTGPProductInfo();
    ~T2L2FTSTIRTTGPProductInfo() override;

    // The image file of a display item in the storage directory; a null
    // string for a text that is no display item.
    QString getOutputFilePath(QString name);

    // Layers per profile (read by the main window).
    int m_layerNum = 30;

protected:
    QVector<GridImageSpec> imageTable() const override;
    double gridInterval(const ProductSetting &settings) const override;

private:
    // The file name of display item k, or a null string.
    QString outputName(int k) const;
};

} // namespace TalirData

#endif // TALIRDATA_T2L2FTSTIRTTGPPRODUCTINFO_H
