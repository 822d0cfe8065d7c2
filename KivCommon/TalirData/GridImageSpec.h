#ifndef TALIRDATA_GRIDIMAGESPEC_H
#define TALIRDATA_GRIDIMAGESPEC_H

#include <QByteArray>
#include <QString>
#include <QVector>

namespace TalirData {

// Element type of a dataset as stored in the product file, or of an image
// file of the global grid.
enum class GridElement {
    Float32,
    Int16,
    UInt16,
    Int32,
    UInt8,
    Int8
};

// Per-item progress values of one image, set before the step they name
// (each followed by a cancel check); -1 sets no value and checks nothing.
struct GridProgress {
    int beforeRead = -1;
    int beforeResample = -1;
    int beforeWrite = -1;
    int afterWrite = -1;
};

// One image that a product class derives from one dataset of its file: the
// dataset is read, converted to the image's element type (times scale),
// resampled onto the global grid and written as one image file. A product
// class declares a table of these; ProductInfo::writeGridImages runs it.
struct GridImageSpec {
    // Dataset of the values, one per sample, in the order of the positions.
    QByteArray dataset;
    GridElement stored = GridElement::Float32;
    GridElement image = GridElement::Float32;
    // Factor from stored to image values; 1 converts without arithmetic.
    double scale = 1.0;
    // Image values that mean no data.
    QVector<double> fillValues;
    // Name of the image file inside the product's storage directory.
    QString outputName;
    GridProgress progress;
    // Float datasets of the positions of this image's samples; empty: the
    // positions shared by the whole table.
    QByteArray latDataset;
    QByteArray lonDataset;
    // Names the image in log lines ("band: 3").
    QString logName;
};

} // namespace TalirData

#endif // TALIRDATA_GRIDIMAGESPEC_H
