/*
 * Turns lists of soundings into a KML document built in memory as a DOM tree and then saved to one
 * file. The write method lays down the xml declaration, the kml root and one Document element,
 * adds a single shared style, and then walks each point set and appends a placemark for every
 * sounding that passes the time and position test. The placemarks refer to the style by its id, so
 * both must use the same constant. The target file is opened only once the tree is complete.
 */
#include "TalirData/KMLFile.h"

#include "TalirData/FTSPointDataAccessor.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QTextStream>
#include <QtMath>

#include <algorithm>

namespace TalirData {

namespace {

const char KML_NAMESPACE[] = "http://earth.google.com/kml/2.1";
const char PIN_ICON[] = "http://maps.google.com/mapfiles/kml/shapes/placemark_circle_highlight.png";
const char STYLE_ID[] = "kiv_tram";
constexpr int SAVE_INDENT = 4;

// Creates the element, hangs it under parent and returns a handle to the same node, so callers can
// go on adding children to it. The default text is a null string and adds no text node, while an
// empty string that is not null still adds one.
QDomElement appendElement(QDomDocument &doc, QDomNode &parent, const QString &name, const QString &text = QString())
{
    QDomElement e = doc.createElement(name);
    if (!text.isNull())
        e.appendChild(doc.createTextNode(text));
    parent.appendChild(e);
    return e;
}

void appendStyle(QDomDocument &doc, QDomElement &document)
{
    QDomElement style = appendElement(doc, document, QStringLiteral("Style"));
    style.setAttribute(QStringLiteral("id"), QLatin1String(STYLE_ID));
    QDomElement iconStyle = appendElement(doc, style, QStringLiteral("IconStyle"));
    QDomElement icon = appendElement(doc, iconStyle, QStringLiteral("Icon"));
    appendElement(doc, icon, QStringLiteral("href"), QLatin1String(PIN_ICON));
}

// The index must be inside all three lists, because at() does not accept one beyond the end; write
// ensures this with its count. The time is cut to its first 19 characters, the length of a text
// such as "2020/01/31 12:34:56", so fractions of a second after it do not show in the name.
void appendPlacemark(QDomDocument &doc, QDomElement &document, const FTSPointDataAccessor &set, int i)
{
    const QString satellite = set.productType == T1L1BFTS ? QStringLiteral("TALIR") : QStringLiteral("TALIR2");
    QDomElement placemark = appendElement(doc, document, QStringLiteral("Placemark"));
    appendElement(doc, placemark, QStringLiteral("name"), set.timeList.at(i).left(19) + QLatin1Char(' ') + satellite);
    appendElement(doc, placemark, QStringLiteral("description"),
                  QStringLiteral("productname: ") + set.fileName + QLatin1Char('\n') + QStringLiteral("path: ")
                      + QString::number(set.pass));
    appendElement(doc, placemark, QStringLiteral("styleUrl"), QLatin1Char('#') + QLatin1String(STYLE_ID));
    QDomElement point = appendElement(doc, placemark, QStringLiteral("Point"));
    // KML puts the longitude first. Latitude 35.5 and longitude 139.25 become
    // "139.2500,35.5000,0", with fixed notation so that no exponent can appear.
    appendElement(doc, point, QStringLiteral("coordinates"),
                  QString::number(double(set.lonList.at(i)), 'f', 4) + QLatin1Char(',')
                      + QString::number(double(set.latList.at(i)), 'f', 4) + QStringLiteral(",0"));
}

// A sounding is exported with a time and a position on the globe: a fill
// value of any kind (-999, -8192, NaN) lies outside -90..90 or -180..180
// and would be a placemark no reader can place.
bool isExported(const FTSPointDataAccessor &set, int i)
{
    const float lat = set.latList.at(i);
    const float lon = set.lonList.at(i);
    return !set.timeList.at(i).isEmpty() && lat >= -90.0f && lat <= 90.0f && lon >= -180.0f && lon <= 180.0f;
}

} // namespace

KMLFile::KMLFile(const QString &filePath) : m_filePath(filePath) {}

KMLFile::~KMLFile() = default;

bool KMLFile::write(const QList<FTSPointDataAccessor *> &pointSets)
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement kml = doc.createElement(QStringLiteral("kml"));
    kml.setAttribute(QStringLiteral("xmlns"), QLatin1String(KML_NAMESPACE));
    doc.appendChild(kml);
    QDomElement document = appendElement(doc, kml, QStringLiteral("Document"));
    appendStyle(doc, document);

    for (const FTSPointDataAccessor *set : pointSets) {
        if (!set)
            continue;
        // The walk never goes past the shortest list, whatever the count says.
        const int count = std::min({set->soundingNum, set->latList.size(), set->lonList.size(),
                                    set->timeList.size()});
        for (int i = 0; i < count; ++i) {
            if (isExported(*set, i))
                appendPlacemark(doc, document, *set, i);
        }
    }

    QFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qDebug() << QCoreApplication::translate("KMLFile", "ファイルオープン失敗") << m_filePath;
        return false;
    }
    QTextStream stream(&file);
    // The codec has to agree with the encoding named in the xml declaration above, which save is
    // told to follow.
    stream.setCodec("UTF-8");
    doc.save(stream, SAVE_INDENT, QDomNode::EncodingFromDocument);
    stream.flush();
    // The text stream and the file each buffer, so both are flushed before their state is judged;
    // closing can fail too, hence the second look at the error afterwards.
    const bool written = stream.status() == QTextStream::Ok && file.flush() && file.error() == QFileDevice::NoError;
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        qDebug() << "KML write failed:" << m_filePath << file.errorString();
        return false;
    }
    return true;
}

} // namespace TalirData
