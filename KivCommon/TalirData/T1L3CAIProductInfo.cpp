#include "TalirData/T1L3CAIProductInfo.h"

#include "TalirData/TlkWrapper.h"

#include <climits>
#include <cmath>

namespace TalirData {

T1L3CAIProductInfo::T1L3CAIProductInfo()
{
    sensorName = QStringLiteral("CAI");
    m_numLonPath = QStringLiteral("/attribute/numLongitude");
    m_numLatPath = QStringLiteral("/attribute/numLatitude");
    setBand();
}

T1L3CAIProductInfo::~T1L3CAIProductInfo() = default;

void T1L3CAIProductInfo::setBand()
{
    bandList = {1, 2, 3, 4};
}

bool T1L3CAIProductInfo::readBound(hid_t fileId, const char *path, double limit, float &value)
{
    QVector<QString> texts;
    if (tlkfuncReadCar(fileId, path, texts) != 0 || texts.isEmpty())
        return false;
    bool ok = false;
    value = texts.first().trimmed().toFloat(&ok);
    // A bound that is no number would place the grid at 0, 0.
    if (!ok || !std::isfinite(value) || std::fabs(double(value)) > limit) {
        qDebug() << "read err : bound" << texts.first().left(32) << "of" << path;
        return false;
    }
    return true;
}

int T1L3CAIProductInfo::setLatLon(hid_t fileId, QVector<float> &lat, QVector<float> &lon, float step)
{
    float west = 0.0f;
    float north = 0.0f;
    if (!readBound(fileId, m_westPath, 180.0, west) || !readBound(fileId, m_northPath, 90.0, north))
        return RESULT_READ;
    const qint64 n = gridPoints();
    if (checkGridCounts() != 0 || n > qint64(INT_MAX)) {
        qDebug() << "setLatLon" << ":" << 64 << ": fail to resize, m_line*m_pixel:" << n;
        return RESULT_READ;
    }
    lat.resize(int(n));
    lon.resize(int(n));
    int k = 0;
    for (int i = 0; i < m_line; ++i) {
        const float a = north - float(i) * step;
        for (int j = 0; j < m_pixel; ++j) {
            float b = west + float(j) * step;
            if (b >= 180.0f)
                b -= 360.0f;
            lat[k] = a;
            lon[k] = b;
            ++k;
        }
    }
    return RESULT_OK;
}

int T1L3CAIProductInfo::writeGridTable(hid_t fileId, const QVector<GridImageSpec> &table, float step,
                                       double cellSize, CstmForm::ProgressThreadDialog &dialog)
{
    // Every value dataset is checked before the positions are made: a
    // dataset of another layout would place its values at the wrong points.
    // Its length is not compared: a grid point beyond its values has none.
    if (checkGridCounts() != 0)
        return RESULT_READ;
    QVector<GridImageSpec> rows = table;
    for (GridImageSpec &spec : rows) {
        if (!spec.values && !holdsRowsOf(fileId, spec.dataset.constData(), m_pixel))
            return RESULT_READ;
        spec.valuesMayEndEarly = true;
    }
    QVector<float> lat;
    QVector<float> lon;
    const int r = setLatLon(fileId, lat, lon, step);
    if (r != 0) {
        qDebug() << "failt to set latlonMap ret: " << r;
        return RESULT_READ;
    }
    // Handed over, the positions are freed as soon as the lookup is built.
    return writeGridImages(fileId, rows, std::move(lat), std::move(lon), cellSize, dialog, level3RunOptions());
}

} // namespace TalirData
