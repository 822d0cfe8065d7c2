#include "TalirData/T2L1BFTSProductInfo.h"

#include "TalirData/FtsL1BSupport.h"
#include "TalirData/T2L1BFTSCOMProductInfo.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace TalirData {

namespace {

// Index of the band letter in a level 1B file name (and storage directory).
constexpr int BAND_LETTER = 31;
// Characters at the end of the name in which siblings may differ.
constexpr int FREE_TAIL = 6;

// The picture paths of a COM product, in the directory its pictures lie in
// now: the registration extracts them into a folder that is moved into place
// afterwards, and the library may have been moved since.
QVector<QString> picturesIn(QVector<QString> images, const QString &dir)
{
    // A product without a directory has its pictures nowhere.
    for (QString &image : images) {
        if (!image.isEmpty())
            image = dir.isEmpty() ? QString() : dir + QLatin1Char('/') + QFileInfo(image).fileName();
    }
    return images;
}

} // namespace

T2L1BFTSProductInfo::T2L1BFTSProductInfo()
{
    sensorName = QStringLiteral("FTS2");
    Level = LevelType::L1B;
    isLoadedFromList = false;
}

T2L1BFTSProductInfo::~T2L1BFTSProductInfo() = default;

int T2L1BFTSProductInfo::init()
{
    pass = fileName.mid(23, 3).toInt();
    scene = fileName.mid(26, 2).toInt();
    code = fileName.mid(36, 4);
    return makeStorageDir(11);
}

int T2L1BFTSProductInfo::getObsDate(hid_t fileId)
{
    const int r = FtsL1BSupport::readTimes(fileId, m_soundingTimePath, tlkfuncReadDate, m_accessor, *this);
    if (r != 0)
        return r;
    // A time stored as "-" is read as an empty one: the product has no
    // first (or last) time then, and registers.
    return checkObsDates(dateTextFormat(), true);
}

int T2L1BFTSProductInfo::getLatLon(hid_t fileId)
{
    return FtsL1BSupport::readPositions(fileId, m_soundingLatPath, m_soundingLonPath,
                                        FtsL1BSupport::readDoublesAsFloats, m_accessor);
}

int T2L1BFTSProductInfo::getObsPoint(hid_t fileId)
{
    int count = 0;
    const int r = holdsCount(fileId, m_numSoundingsPath) ? tlkfuncReadi4s(fileId, m_numSoundingsPath, count)
                                                             : RESULT_NG;
    if (r != 0) {
        qDebug() << "read err :soundingNum ret=" << r;
        return RESULT_READ;
    }
    m_accessor.soundingNum = count;
    // The count from the file walks the lists: bounded by them here as when
    // the point set is restored.
    m_accessor.boundCounts();
    return RESULT_OK;
}

int T2L1BFTSProductInfo::readProduct(hid_t, CstmForm::ProgressThreadDialog &dialog)
{
    return progressCanceled(dialog, 69) ? RESULT_CANCELED : RESULT_OK;
}

int T2L1BFTSProductInfo::WriteMetaData()
{
    // The pictures of a COM product were extracted before its folder took
    // its final place: they are kept under the folder they lie in now.
    if (ProductType == T2L1BFTS_COM)
        m_accessor.CAMImageList = picturesIn(m_accessor.CAMImageList, storagePath);
    return writePointSetMetaData(m_accessor);
}

int T2L1BFTSProductInfo::ReadMetaData()
{
    return readPointSetMetaData(m_accessor);
}

FTSPointDataAccessor *T2L1BFTSProductInfo::GetAccessor()
{
    FtsL1BSupport::completeIdentity(m_accessor, *this);
    if (ProductType == T2L1BFTS_COM)
        m_accessor.CAMImageList = picturesIn(m_accessor.CAMImageList, storagePath);
    else
        borrowCameraPictures();
    return &m_accessor;
}

void T2L1BFTSProductInfo::borrowCameraPictures()
{
    // The COM sibling's storage directory differs from this one only in the
    // band letter (where the file-name grammar reads it) and in the last
    // characters; a name too short to hold both has no sibling.
    const QString base = storagePath.section(QLatin1Char('/'), -1);
    if (base.size() < BAND_LETTER + 1 + FREE_TAIL)
        return;
    const QDir parent(storagePath + QStringLiteral("/.."));
    if (!parent.exists())
        return;
    const QRegularExpression sibling(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(base.left(BAND_LETTER)) + QLatin1Char('C')
        + QRegularExpression::escape(base.mid(BAND_LETTER + 1, base.size() - BAND_LETTER - 1 - FREE_TAIL))
        + QStringLiteral(".{%1}").arg(FREE_TAIL)));
    const QString parentPath = QDir::cleanPath(parent.absolutePath());
    // The same directory in the form of this product's own storage path.
    const QString near = QFileInfo(storagePath).path();

    // Oldest first; the first whose metadata reads: a directory left by a
    // registration that did not finish has none and is passed over.
    const QStringList names = parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time | QDir::Reversed);
    for (const QString &name : names) {
        if (!sibling.match(name).hasMatch())
            continue;
        T2L1BFTSCOMProductInfo com;
        com.storagePath = parentPath + QLatin1Char('/') + name;
        if (com.ReadMetaData() != 0)
            continue;
        m_accessor.soundingNumCAM = com.m_accessor.soundingNumCAM;
        m_accessor.CAMIndexList = com.m_accessor.CAMIndexList;
        m_accessor.CAMImageList = picturesIn(com.m_accessor.CAMImageList, near + QLatin1Char('/') + name);
        return;
    }
}

} // namespace TalirData
