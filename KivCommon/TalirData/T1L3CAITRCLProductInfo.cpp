/*
 * Turns the four 16-bit radiance datasets into one table for the shared grid writer. Output names
 * are derived from the dataset paths, so getImageTagPath decides both what is read and what the
 * result is called. The grid size and the dates replace the base class's readers because the
 * counts are 16-bit here and the date texts carry a time of day.
 */
#include "TalirData/T1L3CAITRCLProductInfo.h"

#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

#include <QFileInfo>

namespace TalirData {

T1L3CAITRCLProductInfo::T1L3CAITRCLProductInfo()
{
    ProductType = T1L3CAI_TRCL;
    code = QStringLiteral("TRCL");
    dispItem = tr("放射輝度");
}

T1L3CAITRCLProductInfo::~T1L3CAITRCLProductInfo() = default;

QString T1L3CAITRCLProductInfo::getImageTagPath(int band) const
{
    switch (band) {
    case 1: return QString::fromLatin1(m_band1Path);
    case 2: return QString::fromLatin1(m_band2Path);
    case 3: return QString::fromLatin1(m_band3Path);
    case 4: return QString::fromLatin1(m_band4Path);
    default:
        qDebug() << "getImageTagPath" << 178 << "Warning: Unknown band num is specified, band:" << band;
        return QStringLiteral("Unknown");
    }
}

QString T1L3CAITRCLProductInfo::GetImageBinFileName(int band)
{
    // completeBaseName drops the directories of the dataset path: "/Data/band1Image" becomes
    // "band1Image", and storedFilePath receives "band1Image.bin".
    return storedFilePath(QFileInfo(getImageTagPath(band)).completeBaseName() + QStringLiteral(".bin"));
}

int T1L3CAITRCLProductInfo::getPixelLineNum(hid_t fileId)
{
    // Each pair holds the addresses of a path member and the member it fills, rows first. If the
    // longitude count fails, m_line already has its new value.
    for (const auto &count : {qMakePair(&m_numLatPath, &m_line), qMakePair(&m_numLonPath, &m_pixel)}) {
        // The 16-bit reader needs a variable of its own type; the value is widened into the int
        // member only after a successful read.
        short value = 0;
        const QByteArray path = count.first->toUtf8();
        const int r = holdsCount(fileId, path.constData()) ? tlkfuncReadi2s(fileId, path.constData(), value)
                                                              : RESULT_NG;
        if (r != 0) {
            qDebug() << "read err: " << *count.first << " ret: " << r;
            return RESULT_READ;
        }
        *count.second = value;
    }
    // 16-bit counts may be negative.
    return checkGridCounts();
}

QString T1L3CAITRCLProductInfo::convertTRCLProductDate(const QString &text)
{
    // The guard comes before the fixed positions are overwritten, the last of them being 16. On a
    // short text readPeriod stores the empty result and goes on to checkObsDates.
    if (text.size() < 19) {
        qDebug() << "read err : date" << text << "is too short";
        return QString();
    }
    QString out = text;
    out[4] = QLatin1Char('/');
    out[7] = QLatin1Char('/');
    out[10] = QLatin1Char(' ');
    out[13] = QLatin1Char(':');
    out[16] = QLatin1Char(':');
    return out + QStringLiteral(".000");
}

int T1L3CAITRCLProductInfo::getObsDate(hid_t fileId)
{
    // The begin/end flag is ignored because the text has its own time, whereas the base class has
    // to add one. The lambda must capture nothing, since readPeriod takes a plain function
    // pointer.
    return readPeriod(fileId, [](const QString &text, bool) { return convertTRCLProductDate(text); });
}

int T1L3CAITRCLProductInfo::readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog)
{
    if (progressCanceled(dialog, 25))
        return RESULT_CANCELED;
    QVector<GridImageSpec> table;
    for (const int b : {1, 2, 3, 4}) {
        GridImageSpec spec;
        spec.dataset = getImageTagPath(b).toUtf8();
        spec.stored = GridElement::UInt16;
        spec.fillValues = {double(m_inValList.first())};
        // GetImageBinFileName returns a path that includes the storage directory; only its last
        // part, such as "band1Image.bin", goes into the table.
        spec.outputName = QFileInfo(GetImageBinFileName(b)).fileName();
        // Bands 1 to 4 give 40, 45, 50 and 55.
        spec.progress.beforeRead = 35 + 5 * b;
        spec.logName = QStringLiteral("band: %1").arg(b);
        table.append(spec);
    }
    const int r = writeGridTable(fileId, table, m_gridStep, double(m_gridStep), dialog);
    if (r != 0)
        return r;
    return progressCanceled(dialog, 69) ? RESULT_CANCELED : RESULT_OK;
}

} // namespace TalirData
