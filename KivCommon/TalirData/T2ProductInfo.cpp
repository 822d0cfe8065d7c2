/*
 * Fills the observation period as text: the first string of each of two datasets is converted and
 * stored, and only when both have been read are they checked as dates.
 */
#include "TalirData/T2ProductInfo.h"

#include "TalirData/TlkWrapper.h"

#include <QDebug>

namespace TalirData {

T2ProductInfo::T2ProductInfo()
{
    satelliteName = QStringLiteral("TALIR2");
    isLoadedFromList = false;
}

T2ProductInfo::~T2ProductInfo() = default;

QString T2ProductInfo::cnvTimeFromTalir2Time(QString time)
{
    // Must come before the replacements, which would turn "-" into "/", a text that isT2DateText
    // does not accept as "no date".
    if (time == QLatin1String("-"))
        return time;
    time.replace(QLatin1Char('-'), QLatin1Char('/'));
    time.replace(QLatin1Char('T'), QLatin1Char(' '));
    time.remove(QLatin1Char('Z'));
    // The fraction is cut, not rounded: seconds of 56.789999 become 56.789.
    return time.left(23);
}

bool T2ProductInfo::isT2DateText(const QString &text)
{
    return text == QLatin1String("-") || isDateText(text, dateTextFormat());
}

int T2ProductInfo::readT2Time(hid_t fileId, const QString &path, QString &time)
{
    QVector<QString> strings;
    const QByteArray name = path.toUtf8();
    if (tlkfuncReadCar(fileId, name.constData(), strings) != 0 || strings.isEmpty())
        return RESULT_READ;
    time = cnvTimeFromTalir2Time(strings.first());
    return RESULT_OK;
}

int T2ProductInfo::checkT2ObsDates() const
{
    for (const QString *date : {&startDate, &endDate}) {
        if (!isT2DateText(*date)) {
            // The text may be anything the file held: logged shortened.
            qDebug() << "read err :time" << date->left(31) << "is no date";
            return RESULT_READ;
        }
    }
    return RESULT_OK;
}

int T2ProductInfo::getObsDate(hid_t fileId)
{
    if (readT2Time(fileId, m_startDatePath, startDate) != 0)
        return RESULT_READ;
    if (readT2Time(fileId, m_endDatePath, endDate) != 0)
        return RESULT_READ;
    // When this check fails, both members keep the refused texts, so a caller must go by the
    // result.
    return checkT2ObsDates();
}

} // namespace TalirData
