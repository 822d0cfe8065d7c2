#ifndef TALIRDATA_T1L2CAICLDMPRODUCTINFO_H
#define TALIRDATA_T1L2CAICLDMPRODUCTINFO_H

#include "TalirData/T1L2ProductInfo.h"

#include <QCoreApplication>

#include <limits>

namespace TalirData {

// First-satellite imager level 2 cloud flag product, type 7, code "CLDM":
// one flag word per pixel, from which four cloud tests become four 8-bit
// images "image0.bin" to "image3.bin" (16 bit set, 1 tested and clear, 0
// no data); display item k names test k.
class T1L2CAICLDMProductInfo : public T1L2ProductInfo
{
    Q_DECLARE_TR_FUNCTIONS(TalirData::T1L2CAICLDMProductInfo)

public:
    T1L2CAICLDMProductInfo();
    ~T1L2CAICLDMProductInfo() override;

    int init() override;
    int getPixelLineNum(hid_t fileId) override;
    int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;
    // The cloud flag product writes no metadata: 0.
    int writeMetaData(int) override;

    // The value of cloud test t (0 to 3, flag bit 20 + t) for a flag word.
    static unsigned char testValue(int flagWord, int test);

    const char *const m_numLinePath = "/frameAttribute/numLine";
    const char *const m_numPixelPath = "/frameAttribute/numPixel";
    const char *const m_cloudFlagPath = "/Data/cloudFlag/cloudFlag";
    QVector<unsigned char> m_testImage0;
    QVector<unsigned char> m_testImage1;
    QVector<unsigned char> m_testImage2;
    QVector<unsigned char> m_testImage3;
    QString m_testName0;
    QString m_testName1;
    QString m_testName2;
    QString m_testName3;
    short m_numLine = 0;
    short m_numPixel = 0;
    // Flag word of a pixel without data: only bit 31 set.
    static constexpr int m_invalidFlag = std::numeric_limits<int>::min();

private:
    QVector<unsigned char> *testImage(int test);
    // Reads the flag words, at most one per pixel: a list that ends early
    // leaves the pixels beyond its end without data, words beyond the
    // pixels are not kept. False when the positions do not hold one value
    // per pixel, or the words are in another layout than rows of pixels or
    // hold none.
    bool readFlags(hid_t fileId, QVector<int> &flags) const;
    // Decodes the flag words into the four test images.
    void decodeFlags(const QVector<int> &flags);
    QVector<GridImageSpec> imageTable();
    void releaseImages();
};

} // namespace TalirData

#endif // TALIRDATA_T1L2CAICLDMPRODUCTINFO_H
