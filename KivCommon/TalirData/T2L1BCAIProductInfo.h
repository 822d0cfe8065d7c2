#ifndef TALIRDATA_T2L1BCAIPRODUCTINFO_H
#define TALIRDATA_T2L1BCAIPRODUCTINFO_H

#include "TalirData/T2CAIProductInfo.h"

#include <QCoreApplication>

namespace TalirData {

// Second-satellite imager (CAI-2) level 1B product, type 19, code "CL1B":
// the radiance of ten bands, 1 to 5 of the forward view and 6 to 10 of the
// backward view, each resampled onto the global grid with the positions of
// its view and written as "band<N>_image.bin"; the two views' image sizes
// are kept in "prodInfo.xml".
class T2L1BCAIProductInfo : public T2CAIProductInfo
{
    Q_DECLARE_TR_FUNCTIONS(TalirData::T2L1BCAIProductInfo)

public:
    T2L1BCAIProductInfo();
    ~T2L1BCAIProductInfo() override;

    int init() override;
    int WriteMetaData() override;
    int ReadMetaData() override;
    int getPixelLineNum(hid_t fileId) override;
    // The earliest start and the latest end of the two views; a view date of
    // "-" is no date, and the product's is "-" only when both views' are.
    int getObsDate(hid_t fileId) override;
    int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;
    // Bands 1 to 5 take pair A (the forward view), 6 to 10 pair B.
    void setLinePixels(int pixelsA, int linesA, int pixelsB, int linesB) override;

    QVector<float> m_inValList{-9999.0f};
    const char *const m_startDateFwdPath = "/Metadata/startDate_FWD";
    const char *const m_startDateBwdPath = "/Metadata/startDate_BWD";
    const char *const m_endDateFwdPath = "/Metadata/endDate_FWD";
    const char *const m_endDateBwdPath = "/Metadata/endDate_BWD";
    // Radiance dataset of a band of a view; "%02d" takes the band number.
    const char *const m_imageFwdFormat = "/ImageData_FWD/band%02d";
    const char *const m_imageBwdFormat = "/ImageData_BWD/band%02d";
    const char *const m_latFwdPath = "/ImageGeometry/latitude_FWD";
    const char *const m_latBwdPath = "/ImageGeometry/latitude_BWD";
    const char *const m_lonFwdPath = "/ImageGeometry/longitude_FWD";
    const char *const m_lonBwdPath = "/ImageGeometry/longitude_BWD";
    const char *const m_numPixelFwdPath = "/FrameAttribute/numPixel_FWD";
    const char *const m_numPixelBwdPath = "/FrameAttribute/numPixel_BWD";
    const char *const m_numLineFwdPath = "/FrameAttribute/numLine_FWD";
    const char *const m_numLineBwdPath = "/FrameAttribute/numLine_BWD";
    int m_pixels_fwd = 0;
    int m_pixels_bwd = 0;
    int m_lines_fwd = 0;
    int m_lines_bwd = 0;

private:
    // The view of a band: its datasets and size.
    struct View {
        const char *imageFormat;
        const char *lat;
        const char *lon;
        int pixels;
        int lines;
    };
    View viewOf(int band) const;
    // Every band's radiance and its view's positions hold one value per
    // pixel of the view's size; false after a debug line.
    bool sizesAgree(hid_t fileId) const;
    // One row per band of bandList, over the positions of its view.
    QVector<GridImageSpec> imageTable() const;
};

} // namespace TalirData

#endif // TALIRDATA_T2L1BCAIPRODUCTINFO_H
