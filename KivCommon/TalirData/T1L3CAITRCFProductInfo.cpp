/*
 * Describes eight reflectance images as one table and passes it to the shared grid writer. The
 * constructor prepares the display items, imageTable pairs each dataset with its output name, and
 * readProduct runs the table between two cancel checks. Display items and output numbers are built
 * in separate loops and must stay in step.
 */
#include "TalirData/T1L3CAITRCFProductInfo.h"

#include "widgets/ProgressThreadDialog.h"

namespace TalirData {

T1L3CAITRCFProductInfo::T1L3CAITRCFProductInfo()
{
    ProductType = T1L3CAI_TRCF;
    code = QStringLiteral("TRCF");
    // Kind is the outer loop, so items 0 to 3 are land and items 4 to 7 sea, matching the numbers
    // imageTable puts in the file names.
    for (const QString &kind : {tr(" 陸域反射率データ"), tr(" 水域反射率データ")})
        for (int n = 1; n <= 4; ++n)
            dispItemList.append(tr("バンド") + QString::number(n) + kind);
    dispItem = dispItemList.first();
}

T1L3CAITRCFProductInfo::~T1L3CAITRCFProductInfo() = default;

QVector<GridImageSpec> T1L3CAITRCFProductInfo::imageTable() const
{
    QVector<GridImageSpec> table;
    for (int t = 0; t < 4; ++t) {
        const int b = t + 1;
        for (const bool sea : {false, true}) {
            GridImageSpec spec;
            spec.dataset = QString::asprintf(sea ? m_seaPathFormat : m_landPathFormat, b).toUtf8();
            spec.fillValues = {double(m_inValList.first())};
            // Band 3 has t = 2, so its land image is image2.bin and its sea image is image6.bin.
            spec.outputName = QStringLiteral("image%1.bin").arg(sea ? t + 4 : t);
            // Gives 40, 43, 45, 48 and so on up to 58, rising in table order and staying between
            // the 25 and 69 of readProduct.
            spec.progress.beforeRead = (sea ? 43 : 40) + 5 * t;
            spec.logName = QStringLiteral("band: %1").arg(b);
            table.append(spec);
        }
    }
    return table;
}

int T1L3CAITRCFProductInfo::readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog)
{
    if (progressCanceled(dialog, 25))
        return RESULT_CANCELED;
    const int r = writeGridTable(fileId, imageTable(), m_gridStep, double(m_gridStep), dialog);
    if (r != 0)
        return r;
    return progressCanceled(dialog, 69) ? RESULT_CANCELED : RESULT_OK;
}

} // namespace TalirData
