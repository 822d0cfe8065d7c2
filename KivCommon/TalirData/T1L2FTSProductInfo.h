#ifndef TALIRDATA_T1L2FTSPRODUCTINFO_H
#define TALIRDATA_T1L2FTSPRODUCTINFO_H

#include "TalirData/T1L2ProductInfo.h"

namespace TalirData {

// Base of the first satellite's spectrometer level 2 products: one row of
// retrieved values per scan, of which the first m_layerNum are the layers;
// each layer is resampled onto the global grid over the scans' positions
// and written as "retrieved<layer>.bin".
class T1L2FTSProductInfo : public T1L2ProductInfo
{
public:
    ~T1L2FTSProductInfo() override;

    int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;
    // Level 2 spectrometer products write no metadata: 0.
    int writeMetaData(int) override;
    // Reads the retrieved values into m_data; 0 or -300.
    virtual int readObservedData(hid_t fileId);

    const char *const m_numScanPath = "/scanAttribute/numScan";
    QString m_dataPath;
    int numScan = 0;
    // Every retrieved value as read, scan after scan.
    QVector<float> m_data;
    QVector<float> m_inValList;
    int m_layerNum = 1;

protected:
    T1L2FTSProductInfo();

private:
    // Length of every scan's row of m_data, once the values are known to
    // hold a whole row of at least m_layerNum values for every scan; -1
    // when they do not.
    qint64 rowLength(hid_t fileId) const;
    // Edge of the lookup cells for this product type; 0 for a type without
    // a settings key.
    double lookupCellSize() const;
    // One row per layer: layer i of scan j is m_data[j x rowLength + i].
    QVector<GridImageSpec> layerTable(qint64 rowLength) const;
};

} // namespace TalirData

#endif // TALIRDATA_T1L2FTSPRODUCTINFO_H
