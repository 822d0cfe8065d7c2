#ifndef TALIRDATA_T2L2CAICLDDPRODUCTINFO_H
#define TALIRDATA_T2L2CAICLDDPRODUCTINFO_H

#include "TalirData/T2L2CAIProductInfo.h"

namespace TalirData {

// Second-satellite imager cloud discrimination product, type 20, code
// "CLDD": one 32-bit word per pixel of each view, whose four test bits
// become four 8-bit cloud test images per view ("result1_fwd.bin" to
// "result4_bwd.bin").
class T2L2CAICLDDProductInfo : public T2L2CAIProductInfo
{
public:
    T2L2CAICLDDProductInfo();
    ~T2L2CAICLDDProductInfo() override;

    // Reads the counts and the words of both views.
    int readObservedData(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) override;
    // The four images of the forward view, then of the backward view.
    int writeImageData(CstmForm::ProgressThreadDialog &dialog) override;
    // Makes and writes the four images of one view; 0, or the code of the
    // failed image. placed receives the number of samples placed.
    int writeIndData(QVector<int> &words, int &lines, int &pixels, QVector<float> &lat, QVector<float> &lon,
                     bool forward, CstmForm::ProgressThreadDialog &dialog, qint64 *placed = nullptr);

    // The value of test t (1 to 4) of a word in its image: 0 where the pixel
    // was not tested (bit 0 set), else 16 where the test's bit (23 + t) is
    // set and 1 where it is clear.
    static unsigned char testValue(int word, int test);

    const char *const m_cloudFwdPath = "/CloudDiscrimination/cloudDiscrimination_FWD";
    const char *const m_cloudBwdPath = "/CloudDiscrimination/cloudDiscrimination_BWD";
    QVector<int> m_cloudFwd;
    QVector<int> m_cloudBwd;
    const char *const m_numLineFwdPath = "/FrameAttribute/numLine_FWD";
    const char *const m_numPixelFwdPath = "/FrameAttribute/numPixel_FWD";
    const char *const m_numLineBwdPath = "/FrameAttribute/numLine_BWD";
    const char *const m_numPixelBwdPath = "/FrameAttribute/numPixel_BWD";
    int m_lineFwd = 0;
    int m_pixelFwd = 0;
    int m_lineBwd = 0;
    int m_pixelBwd = 0;

private:
    // A view with samples has one position per sample; false after a
    // debug line.
    bool positionsAgree(hid_t fileId, bool forward) const;
};

} // namespace TalirData

#endif // TALIRDATA_T2L2CAICLDDPRODUCTINFO_H
