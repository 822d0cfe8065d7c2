#include "TalirData/T1L2CAICLDMProductInfo.h"

#include "TalirData/ProductSetting.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

namespace TalirData {

T1L2CAICLDMProductInfo::T1L2CAICLDMProductInfo()
{
    ProductType = T1L2CAI_CLDM;
    sensorName = QStringLiteral("CAI");
    code = QStringLiteral("CLDM");
    m_timeListPath = QStringLiteral("/frameAttribute/time");
    m_testName0 = tr("雲フラグ(反射率テスト)");
    m_testName1 = tr("雲フラグ(反射比テスト)");
    m_testName2 = tr("雲フラグ(NDVIテスト)");
    m_testName3 = tr("雲フラグ(反射率比テスト)");
    dispItemList = {m_testName0, m_testName1, m_testName2, m_testName3};
    dispItem = m_testName0;
}

T1L2CAICLDMProductInfo::~T1L2CAICLDMProductInfo() = default;

int T1L2CAICLDMProductInfo::init()
{
    pass = fileName.mid(21, 3).toInt();
    frameNum = fileName.mid(24, 3).toInt();
    return T1L2ProductInfo::init();
}

int T1L2CAICLDMProductInfo::writeMetaData(int)
{
    return RESULT_OK;
}

int T1L2CAICLDMProductInfo::getPixelLineNum(hid_t fileId)
{
    for (const auto &count : {qMakePair(m_numLinePath, &m_numLine), qMakePair(m_numPixelPath, &m_numPixel)}) {
        // A count is the first value of its dataset.
        const int r = holdsCount(fileId, count.first) ? tlkfuncReadi2s(fileId, count.first, *count.second) : RESULT_NG;
        if (r != 0) {
            qDebug() << "fail to read" << count.first << "ret:" << r;
            return RESULT_READ;
        }
    }
    // An image without lines or pixels would register empty files.
    if (m_numLine < 1 || m_numPixel < 1) {
        qDebug() << "read err : image of" << m_numLine << "lines of" << m_numPixel << "pixels";
        return RESULT_READ;
    }
    return RESULT_OK;
}

unsigned char T1L2CAICLDMProductInfo::testValue(int w, int test)
{
    // Bit 0 tells that the pixel was tested; the word of only bit 31 has no
    // data.
    if (w == m_invalidFlag || (w & 1) == 0)
        return 0;
    return (quint32(w) >> (20 + test)) & 1u ? 16 : 1;
}

QVector<unsigned char> *T1L2CAICLDMProductInfo::testImage(int test)
{
    QVector<unsigned char> *images[] = {&m_testImage0, &m_testImage1, &m_testImage2, &m_testImage3};
    return images[test];
}

bool T1L2CAICLDMProductInfo::readFlags(hid_t fileId, QVector<int> &flags) const
{
    // Flags and positions are images of lines x pixels, pixel by pixel.
    const qint64 pixels = qint64(m_numLine) * qint64(m_numPixel);
    const QVector<qint64> image{m_numLine, m_numPixel};
    if (m_lat.size() != pixels || m_lon.size() != pixels
        || !hasShape(fileId, m_latPath, image) || !hasShape(fileId, m_lonPath, image)) {
        qDebug() << "read err :latlon size" << m_lat.size() << m_lon.size() << "for" << m_numLine << "x"
                 << m_numPixel;
        return false;
    }
    if (!holdsRowsOf(fileId, m_cloudFlagPath, m_numPixel))
        return false;
    const int r = tlkfuncReadi4s(fileId, m_cloudFlagPath, flags);
    // A dataset that is there and holds no word says nothing of any pixel.
    if (r != 0 || flags.isEmpty()) {
        qDebug() << "fail to read" << m_cloudFlagPath << "ret:" << r << "words:" << flags.size();
        return false;
    }
    if (flags.size() > pixels)
        flags.resize(int(pixels));
    return true;
}

void T1L2CAICLDMProductInfo::decodeFlags(const QVector<int> &flags)
{
    for (int t = 0; t < 4; ++t) {
        QVector<unsigned char> &image = *testImage(t);
        image.resize(flags.size());
        for (int k = 0; k < flags.size(); ++k)
            image[k] = testValue(flags[k], t);
    }
}

QVector<GridImageSpec> T1L2CAICLDMProductInfo::imageTable()
{
    QVector<GridImageSpec> table;
    for (int t = 0; t < 4; ++t) {
        GridImageSpec spec;
        spec.image = GridElement::UInt8;
        // Handed over, so that each test image is freed once it is resampled.
        spec.values = [this, t](GridValues &out) {
            out.u8 = std::move(*testImage(t));
            *testImage(t) = QVector<unsigned char>();
            return int(RESULT_OK);
        };
        spec.fillValues = {0.0};
        // Pixels beyond the end of a short word list have no data.
        spec.valuesMayEndEarly = true;
        spec.outputName = QStringLiteral("image%1.bin").arg(t);
        spec.progress.beforeRead = 30 + 8 * t;
        spec.progress.beforeResample = 34 + 8 * t;
        spec.logName = QStringLiteral("test:%1").arg(t);
        table.append(spec);
    }
    return table;
}

void T1L2CAICLDMProductInfo::releaseImages()
{
    for (int t = 0; t < 4; ++t)
        *testImage(t) = QVector<unsigned char>();
    releasePositions();
}

int T1L2CAICLDMProductInfo::readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog)
{
    // Nothing reads the positions and test images once the files are
    // written: a directory registration must not hold them for every product.
    struct Release {
        T1L2CAICLDMProductInfo &p;
        ~Release() { p.releaseImages(); }
    } release{*this};

    QVector<int> flags;
    if (!readFlags(fileId, flags))
        return RESULT_READ;
    if (progressCanceled(dialog, 25))
        return RESULT_CANCELED;
    decodeFlags(flags);
    flags = QVector<int>();
    if (progressCanceled(dialog, 28))
        return RESULT_CANCELED;
    const ProductSetting *settings = ProductSetting::getData();
    if (!settings) {
        qDebug() << "read err :productSetting";
        return RESULT_READ;
    }
    const int r = writeGridImages(fileId, imageTable(), m_lat, m_lon, settings->intervalCLDM, dialog);
    if (r != 0) {
        if (r == RESULT_IMAGE_NOT_WRITTEN || r == RESULT_DISK_FULL)
            qDebug() << "Error: fail to output file: " << storagePath;
        return r;
    }
    return progressCanceled(dialog, 69) ? RESULT_CANCELED : RESULT_OK;
}

} // namespace TalirData
