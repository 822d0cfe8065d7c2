/*
 * Loads the map's colour settings from an INI file into a MapColorSetting and writes them back.
 * getData() and getDefaultData() each cache one instance, built by readFile() through
 * readIniFile(), which hands the groups to getColorSet(), getRGBColor() and getColorPalette().
 * SaveIniFile() goes through the same groups with the write functions, and both directions share
 * the palette tables, so a palette added to a table is read and saved alike. A palette with too
 * few stops gets fallback stops, whereas an RGB channel with too few fields makes the whole read
 * fail.
 */
#include "MapColorSetting.h"

#include "widgets/FormColorPaletteSetting.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSettings>

// Set on the first successful read and returned from then on. A failed read leaves the pointer
// null, so the next call tries the file again.
MapColorSetting *MapColorSetting::ins = nullptr;
MapColorSetting *MapColorSetting::insDefault = nullptr;

namespace {

const QString kUserFile = QStringLiteral("mapColorSetting.ini");
const QString kDefaultFile = QStringLiteral("mapColorSettingDefault.ini");

using PaletteMember = tag_ColorPalette MapColorSetting::*;
// Ties a group of the file to the member that holds it. The two names are kept separately because
// they can differ: the group AERP_PM2.5 belongs to AERP_PM2_5, as a member name cannot hold a dot.
struct NamedPalette {
    const char *group;
    PaletteMember member;
};

// Runs of palettes in member order, which is also the order in the file.
const NamedPalette kAerosolPalettes[] = {
    {"AERP_AOT550_Land", &MapColorSetting::AERP_AOT550_Land},
    {"AERP_AOT1600_Land", &MapColorSetting::AERP_AOT1600_Land},
    {"AERP_AOT550_Ocean", &MapColorSetting::AERP_AOT550_Ocean},
    {"AERP_AOT1600_Ocean", &MapColorSetting::AERP_AOT1600_Ocean},
    {"AERP_angstromEXP", &MapColorSetting::AERP_angstromEXP},
    {"AERP_BCMass", &MapColorSetting::AERP_BCMass},
    {"AERP_PM2.5", &MapColorSetting::AERP_PM2_5},
};

const NamedPalette kSpectrometerPalettes[] = {
    {"C01SL2", &MapColorSetting::C01SL2},
    {"C02SL2", &MapColorSetting::C02SL2},
    {"C03SL2", &MapColorSetting::C03SL2},
    {"P01T", &MapColorSetting::P01T},
    {"P02T", &MapColorSetting::P02T},
    {"C01SL3", &MapColorSetting::C01SL3},
    {"C02SL3", &MapColorSetting::C02SL3},
    {"SWPR_XCO2", &MapColorSetting::SWPR_XCO2},
    {"SWPR_XCH4", &MapColorSetting::SWPR_XCH4},
    {"SWPR_XCO", &MapColorSetting::SWPR_XCO},
    {"SWFP_XCO2", &MapColorSetting::SWFP_XCO2},
    {"SWFP_XCH4", &MapColorSetting::SWFP_XCH4},
    {"SWFP_XCO", &MapColorSetting::SWFP_XCO},
    {"SWFP_XH2O", &MapColorSetting::SWFP_XH2O},
};

// A run of its own because TCAP/cloudColor is read and written between these palettes and the
// spectrometer ones.
const NamedPalette kProfilePalettes[] = {
    {"TTGP_temp", &MapColorSetting::TTGP_temp},
    {"TTGP_CO2", &MapColorSetting::TTGP_CO2},
    {"TTGP_CH4", &MapColorSetting::TTGP_CH4},
    {"TTGP_H2O", &MapColorSetting::TTGP_H2O},
};

// Group of a reflectance palette: keys 1 to 4 land, 5 to 8 sea.
QString reflectanceGroup(int key)
{
    // Key 3 gives TRCF_LAND_BAND3, key 6 gives TRCF_SEA_BAND2.
    return key <= 4 ? QStringLiteral("TRCF_LAND_BAND%1").arg(key) : QStringLiteral("TRCF_SEA_BAND%1").arg(key - 4);
}

QColor readColor(QSettings &settings, const QString &key)
{
    // A missing key gives an empty name and so an invalid QColor, which colorText() saves as empty
    // text again.
    return QColor(MapColorSetting::textValue(settings, key));
}

QString colorText(const QColor &color)
{
    // Without the check an invalid colour would be saved as opaque black and come back valid.
    // HexArgb keeps the alpha: half-transparent red becomes #80ff0000.
    return color.isValid() ? color.name(QColor::HexArgb) : QString();
}

// A palette read with fewer than two stops becomes blue at 0 to red at 100.
QVector<tag_ColorCode> withFallback(QVector<tag_ColorCode> stops)
{
    if (stops.size() >= 2)
        return stops;
    qDebug().noquote() << "Exception : not exist section :colorNum";
    return CstmForm::FormColorPaletteSetting::fallbackStops();
}

} // namespace

