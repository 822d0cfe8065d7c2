#ifndef TALIRDATA_T1L3CAITRCLPRODUCTINFO_H
#define TALIRDATA_T1L3CAITRCLPRODUCTINFO_H

#include "TalirData/T1L3CAIProductInfo.h"

#include <QCoreApplication>

namespace TalirData {

// First-satellite imager level 3 radiance, type 10, code "TRCL": the
// unsigned 16-bit images of bands 1 to 4 as float images named after their
// datasets, "band1Image.bin" to "band4Image.bin" (GetImageBinFileName); the
// grid counts are 16-bit, the dates date-times.
class T1L3CAITRCLProductInfo : public T1L3CAIProductInfo
{
    Q_DECLARE_TR_FUNCTIONS(TalirData::T1L3CAITRCLProductInfo)

public:
    T1L3CAITRCLProductInfo();
    ~T1L3CAITRCLProductInfo() override;

    // The image file of a band: storagePath + "/" + the base name of its
    // dataset + ".bin" ("Unknown.bin" for a band other than 1 to 4).
    QString GetImageBinFileName(int band) override;
    // The grid size from 16-bit counts; 0 or -300.
    int getPixelLineNum(hid_t fileId) override;
    int getObsDate(hid_t fileId) override;
    int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;

    // The dataset of band 1 to 4; "Unknown" for any other band.
    QString getImageTagPath(int band) const;
    // "2010-03-01T12:34:56" gives "2010/03/01 12:34:56.000": the characters
    // at 4, 7, 10, 13 and 16 become the separators of the date text. Empty
    // for a text shorter than the 19 characters it rewrites.
    static QString convertTRCLProductDate(const QString &text);

    const char *const m_band1Path = "/Data/band1Image";
    const char *const m_band2Path = "/Data/band2Image";
    const char *const m_band3Path = "/Data/band3Image";
    const char *const m_band4Path = "/Data/band4Image";
    // A radiance of 0 has no data.
    QVector<float> m_inValList{0.0f};
    float m_gridStep = 0.125f;
};

} // namespace TalirData

#endif // TALIRDATA_T1L3CAITRCLPRODUCTINFO_H
