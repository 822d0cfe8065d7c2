/*
 * Supplies the common reading steps of the level 3 products: grid counts, observation period and
 * shape checks. Derived classes set the count paths or override a reader, and share
 * checkGridCounts and readPeriod so that the same rules apply to each. Every step returns a
 * status, and a failure can leave members from earlier steps already changed.
 */
#include "TalirData/T1L3ProductInfo.h"

#include "TalirData/TlkWrapper.h"

namespace TalirData {

namespace {

// Works on a copy because replace changes the string in place. "2010-03-01" gives "2010/03/01
// 00:00:00.000" as begin and "2010/03/01 23:59:59.999" as end, so the last day is covered in full.
QString dayDate(const QString &text, bool isEnd)
{
    return QString(text).replace(QLatin1Char('-'), QLatin1Char('/'))
        + (isEnd ? QStringLiteral(" 23:59:59.999") : QStringLiteral(" 00:00:00.000"));
}

} // namespace

T1L3ProductInfo::T1L3ProductInfo()
{
    satelliteName = QStringLiteral("TALIR");
    Level = LevelType::L3;
    isLoadedFromList = false;
}

T1L3ProductInfo::~T1L3ProductInfo() = default;

int T1L3ProductInfo::init()
{
    return makeStorageDir(9);
}

int T1L3ProductInfo::WriteMetaData()
{
    return RESULT_OK;
}

int T1L3ProductInfo::ReadMetaData()
{
    return RESULT_OK;
}

int T1L3ProductInfo::checkGridCounts() const
{
    // A count can be read without error and still be zero or negative; this stops it before
    // gridPoints and the shape checks use it.
    if (m_line < 1 || m_pixel < 1) {
        qDebug() << "read err : grid of" << m_line << "rows of" << m_pixel << "columns";
        return RESULT_READ;
    }
    return RESULT_OK;
}

int T1L3ProductInfo::getPixelLineNum(hid_t fileId)
{
    // The pairs point at the members, so the 32-bit value is read straight into m_line, then
    // m_pixel. A failure on the second leaves the first updated.
    for (const auto &count : {qMakePair(&m_numLatPath, &m_line), qMakePair(&m_numLonPath, &m_pixel)}) {
        const QByteArray path = count.first->toUtf8();
        // A count is the first value of its dataset.
        const int r = holdsCount(fileId, path.constData()) ? tlkfuncReadi4s(fileId, path.constData(), *count.second)
                                                              : RESULT_NG;
        if (r != 0) {
            qDebug() << "read err: " << *count.first << " ret: " << r;
            return RESULT_READ;
        }
    }
    return checkGridCounts();
}

int T1L3ProductInfo::readPeriod(hid_t fileId, QString (*toDate)(const QString &, bool))
{
    for (const bool isEnd : {false, true}) {
        const char *path = isEnd ? m_endDatePath : m_beginDatePath;
        QVector<QString> texts;
        const int r = tlkfuncReadCar(fileId, path, texts);
        if (r != 0 || texts.isEmpty()) {
            qDebug() << "read err: " << path << " ret: " << r;
            return RESULT_READ;
        }
        (isEnd ? endDate : startDate) = toDate(texts.first(), isEnd);
    }
    // The check runs only here, once both dates are set, since neither is complete evidence of a
    // period alone.
    return checkObsDates();
}

int T1L3ProductInfo::getObsDate(hid_t fileId)
{
    return readPeriod(fileId, dayDate);
}

GridRunOptions T1L3ProductInfo::level3RunOptions()
{
    GridRunOptions options;
    options.writesInFlight = 1;
    return options;
}

bool T1L3ProductInfo::tableHoldsGrid(hid_t fileId, const QVector<GridImageSpec> &table) const
{
    // A row with its own values source has no dataset to compare and is skipped. An empty table
    // gives true.
    for (const GridImageSpec &spec : table)
        if (!spec.values && !hasShape(fileId, spec.dataset.constData(), {m_line, m_pixel}))
            return false;
    return true;
}

} // namespace TalirData
