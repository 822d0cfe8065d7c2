/*
 * Keeps the list of bands and their image sizes for the imager products, and reads sizes from
 * either the product file or the metadata file. setBand has to run before setLinePixels, which
 * fills the size maps only for bands in the list. The count and shape helpers reject bad sizes
 * before pixel data is read.
 */
#include "TalirData/T2CAIProductInfo.h"

#include "TalirData/TlkWrapper.h"

#include <QDebug>
#include <QDomElement>

namespace TalirData {

T2CAIProductInfo::T2CAIProductInfo()
{
    sensorName = QStringLiteral("CAI2");
}

T2CAIProductInfo::~T2CAIProductInfo() = default;

void T2CAIProductInfo::setLinePixels(int pixelsA, int linesA, int pixelsB, int linesB)
{
    // With the forward view, bands 1 to 4 get pair A and band 5 gets pair B. An empty list records
    // nothing, and entries of bands no longer listed stay in the maps.
    for (const int b : qAsConst(bandList)) {
        const bool coarse = b == m_lastFwdBand || b == m_lastBand;
        m_pixelsMap[b] = coarse ? pixelsB : pixelsA;
        m_linesMap[b] = coarse ? linesB : linesA;
    }
}

void T2CAIProductInfo::setBand()
{
    // Clearing first keeps a repeated call from listing bands twice; a view that is neither
    // forward nor backward ends with an empty list.
    bandList.clear();
    if (band == BandType::FWD) {
        for (int b = 1; b <= m_lastFwdBand; ++b)
            bandList.append(b);
    } else if (band == BandType::BWD) {
        for (int b = m_lastFwdBand + 1; b <= m_lastBand; ++b)
            bandList.append(b);
    }
}

int T2CAIProductInfo::readCount(hid_t fileId, const char *path, int &count, const char *what)
{
    // The order matters: holdsCount looks at the dataset first, and the reader is not called when
    // it refuses.
    if (!holdsCount(fileId, path) || tlkfuncReadi4s(fileId, path, count) != 0) {
        qDebug().noquote() << QStringLiteral("read err :") + QLatin1String(what);
        return RESULT_READ;
    }
    return RESULT_OK;
}

int T2CAIProductInfo::readCounts(hid_t fileId, std::initializer_list<CountRead> counts)
{
    // Counts read before the failing one keep their new values.
    for (const CountRead &c : counts)
        if (readCount(fileId, c.path, *c.count, c.what) != 0)
            return RESULT_READ;
    return RESULT_OK;
}

bool T2CAIProductInfo::hasPixelShape(hid_t fileId, const char *path, int lines, int pixels, int per)
{
    // A band without a recorded size also ends here, because QMap::value returns 0 for a missing
    // key.
    if (lines <= 0 || pixels <= 0 || per <= 0) {
        qDebug() << "read err :" << path << "for" << lines << "lines of" << pixels << "pixels";
        return false;
    }
    QVector<qint64> shape{lines, pixels};
    // 100 lines of 200 pixels with per = 3 must be [100][200][3]; per = 1 adds no third dimension.
    if (per > 1)
        shape.append(per);
    return hasShape(fileId, path, shape);
}

int T2CAIProductInfo::readMetaIntegers(const QVector<QPair<QString, int *>> &integers,
                                       const QVector<QPair<QString, QString *>> &texts)
{
    QDomElement root;
    if (readMetaDocument(root) != 0)
        return RESULT_META_NOT_READ;
    // Only direct children of the root are visited. A name that never occurs leaves its target as
    // it was and is not an error, so callers see the former value.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        for (const auto &i : integers)
            if (e.tagName() == i.first)
                *i.second = e.text().toInt();
        for (const auto &t : texts)
            if (e.tagName() == t.first)
                *t.second = e.text();
    }
    return RESULT_OK;
}

int T2CAIProductInfo::writeMetaIntegers(const QVector<QPair<QString, int>> &integers)
{
    QVector<QPair<QString, QString>> elements;
    for (const auto &i : integers)
        elements.append({i.first, QString::number(i.second)});
    return writeMetaValues(elements);
}

} // namespace TalirData
