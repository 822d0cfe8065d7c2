#include "TalirData/T2L2FTSProductInfo.h"

#include "TalirData/ProductSetting.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

namespace TalirData {

T2L2FTSProductInfo::T2L2FTSProductInfo()
{
    Level = LevelType::L2;
}

T2L2FTSProductInfo::~T2L2FTSProductInfo() = default;

int T2L2FTSProductInfo::init()
{
    return makeStorageDir(11);
}

int T2L2FTSProductInfo::WriteMetaData()
{
    return RESULT_OK;
}

int T2L2FTSProductInfo::ReadMetaData()
{
    return RESULT_OK;
}

int T2L2FTSProductInfo::getLatLon(hid_t fileId)
{
    if (tlkfuncReadr4(fileId, m_latPath, m_lat) != 0) {
        qDebug() << "read err :Lat";
        return RESULT_READ;
    }
    if (tlkfuncReadr4(fileId, m_lonPath, m_lon) != 0) {
        qDebug() << "read err :Lon";
        return RESULT_READ;
    }
    // One latitude and one longitude per sounding, laid out alike.
    QVector<qint64> latShape;
    QVector<qint64> lonShape;
    if (tlkfuncReadDims(fileId, m_latPath, latShape) != 0 || tlkfuncReadDims(fileId, m_lonPath, lonShape) != 0
        || !(holdsLayout(lonShape, latShape) || holdsLayout(latShape, lonShape))) {
        qDebug() << "read err :Lat/Lon" << m_lat.size() << m_lon.size();
        return RESULT_READ;
    }
    return RESULT_OK;
}

int T2L2FTSProductInfo::getObsPoint(hid_t fileId)
{
    const int r = holdsCount(fileId, m_numSoundingPath) ? tlkfuncReadi4s(fileId, m_numSoundingPath, m_soundingNum)
                                                            : RESULT_NG;
    if (r != 0) {
        qDebug() << "read err :numScan ret: " << r;
        return RESULT_READ;
    }
    return RESULT_OK;
}

GridImageSpec T2L2FTSProductInfo::quantityRow(const char *dataset, GridElement element, const QVector<double> &invalid,
                                              const QString &file) const
{
    GridImageSpec spec;
    spec.dataset = dataset;
    spec.stored = element;
    spec.image = element;
    spec.fillValues = invalid;
    // One value per position (N values, or N x 1): a dataset of another
    // layout (transposed, of other soundings) is refused before anything is
    // written. The
    // count says how many of the soundings are placed; positions and values
    // holding fewer are refused as well.
    spec.shape = {qint64(m_lat.size())};
    spec.sampleCount = m_soundingNum;
    spec.outputName = file;
    spec.logName = file;
    return spec;
}

int T2L2FTSProductInfo::readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog)
{
    if (progressCanceled(dialog, 25))
        return RESULT_CANCELED;
    if (m_soundingNum < 0) {
        qDebug() << "read err :numScan" << m_soundingNum;
        return RESULT_READ;
    }
    const ProductSetting *settings = ProductSetting::getData();
    if (!settings) {
        qDebug() << "read err :productSetting";
        return RESULT_READ;
    }
    // Every value is read (then progress 60) before the first image is
    // written; the cancel flag is polled between the images as well.
    GridRunOptions options;
    options.readAllFirst = true;
    options.afterReading = 60;
    // A product without soundings still writes its images, all without
    // data; one whose soundings all lack a usable position is refused.
    options.allowNoPosition = m_soundingNum == 0;
    const int r = writeGridImages(fileId, imageTable(), m_lat, m_lon, gridInterval(*settings), dialog, options);
    // Nothing reads the positions after the images.
    m_lat = QVector<float>();
    m_lon = QVector<float>();
    if (r != 0) {
        qDebug() << "read err :writeImageData ret: " << r;
        return r;
    }
    return progressCanceled(dialog, 69) ? RESULT_CANCELED : RESULT_OK;
}

} // namespace TalirData
