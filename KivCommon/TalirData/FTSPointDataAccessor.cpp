#include "TalirData/FTSPointDataAccessor.h"

#include <QDomDocument>

#include <algorithm>

namespace TalirData {

namespace {

// Significant digits of a stored coordinate: enough for a float to come
// back exactly, far below a metre on the ground.
constexpr int COORDINATE_DIGITS = 9;

// Appends <name>text</name> with the attribute id.
void appendValue(QDomDocument &doc, QDomElement &parent, const QString &name, int id, const QString &text)
{
    QDomElement e = doc.createElement(name);
    e.setAttribute(QStringLiteral("id"), QString::number(id));
    e.appendChild(doc.createTextNode(text));
    parent.appendChild(e);
}

void appendCount(QDomDocument &doc, QDomElement &root, const QString &name, int value)
{
    QDomElement e = doc.createElement(name);
    e.appendChild(doc.createTextNode(QString::number(value)));
    root.appendChild(e);
}

void appendCoordinates(QDomDocument &doc, QDomElement &root, const QString &name, const QVector<float> &list)
{
    QDomElement e = doc.createElement(name);
    for (int k = 0; k < list.size(); ++k)
        appendValue(doc, e, QStringLiteral("val"), k + 1, QString::number(double(list.at(k)), 'g', COORDINATE_DIGITS));
    root.appendChild(e);
}

void readCoordinates(const QDomNode &list, QVector<float> &out)
{
    for (QDomNode child = list.firstChild(); !child.isNull(); child = child.nextSibling())
        out.append(child.toElement().text().toFloat());
}

// A count above the entries behind it is lowered to them; -999 (not read)
// and other non-positive counts stay.
void clampCount(int &count, int available)
{
    if (count > available)
        count = std::max(available, 0);
}

} // namespace

FTSPointDataAccessor::FTSPointDataAccessor() = default;
FTSPointDataAccessor::~FTSPointDataAccessor() = default;

void FTSPointDataAccessor::CopyData(const QString &name, const QString &fullName, const QString &path,
                                    const ProductType &type)
{
    fileName = name;
    fileFullName = fullName;
    storagePath = path;
    productType = type;
}

int FTSPointDataAccessor::pointMetaDataRead(QDomNode &node)
{
    for (; !node.isNull(); node = node.nextSibling()) {
        const QString tag = node.toElement().tagName();
        if (tag == QLatin1String("soundingNum")) {
            soundingNum = node.toElement().text().toInt();
        } else if (tag == QLatin1String("soundingNumCAM")) {
            soundingNumCAM = node.toElement().text().toInt();
        } else if (tag == QLatin1String("soundingNumSWIR")) {
            soundingNumSWIR = node.toElement().text().toInt();
        } else if (tag == QLatin1String("soundingNumTIR")) {
            soundingNumTIR = node.toElement().text().toInt();
        } else if (tag == QLatin1String("latList")) {
            readCoordinates(node, latList);
        } else if (tag == QLatin1String("lonList")) {
            readCoordinates(node, lonList);
        } else if (tag == QLatin1String("timeList")) {
            for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
                timeList.append(child.toElement().text());
        } else if (tag == QLatin1String("CAMList")) {
            for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
                const QDomElement e = child.toElement();
                if (e.tagName() == QLatin1String("index"))
                    CAMIndexList.append(e.text().toInt());
                else if (e.tagName() == QLatin1String("image"))
                    CAMImageList.append(e.text());
            }
        }
    }

    // The consumers walk the counts over the lists: a file whose counts
    // promise more entries than its lists hold must not lead them past the
    // end.
    boundCounts();
    return 0;
}

void FTSPointDataAccessor::boundCounts()
{
    clampCount(soundingNum, std::min({latList.size(), lonList.size(), timeList.size()}));
    // Every camera index needs its image entry.
    if (CAMIndexList.size() > CAMImageList.size())
        CAMIndexList.resize(CAMImageList.size());
    clampCount(soundingNumCAM, CAMIndexList.size());
}

int FTSPointDataAccessor::pointMetaDataWrite(QDomDocument &doc, QDomElement &root)
{
    appendCount(doc, root, QStringLiteral("soundingNum"), soundingNum);
    appendCount(doc, root, QStringLiteral("soundingNumCAM"), soundingNumCAM);
    appendCount(doc, root, QStringLiteral("soundingNumSWIR"), soundingNumSWIR);
    appendCount(doc, root, QStringLiteral("soundingNumTIR"), soundingNumTIR);
    appendCoordinates(doc, root, QStringLiteral("latList"), latList);
    appendCoordinates(doc, root, QStringLiteral("lonList"), lonList);

    QDomElement times = doc.createElement(QStringLiteral("timeList"));
    for (int k = 0; k < timeList.size(); ++k)
        appendValue(doc, times, QStringLiteral("val"), k + 1, timeList.at(k));
    root.appendChild(times);

    if (!CAMIndexList.isEmpty()) {
        // Pairs only: an index without its image would shift every later
        // pair when the file is read back.
        QDomElement cam = doc.createElement(QStringLiteral("CAMList"));
        const int pairs = std::min(CAMIndexList.size(), CAMImageList.size());
        for (int k = 0; k < pairs; ++k) {
            appendValue(doc, cam, QStringLiteral("index"), k + 1, QString::number(CAMIndexList.at(k)));
            appendValue(doc, cam, QStringLiteral("image"), k + 1, CAMImageList.at(k));
        }
        root.appendChild(cam);
    }
    return 0;
}

} // namespace TalirData
