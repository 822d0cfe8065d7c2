#ifndef COLORRECORDS_H
#define COLORRECORDS_H

// Plain colour records shared by the colour settings, the colour editors, the
// layers, the viewers and the main window. They are copied by value.

#include <QColor>
#include <QMetaType>
#include <QVector>

// One display channel: band number (from 1) and its cut-off range.
struct tag_BandRange {
    int band;
    int min;
    int max;
};

// An RGB composite setting: one channel each for red, green and blue.
struct tag_RGBColor {
    tag_BandRange R;
    tag_BandRange G;
    tag_BandRange B;
};
typedef tag_RGBColor RGBColor;

// One palette stop: the colour that applies at a data value.
struct tag_ColorCode {
    QColor color;
    double value;
};

// A one-band palette; band is 0 for products without band choice. The stops
// are expected in ascending order of value.
struct tag_ColorPalette {
    int band;
    QVector<tag_ColorCode> colorCodes;
};

// Polarisation of an FTS spectrum, a 1-based index along the polarisation
// dimension of a spectrum dataset.
enum fts_flag_ps {
    FTS_P = 1,
    FTS_S = 2
};

Q_DECLARE_METATYPE(tag_BandRange)
Q_DECLARE_METATYPE(tag_RGBColor)
Q_DECLARE_METATYPE(tag_ColorCode)
Q_DECLARE_METATYPE(tag_ColorPalette)

#endif // COLORRECORDS_H
