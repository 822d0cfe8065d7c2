#ifndef VIEWCOLORSETTING_H
#define VIEWCOLORSETTING_H

#include "widgets/ColorRecords.h"

#include <QString>

class QSettings;

// The RGB composites with which the CAI viewer shows the four imager product
// kinds. Read from "viewerColorSetting.ini" in the directory "config" under
// the base directory, or from the read-only "viewerColorSettingDefault.ini"
// while the user file is missing; saves always write the user file.
class ViewColorSetting
{
public:
    ViewColorSetting();
    virtual ~ViewColorSetting();

    static ViewColorSetting *getData();
    static ViewColorSetting *getDefaultData();
    bool SaveIniFile();

    static bool readIniFile(ViewColorSetting *data, QSettings &settings);
    static tag_RGBColor getRGBColor(QSettings &settings, const QString &group, bool *ok = nullptr);
    void writeRGBSet(QSettings &settings, const QString &group, const tag_RGBColor &color);
    static QString cnvCsvRGB(const tag_BandRange &range);

    tag_RGBColor TRB0;
    tag_RGBColor CAI2L1AF;
    tag_RGBColor CAI2L1AB;
    tag_RGBColor CAI2L1B;

    static ViewColorSetting *ins;
    static ViewColorSetting *insDefault;

private:
    static ViewColorSetting *readFile(const QString &path);
};

#endif // VIEWCOLORSETTING_H
