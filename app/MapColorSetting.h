#ifndef MAPCOLORSETTING_H
#define MAPCOLORSETTING_H

#include "widgets/ColorRecords.h"

#include <QColor>
#include <QMap>
#include <QString>

class QSettings;

// The colour setting of a product kind that can be shown either way: as an
// RGB composite (RGBview true) or as one band through a palette. Only the
// half that RGBview selects is read from a file and written to one.
struct tag_ColorSet {
    bool RGBview;
    tag_RGBColor rgbColor;
    tag_ColorPalette colorPalette;
};

// How every raster product is coloured on the map, per product code. Read
// from "mapColorSetting.ini" in the directory "config" under the base
// directory, or from the read-only "mapColorSettingDefault.ini" while the
// user file is missing; saves always write the user file. The members are
// read and written directly by their users.
class MapColorSetting
{
public:
    MapColorSetting();
    virtual ~MapColorSetting();

    // The instance in use: the user file's, the default file's while the
    // user file is missing, or null when neither can be read.
    static MapColorSetting *getData();
    // The default file's instance, or null when it is missing or unreadable.
    static MapColorSetting *getDefaultData();

    // Writes the whole instance into the user file; true when written.
    bool SaveIniFile();

    static bool readIniFile(MapColorSetting *data, QSettings &settings);
    static tag_ColorSet getColorSet(QSettings &settings, const QString &group, bool *ok = nullptr);
    // An RGB composite; *ok becomes false when a channel has fewer than
    // three fields (a missing key included).
    static tag_RGBColor getRGBColor(QSettings &settings, const QString &group, bool *ok = nullptr);
    static tag_ColorPalette getColorPalette(QSettings &settings, const QString &group);
    static tag_ColorCode getColorCode(QSettings &settings, const QString &key);

    static void writeRGBSet(QSettings &settings, const QString &group, const tag_RGBColor &color);
    void writeColorPale(QSettings &settings, const QString &group, const tag_ColorPalette &palette);
    static QString cnvCsvRGB(const tag_BandRange &range);

    // The text of a key with commas kept: a value written without quotes
    // comes back from the settings as a list, which is joined again.
    static QString textValue(QSettings &settings, const QString &key, const QString &defaultValue = QString());
    // The path of a file in the directory "config" under the base directory.
    static QString configFilePath(const QString &fileName);

    tag_ColorSet TRB0;
    QColor CLDM_cloudColor;
    tag_RGBColor TRCL;
    // Keys 1 to 4: land reflectance of bands 1 to 4; 5 to 8: sea reflectance.
    QMap<int, tag_ColorPalette> TRCF;
    tag_ColorPalette NDVI;
    tag_ColorSet CAI2L1AF;
    tag_ColorSet CAI2L1AB;
    tag_ColorSet CAI2L1B;
    QColor CLDD_cloudColor;
    tag_ColorPalette AERP_AOT550_Land;
    tag_ColorPalette AERP_AOT1600_Land;
    tag_ColorPalette AERP_AOT550_Ocean;
    tag_ColorPalette AERP_AOT1600_Ocean;
    tag_ColorPalette AERP_angstromEXP;
    tag_ColorPalette AERP_BCMass;
    tag_ColorPalette AERP_PM2_5;
    tag_ColorPalette C01SL2;
    tag_ColorPalette C02SL2;
    tag_ColorPalette C03SL2;
    tag_ColorPalette P01T;
    tag_ColorPalette P02T;
    tag_ColorPalette C01SL3;
    tag_ColorPalette C02SL3;
    tag_ColorPalette SWPR_XCO2;
    tag_ColorPalette SWPR_XCH4;
    tag_ColorPalette SWPR_XCO;
    tag_ColorPalette SWFP_XCO2;
    tag_ColorPalette SWFP_XCH4;
    tag_ColorPalette SWFP_XCO;
    tag_ColorPalette SWFP_XH2O;
    QColor TCAP_cloudColor;
    tag_ColorPalette TTGP_temp;
    tag_ColorPalette TTGP_CO2;
    tag_ColorPalette TTGP_CH4;
    tag_ColorPalette TTGP_H2O;

    // The user file's instance and the default file's, null until read.
    static MapColorSetting *ins;
    static MapColorSetting *insDefault;

private:
    static MapColorSetting *readFile(const QString &path);
    void writeColorSet(QSettings &settings, const QString &group, const tag_ColorSet &set);
    static QVector<tag_ColorCode> readStops(QSettings &settings, const QString &group, int count);
};

#endif // MAPCOLORSETTING_H
