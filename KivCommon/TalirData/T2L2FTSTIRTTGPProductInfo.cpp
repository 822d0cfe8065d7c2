/*
 * Ties display items, file names and image rows together by one running index: the constructor
 * lists the items profile by profile, outputName turns an index back into a file name, and
 * imageTable emits its rows in the same order.
 */
#include "TalirData/T2L2FTSTIRTTGPProductInfo.h"

#include "TalirData/ProductSetting.h"

namespace TalirData {

namespace {

// The profiles in display order: dataset and file name prefix.
struct Profile {
    const char *dataset;
    const char *file;
};
const Profile PROFILES[] = {
    {"/RetrievalResult/temperature_profile", "temp"},
    {"/RetrievalResult/co2_profile", "CO2"},
    {"/RetrievalResult/ch4_profile", "CH4"},
    {"/RetrievalResult/h2o_profile", "H2O"},
};
constexpr int PROFILE_COUNT = int(sizeof PROFILES / sizeof PROFILES[0]);

} // namespace

T2L2FTSTIRTTGPProductInfo::T2L2FTSTIRTTGPProductInfo()
{
    ProductType = T2L2FTSTIR_TTGP;
    code = QStringLiteral("TTGP");
    // Must keep the order of PROFILES, since an item's position alone selects its profile. The
    // list is built with the m_layerNum of construction, while outputName divides by the current
    // one, so the two must agree.
    const QString templates[PROFILE_COUNT] = {tr("気温高度分布の自由度%1"), tr("CO2高度分布%1"), tr("CH4高度分布%1"),
                                              tr("H2O高度分布%1")};
    for (const QString &item : templates)
        for (int n = 1; n <= m_layerNum; ++n)
            dispItemList.append(item.arg(n));
    dispItem = dispItemList.first();
}

T2L2FTSTIRTTGPProductInfo::~T2L2FTSTIRTTGPProductInfo() = default;

QString T2L2FTSTIRTTGPProductInfo::outputName(int k) const
{
    // A name missing from the list arrives as -1. Without this test, -1 / 30 is 0 and -1 % 30 + 1
    // is 0, which would give "temp_0.bin".
    if (k < 0 || m_layerNum <= 0)
        return QString();
    const int p = k / m_layerNum;
    if (p >= PROFILE_COUNT)
        return QString();
    // With 30 layers, k = 31 gives p = 1 and layer 2: "CO2_2.bin".
    return QStringLiteral("%1_%2.bin").arg(QLatin1String(PROFILES[p].file)).arg(k % m_layerNum + 1);
}

QString T2L2FTSTIRTTGPProductInfo::getOutputFilePath(QString name)
{
    const QString file = outputName(dispItemList.indexOf(name));
    return file.isNull() ? QString() : storedFilePath(file);
}

QVector<GridImageSpec> T2L2FTSTIRTTGPProductInfo::imageTable() const
{
    // Profile after profile, so that each profile dataset is read once; the
    // value of layer i of sounding s is element s x m_layerNum + i.
    QVector<GridImageSpec> table;
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        for (int i = 0; i < m_layerNum; ++i) {
            GridImageSpec spec = quantityRow(PROFILES[p].dataset, GridElement::Float32, {double(-9.9e36f)},
                                             outputName(p * m_layerNum + i));
            // Counted from 0 here, from 1 in the file name.
            spec.layer = i;
            spec.layerCount = m_layerNum;
            // Sounding after sounding, m_layerNum values each.
            spec.shape.append(m_layerNum);
            table.append(spec);
        }
    }
    return table;
}

double T2L2FTSTIRTTGPProductInfo::gridInterval(const ProductSetting &settings) const
{
    return settings.intervalTTGP;
}

} // namespace TalirData
