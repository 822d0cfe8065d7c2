#ifndef TALIRDATA_PRODUCTINFO_H
#define TALIRDATA_PRODUCTINFO_H

#include "TalirData/CommonUtil.h"
#include "TalirData/GridImageSpec.h"
#include "TalirData/GridIndex.h"
#include "TalirData/LatLonMap.h"
#include "TalirData/TalirTypes.h"

#include <hdf5.h>

#include <QByteArray>
#include <QDateTime>
#include <QDebug>
#include <QSaveFile>
#include <QString>
#include <QVector>

#include <cfloat>
#include <cmath>
#include <algorithm>
#include <functional>
#include <type_traits>

class QDomDocument;
class QDomElement;

namespace CstmForm {
class ProgressThreadDialog;
}

namespace TalirData {

class FTSPointDataAccessor;

// Result codes of the product record, the product classes and the library.
enum ResultCode : int {
    RESULT_OK = 0,
    RESULT_INVALID_NAME = -100,
    // A file name or path that the library list cannot hold (",", CR, LF).
    RESULT_UNLISTABLE_NAME = -101,
    RESULT_DIR_NOT_CREATED = -200,
    // The storage directory belongs to another registered product.
    RESULT_DIR_IN_USE = -201,
    RESULT_READ = -300,
    RESULT_LIST_NOT_WRITTEN = -301,
    // No sample of the product has a usable position: nothing to show.
    RESULT_NO_POSITION = -302,
    RESULT_COPY = -400,
    RESULT_META_NOT_READ = -403,
    RESULT_META_NOT_WRITTEN = -404,
    // An image file could not be written into the storage directory.
    RESULT_IMAGE_NOT_WRITTEN = -405,
    // An image or metadata file could not be written: the disk is full.
    RESULT_DISK_FULL = -406,
    RESULT_CANCELED = -500
};

// Width and height of the global image grid (0.1 degree).
constexpr int GRID_WIDTH = 3600;
constexpr int GRID_HEIGHT = 1800;

// Abstract product record: one registered product file with its catalogue
// fields, storage directory, display items and bands. Fixes the read order of
// a registration (ReadProduct), the storage layout, the metadata frame, and
// offers the resampling onto the global grid and the image-file writer.
class ProductInfo
{
public:
    ProductInfo();
    virtual ~ProductInfo();
    ProductInfo(const ProductInfo &) = delete;
    ProductInfo &operator=(const ProductInfo &) = delete;

    virtual int init() = 0;
    virtual int ReadProduct(CstmForm::ProgressThreadDialog &dialog);
    virtual int WriteMetaData() = 0;
    virtual int ReadMetaData() = 0;
    virtual QString GetImageBinFileName(int band);
    virtual bool isShowViewerProduct();
    virtual int getPixelLineNum(hid_t fileId);
    virtual int getObsDate(hid_t fileId);
    virtual int getLatLon(hid_t fileId);
    virtual int getObsPoint(hid_t fileId);
    virtual int readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog) = 0;

    // Builds and creates saveBaseDir/YYYY/MM/DD/base for the 8-digit date
    // and the file name; outPath is set before anything is created.
    bool makeStrageOutDirPath(QString date, QString fileName, QString &outPath);
    // The storage directory step of init(): storagePath built and created
    // by makeStrageOutDirPath for the date (YYYYMMDD) that starts at dateAt
    // in fileName. 0, or -200.
    int makeStorageDir(int dateAt);

