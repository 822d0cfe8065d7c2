/*
 * Reads the lookup grid intervals from an INI file and keeps them in one instance for the whole
 * process. getData returns the kept instance when there is one; otherwise it has readIniFile fill
 * a new object and keeps that only if every interval passed. Both functions reset the shared
 * g_fault first, so lastFault describes the latest attempt to read.
 */
#include "TalirData/ProductSetting.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <cmath>

namespace TalirData {

ProductSetting *ProductSetting::ins = nullptr;

namespace {

ProductSetting::Fault g_fault;

// The value as the file wrote it: a list (the text held a ",") joined again.
QString valueText(const QVariant &value)
{
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace

ProductSetting::Fault ProductSetting::lastFault()
{
    return g_fault;
}

ProductSetting::ProductSetting() = default;

ProductSetting::~ProductSetting() = default;

ProductSetting *ProductSetting::getData()
{
    if (ins)
        return ins;
    // Cleared before the file check, so a missing file leaves all fields empty and can be told
    // from a bad key.
    g_fault = Fault();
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
    // ins was set before the reading, so it must go back to null, or the next call would return
    // the deleted object.
    ins = nullptr;
    return nullptr;
}

bool ProductSetting::readIniFile(ProductSetting *target, QSettings &settings)
{
    // The order of the rows decides which key is reported when several are bad.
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
    g_fault = Fault();
    for (const auto &k : keys) {
        bool ok = false;
        const QVariant raw = settings.value(QString::fromLatin1(k.key), QVariant());
        // A list does not convert to a number: an entry written 0,5 arrives as "0" and "5", fails
        // here and is reported as "0,5".
        const double value = raw.toDouble(&ok);
        target->*k.member = value;
        // An interval beyond what a lookup grid can use counts as missing:
        // it would make the grid empty or far too large.
        if (!ok || !std::isfinite(value) || value < MIN_INTERVAL || value > MAX_INTERVAL) {
            // For "TRB0/intervalDeg" the slash is at index 4, which gives group "TRB0" and key
            // "intervalDeg".
            const QString key = QString::fromLatin1(k.key);
            const int slash = key.indexOf(QLatin1Char('/'));
            g_fault.group = key.left(slash);
            g_fault.key = key.mid(slash + 1);
            // The default passed to value() is an invalid QVariant, so raw is invalid only when
            // the key is absent.
            g_fault.missing = !raw.isValid();
            g_fault.value = g_fault.missing ? QString() : valueText(raw);
            return false;
        }
    }
    return true;
}

} // namespace TalirData
