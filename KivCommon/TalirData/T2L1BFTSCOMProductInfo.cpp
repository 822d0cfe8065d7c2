#include "TalirData/T2L1BFTSCOMProductInfo.h"

#include "TalirData/FtsCameraLoop.h"
#include "TalirData/TlkWrapper.h"
#include "TalirData/TlkWrapperFts.h"
#include "widgets/ProgressThreadDialog.h"

namespace TalirData {

T2L1BFTSCOMProductInfo::T2L1BFTSCOMProductInfo()
{
    band = BandType::COMMON;
    ProductType = T2L1BFTS_COM;
}

T2L1BFTSCOMProductInfo::~T2L1BFTSCOMProductInfo() = default;

// The common part has no dates and no positions: the record's own empty
// steps.
int T2L1BFTSCOMProductInfo::getObsDate(hid_t fileId)
{
    return ProductInfo::getObsDate(fileId);
}

int T2L1BFTSCOMProductInfo::getLatLon(hid_t fileId)
{
    return ProductInfo::getLatLon(fileId);
}

int T2L1BFTSCOMProductInfo::getObsPoint(hid_t fileId)
{
    int count = 0;
    const int r = holdsCount(fileId, m_numImagesPath) ? tlkfuncReadi4s(fileId, m_numImagesPath, count) : RESULT_NG;
    if (r != 0) {
        qDebug() << "read err :m_soundingNum_CAM ret=" << r;
        return RESULT_READ;
    }
    m_accessor.soundingNumCAM = count;
    if (count <= 0)
        return RESULT_OK;
    if (tlkfuncReadi4s(fileId, m_soundingIdPath, m_accessor.CAMIndexList) != 0)
        return RESULT_READ;
    // Every picture is named after its sounding identifier: a count above
    // the identifiers stored has pictures without a name.
    if (count > m_accessor.CAMIndexList.size()) {
        qDebug() << "read err :soundingID" << m_accessor.CAMIndexList.size() << "for" << count << "pictures";
        return RESULT_READ;
    }
    m_accessor.CAMImageList.resize(m_accessor.CAMIndexList.size());
    return RESULT_OK;
}

int T2L1BFTSCOMProductInfo::readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog)
{
    if (progressCanceled(dialog, 25))
        return RESULT_CANCELED;
    const int pictures = m_accessor.soundingNumCAM;
    if (pictures > 0) {
        FtsCameraLoop loop;
        loop.count = pictures;
        const int step = 30 / pictures;
        loop.progress = [step](int g) { return step * (g + 1) + 30; };
        // The tool kit takes the picture number, counted from 1.
        loop.extract = [fileId](int g) { return tlkfuncfts2Readcam(fileId, g + 1); };
        loop.done = [this](int g, bool written) {
            if (written) {
                m_accessor.CAMImageList[g]
                    = storagePath + QLatin1Char('/') + QString::number(m_accessor.CAMIndexList.at(g));
            } else {
                qDebug() << "CAM SAVE err:" << g + 1;
                m_accessor.CAMImageList[g] = storagePath + QLatin1Char('/') + QStringLiteral("dummy");
            }
        };
        // A picture missing would leave its SWIR and TIR soundings without
        // it: the product fails.
        loop.failStops = true;
        loop.extractPictures = !isLoadedFromList;
        const int r = loop.run(storagePath, dialog);
        if (r != 0)
            return r;
    }
    return progressCanceled(dialog, 69) ? RESULT_CANCELED : RESULT_OK;
}

} // namespace TalirData
