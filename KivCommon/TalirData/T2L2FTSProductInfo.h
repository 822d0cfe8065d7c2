#ifndef TALIRDATA_T2L2FTSPRODUCTINFO_H
#define TALIRDATA_T2L2FTSPRODUCTINFO_H

#include "TalirData/T2FTSProductInfo.h"

namespace TalirData {

class ProductSetting;

// Base of the second-satellite spectrometer level 2 products (SWIR: SWPR,
// SWFP; TIR: TCAP, TTGP): the sounding count and positions, and the reading
// of the product's own table of images, one value per sounding resampled
// onto the global grid. All values are read before the first image is
// written (progress 25, 60, 69), so a product that cannot be read leaves no
// image. No metadata is kept.
class T2L2FTSProductInfo : public T2FTSProductInfo
{
public:
    T2L2FTSProductInfo();
    ~T2L2FTSProductInfo() override;

    int init() override;
    int WriteMetaData() override;
    int ReadMetaData() override;
    int getLatLon(hid_t fileId) override;
    int getObsPoint(hid_t fileId) override;
    int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;

    // Resamples values (one per sounding, over the first m_soundingNum
    // positions) with a lookup of the interval's cells and writes them to
    // path; 0, or -300 when the file was not written.
    template <typename T>
    int writeData(const double &interval, QVector<T> values, QVector<T> inValList, const QString path);

    const char *const m_numSoundingPath = "/SceneAttribute/numSounding";
    const char *const m_latPath = "/SoundingGeometry/latitude";
    const char *const m_lonPath = "/SoundingGeometry/longitude";
    int m_soundingNum = 0;
    QVector<float> m_lat;
    QVector<float> m_lon;

protected:
    // The images of the product, in the order they are written.
    virtual QVector<GridImageSpec> imageTable() const = 0;
    // The product's lookup cell size in degrees.
    virtual double gridInterval(const ProductSetting &settings) const = 0;
    // One image: the values of a dataset over the first m_soundingNum
    // soundings, the values that mean no data, the file's name.
    GridImageSpec quantityRow(const char *dataset, GridElement element, const QVector<double> &invalid,
                              const QString &file) const;
};

template <typename T>
int T2L2FTSProductInfo::writeData(const double &interval, QVector<T> values, QVector<T> inValList, const QString path)
{
    LatLonMap map(interval);
    fillLatLonMap(map, m_lat, m_lon, m_soundingNum);
    return resampleToFile<float, T>(m_lat, m_lon, values, map, inValList, path) ? RESULT_OK : RESULT_READ;
}

} // namespace TalirData

#endif // TALIRDATA_T2L2FTSPRODUCTINFO_H