// The empty initialisers give RGBview a defined false and the composites a defined start; left
// out, plain fields would hold indeterminate values.
MapColorSetting::MapColorSetting()
    : TRB0()
    , TRCL()
    , CAI2L1AF()
    , CAI2L1AB()
    , CAI2L1B()
{
}

MapColorSetting::~MapColorSetting() = default;

QString MapColorSetting::configFilePath(const QString &fileName)
{
    // Worked out from the working directory on each call, so a change of that directory between
    // loading and saving also changes the file that is meant.
    return QDir(QDir::currentPath()).absolutePath() + QStringLiteral("/config/") + fileName;
}

QString MapColorSetting::textValue(QSettings &settings, const QString &key, const QString &defaultValue)
{
    const QVariant value = settings.value(key, defaultValue);
    // An unquoted 3,0,255 arrives as a list of three strings, for which toString() would give
    // empty text; joining restores "3,0,255".
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// Returns a new instance that the caller keeps, or null when readIniFile() gives up; the partly
// filled instance is then deleted.
MapColorSetting *MapColorSetting::readFile(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    // The codec has to be set before the first access to a key, since it governs how the file's
    // bytes are decoded.
    settings.setIniCodec("UTF-8");
    auto *data = new MapColorSetting;
    if (readIniFile(data, settings))
        return data;
    qDebug().noquote() << "err read iniFile";
    delete data;
    return nullptr;
}

MapColorSetting *MapColorSetting::getData()
{
    if (ins)
        return ins;
    const QString path = configFilePath(kUserFile);
    // The default instance is not stored in ins, so this test runs again on the next call and a
    // user file saved in the meantime is picked up.
    if (!QFile::exists(path))
        return getDefaultData();
    ins = readFile(path);
    return ins;
}

MapColorSetting *MapColorSetting::getDefaultData()
{
    if (insDefault)
        return insDefault;
    const QString path = configFilePath(kDefaultFile);
    if (!QFile::exists(path))
        return nullptr;
    insDefault = readFile(path);
    return insDefault;
}

// Stops at the first RGB channel that cannot be read and returns false, leaving the later members
// untouched. One flag serves all calls because it starts true and the helpers only ever lower it.
bool MapColorSetting::readIniFile(MapColorSetting *data, QSettings &settings)
{
    bool ok = true;
    data->TRB0 = getColorSet(settings, "TRB0", &ok);
    if (!ok)
        return false;
    data->CLDM_cloudColor = readColor(settings, "CLDM/cloudColor");
    data->TRCL = getRGBColor(settings, "TRCL", &ok);
    if (!ok)
        return false;
    for (int key = 1; key <= 8; ++key) {
        const QString group = reflectanceGroup(key);
        const int count = settings.value(group + "/colorNum", 0).toInt();
        const int band = key <= 4 ? key : key - 4;
        // The band comes from the key, not from the file: key 7 is band 3. A count of 0 or 1 ends
        // in the fallback stops.
        data->TRCF[key] = tag_ColorPalette{band, withFallback(readStops(settings, group, count))};
    }
    data->NDVI = getColorPalette(settings, "NDVI");
    // Paired by index with setGroups, so both arrays must keep the same order and length.
    tag_ColorSet MapColorSetting::*const sets[] = {&MapColorSetting::CAI2L1AF, &MapColorSetting::CAI2L1AB,
                                                   &MapColorSetting::CAI2L1B};
    const char *const setGroups[] = {"CAI2L1AF", "CAI2L1AB", "CAI2L1B"};
    for (int i = 0; i < 3; ++i) {
        data->*sets[i] = getColorSet(settings, setGroups[i], &ok);
        if (!ok)
            return false;
    }
    data->CLDD_cloudColor = readColor(settings, "CLDD/cloudColor");
    for (const NamedPalette &p : kAerosolPalettes)
        data->*p.member = getColorPalette(settings, p.group);
    for (const NamedPalette &p : kSpectrometerPalettes)
        data->*p.member = getColorPalette(settings, p.group);
    data->TCAP_cloudColor = readColor(settings, "TCAP/cloudColor");
    for (const NamedPalette &p : kProfilePalettes)
        data->*p.member = getColorPalette(settings, p.group);
    return true;
}

// Touches *ok only in the RGB case, through getRGBColor(), so the caller must set it to true
// beforehand. A palette cannot fail, as it has its fallback.
tag_ColorSet MapColorSetting::getColorSet(QSettings &settings, const QString &group, bool *ok)
{
    tag_ColorSet set{};
    set.RGBview = settings.value(group + "/RGBview", false).toBool();
    if (set.RGBview)
        set.rgbColor = getRGBColor(settings, group, ok);
    else
        set.colorPalette = getColorPalette(settings, group);
    return set;
}

// On failure the channels read so far are returned and the rest stay at their initial values. Only
// the number of fields is checked: a field that is not an integer becomes 0 without lowering *ok.
tag_RGBColor MapColorSetting::getRGBColor(QSettings &settings, const QString &group, bool *ok)
{
    tag_RGBColor color{};
    tag_BandRange *channels[] = {&color.R, &color.G, &color.B};
    const char *const names[] = {"R", "G", "B"};
    for (int ch = 0; ch < 3; ++ch) {
        const QStringList fields = textValue(settings, group + "/RGB_" + names[ch]).split(QLatin1Char(','));
        if (fields.size() < 3) {
            const QString message = QStringLiteral("Exception : not exist section :RGB_") + names[ch];
            qDebug().noquote() << message;
            qDebug().noquote() << message + "\n";
            if (ok)
                *ok = false;
            return color;
        }
        *channels[ch] = tag_BandRange{fields[0].toInt(), fields[1].toInt(), fields[2].toInt()};
    }
    return color;
}

tag_ColorPalette MapColorSetting::getColorPalette(QSettings &settings, const QString &group)
{
    tag_ColorPalette palette{};
    palette.band = settings.value(group + "/band", "0").toInt();
    const int count = settings.value(group + "/colorNum", "0").toInt();
    // With a count below 2 the stops are not even read, as the fallback would replace them anyway.
    palette.colorCodes = withFallback(count >= 2 ? readStops(settings, group, count) : QVector<tag_ColorCode>());
    return palette;
}

// Stop keys count from 1, so a count of 3 reads Color1 to Color3. The result has exactly count
// entries, because getColorCode() supplies a default for a missing key.
QVector<tag_ColorCode> MapColorSetting::readStops(QSettings &settings, const QString &group, int count)
{
    QVector<tag_ColorCode> stops;
    for (int k = 1; k <= count; ++k)
        stops.append(getColorCode(settings, group + "/Color" + QString::number(k)));
    return stops;
}

tag_ColorCode MapColorSetting::getColorCode(QSettings &settings, const QString &key)
{
    // "#ff00ff00,25.5" gives opaque green at 25.5; a missing key gives opaque red at 100.
    const QStringList fields = textValue(settings, key, "#ffff0000,100").split(QLatin1Char(','));
    // A stop without a value field stands at 0.
    return tag_ColorCode{QColor(fields.value(0)), fields.size() > 1 ? fields[1].toDouble() : 0.0};
}

// The field order must match getRGBColor(): band 2 with the range 0 to 400 becomes "2,0,400".
QString MapColorSetting::cnvCsvRGB(const tag_BandRange &range)
{
    return QStringLiteral("%1,%2,%3").arg(range.band).arg(range.min).arg(range.max);
}

void MapColorSetting::writeRGBSet(QSettings &settings, const QString &group, const tag_RGBColor &color)
{
    settings.setValue(group + "/RGB_R", cnvCsvRGB(color.R));
    settings.setValue(group + "/RGB_G", cnvCsvRGB(color.G));
    settings.setValue(group + "/RGB_B", cnvCsvRGB(color.B));
}

void MapColorSetting::writeColorPale(QSettings &settings, const QString &group, const tag_ColorPalette &palette)
{
    // Band 0 is left out, and getColorPalette() reads a missing band as 0.
    if (palette.band != 0)
        settings.setValue(group + "/band", QString::number(palette.band));
    settings.setValue(group + "/colorNum", palette.colorCodes.size());
    for (int k = 0; k < palette.colorCodes.size(); ++k) {
        const tag_ColorCode &code = palette.colorCodes[k];
        // Index 0 is saved as Color1, matching readStops(). Values keep six significant digits, so
        // 1234.5678 is saved as 1234.57.
        settings.setValue(group + "/Color" + QString::number(k + 1),
                          colorText(code.color) + "," + QString::number(code.value, 'g', 6));
    }
}

// RGBview is written first as text that toBool() understands; it decides which half getColorSet()
// will look for.
void MapColorSetting::writeColorSet(QSettings &settings, const QString &group, const tag_ColorSet &set)
{
    settings.setValue(group + "/RGBview", set.RGBview ? "true" : "false");
    if (set.RGBview)
        writeRGBSet(settings, group, set.rgbColor);
    else
        writeColorPale(settings, group, set.colorPalette);
}

// Each group written here needs its counterpart in readIniFile(), with the same group name and
// format.
bool MapColorSetting::SaveIniFile()
{
    const QString path = configFilePath(kUserFile);
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");

    writeColorSet(settings, "TRB0", TRB0);
    settings.setValue("CLDM/cloudColor", colorText(CLDM_cloudColor));
    writeRGBSet(settings, "TRCL", TRCL);
    // value() returns a copy, so setting the band leaves the instance unchanged, and a missing key
    // yields a default palette without being added to the map.
    for (int key = 1; key <= 8; ++key) {
        // The reflectance groups carry their band number whatever the
        // palette holds.
        tag_ColorPalette palette = TRCF.value(key);
        palette.band = key <= 4 ? key : key - 4;
        writeColorPale(settings, reflectanceGroup(key), palette);
    }
    writeColorPale(settings, "NDVI", NDVI);
    writeColorSet(settings, "CAI2L1AF", CAI2L1AF);
    writeColorSet(settings, "CAI2L1AB", CAI2L1AB);
    writeColorSet(settings, "CAI2L1B", CAI2L1B);
    settings.setValue("CLDD/cloudColor", colorText(CLDD_cloudColor));
    for (const NamedPalette &p : kAerosolPalettes)
        writeColorPale(settings, p.group, this->*p.member);
    for (const NamedPalette &p : kSpectrometerPalettes)
        writeColorPale(settings, p.group, this->*p.member);
    settings.setValue("TCAP/cloudColor", colorText(TCAP_cloudColor));
    for (const NamedPalette &p : kProfilePalettes)
        writeColorPale(settings, p.group, this->*p.member);

    // setValue() reports no error itself; only after sync() has written the file does status()
    // tell whether the save worked.
    settings.sync();
    const QSettings::Status status = settings.status();
    const char *head = status == QSettings::NoError ? "Save OK: mapColorSetting.ini" : "Save ERR: mapColorSetting.ini";
    qDebug().noquote() << head << path;
    qDebug().noquote() << settings.fileName();
    qDebug() << status;
    return status == QSettings::NoError;
}
