#ifndef TALIRDATA_T1L3CAIPRODUCTINFO_H
#define TALIRDATA_T1L3CAIPRODUCTINFO_H

#include "TalirData/T1L3ProductInfo.h"

namespace TalirData {

// Base of the first satellite's imager level 3 products: the grid point
// positions follow from the north-west corner of the bounding box and the
// grid step of the class; bands 1 to 4.
class T1L3CAIProductInfo : public T1L3ProductInfo
{
public:
    ~T1L3CAIProductInfo() override;

    // The positions of the product grid, row by row from the north-west
    // corner: row i at north - i x step, column j at west + j x step (once
    // taken back by 360 from 180 on), all in single precision. 0, or -300
    // when the bounds cannot be read or are no position, or the grid is
    // empty or too large.
    int setLatLon(hid_t fileId, QVector<float> &lat, QVector<float> &lon, float step);
    // bandList = 1, 2, 3, 4.
    void setBand();

    const char *const m_westPath = "/Global/MD_Metadata/identificationInfo/MD_DataIdentification/extent/"
                                   "geographicElement/EX_GeographicBoundingBox/westBoundLongitude";
    const char *const m_northPath = "/Global/MD_Metadata/identificationInfo/MD_DataIdentification/extent/"
                                    "geographicElement/EX_GeographicBoundingBox/northBoundLatitude";

protected:
    T1L3CAIProductInfo();

    // Runs a table of images over the product grid: checks that every value
    // dataset lays its values out by the rows of the grid, makes the
    // positions with the step and resamples with lookup cells of cellSize.
    // A dataset may end before the grid does (the grid points beyond it
    // have no data) or go on after it (what lies beyond is not placed).
    // The positions are freed when it returns. 0 or a code of
    // writeGridImages.
    int writeGridTable(hid_t fileId, const QVector<GridImageSpec> &table, float step, double cellSize,
                       CstmForm::ProgressThreadDialog &dialog);

private:
    // One bound: the first string of the dataset as a number within
    // -limit..limit; false when it is none.
    static bool readBound(hid_t fileId, const char *path, double limit, float &value);
};

} // namespace TalirData

#endif // TALIRDATA_T1L3CAIPRODUCTINFO_H
