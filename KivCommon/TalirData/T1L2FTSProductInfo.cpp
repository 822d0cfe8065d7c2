/*
 * Turns the retrieved values of a spectrometer product into one grid image per layer. readProduct
 * reads the scan count, checks it against m_lat and m_lon, loads the values into m_data, derives
 * the row length and hands a table with one entry per layer to writeGridImages. The positions must
 * already be loaded, and the derived class must have set ProductType, m_dataPath, m_layerNum and
 * m_inValList, because these choose the dataset, the layers and the cell size.
 */
#include "TalirData/T1L2FTSProductInfo.h"

#include "TalirData/ProductSetting.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

namespace TalirData {

T1L2FTSProductInfo::T1L2FTSProductInfo()
{
    sensorName = QStringLiteral("FTS");
}

T1L2FTSProductInfo::~T1L2FTSProductInfo() = default;

int T1L2FTSProductInfo::writeMetaData(int)
{
    return RESULT_OK;
}

int T1L2FTSProductInfo::readObservedData(hid_t fileId)
{
    const QByteArray path = m_dataPath.toUtf8();
    const int r = tlkfuncReadr4(fileId, path.constData(), m_data);
    if (r != 0) {
        qDebug() << "Fail to read" << m_dataPath << ", tlkfuncReadr4 returns: " << r;
        return RESULT_READ;
    }
    return RESULT_OK;
}

// Needs m_data loaded and numScan of at least 1, because it divides by the count. With 100 scans
// and 28 layers, 2800 values give rows of 28 and 3000 give rows of 30, whose last two values go
// unused; 2700 are too few and 2850 leave a remainder, so both return -1.
qint64 T1L2FTSProductInfo::rowLength(hid_t fileId) const
{
    const qint64 size = m_data.size();
    // Widened so that the product with the layer count cannot overflow an int.
    const qint64 scans = numScan;
    if (size < scans * qint64(m_layerNum)) {
        qDebug() << "Error: number of data is too small (num:" << size << "to get specified layer data.";
        return -1;
    }
    if (size % scans != 0) {
        qDebug() << "Error: m_data.size() % numScan != 0, something is wrong";
        return -1;
    }
    // The values are rows, one per scan, or one flat list of them (a single
    // value per scan may be a list of scans): rows of other scans would put
    // the values of one scan at another.
    QVector<qint64> dims;
    // For 100 scans, 100 x 28 and a flat 2800 pass; 28 x 100 holds as many values but is refused.
    if (tlkfuncReadDims(fileId, m_dataPath.toUtf8().constData(), dims) != 0 || dims.isEmpty()
        || (dims.size() > 1 && dims.first() != scans)) {
        qDebug() << "read err : shape of" << m_dataPath << dims << "for" << scans << "scans";
        return -1;
    }
    return size / scans;
}

// Missing settings also give 0, which readProduct turns into RESULT_READ before an image is
// written.
double T1L2FTSProductInfo::lookupCellSize() const
{
    const ProductSetting *settings = ProductSetting::getData();
    if (!settings)
        return 0.0;
    switch (ProductType) {
    case T1L2FTSSWIR_C01S:
    case T1L2FTSSWIR_C02S:
    case T1L2FTSSWIR_C03S:
        return settings->intervalT1L2FTSSWIR;
    case T1L2FTSTIR_P01T:
    case T1L2FTSTIR_P02T:
        return settings->intervalT1L2FTSTIR;
    default:
        return 0.0;
    }
}

QVector<GridImageSpec> T1L2FTSProductInfo::layerTable(qint64 row) const
{
    QVector<double> fill;
    for (const float v : m_inValList)
        fill.append(v);
    // Integer division: 22 layers advance from 40 to 61 by 1, while 28 layers give a step of 0 and
    // stay at 40. The layer count must not be 0.
    const int step = 25 / m_layerNum;
    QVector<GridImageSpec> table;
    for (int i = 0; i < m_layerNum; ++i) {
        GridImageSpec spec;
        // Reads m_data through this when called, not when the table is built, so the values must
        // stay loaded until writeGridImages returns. With rows of 30, layer 2 of scan 3 is value 3
        // x 30 + 2 = 92.
        spec.values = [this, i, row](GridValues &out) {
            const qint64 scans = numScan;
            out.f32.resize(int(scans));
            const float *src = m_data.constData() + i;
            for (qint64 j = 0; j < scans; ++j)
                out.f32[int(j)] = src[j * row];
            return int(RESULT_OK);
        };
        spec.fillValues = fill;
        spec.outputName = QStringLiteral("retrieved%1.bin").arg(i);
        spec.progress.beforeRead = i * step + 40;
        if (i == 0)
            spec.progress.beforePositions = 39;
        spec.logName = QStringLiteral("layer:%1").arg(i);
        table.append(spec);
    }
    return table;
}

int T1L2FTSProductInfo::readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog)
{
    // Nothing reads the positions and values once the images are written:
    // a directory registration must not hold them for every product.
    struct Release {
        T1L2FTSProductInfo &p;
        ~Release()
        {
            p.releasePositions();
            p.m_data = QVector<float>();
        }
    } release{*this};

    if (progressCanceled(dialog, 25))
        return RESULT_CANCELED;
    // The count is the first value of its dataset.
    const int r = holdsCount(fileId, m_numScanPath) ? tlkfuncReadi4s(fileId, m_numScanPath, numScan) : RESULT_NG;
    if (r != 0) {
        qDebug() << "read err :numScan ret: " << r;
        return RESULT_READ;
    }
    // Every scan has one position; without a scan there is no row length.
    if (numScan < 1 || m_lat.size() != numScan || m_lon.size() != numScan) {
        qDebug() << "read err :numScan" << numScan << "for" << m_lat.size() << "latitudes and" << m_lon.size()
                 << "longitudes";
        return RESULT_READ;
    }
    const int observed = readObservedData(fileId);
    if (observed != 0) {
        qDebug() << "read err :readObservedData ret: " << observed;
        return RESULT_READ;
    }
    const qint64 row = rowLength(fileId);
    if (row < 1)
        return RESULT_READ;
    if (progressCanceled(dialog, 35))
        return RESULT_CANCELED;
    const double cell = lookupCellSize();
    if (cell <= 0.0) {
        qDebug() << "read err :no lookup cell size for type" << int(ProductType);
        return RESULT_READ;
    }
    const int written = writeGridImages(fileId, layerTable(row), m_lat, m_lon, cell, dialog);
    if (written != 0)
        return written;
    setProgress(dialog, 69);
    return RESULT_OK;
}

} // namespace TalirData