    // The form of startDate and endDate and of the dates the wrappers give.
    static QString dateTextFormat() { return QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz"); }
    // True when text is a date written in format (a Qt date-time format
    // such as dateTextFormat()): at least as long as the format, a digit
    // wherever the format has a field letter (y, M, d, h, m, s, z ...) and
    // the format's own character wherever it has a separator ("T" too for
    // its blank, the ISO form), and the fields a calendar date and a time of
    // day: month 1 to 12, day 1 to the month's last, hour to 23, minute to
    // 59, second to 60. Text after the format's length is not looked at.
    static bool isDateText(const QString &text, const QString &format);
    // True when a dataset of the extents dims holds the elements of an
    // array of the extents shape in their order: the same extents, or the
    // leading ones merged into one (a flat list of lines x pixels values,
    // records of ten values per pixel stored [lines x pixels][10]). Extents
    // of 1 at the end of either do not count (N values for N x 1).
    static bool holdsLayout(QVector<qint64> dims, QVector<qint64> shape);

    // Index of the sample nearest to the point among the candidates of its
    // cell; false when the cell is empty or a candidate lies beyond lat/lon.
    template <typename T>
    static bool getImgXY(const QVector<T> &lat, const QVector<T> &lon, const T &pointLat, const T &pointLon,
                         int &index, LatLonMap &map);

    // Nearest-sample resampling of values onto a W x H grid of 0.1 degree
    // (row 0 at latitude 90, column 0 at longitude -180); out gets W x H
    // elements. Cells without data hold -9999 for float and 16-bit values and
    // keep their element for 8-bit values.
    template <typename S, typename V>
    static void thinningImage(const QVector<S> &lat, const QVector<S> &lon, int W, int H, const QVector<V> &values,
                              QVector<V> &out, LatLonMap &map, QVector<V> invalidValues);

    // Writes values as an image file: qCompress at level 9 of the raw array,
    // through a temporary file that replaces path only when all was written.
    template <typename T>
    static bool writeImageFile(const QVector<T> &values, QString path);
    // The same for raw bytes; on failure error gets the system's text and
    // noSpace tells whether the disk (or quota, or file size limit) is full.
    static bool writeImageBytes(const char *bytes, qint64 size, const QString &path, QString *error = nullptr,
                                bool *noSpace = nullptr);

    // Catalogue and display fields (read and written by the library and the
    // main program).
    QString parameterPath;
    TalirData::ProductType ProductType = UNKNOWN;
    QString fileName;
    QString fileFullName;
    QString startDate;
    QString endDate;
    QString satelliteName;
    QString sensorName;
    LevelType Level = LevelType::OTHER;
    int pass = -999;
    int scene = -999;
    int frameNum = -999;
    BandType band = BandType::OTHER;
    QString code;
    QString dispItem = QStringLiteral("");
    QVector<QString> dispItemList;
    QString storagePath;
    QDateTime registeredDate;
    QString saveBaseDir = QStringLiteral("");
    bool isLoadedFromList = false;
    bool isOnMap = false;
    bool isChecked = false;
    QString metaFileName = QStringLiteral("prodInfo.xml");
    QVector<int> bandList;

protected:
    // The file of that name in the storage directory; empty for a record
    // without one (a damaged list line): never a file at the file system's
    // root.
    QString storedFilePath(const QString &name) const;
    // Metadata frame: a document whose root "doc" the builder fills; written
    // as UTF-8 with an indentation of 4. 0, or -404.
    int writeMetaDocument(const std::function<int(QDomDocument &, QDomElement &)> &build);
    // Plain elements (tag, text) under the root, in order.
    int writeMetaValues(const QVector<QPair<QString, QString>> &elements);
    // Parses the metadata file; root is its "doc" element. 0, or -403.
    int readMetaDocument(QDomElement &root);
    static void appendTextElement(QDomDocument &doc, QDomElement &parent, const QString &tag, const QString &text);
    // The metadata file of a spectrometer level 1B product: its point set is
    // the whole content. 0 or -404; 0 or -403 (the point set is read as the
    // file holds it, its counts bounded by its lists).
    int writePointSetMetaData(FTSPointDataAccessor &points);
    int readPointSetMetaData(FTSPointDataAccessor &points);

    // Runs a table of images (see GridImageSpec): for each row reads or
    // makes its values and positions, resamples the values by the nearest
    // sample and writes the row's file into storagePath, setting the row's
    // progress values and checking for a cancel after each and between the
    // images. lat and lon are the positions shared by the table (let go once
    // no row needs them: a caller that moves its own in frees them early),
    // cellSize the edge of the lookup cells of positions that do not name
    // their own. A row's values are read while its lookup is built, where
    // they take no more memory than the lookup.
    // Files are compressed and written on the thread pool, as many at a time
    // as there are cores but never more than four float grids' worth of
    // memory; the progress values are those of one image after another.
    // 0; -300 for a failed read or values and positions that do not agree;
    // -302 when no position places a sample; -405 or -406 for a failed
    // write; -500 when cancelled; or the code of a class's value source.
    int writeGridImages(const hid_t &fileId, const QVector<GridImageSpec> &table, QVector<float> lat,
                        QVector<float> lon, double cellSize, CstmForm::ProgressThreadDialog &dialog,
                        const GridRunOptions &options = GridRunOptions());
    // Reads one row's dataset as image values; 0 or -300.
    template <typename V>
    static int readGridValues(const hid_t &fileId, const GridImageSpec &spec, QVector<V> &values);
    // Registers every sample that has both a latitude and a longitude; with
    // a count, only the first count samples.
    template <typename S>
    static void fillLatLonMap(LatLonMap &map, const QVector<S> &lat, const QVector<S> &lon, qint64 count = -1);
    // Resamples values over the positions and writes path; false when the
    // file was not written.
    template <typename S, typename V>
    static bool resampleToFile(const QVector<S> &lat, const QVector<S> &lon, const QVector<V> &values,
                               LatLonMap &map, const QVector<V> &invalidValues, const QString &path);

    // Reads the observation period from a dataset of time strings:
    // startDate becomes the first string and endDate the last, each with
    // every "-" replaced by "/". 0, or RESULT_NG when the list cannot be read
    // or holds no string (the dates are then left as they were).
    int readTimeListPeriod(const hid_t &fileId, const char *path);
    // The two position datasets of a product, read into lat and lon.
    enum class PositionRead { Ok, LatitudeFailed, LongitudeFailed };
    static PositionRead readPositionPair(const hid_t &fileId, const char *latPath, const char *lonPath,
                                         QVector<float> &lat, QVector<float> &lon, int *code = nullptr);

    // The check every class makes on the dates it took from its file (in
    // getObsDate, after setting startDate and endDate): both must be dates
    // of format (isDateText), or, with emptyAllowed, empty (a product whose
    // file gives it no first or last time). 0, or -300 after a debug line
    // "read err :time" naming the text that is no date.
    int checkObsDates(const QString &format = dateTextFormat(), bool emptyAllowed = false) const;

    // Shape checks a class makes before it reads, so that values, positions
    // and counts agree in layout and not only in number (a transposed array
    // has the right number of elements and puts them in the wrong places).
    // True when the dataset holds the values of an array of these extents
    // in their order (see holdsLayout); false, after a debug line "read err :
    // shape of" naming it, when it has others or cannot be asked.
    static bool hasShape(const hid_t &fileId, const char *path, const QVector<qint64> &shape);
    // True when the dataset holds values of samples in their order, image
    // rows of rowLength values each: a flat list, or rows of rowLength
    // values (extents of 1 at the end aside), of any length, so that a list
    // that ends early leaves the samples beyond its end without data and
    // one that goes on holds values of no sample. False, after a debug line
    // "read err : shape of" naming it, for another layout, which would put
    // its values at the places of other samples.
    static bool holdsRowsOf(const hid_t &fileId, const char *path, qint64 rowLength);
    // True when the dataset holds a count: a scalar, or an array of at least
    // one element, whose first element is the count.
    static bool holdsCount(const hid_t &fileId, const char *path);

    // Sets a progress value and tells whether the user cancelled.
    static bool progressCanceled(CstmForm::ProgressThreadDialog &dialog, int value);
    static bool isCanceled(CstmForm::ProgressThreadDialog &dialog);
    static void setProgress(CstmForm::ProgressThreadDialog &dialog, int value);
    // Local time "yyyy/MM/dd hh:mm:ss" for log lines.
    static QString logTime();

private:
    class GridTableRun;
};

namespace detail {

// Index of the candidate nearest to (pointLat, pointLon); -1 when a
// candidate lies beyond the positions (logged), with index keeping the best
// candidate found before it.
template <typename T>
inline bool nearestCandidate(const QVector<T> &lat, const QVector<T> &lon, const LatLonMap::Candidates &cands,
                             const T &pointLat, const T &pointLon, int &index)
{
    T best = T(10000000);
    const int n = std::min(lat.size(), lon.size());
    const T *la = lat.constData();
    const T *lo = lon.constData();
    for (const int k : cands) {
        if (k < 0 || k >= n) {
            qDebug() << "index over index:" << k;
            return false;
        }
        const T d = CommonUtil::getDist<T>(la[k], lo[k], pointLat, pointLon);
        if (d < best) {
            index = k;
            best = d;
        }
    }
    return true;
}

} // namespace detail

template <typename T>
bool ProductInfo::getImgXY(const QVector<T> &lat, const QVector<T> &lon, const T &pointLat, const T &pointLon,
                           int &index, LatLonMap &map)
{
    index = 0;
    double dLat = double(pointLat);
    double dLon = double(pointLon);
    int cell = LatLonMap::NO_CELL;
    if (!map.getCordvec(dLat, dLon, cell))
        return false;
    if (cell < 0 || cell >= map.cellTotal()) {
        qDebug() << "mapIndex over mapIndex:" << cell;
        return false;
    }
    return detail::nearestCandidate(lat, lon, map.candidates(cell), pointLat, pointLon, index);
}

template <typename S, typename V>
void ProductInfo::thinningImage(const QVector<S> &lat, const QVector<S> &lon, int W, int H, const QVector<V> &values,
                                QVector<V> &out, LatLonMap &map, QVector<V> invalidValues)
{
    static_assert(std::is_same<S, float>::value || std::is_same<S, double>::value,
                  "positions are float or double");
    using Rule = detail::GridValue<V>;
    if (W <= 0 || H <= 0) {
        out.resize(0);
        return;
    }
    out.resize(W * H);
    if (invalidValues.isEmpty())
        qDebug() << "thinningImage" << "Warning: inValList.size() == 0";
    map.prepare();

    // The grid point of column i and row j, rounded to the position type, and
    // its bucket column and row: the same for every row and column, so each
    // is computed once. Rows and columns whose buckets hold no sample at all
    // have no data without a search.
    QVector<S> pointLon(W);
    QVector<int> cellCol(W);
    for (int i = 0; i < W; ++i) {
        pointLon[i] = GridIndex::pointLongitude<S>(i);
        const int col = map.columnOfLongitude(double(pointLon[i]));
        cellCol[i] = col >= 0 && map.columnOccupied(col) ? col : -1;
    }
    const V *samples = values.constData();
    const int sampleCount = values.size();
    int overIndexLogs = 0;
    for (int j = 0; j < H; ++j) {
        const S pointLat = GridIndex::pointLatitude<S>(j);
        const int cellRow = map.rowOfLatitude(double(pointLat));
        V *row = out.data() + qsizetype(j) * W;
        if (cellRow < 0 || !map.rowOccupied(cellRow)) {
            if (Rule::fillsEmptyCells)
                std::fill(row, row + W, Rule::fill());
            continue;
        }
        const int rowBase = cellRow * map.lonCount;
        for (int i = 0; i < W; ++i) {
            int k = -1;
            bool found = false;
            if (cellCol[i] >= 0) {
                const LatLonMap::Candidates cands = map.candidates(cellCol[i] + rowBase);
                if (!cands.isEmpty()) {
                    k = 0;
                    found = detail::nearestCandidate(lat, lon, cands, pointLat, pointLon[i], k);
                }
            }
            if (found && (k < 0 || k >= sampleCount)) {
                // One line per call: a value list shorter than the positions
                // would otherwise write a line for every cell it misses.
                if (overIndexLogs++ == 0)
                    qDebug() << "thinningImage" << "ERR:index over  index:" << k;
                found = false;
            }
            if (found && !Rule::invalid(samples[k], invalidValues)) {
                row[i] = samples[k];
            } else if (Rule::fillsEmptyCells) {
                row[i] = Rule::fill();
            }
        }
    }
    if (overIndexLogs > 1)
        qDebug() << "thinningImage" << "index over: cells without data:" << overIndexLogs;
}

template <typename T>
bool ProductInfo::writeImageFile(const QVector<T> &values, QString path)
{
    return writeImageBytes(reinterpret_cast<const char *>(values.constData()),
                           qint64(values.size()) * qint64(sizeof(T)), path);
}

template <typename S>
void ProductInfo::fillLatLonMap(LatLonMap &map, const QVector<S> &lat, const QVector<S> &lon, qint64 count)
{
    map.fill(lat, lon, count);
}

template <typename S, typename V>
bool ProductInfo::resampleToFile(const QVector<S> &lat, const QVector<S> &lon, const QVector<V> &values,
                                 LatLonMap &map, const QVector<V> &invalidValues, const QString &path)
{
    QVector<V> grid;
    thinningImage<S, V>(lat, lon, GRID_WIDTH, GRID_HEIGHT, values, grid, map, invalidValues);
    return writeImageFile<V>(grid, path);
}

} // namespace TalirData

#endif // TALIRDATA_PRODUCTINFO_H
