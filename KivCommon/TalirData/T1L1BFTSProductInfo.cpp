/*
 * Reads a level 1B FTS product from its HDF5 file into m_accessor, the point set that the reading,
 * metadata and viewing methods share. getObsPoint must come before readProduct, which takes the
 * picture count from the accessor and bounds all counts by the lists read so far. WriteMetaData
 * and ReadMetaData save and restore the same accessor, so a restored product needs no file handle.
 */
#include "TalirData/T1L1BFTSProductInfo.h"

#include "TalirData/FtsCameraLoop.h"
#include "TalirData/FtsL1BSupport.h"
#include "TalirData/TlkWrapper.h"
#include "TalirData/TlkWrapperFts.h"
#include "widgets/ProgressThreadDialog.h"

#include <algorithm>

namespace TalirData {

T1L1BFTSProductInfo::T1L1BFTSProductInfo()
{
    satelliteName = QStringLiteral("TALIR");
    sensorName = QStringLiteral("FTS");
    Level = LevelType::L1B;
    band = BandType::OTHER;
    isLoadedFromList = false;
    ProductType = T1L1BFTS;
}

T1L1BFTSProductInfo::~T1L1BFTSProductInfo() = default;

int T1L1BFTSProductInfo::init()
{
    // Fixed positions in the file name: "012034" from index 21 on gives pass 12 and scene 34. Text
    // that is not a number gives 0.
    pass = fileName.mid(21, 3).toInt();
    scene = fileName.mid(24, 3).toInt();
    return makeStorageDir(9);
}

int T1L1BFTSProductInfo::getObsDate(hid_t fileId)
{
    const int r = FtsL1BSupport::readTimes(fileId, m_timePath, tlkfuncReadDateStruct, m_accessor, *this);
    return r != 0 ? r : checkObsDates();
}

int T1L1BFTSProductInfo::getLatLon(hid_t fileId)
{
    return FtsL1BSupport::readPositions(fileId, m_latPath, m_lonPath, tlkfuncReadr4, m_accessor);
}

int T1L1BFTSProductInfo::getObsPoint(hid_t fileId)
{
    const struct {
        const char *path;
        int *count;
        const char *log;
    } counts[] = {
        {m_numPointsPath, &m_accessor.soundingNum, "read err :soundingNum ret="},
        {m_numPointsCamPath, &m_accessor.soundingNumCAM, "read err :m_soundingNum_CAM ret="},
        {m_numPointsSwirPath, &m_accessor.soundingNumSWIR, "read err :soundingNum_SWIR"},
        {m_numPointsTirPath, &m_accessor.soundingNumTIR, "read err :soundingNum_TIR"},
    };
    for (const auto &c : counts) {
        // A count is the first value of its dataset.
        int value = 0;
        // Read into a local first, so a failed count leaves its accessor field as it was; counts
        // from earlier rows are already stored. The code r is only logged, and the caller gets
        // RESULT_READ.
        const int r = holdsCount(fileId, c.path) ? tlkfuncReadi4s(fileId, c.path, value) : RESULT_NG;
        if (r != 0) {
            qDebug() << c.log << r;
            return RESULT_READ;
        }
        *c.count = value;
    }
    return RESULT_OK;
}

int T1L1BFTSProductInfo::readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog)
{
    if (progressCanceled(dialog, 25))
        return RESULT_CANCELED;
    // Taken before boundCounts, which may change the count: this value decides whether picture
    // data is read and sets the progress step, while the loop runs on the bounded count.
    const int pictures = m_accessor.soundingNumCAM;
    if (pictures > 0) {
        QVector<short> indices;
        if (tlkfuncReadi2s(fileId, m_camIndexPath, indices) != 0) {
            qDebug() << "read err :Cam";
            return RESULT_READ;
        }
        // std::copy writes into existing elements, so the list must have its full size first.
        m_accessor.CAMIndexList.resize(indices.size());
        std::copy(indices.cbegin(), indices.cend(), m_accessor.CAMIndexList.begin());
        if (tlkfuncReadCar(fileId, m_camTimePath, m_accessor.CAMImageList) != 0) {
            qDebug() << "read err :Cam date";
            return RESULT_READ;
        }
    }
    // The counts from the file walk the lists they describe: bounded by
    // them here as when the point set is restored, so that the pictures
    // extracted and the soundings shown never run past a list.
    m_accessor.boundCounts();
    if (pictures > 0) {
        if (progressCanceled(dialog, 28))
            return RESULT_CANCELED;

        FtsCameraLoop loop;
        loop.count = m_accessor.soundingNumCAM;
        // Integer division shares 30 progress points among the pictures: 4 pictures give step 7
        // and the values 30, 37, 44 and 51. With more than 30 pictures the step is 0 and the value
        // stays at 30.
        const int step = 30 / pictures;
        loop.progress = [step](int g) { return 30 + g * step; };
        loop.extract = [this, fileId](int g) { return tlkfuncfts1Readcam(fileId, m_accessor.CAMIndexList.at(g)); };
        // A picture that is not written is missing from the directory; the
        // product stays usable.
        loop.done = [](int, bool written) {
            if (!written)
                qDebug() << "CAM SAVE err";
        };
        loop.failStops = false;
        // A product loaded from the list does not have its pictures extracted again.
        loop.extractPictures = !isLoadedFromList;
        const int r = loop.run(storagePath, dialog);
        if (r != 0)
            return r;
    }
    return progressCanceled(dialog, 69) ? RESULT_CANCELED : RESULT_OK;
}

int T1L1BFTSProductInfo::WriteMetaData()
{
    return writePointSetMetaData(m_accessor);
}

int T1L1BFTSProductInfo::ReadMetaData()
{
    return readPointSetMetaData(m_accessor);
}

FTSPointDataAccessor *T1L1BFTSProductInfo::GetAccessor()
{
    // Done on each call, before the pointer is handed out. The pointer refers to a member, so it
    // is valid only while this product exists.
    FtsL1BSupport::completeIdentity(m_accessor, *this);
    return &m_accessor;
}

} // namespace TalirData
