/*
 * Takes a level 2 imager product from an opened file to its image files. readProduct runs the
 * subclass's readObservedData and then writeImageData, polling for a cancel before, between and
 * after them. It does not load the positions itself, so getLatLon has to fill the four lists
 * first. Display items and file names sit in two parallel lists, filled together by
 * setDisplayFiles, so an item's index in one finds its file in the other.
 */
#include "TalirData/T2L2CAIProductInfo.h"

#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

#include <QCoreApplication>

namespace TalirData {

namespace {

// Elements of a dataset by its extents; -1 when it cannot be told.
qint64 elementCount(hid_t fileId, const char *path)
{
    QVector<qint64> dims;
    if (tlkfuncReadDims(fileId, path, dims) != 0)
        return -1;
    // Extents {3, 4} give 12 and a zero extent gives 0; an empty extent list leaves 1.
    qint64 n = 1;
    for (const qint64 d : qAsConst(dims))
        n *= d;
    return n;
}

} // namespace

int T2L2CAIProductInfo::readListOrNone(hid_t fileId, const char *path, QVector<float> &out)
{
    const qint64 n = elementCount(fileId, path);
    // A count of 0 skips the read, so out is cleared here to drop values of an earlier read; -1
    // ends as RESULT_READ.
    if (n == 0)
        out.clear();
    return n == 0 || (n > 0 && tlkfuncReadr4(fileId, path, out) == 0) ? RESULT_OK : RESULT_READ;
}

int T2L2CAIProductInfo::readListOrNone(hid_t fileId, const char *path, QVector<int> &out)
{
    const qint64 n = elementCount(fileId, path);
    if (n == 0)
        out.clear();
    return n == 0 || (n > 0 && tlkfuncReadi4s(fileId, path, out) == 0) ? RESULT_OK : RESULT_READ;
}

T2L2CAIProductInfo::T2L2CAIProductInfo()
{
    Level = LevelType::L2;
    m_startDatePath = QStringLiteral("/Metadata/startDate_FWD");
    m_endDatePath = QStringLiteral("/Metadata/endDate_BWD");
}

T2L2CAIProductInfo::~T2L2CAIProductInfo() = default;

int T2L2CAIProductInfo::init()
{
    // Characters 23 to 25 hold the pass and 26 to 28 the frame, counted from 0. toInt gives 0 for
    // text that is missing or not a number, and init does not fail on it.
    pass = fileName.mid(23, 3).toInt();
    frameNum = fileName.mid(26, 3).toInt();
    return makeStorageDir(11);
}

int T2L2CAIProductInfo::WriteMetaData()
{
    return RESULT_OK;
}

int T2L2CAIProductInfo::ReadMetaData()
{
    return RESULT_OK;
}

int T2L2CAIProductInfo::getLatLon(hid_t fileId)
{
    const struct {
        const char *path;
        QVector<float> *out;
        const char *what;
    } lists[] = {
        {m_latFwdPath, &m_latFwd, "read err :Lat"},
        {m_latBwdPath, &m_latBwd, "read err :Lat"},
        {m_lonFwdPath, &m_lonFwd, "read err :Lon"},
        {m_lonBwdPath, &m_lonBwd, "read err :Lon"},
    };
    for (const auto &l : lists) {
        if (readListOrNone(fileId, l.path, *l.out) != 0) {
            qDebug().noquote() << l.what;
            return RESULT_READ;
        }
    }
    return RESULT_OK;
}

void T2L2CAIProductInfo::freePositions()
{
    // A fresh vector lets go of the memory, where clear() may keep the capacity.
    for (QVector<float> *v : {&m_latFwd, &m_lonFwd, &m_latBwd, &m_lonBwd})
        *v = QVector<float>();
}

int T2L2CAIProductInfo::readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog)
{
    if (progressCanceled(dialog, 25))
        return RESULT_CANCELED;
    int r = readObservedData(fileId, dialog);
    if (r != 0) {
        qDebug() << "read err :readObservedData ret: " << r;
        freePositions();
        return r;
    }
    if (progressCanceled(dialog, 39)) {
        freePositions();
        return RESULT_CANCELED;
    }
    r = writeImageData(dialog);
    // Nothing reads the positions after the images: a directory
    // registration must not hold them for every product.
    freePositions();
    if (r != 0) {
        qDebug() << "read err :writeImageData ret: " << r;
        return r;
    }
    // A cancel seen here is still reported, although the images are already written.
    return progressCanceled(dialog, 69) ? RESULT_CANCELED : RESULT_OK;
}

void T2L2CAIProductInfo::setDisplayFiles(const QVector<DisplayFile> &table)
{
    // Emptying both lists keeps their indexes paired if a table is set again. The texts are
    // translated now, so getOutputFilePath matches the language in use at this call.
    m_itemList.clear();
    m_outputNames.clear();
    for (const DisplayFile &f : table) {
        m_itemList.append(QCoreApplication::translate("QObject", f.item));
        m_outputNames.append(QString::fromLatin1(f.file));
    }
    dispItemList = m_itemList;
    // value(0) gives an empty text for an empty table.
    dispItem = m_itemList.value(0);
}

QString T2L2CAIProductInfo::getOutputFilePath(QString item)
{
    const int p = m_itemList.indexOf(item);
    return p < 0 ? QString() : storedFilePath(m_outputNames.value(p));
}

} // namespace TalirData
