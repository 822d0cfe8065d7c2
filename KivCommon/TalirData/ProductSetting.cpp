#include "TalirData/ProductSetting.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <cmath>

namespace TalirData {

ProductSetting *ProductSetting::ins = nullptr;

ProductSetting::ProductSetting() = default;

ProductSetting::~ProductSetting() = default;

ProductSetting *ProductSetting::getData()
{
    if (ins)
        return ins;
    const QString path = QDir::current().absolutePath() + QStringLiteral("/config/") + QStringLiteral("productSetting.ini");
    if (!QFileInfo(path).isFile())
        return nullptr;
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    ins = new ProductSetting;
    if (readIniFile(ins, settings))
        return ins;
    // A file with a missing or unusable interval is read again next time.
    delete ins;
    ins = nullptr;
    return nullptr;
}

bool ProductSetting::readIniFile(ProductSetting *target, QSettings &settings)
{
    const struct {
        const char *key;
        double ProductSetting::*member;
    } keys[] = {
        {"TRB0/intervalDeg", &ProductSetting::intervalTRB0},
        {"T1L2FTSSWIR/intervalDeg", &ProductSetting::intervalT1L2FTSSWIR},
        {"T1L2FTSTIR/intervalDeg", &ProductSetting::intervalT1L2FTSTIR},
        {"CLDM/intervalDeg", &ProductSetting::intervalCLDM},
        {"T2L1ACAI/intervalDeg", &ProductSetting::intervalT2L1ACAI},
        {"CL1B/intervalDeg", &ProductSetting::intervalCL1B},
        {"CLDD/intervalDeg", &ProductSetting::intervalCLDD},
        {"AERP/intervalDeg", &ProductSetting::intervalAERP},
        {"SWPR/intervalDeg", &ProductSetting::intervalSWPR},
        {"SWFP/intervalDeg", &ProductSetting::intervalSWFP},
        {"TCAP/intervalDeg", &ProductSetting::intervalTCAP},
        {"TTGP/intervalDeg", &ProductSetting::intervalTTGP},
    };
    for (const auto &k : keys) {
        bool ok = false;
        const double value = settings.value(QString::fromLatin1(k.key), QVariant()).toDouble(&ok);
        target->*k.member = value;
        // An interval beyond what a lookup grid can use counts as missing:
        // it would make the grid empty or far too large.
        if (!ok || !std::isfinite(value) || value < MIN_INTERVAL || value > MAX_INTERVAL)
            return false;
    }
    return true;
}

} // namespace TalirData
