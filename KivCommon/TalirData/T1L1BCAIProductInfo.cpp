#include "TalirData/T1L1BCAIProductInfo.h"

#include "TalirData/ProductSetting.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

#include <QDomElement>

namespace TalirData {

T1L1BCAIProductInfo::T1L1BCAIProductInfo()
{
    satelliteName = QStringLiteral("TALIR");
    sensorName = QStringLiteral("CAI");
    Level = LevelType::L1B;
    band = BandType::OTHER;
    ProductType = T1L1BCAI;
    code = QStringLiteral("TRB0");
    dispItem = tr("放射輝度");
    isLoadedFromList = false;
}

T1L1BCAIProductInfo::~T1L1BCAIProductInfo() = default;

int T1L1BCAIProductInfo::init()
{
    pass = fileName.mid(21, 3).toInt();
    frameNum = fileName.mid(24, 3).toInt();
    for (int b = 1; b <= m_bandNum; ++b)
        bandList.append(b);
    return makeStorageDir(9);
}

void T1L1BCAIProductInfo::setLinePixels(int lines, int pixels)
{
    for (const int b : qAsConst(bandList)) {
        m_linesMap[b] = lines;
        m_pixelsMap[b] = pixels;
    }
}

int T1L1BCAIProductInfo::getPixelLineNum(hid_t fileId)
{
    // A count is the first value of its dataset.
    QVector<short> value;
    if (!holdsCount(fileId, m_numPixelPath) || tlkfuncReadi2s(fileId, m_numPixelPath, value) != 0
        || value.isEmpty()) {
        qDebug() << "read err :pixel";
        return RESULT_READ;
    }
    m_pixels = value.first();
    value.clear();
    if (!holdsCount(fileId, m_numLinePath) || tlkfuncReadi2s(fileId, m_numLinePath, value) != 0
        || value.isEmpty()) {
        qDebug() << "read err :line";
        return RESULT_READ;
    }
    m_lines = value.first();
    setLinePixels(m_lines, m_pixels);
    return RESULT_OK;
}

int T1L1BCAIProductInfo::getObsDate(hid_t fileId)
{
    if (readTimeListPeriod(fileId, m_timePath) != 0) {
        qDebug() << "read err :time";
        return RESULT_READ;
    }
    return checkObsDates();
}

int T1L1BCAIProductInfo::getLatLon(hid_t fileId)
{
    // The positions are an image of lines x pixels like every band: a
    // transposed or flat array (or counts swapped) would place the values
    // wrongly, and the viewer indexes the bands by the counts.
    const QVector<qint64> shape{m_lines, m_pixels};
    if (m_pixels <= 0 || m_lines <= 0 || !hasShape(fileId, m_latPath, shape) || !hasShape(fileId, m_lonPath, shape)) {
        qDebug() << "read err :latlon shape for" << m_lines << "x" << m_pixels;
        return RESULT_READ;
    }
    int code = 0;
    switch (readPositionPair(fileId, m_latPath, m_lonPath, m_lat, m_lon, &code)) {
    case PositionRead::LatitudeFailed:
        qDebug() << "ret =" << code << " getlat NG " << logTime();
        return RESULT_READ;
    case PositionRead::LongitudeFailed:
        qDebug() << "getLon NG " << logTime();
        return RESULT_READ;
    case PositionRead::Ok:
        break;
    }
    // The counts describe every band (the viewer reads the bands by them),
    // so the geolocation must hold exactly one position per pixel.
    const qint64 pixels = qint64(m_pixels) * qint64(m_lines);
    if (m_pixels <= 0 || m_lines <= 0 || m_lat.size() != pixels || m_lon.size() != pixels) {
        qDebug() << "read err :latlon size" << m_lat.size() << m_lon.size() << "for" << m_lines << "x" << m_pixels;
        return RESULT_READ;
    }
    return RESULT_OK;
}

QVector<GridImageSpec> T1L1BCAIProductInfo::imageTable() const
{
    QVector<GridImageSpec> table;
    QVector<double> fill;
    for (const float v : m_inValList)
        fill.append(v);
    for (int k = 0; k < bandList.size(); ++k) {
        const int b = bandList[k];
        GridImageSpec spec;
        spec.dataset = QString::asprintf(m_bandFormat, b).toUtf8();
        spec.stored = GridElement::Float32;
        spec.image = GridElement::Float32;
        spec.fillValues = fill;
        spec.outputName = QStringLiteral("band%1_image.bin").arg(b);
        spec.progress = {30 + 10 * k, 32 + 10 * k, 37 + 10 * k, 38 + 10 * k};
        spec.logName = QStringLiteral("band:%1").arg(b);
        // Each band is an image of the product's lines and pixels.
        spec.shape = {m_lines, m_pixels};
        table.append(spec);
    }
    return table;
}

int T1L1BCAIProductInfo::readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog)
{
    if (progressCanceled(dialog, 25))
        return RESULT_CANCELED;
    const ProductSetting *settings = ProductSetting::getData();
    if (!settings) {
        qDebug() << "read err :productSetting";
        return RESULT_READ;
    }
    // Nothing reads the positions after the images: handed over, they are
    // freed as soon as the lookup is built (and a directory registration
    // does not hold them for every product).
    const int r = writeGridImages(fileId, imageTable(), std::move(m_lat), std::move(m_lon), settings->intervalTRB0,
                                  dialog);
    m_lat = QVector<float>();
    m_lon = QVector<float>();
    if (r != 0)
        return r;
    return progressCanceled(dialog, 69) ? RESULT_CANCELED : RESULT_OK;
}

int T1L1BCAIProductInfo::WriteMetaData()
{
    return writeMetaValues({{QStringLiteral("pixels"), QString::number(m_pixels)},
                            {QStringLiteral("line"), QString::number(m_lines)}});
}

int T1L1BCAIProductInfo::ReadMetaData()
{
    QDomElement root;
    if (readMetaDocument(root) != 0)
        return RESULT_META_NOT_READ;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("pixels"))
            m_pixels = e.text().toInt();
        else if (e.tagName() == QLatin1String("line"))
            m_lines = e.text().toInt();
    }
    for (int b = 1; b <= m_bandNum; ++b)
        bandList.append(b);
    setLinePixels(m_lines, m_pixels);
    return RESULT_OK;
}

} // namespace TalirData
