/*
 * Gives each colour settings test a clean start and the means to compare records. enter() drops
 * the settings singletons, rebuilds a directory and makes it current, after which configPath()
 * points into that directory. The comparisons build on one another, from ranges and palettes up to
 * compareMaps(), which names the first difference. The member lists let the same loops run over
 * any instance, to edit as well as to compare. Singletons and current directory are process-wide,
 * so tests using this cannot run in parallel within one process.
 */
#ifndef TESTS_COLOUR_SETTINGSFIXTURE_H
#define TESTS_COLOUR_SETTINGSFIXTURE_H

#include "MapColorSetting.h"
#include "ViewColorSetting.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QVector>

// A base directory of its own for one test: TEST_BUILD_DIR/<name>, with the
// directory "config" and the shipped default colour files when asked for,
// made the current directory; the settings singletons start empty.
namespace SettingsFixture {

inline QString shippedFile(const QString &name)
{
    return QStringLiteral(PROJECT_SOURCE_DIR "/base/config/") + name;
}

inline void resetSingletons()
{
    // Both pointers may name the same object; deleting through both would free it twice. Deleting
    // null is harmless, so unset pointers need no check.
    if (MapColorSetting::ins != MapColorSetting::insDefault)
        delete MapColorSetting::ins;
    delete MapColorSetting::insDefault;
    // Cleared so that the next getData() cannot hand out a deleted object.
    MapColorSetting::ins = nullptr;
    MapColorSetting::insDefault = nullptr;
    if (ViewColorSetting::ins != ViewColorSetting::insDefault)
        delete ViewColorSetting::ins;
    delete ViewColorSetting::insDefault;
    ViewColorSetting::ins = nullptr;
    ViewColorSetting::insDefault = nullptr;
}

// Follows the current directory, so the result is right only after enter() has set it.
inline QString configPath(const QString &name)
{
    return QDir::currentPath() + QStringLiteral("/config/") + name;
}

// Says nothing when the file cannot be opened; the directory must exist already.
inline void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

// A missing file and an empty one both give an empty array.
inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes a fresh base directory current; copies the shipped defaults into it
// when withDefaults is true.
inline QString enter(const QString &name, bool withDefaults)
{
    resetSingletons();
    const QString base = QStringLiteral(TEST_BUILD_DIR "/") + name;
    // Removes what an earlier run left behind. QFile::copy does not overwrite, so an old file
    // would otherwise stay.
    QDir(base).removeRecursively();
    QDir().mkpath(base + "/config");
    QDir::setCurrent(base);
    if (withDefaults) {
        for (const char *file : {"mapColorSettingDefault.ini", "viewerColorSettingDefault.ini"})
            QFile::copy(shippedFile(file), configPath(file));
    }
    return base;
}

// Comparisons of the colour records; of a colour set only the half that its
// flag selects, the other is not stored.
inline bool samePalette(const tag_ColorPalette &a, const tag_ColorPalette &b)
{
    if (a.band != b.band || a.colorCodes.size() != b.colorCodes.size())
        return false;
    for (int i = 0; i < a.colorCodes.size(); ++i) {
        // Compares the 8-bit channels with alpha. QColor's own comparison also looks at the colour
        // model, so a colour made from HSV would differ from the same one read as text.
        if (a.colorCodes[i].color.rgba() != b.colorCodes[i].color.rgba())
            return false;
        if (a.colorCodes[i].value != b.colorCodes[i].value)
            return false;
    }
    return true;
}

inline bool sameRange(const tag_BandRange &a, const tag_BandRange &b)
{
    return a.band == b.band && a.min == b.min && a.max == b.max;
}

inline bool sameRGB(const tag_RGBColor &a, const tag_RGBColor &b)
{
    return sameRange(a.R, b.R) && sameRange(a.G, b.G) && sameRange(a.B, b.B);
}

inline bool sameSet(const tag_ColorSet &a, const tag_ColorSet &b)
{
    if (a.RGBview != b.RGBview)
        return false;
    return a.RGBview ? sameRGB(a.rgbColor, b.rgbColor) : samePalette(a.colorPalette, b.colorPalette);
}

// Pointers to members, so one list serves every instance through ->* or .*; a palette not listed
// here is neither edited nor compared.
inline QVector<tag_ColorPalette MapColorSetting::*> allPalettes()
{
    return {&MapColorSetting::NDVI, &MapColorSetting::AERP_AOT550_Land, &MapColorSetting::AERP_AOT1600_Land,
            &MapColorSetting::AERP_AOT550_Ocean, &MapColorSetting::AERP_AOT1600_Ocean,
            &MapColorSetting::AERP_angstromEXP, &MapColorSetting::AERP_BCMass, &MapColorSetting::AERP_PM2_5,
            &MapColorSetting::C01SL2, &MapColorSetting::C02SL2, &MapColorSetting::C03SL2, &MapColorSetting::P01T,
            &MapColorSetting::P02T, &MapColorSetting::C01SL3, &MapColorSetting::C02SL3,
            &MapColorSetting::SWPR_XCO2, &MapColorSetting::SWPR_XCH4, &MapColorSetting::SWPR_XCO,
            &MapColorSetting::SWFP_XCO2, &MapColorSetting::SWFP_XCH4, &MapColorSetting::SWFP_XCO,
            &MapColorSetting::SWFP_XH2O, &MapColorSetting::TTGP_temp, &MapColorSetting::TTGP_CO2,
            &MapColorSetting::TTGP_CH4, &MapColorSetting::TTGP_H2O};
}

inline QVector<tag_ColorSet MapColorSetting::*> allSets()
{
    return {&MapColorSetting::TRB0, &MapColorSetting::CAI2L1AF, &MapColorSetting::CAI2L1AB,
            &MapColorSetting::CAI2L1B};
}

// An empty result means equal; otherwise it names the kind of the first difference found.
inline QString compareMaps(const MapColorSetting &a, const MapColorSetting &b)
{
    for (auto member : allSets())
        if (!sameSet(a.*member, b.*member))
            return "colour set";
    for (auto member : allPalettes())
        if (!samePalette(a.*member, b.*member))
            return "palette";
    if (!sameRGB(a.TRCL, b.TRCL))
        return "TRCL";
    // The keys are compared first because looking up an absent key in a const map yields a default
    // palette and not an error.
    if (a.TRCF.keys() != b.TRCF.keys())
        return "TRCF keys";
    for (int key : a.TRCF.keys())
        if (!samePalette(a.TRCF[key], b.TRCF[key]))
            return QString("TRCF %1").arg(key);
    if (a.CLDM_cloudColor != b.CLDM_cloudColor || a.CLDD_cloudColor != b.CLDD_cloudColor
        || a.TCAP_cloudColor != b.TCAP_cloudColor)
        return "cloud colour";
    return QString();
}

} // namespace SettingsFixture

#endif // TESTS_COLOUR_SETTINGSFIXTURE_H
