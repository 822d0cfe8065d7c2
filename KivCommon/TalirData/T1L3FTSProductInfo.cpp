/*
 * Resamples one mixing ratio dataset to an image, using the positions stored beside it. The
 * constructor picks the dataset by product type, getLatLon loads the positions, and readProduct
 * checks them against the grid, writes the image and then frees them. The grid size and the
 * positions must therefore be read before each readProduct.
 */
#include "TalirData/T1L3FTSProductInfo.h"

#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

#include <QFileInfo>

#include <cmath>

namespace TalirData {

T1L3FTSProductInfo::T1L3FTSProductInfo(TalirData::ProductType type)
{
    ProductType = type;
    sensorName = QStringLiteral("FTS");
    band = BandType::SWIR;
    m_numLonPath = QStringLiteral("/Attribute/numLongitude");
    m_numLatPath = QStringLiteral("/Attribute/numLatitude");
    switch (type) {
    case T1L3FTS_C01S:
        code = QStringLiteral("C01S(L3)");
        m_dataPath = QStringLiteral("/Data/mixingRatio/XCO2");
        dispItem = tr("XCO2推定値");
        break;
    case T1L3FTS_C02S:
        code = QStringLiteral("C02S(L3)");
        m_dataPath = QStringLiteral("/Data/mixingRatio/XCH4");
        dispItem = tr("XCH4推定値");
        break;
    // An unknown type leaves early, so m_dataPath stays "uninitialized" and m_inValList stays
    // empty.
    default:
        qDebug() << "Unknown ProductType type: " << int(type);
        code = QStringLiteral("UNKNOWN");
        return;
    }
    m_inValList = {-9999.0f};
}

T1L3FTSProductInfo::~T1L3FTSProductInfo() = default;

int T1L3FTSProductInfo::getLatLon(hid_t fileId)
{
    // This local status hides the member that holds the product code, which is left untouched.
    int code = 0;
    const PositionRead read = readPositionPair(fileId, m_latPath, m_lonPath, m_lat, m_lon, &code);
    if (read != PositionRead::Ok) {
        qDebug() << "read err: " << (read == PositionRead::LatitudeFailed ? m_latPath : m_lonPath)
                 << " ret: " << code;
        return RESULT_READ;
    }
    return RESULT_OK;
}

double T1L3FTSProductInfo::readInterval(hid_t fileId) const
{
    QVector<float> interval;
    const int r = tlkfuncReadr4(fileId, m_intervalPath, interval);
    // An empty dataset counts as a failure even when the read itself returns 0, because first()
    // needs an element.
    if (r != 0 || interval.isEmpty()) {
        qDebug() << "read err: " << m_intervalPath << " ret: " << r;
        return 0.0;
    }
    // A tiny interval would make a lookup without cells, a huge one a
    // search over the whole globe.
    // Compared as stored: the float nearest 0.01 is a little below it.
    const float f = interval.first();
    const double v = double(f);
    // The isfinite test is needed for NaN, which compares false with both bounds and would
    // otherwise pass the range check.
    if (!std::isfinite(f) || f < float(MIN_INTERVAL) || f > float(MAX_INTERVAL)) {
        qDebug() << "read err: " << m_intervalPath << "interval" << v << "outside" << MIN_INTERVAL << "to"
                 << MAX_INTERVAL;
        return 0.0;
    }
    return v;
}

int T1L3FTSProductInfo::readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog)
{
    // Nothing reads the positions once the image is written: a directory
    // registration must not hold them for every product.
    struct Release {
        // Being a local object, it runs its destructor on every return below, cancel and errors
        // included. Assigning new vectors lets go of the storage, while clear() may keep the
        // capacity. A second readProduct without a new getLatLon then fails the size check.
        T1L3FTSProductInfo &p;
        ~Release()
        {
            p.m_lat = QVector<float>();
            p.m_lon = QVector<float>();
        }
    } release{*this};

    if (progressCanceled(dialog, 25))
        return RESULT_CANCELED;
    const double interval = readInterval(fileId);
    // readInterval reports any failure as 0.0, which cannot be confused with an accepted interval
    // because those start near 0.01.
    if (interval <= 0.0)
        return RESULT_READ;

    GridImageSpec spec;
    spec.dataset = m_dataPath.toUtf8();
    for (const float v : qAsConst(m_inValList))
        spec.fillValues.append(v);
    // "/Data/mixingRatio/XCO2" gives "XCO2.bin".
    spec.outputName = QFileInfo(m_dataPath).completeBaseName() + QStringLiteral(".bin");
    spec.progress.beforeResample = 40;
    spec.progress.beforeWrite = 60;
    spec.logName = m_dataPath;

    // One position and one value per grid point.
    const qint64 n = gridPoints();
    // Totals alone would accept a transposed grid: 180 x 360 and 360 x 180 both hold 64800 values.
    // The shape checks tie rows to m_line and columns to m_pixel, so position i and value i belong
    // to the same grid point.
    if (m_lat.size() != n || m_lon.size() != n || !hasShape(fileId, m_latPath, {m_line, m_pixel})
        || !hasShape(fileId, m_lonPath, {m_line, m_pixel}) || !tableHoldsGrid(fileId, {spec})) {
        qDebug() << "read err: positions" << m_lat.size() << m_lon.size() << "for" << m_line << "x" << m_pixel;
        return RESULT_READ;
    }
    // The file's own interval is passed as the cell size, in place of a fixed grid step.
    const int r = writeGridImages(fileId, {spec}, m_lat, m_lon, interval, dialog, level3RunOptions());
    if (r != 0)
        return r;
    return progressCanceled(dialog, 69) ? RESULT_CANCELED : RESULT_OK;
}

} // namespace TalirData
