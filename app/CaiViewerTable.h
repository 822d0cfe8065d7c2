#ifndef CAIVIEWERTABLE_H
#define CAIVIEWERTABLE_H

#include "widgets/ColorRecords.h"

#include "TalirData/TalirTypes.h"

#include <hdf5.h>

#include <QMap>
#include <QString>
#include <QVector>

class ViewColorSetting;

namespace TalirData {
class ProductInfo;
}

// What the product class of an imager product says of its bands: the image
// size of each band and, where the class has one, the printf format of a
// band's dataset path (one %d for the band number).
struct CaiBandLayout {
    QMap<int, int> pixels;
    QMap<int, int> lines;
    QString bandFormat;
};

// The three bands of a composite as read from the product file, for the
// image view: width x height samples each, red, green, blue.
struct CaiBandImage {
    int width = 0;
    int height = 0;
    QVector<float> floats[3];
    QVector<short> shorts[3];
};

// One imager product type that the CAI viewer shows: the composite of the
// viewer colour settings it opens with, the bands offered, the reference
// band for the image size, the dataset of a band, the sample type (which
// fixes the reader and the image view's loader) and the class that knows
// the band sizes.
struct CaiViewerRow {
    enum Samples { Float, Short };

    TalirData::ProductType type;
    tag_RGBColor ViewColorSetting::*composite;
    QVector<int> bands;
    // Progress value set before the bands are read.
    int readProgress;
    Samples samples;
    // The cast to the product's class and its band sizes; false, after the
    // debug line naming the class, for a product of another class.
    bool (*layout)(TalirData::ProductInfo *product, CaiBandLayout &out);
    int (*referenceBand)(const tag_RGBColor &composite);
    QString (*datasetPath)(const CaiBandLayout &layout, int band, const tag_RGBColor &composite);
    // Whether the composite's three bands may be shown together.
    bool (*acceptsComposite)(const tag_RGBColor &composite);
};

class CaiViewerTable
{
public:
    // The row of a product type; null for a type without a viewer.
    static const CaiViewerRow *row(int type);

    // Reads the three bands of the composite from the open product file
    // into image. Fails, before any band buffer is made, when the class
    // gives no positive size at the reference band, a size whose samples or
    // bytes pass 32 bits, or a band's dataset does not hold width x height
    // values.
    static bool readBands(const CaiViewerRow &row, TalirData::ProductInfo *product, const hid_t &fileId,
                          const tag_RGBColor &composite, CaiBandImage &image);
};

#endif // CAIVIEWERTABLE_H
