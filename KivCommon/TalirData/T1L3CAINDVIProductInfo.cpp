/*
 * Describes the vegetation index as a single grid image and leaves reading, positioning and
 * resampling to writeGridTable, with progress checks for cancellation before and after.
 */
#include "TalirData/T1L3CAINDVIProductInfo.h"

#include "widgets/ProgressThreadDialog.h"

namespace TalirData {

namespace {

// Edge of the lookup cells of the vegetation index.
constexpr double NDVI_CELL_SIZE = 0.05;

} // namespace

T1L3CAINDVIProductInfo::T1L3CAINDVIProductInfo()
{
    ProductType = T1L3CAI_NDVI;
    code = QStringLiteral("NDVI");
    dispItem = tr("植生指数");
}

T1L3CAINDVIProductInfo::~T1L3CAINDVIProductInfo() = default;

int T1L3CAINDVIProductInfo::init()
{
    // Text that is no number gives frame 0.
    frameNum = fileName.mid(37, 3).toInt();
    return T1L3ProductInfo::init();
}

int T1L3CAINDVIProductInfo::readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog)
{
    if (progressCanceled(dialog, 25))
        return RESULT_CANCELED;
    GridImageSpec spec;
    spec.dataset = m_dataPath;
    // first() needs m_inValList to hold at least one value.
    spec.fillValues = {double(m_inValList.first())};
    spec.outputName = QStringLiteral("image.bin");
    spec.progress.beforeResample = 40;
    spec.progress.beforeWrite = 59;
    spec.logName = QStringLiteral("NDVI");
    // The cell size of 0.05 is 1.5 times the grid step of 1/30; with that step, row 30 lies about
    // 1 degree south of row 0.
    const int r = writeGridTable(fileId, {spec}, m_gridStep, NDVI_CELL_SIZE, dialog);
    if (r != 0)
        return r;
    return progressCanceled(dialog, 69) ? RESULT_CANCELED : RESULT_OK;
}

} // namespace TalirData
