#ifndef TALIRDATA_GRIDIMAGESPEC_H
#define TALIRDATA_GRIDIMAGESPEC_H

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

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
    // Before the row's own positions are read or made (only when the row
    // does not reuse the positions of the row before it).
    int beforePositions = -1;
};

// Values of one row made by its product class, in the element type of the
// row's image: only the vector of that type is read.
struct GridValues {
    QVector<float> f32;
    QVector<short> i16;
    QVector<unsigned char> u8;
    QVector<signed char> i8;
};

// Sample positions made by a product class: float positions, or double
// positions (whose grid points are then kept in double precision).
struct GridPositions {
    QVector<float> lat;
    QVector<float> lon;
    QVector<double> latD;
    QVector<double> lonD;
    bool isDouble() const { return !latD.isEmpty() || !lonD.isEmpty(); }
};

// Makers of a row's values and positions; 0 on success, else a result code
// that fails the product (a read failure is -300).
using GridValueSource = std::function<int(GridValues &)>;
using GridPositionSource = std::function<int(GridPositions &)>;

// One image that a product class writes: its values are read (or made),
// resampled onto the global grid by the nearest sample and written as one
// image file. A product class declares a table of these;
// ProductInfo::writeGridImages runs it.
//
// Values come from, in this order of precedence: the class (`values`), one
// layer of a multi-layer dataset (`layerCount` > 0: element s x layerCount +
// layer is the value of sample s), or a whole dataset (one element per
// sample). Positions come from the class (`positions`), from the row's own
// datasets (`latDataset`, `lonDataset`), or are the positions shared by the
// table. Consecutive rows with the same positions (the same datasets, or
// the same non-empty `positionKey`) share one lookup and one choice of
// nearest sample per grid cell.
struct GridImageSpec {
    // Dataset of the values, in the order of the positions.
    QByteArray dataset;
    GridElement stored = GridElement::Float32;
    GridElement image = GridElement::Float32;
    // Layer selection of a multi-layer dataset; layerCount 0 reads it whole.
    int layer = 0;
    int layerCount = 0;
    // Extents whose values in their order the dataset must hold (the same
    // extents or a flat list of as many, ProductInfo::holdsLayout); empty:
    // not checked.
    QVector<qint64> shape;
    // Values made by the class; set: the dataset is not read.
    GridValueSource values;
    // Image values that mean no data.
    QVector<double> fillValues;

    // Datasets of this row's own positions (float; double with
    // doublePositions); empty: the positions shared by the table.
    QByteArray latDataset;
    QByteArray lonDataset;
    bool doublePositions = false;
    // Positions made by the class; set: the datasets are not read.
    GridPositionSource positions;
    // Names the positions that `positions` makes, so that the next rows
    // naming them reuse them; empty: made again for every row.
    QString positionKey;
    // Edge of the lookup cells in degrees for this row's own positions;
    // 0: the table's.
    double cellSize = 0.0;
    // Only the first sampleCount samples are placed (the positions and the
    // values may hold more, never fewer); -1: one position per value.
    qint64 sampleCount = -1;
    // The values may hold fewer than the positions, the samples beyond them
    // then having no data, or more, which are not placed.
    bool valuesMayEndEarly = false;

    // Name of the image file inside the product's storage directory.
    QString outputName;
    GridProgress progress;
    // Names the image in log lines ("band: 3").
    QString logName;
};

// How a table is run.
struct GridRunOptions {
    // Reads the values of every row first, then resamples and writes them:
    // a failed read writes nothing.
    bool readAllFirst = false;
    // Progress value set between the two phases of readAllFirst (-1: none).
    int afterReading = -1;
    // A table none of whose positions places a sample fails with
    // RESULT_NO_POSITION, unless empty tables are allowed (a class that runs
    // several tables checks their sum itself).
    bool allowNoPosition = false;
    // When set, receives the number of samples placed, summed over the
    // table's position sets.
    qint64 *placed = nullptr;
    // Images compressed and written at once on the thread pool; each holds
    // its grid until written. 0: as many as there are cores, within the
    // writer's bound in bytes; 1 keeps one output grid at a time besides the
    // one being made.
    int writesInFlight = 0;
};

} // namespace TalirData

#endif // TALIRDATA_GRIDIMAGESPEC_H
