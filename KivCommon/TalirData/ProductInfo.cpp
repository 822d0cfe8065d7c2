/*
 * Reads an HDF product under a progress dialog, makes its dated storage directory, and writes its
 * metadata document and its compressed grid images there. ReadProduct opens the file, runs four
 * overridable steps and then readProduct, closes the file and turns the outcome into a result
 * code. For images, writeGridImages hands a table of rows to a GridTableRun, which chooses a
 * sample per grid cell from the positions, gathers the values of each row into a grid and passes
 * the grid to a writer. Output paths are built from storagePath, so makeStorageDir has to succeed
 * before anything is written. Negative progress values switch off both the progress update and the
 * cancel check tied to them.
 */
#include "TalirData/ProductInfo.h"

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/FileCommit.h"
#include "TalirData/FreshMemory.h"
#include "TalirData/GridImageWriter.h"
#include "TalirData/ImageCompression.h"
#include "TalirData/TlkWrapper.h"
#include "map/ParallelRows.h"
#include "widgets/ProgressThreadDialog.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFuture>
#include <QTextCodec>
#include <QTextStream>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <climits>
#include <cstring>
#include <exception>
#include <memory>

namespace TalirData {

ProductInfo::ProductInfo() = default;

ProductInfo::~ProductInfo() = default;

// This step and the next three succeed without doing anything by default. ReadProduct takes 0 as
// "go on", so a product type overrides only the steps it needs.
int ProductInfo::getPixelLineNum(hid_t)
{
    return 0;
}

int ProductInfo::getObsDate(hid_t)
{
    return 0;
}

int ProductInfo::getLatLon(hid_t)
{
    return 0;
}

int ProductInfo::getObsPoint(hid_t)
{
    return 0;
}

// An empty result means that no storage directory has been set; the metadata methods test for it
// before they open or write a file.
QString ProductInfo::storedFilePath(const QString &name) const
{
    return storagePath.isEmpty() ? QString() : storagePath + QLatin1Char('/') + name;
}

QString ProductInfo::GetImageBinFileName(int n)
{
    return storedFilePath(QStringLiteral("band") + QString::number(n) + QStringLiteral("_image.bin"));
}

bool ProductInfo::isShowViewerProduct()
{
    switch (ProductType) {
    case T1L1BFTS:
    case T1L1BCAI:
    case T2L1ACAI_FWD:
    case T2L1ACAI_BWD:
    case T2L1BFTS_SWIR:
    case T2L1BFTS_TIR:
    case T2L1BCAI:
        return true;
    default:
        return false;
    }
}

bool ProductInfo::isCanceled(CstmForm::ProgressThreadDialog &dialog)
{
    return dialog.wasCanceled();
}

void ProductInfo::setProgress(CstmForm::ProgressThreadDialog &dialog, int value)
{
    dialog.setIndividualProgressValue(value);
}

// Shows the new value first and asks about cancelling second, so the dialog already stands at the
// coming step when a cancel is noticed.
bool ProductInfo::progressCanceled(CstmForm::ProgressThreadDialog &dialog, int value)
{
    dialog.setIndividualProgressValue(value);
    return dialog.wasCanceled();
}

// Walks format and text side by side, one character each. ASCII letters of the format demand a
// digit, other characters must match exactly, and text beyond the length of the format is ignored.
// With "yyyy/MM/dd", "2020/02/30" is refused because day 30 is past 29, while "2020/02/29 10:00"
// passes.
bool ProductInfo::isDateText(const QString &text, const QString &format)
{
    if (format.isEmpty() || text.size() < format.size())
        return false;
    // The values of the fields of the format, by letter.
    qint64 year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    // The last field letter seen. A change of letter starts a new number at 0, so "yyyyMMdd"
    // splits into three fields without separators; a separator clears it, so the next letter
    // starts a field again.
    QChar previous;
    qint64 *value = nullptr;
    for (int i = 0; i < format.size(); ++i) {
        const QChar f = format.at(i);
        const QChar c = text.at(i);
        const bool field = f.unicode() < 128 && f.isLetter();
        if (!field) {
            // The ISO form has a "T" between the date and the time.
            if (c != f && !(f == QLatin1Char(' ') && c == QLatin1Char('T')))
                return false;
            previous = QChar();
            continue;
        }
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
        if (f != previous) {
            switch (f.unicode()) {
            case 'y': value = &year; break;
            case 'M': value = &month; break;
            case 'd': value = &day; break;
            case 'h': case 'H': value = &hour; break;
            case 'm': value = &minute; break;
            case 's': value = &second; break;
            // A letter with no field of its own still needs a digit in the text, but its number is
            // not kept.
            default: value = nullptr; break;
            }
            if (value)
                *value = 0;
            previous = f;
        }
        if (value)
            *value = *value * 10 + (c.unicode() - '0');
    }
    // A calendar date and a time of day (a second of 60 is a leap second).
    if (month >= 0 && (month < 1 || month > 12))
        return false;
    // Fields that the format does not have stay at -1 and are skipped by these checks. A day
    // without a month may go up to 31.
    if (day >= 0) {
        static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int last = month >= 1 ? days[month - 1] : 31;
        // February keeps 29 days when the year is unknown. With a year, 2000 and 2024 keep 29,
        // while 1900 and 2023 drop to 28.
        if (month == 2 && year >= 0 && !(year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)))
            last = 28;
        if (day < 1 || day > last)
            return false;
    }
    // The upper limits are enough: the fields are made of digits and cannot be negative, and the
    // -1 of an absent field passes.
    return hour <= 23 && minute <= 59 && second <= 60;
}

// Checks the start date and then the end date, and stops at the first that fails. With
// emptyAllowed an empty date passes, but a date that is present must still match the format.
int ProductInfo::checkObsDates(const QString &format, bool emptyAllowed) const
{
    for (const QString *date : {&startDate, &endDate}) {
        if (!(emptyAllowed && date->isEmpty()) && !isDateText(*date, format)) {
            // The text may be anything the file held: logged shortened.
            qDebug() << "read err :time" << date->left(format.size() + 8) << "is no date of" << format;
            return RESULT_READ;
        }
    }
    return RESULT_OK;
}

// Accepts the expected shape itself, or one whose leading dimensions have been merged into one.
// For shape {2, 3, 4} the accepted extents are {2, 3, 4}, {6, 4} and {24}; {2, 12} is refused
// because it merges trailing dimensions. Trailing extents of 1 are dropped from both sides first,
// which is why the vectors are taken by value.
bool ProductInfo::holdsLayout(QVector<qint64> dims, QVector<qint64> shape)
{
    for (QVector<qint64> *v : {&dims, &shape})
        while (!v->isEmpty() && v->last() == 1)
            v->removeLast();
    if (shape.isEmpty())
        return dims.isEmpty();
    qint64 merged = 1;
    for (int k = 0; k < shape.size(); ++k) {
        merged *= shape.at(k);
        // The size test has to come first: it is at least 1 on the right, so first() is not
        // reached with empty extents.
        if (dims.size() == shape.size() - k && dims.first() == merged
            && std::equal(dims.cbegin() + 1, dims.cend(), shape.cbegin() + k + 1))
            return true;
    }
    return false;
}

bool ProductInfo::hasShape(const hid_t &fileId, const char *path, const QVector<qint64> &shape)
{
    QVector<qint64> dims;
    if (tlkfuncReadDims(fileId, path, dims) != 0 || !holdsLayout(dims, shape)) {
        qDebug() << "read err : shape of" << path << dims << "expected" << shape;
        return false;
    }
    return true;
}

// A dataset of one dimension passes whatever its length, since it carries no row length to
// compare. One of two dimensions needs rowLength as its second extent. Trailing extents of 1 are
// dropped beforehand, so {100, 1} is treated as {100}.
bool ProductInfo::holdsRowsOf(const hid_t &fileId, const char *path, qint64 rowLength)
{
    QVector<qint64> dims;
    if (tlkfuncReadDims(fileId, path, dims) == 0) {
        while (dims.size() > 1 && dims.last() == 1)
            dims.removeLast();
        if (dims.size() == 1 || (dims.size() == 2 && dims.at(1) == rowLength))
            return true;
    }
    qDebug() << "read err : shape of" << path << dims << "expected rows of" << rowLength;
    return false;
}

// True when the dataset can be read and holds at least one element. A scalar has no extents,
// leaves the product at 1 and passes; an extent of 0 makes the product 0 and fails.
bool ProductInfo::holdsCount(const hid_t &fileId, const char *path)
{
    QVector<qint64> dims;
    qint64 n = 1;
    const bool read = tlkfuncReadDims(fileId, path, dims) == 0;
    for (const qint64 d : qAsConst(dims))
        n *= d;
    if (!read || n < 1) {
        qDebug() << "read err : shape of" << path << dims << "expected a count";
        return false;
    }
    return true;
}

QString ProductInfo::logTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

// Takes the first and last entries as they stand, without sorting, so the list has to be in time
// order to give a period. Dashes become slashes: "2020-01-31" is stored as "2020/01/31". When the
// read fails or the list is empty, both dates keep their former values.
int ProductInfo::readTimeListPeriod(const hid_t &fileId, const char *path)
{
    QVector<QString> times;
    if (tlkfuncReadCar(fileId, path, times) != 0 || times.isEmpty())
        return RESULT_NG;
    startDate = QString(times.first()).replace(QLatin1Char('-'), QLatin1Char('/'));
    endDate = QString(times.last()).replace(QLatin1Char('-'), QLatin1Char('/'));
    return RESULT_OK;
}

// Longitudes are not read once the latitudes have failed. When code is given, it receives the
// return value of the last read attempted, and the result tells which of the two that was.
ProductInfo::PositionRead ProductInfo::readPositionPair(const hid_t &fileId, const char *latPath,
                                                        const char *lonPath, QVector<float> &lat,
                                                        QVector<float> &lon, int *code)
{
    int r = tlkfuncReadr4(fileId, latPath, lat);
    if (code)
        *code = r;
    if (r != 0)
        return PositionRead::LatitudeFailed;
    r = tlkfuncReadr4(fileId, lonPath, lon);
    if (code)
        *code = r;
    return r != 0 ? PositionRead::LongitudeFailed : PositionRead::Ok;
}

// A cancel is reported as RESULT_CANCELED and takes precedence over a failure of readProduct,
// since a read broken off by the user may come back as an error. The four steps differ from
// readProduct in their codes: theirs are returned unchanged, while those of readProduct are
// reduced to a few.
int ProductInfo::ReadProduct(CstmForm::ProgressThreadDialog &dialog)
{
    const hid_t fileId = fileOpenHdf(fileFullName);
    if (fileId < 0) {
        qDebug() << "read open err: " << fileFullName;
        return RESULT_READ;
    }

    // The read steps in their fixed order; each is preceded by its progress
    // value and a cancel check. The file is closed on every path.
    const std::function<int()> steps[] = {
        [&] { return getPixelLineNum(fileId); },
        [&] { return getObsDate(fileId); },
        [&] { return getLatLon(fileId); },
        [&] { return getObsPoint(fileId); },
    };
    // The four steps show 20, 21, 22 and 23; readProduct follows at 24, and success ends at 70.
    int progress = 20;
    try {
        for (const auto &step : steps) {
            if (progressCanceled(dialog, progress++)) {
                fileCloseHdf(fileId);
                return RESULT_CANCELED;
            }
            const int r = step();
            if (r != 0) {
                fileCloseHdf(fileId);
                return r;
            }
        }
        if (progressCanceled(dialog, 24)) {
            fileCloseHdf(fileId);
            return RESULT_CANCELED;
        }
        const int r = readProduct(fileId, dialog);
        const bool closed = fileCloseHdf(fileId);
        if (r != 0) {
            if (isCanceled(dialog))
                return RESULT_CANCELED;
            // A write that failed, or a product without a usable position,
            // is not a read failure: the user is told what it is.
            if (r == RESULT_IMAGE_NOT_WRITTEN || r == RESULT_DISK_FULL || r == RESULT_NO_POSITION)
                return r;
            return RESULT_READ;
        }
        // Even when every step has succeeded, a file that does not close counts as a failed read.
        if (!closed)
            return RESULT_READ;
    } catch (const std::exception &e) {
        // A product too large for memory, above all: a failed read.
        qDebug() << "read err :" << e.what() << fileFullName;
        fileCloseHdf(fileId);
        return RESULT_READ;
    }
    setProgress(dialog, 70);
    return RESULT_OK;
}

// For date "20200131" and name "abc.h5" the path becomes saveBaseDir/2020/01/31/abc. The
// directories are made on the way, and those that exist already are kept. outPath is assigned
// before the first of them is made, so it holds the path even when false is returned for a
// directory that could not be made.
bool ProductInfo::makeStrageOutDirPath(QString date, QString name, QString &outPath)
{
    // The date comes from fixed positions of a file name: only eight digits
    // make directory names that stay inside the storage root.
    if (date.size() < 8) {
        qDebug() << "makeStrageOutDirPath: no date in" << name;
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        const ushort c = date.at(i).unicode();
        if (c < '0' || c > '9') {
            qDebug() << "makeStrageOutDirPath: date is not 8 digits:" << date.left(8) << name;
            return false;
        }
    }
    if (saveBaseDir.isEmpty()) {
        qDebug() << "makeStrageOutDirPath: no storage root";
        return false;
    }
    const QString yyyy = date.mid(0, 4);
    const QString mm = date.mid(4, 2);
    const QString dd = date.mid(6, 2);
    // The base name ends at the first dot, so "a.b.h5" gives "a". A name that starts with a dot
    // gives an empty base and is refused below, which also rules out "..".
    const int dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    if (base.isEmpty() || base.contains(QLatin1Char('/'))) {
        qDebug() << "makeStrageOutDirPath: no usable base name in" << name;
        return false;
    }

    outPath = saveBaseDir + QLatin1Char('/') + yyyy + QLatin1Char('/') + mm + QLatin1Char('/') + dd
        + QLatin1Char('/') + base;

    // An absolute storage root stands for itself; a relative one lies below
    // the base (current) directory.
    const QString root = QDir::isAbsolutePath(saveBaseDir)
        ? saveBaseDir
        : QDir::currentPath() + QLatin1Char('/') + saveBaseDir;
    QString level = root;
    // mkdir makes one level only and needs its parent, hence the walk from year to base name. The
    // storage root itself is not made here: without it the first mkdir fails.
    for (const QString &part : {yyyy, mm, dd, base}) {
        level += QLatin1Char('/') + part;
        QDir dir(level);
        if (dir.exists())
            continue;
        if (!QDir().mkdir(level))
            return false;
    }
    return true;
}

// dateAt is the position of the eight date digits in fileName. If the name is too short, mid
// returns fewer characters and the date check refuses them.
int ProductInfo::makeStorageDir(int dateAt)
{
    return makeStrageOutDirPath(fileName.mid(dateAt, 8), fileName, storagePath) ? RESULT_OK : RESULT_DIR_NOT_CREATED;
}

// Compresses the bytes and hands the packed block to commitFile. Both output pointers may be null.
// noSpace becomes true only for a failed commit that reported a full disk, so a size out of range
// or a failed compression leaves it false.
bool ProductInfo::writeImageBytes(const char *bytes, qint64 size, const QString &path, QString *error,
                                  bool *noSpace)
{
    FileCommitError failure;
    bool ok = false;
    if (size < 0 || size > qint64(INT_MAX)) {
        failure.text = QStringLiteral("image too large");
    } else {
        const QByteArray packed = compressImage(bytes, size);
        // An empty result always means failure, also for size 0: successful packing yields at
        // least the four length bytes and a zlib stream.
        if (packed.isEmpty())
            failure.text = QStringLiteral("compression failed");
        else
            ok = commitFile(path, packed.constData(), packed.size(), &failure);
    }
    if (error)
        *error = failure.text;
    if (noSpace)
        *noSpace = !ok && failure.noSpace;
    return ok;
}

void ProductInfo::appendTextElement(QDomDocument &doc, QDomElement &parent, const QString &tag,
                                    const QString &text)
{
    QDomElement element = doc.createElement(tag);
    element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
}

// Lets build fill the root element, serialises the tree into memory and commits the bytes in one
// call. A nonzero result from build ends the method before any file is touched. An empty build
// function is allowed and leaves a document with just the root.
int ProductInfo::writeMetaDocument(const std::function<int(QDomDocument &, QDomElement &)> &build)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("doc"));
    doc.appendChild(root);
    if (build && build(doc, root) != 0)
        return RESULT_META_NOT_WRITTEN;

    QByteArray bytes;
    {
        // The stream writes into bytes through its own buffer; it is flushed and destroyed at the
        // end of this block, before the bytes are used.
        QTextStream stream(&bytes, QIODevice::WriteOnly);
        stream.setCodec(QTextCodec::codecForName("UTF-8"));
        doc.save(stream, 4);
        stream.flush();
    }
    FileCommitError failure;
    const QString path = storedFilePath(metaFileName);
    if (path.isEmpty()) {
        qDebug() << "WriteMetaData NG: no storage directory";
        return RESULT_META_NOT_WRITTEN;
    }
    if (!commitFile(path, bytes.constData(), bytes.size(), &failure)) {
        qDebug() << "WriteMetaData NG" << failure.text;
        return failure.noSpace ? RESULT_DISK_FULL : RESULT_META_NOT_WRITTEN;
    }
    return RESULT_OK;
}

int ProductInfo::writeMetaValues(const QVector<QPair<QString, QString>> &elements)
{
    return writeMetaDocument([&elements](QDomDocument &doc, QDomElement &root) {
        for (const auto &e : elements)
            appendTextElement(doc, root, e.first, e.second);
        return 0;
    });
}

// Counterpart of writeMetaDocument: the root must carry the same tag, "doc", that the writer gives
// it. A path that is not set, a file that does not open, broken XML and another root tag all
// return the same code.
int ProductInfo::readMetaDocument(QDomElement &root)
{
    const QString path = storedFilePath(metaFileName);
    if (path.isEmpty())
        return RESULT_META_NOT_READ;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return RESULT_META_NOT_READ;
    QDomDocument doc;
    if (!doc.setContent(&file, true))
        return RESULT_META_NOT_READ;
    root = doc.documentElement();
    if (root.tagName() != QLatin1String("doc"))
        return RESULT_META_NOT_READ;
    return RESULT_OK;
}

int ProductInfo::writePointSetMetaData(FTSPointDataAccessor &points)
{
    return writeMetaDocument(
        [&points](QDomDocument &doc, QDomElement &root) { return points.pointMetaDataWrite(doc, root); });
}

// The points receive the first child of the root as their starting node, which is a null node when
// the root is empty.
int ProductInfo::readPointSetMetaData(FTSPointDataAccessor &points)
{
    QDomElement root;
    if (readMetaDocument(root) != 0)
        return RESULT_META_NOT_READ;
    QDomNode first = root.firstChild();
    points.pointMetaDataRead(first);
    return RESULT_OK;
}

namespace {

// Picks the library call by element type. The general template has no body, so a type without one
// of the specialisations below does not link.
template <typename Stored>
int readStored(const hid_t &fileId, const char *path, QVector<Stored> &out);

template <>
int readStored<float>(const hid_t &fileId, const char *path, QVector<float> &out)
{
    return tlkfuncReadr4(fileId, path, out);
}

template <>
int readStored<short>(const hid_t &fileId, const char *path, QVector<short> &out)
{
    return tlkfuncReadi2s(fileId, path, out);
}

template <>
int readStored<unsigned short>(const hid_t &fileId, const char *path, QVector<unsigned short> &out)
{
    return tlkfuncReadi2u(fileId, path, out);
}

template <>
int readStored<int>(const hid_t &fileId, const char *path, QVector<int> &out)
{
    return tlkfuncReadi4s(fileId, path, out);
}

template <>
int readStored<signed char>(const hid_t &fileId, const char *path, QVector<signed char> &out)
{
    return tlkfuncReadi1s(fileId, path, out);
}

// Reads a dataset of element type Stored and converts it to V.
template <typename Stored, typename V>
int readConverted(const hid_t &fileId, const GridImageSpec &spec, QVector<V> &values)
{
    // When stored and wanted types agree, the dataset is read straight into values. Otherwise the
    // raw and the converted vector exist together for a while, which readsBesideLookup counts in
    // its memory estimate.
    if constexpr (std::is_same<Stored, V>::value)
        return readStored(fileId, spec.dataset.constData(), values);
    QVector<Stored> raw;
    const int r = readStored(fileId, spec.dataset.constData(), raw);
    if (r != 0)
        return r;
    // Every element is converted on its own: the parts run in parallel into
    // fresh memory.
    values = freshVector<V>(raw.size());
    const Stored *from = raw.constData();
    V *to = values.data();
    // Parts of 65536 elements: 100000 elements make two parts, and the second is cut off at 99999
    // by the minimum. The end is computed in 64 bits because last times 65536 may go past the
    // range of int.
    TalirLayer::ParallelRows::run(int((raw.size() + 65535) / 65536), [&](int first, int last) {
        const int end = int(std::min<qint64>(raw.size(), qint64(last) * 65536));
        for (int i = first * 65536; i < end; ++i)
            to[i] = V(from[i]);
    });
    return 0;
}

template <typename V>
QVector<V> convertedFill(const QVector<double> &fill)
{
    QVector<V> out;
    out.reserve(fill.size());
    for (const double v : fill)
        out.append(V(v));
    return out;
}

} // namespace

// Float images accept five stored types and convert them; short and signed char images need a
// dataset of exactly their own type. Unsigned char has no branch and ends in RESULT_READ, so a row
// with such an image has to supply its values through spec.values.
template <typename V>
int ProductInfo::readGridValues(const hid_t &fileId, const GridImageSpec &spec, QVector<V> &values)
{
    int r = RESULT_NG;
    bool supported = true;
    if constexpr (std::is_same<V, float>::value) {
        switch (spec.stored) {
        case GridElement::Float32: r = readConverted<float>(fileId, spec, values); break;
        case GridElement::Int16: r = readConverted<short>(fileId, spec, values); break;
        case GridElement::UInt16: r = readConverted<unsigned short>(fileId, spec, values); break;
        case GridElement::Int32: r = readConverted<int>(fileId, spec, values); break;
        case GridElement::Int8: r = readConverted<signed char>(fileId, spec, values); break;
        default: supported = false; break;
        }
    } else if constexpr (std::is_same<V, short>::value) {
        if (spec.stored == GridElement::Int16)
            r = readConverted<short>(fileId, spec, values);
        else
            supported = false;
    } else if constexpr (std::is_same<V, signed char>::value) {
        if (spec.stored == GridElement::Int8)
            r = readConverted<signed char>(fileId, spec, values);
        else
            supported = false;
    } else {
        supported = false;
    }
    if (!supported) {
        qDebug() << "read err :" << spec.dataset << "element type not supported";
        return RESULT_READ;
    }
    return r == 0 ? RESULT_OK : RESULT_READ;
}

// The body of the template is in this source, so these instantiations make it available to other
// sources for the four image types.
template int ProductInfo::readGridValues<float>(const hid_t &, const GridImageSpec &, QVector<float> &);
template int ProductInfo::readGridValues<short>(const hid_t &, const GridImageSpec &, QVector<short> &);
template int ProductInfo::readGridValues<signed char>(const hid_t &, const GridImageSpec &, QVector<signed char> &);
template int ProductInfo::readGridValues<unsigned char>(const hid_t &, const GridImageSpec &,
                                                         QVector<unsigned char> &);

namespace {

// Maps an image element type to its vector in GridValues, so that template code can reach the
// right one without a switch.
template <typename V>
QVector<V> &valuesOf(GridValues &v);
template <>
QVector<float> &valuesOf<float>(GridValues &v) { return v.f32; }
template <>
QVector<short> &valuesOf<short>(GridValues &v) { return v.i16; }
template <>
QVector<unsigned char> &valuesOf<unsigned char>(GridValues &v) { return v.u8; }
template <>
QVector<signed char> &valuesOf<signed char>(GridValues &v) { return v.i8; }

// Counts only the vector that belongs to the image type; the others are not looked at, and an
// unsupported type counts as 0.
qint64 valueCount(const GridValues &v, GridElement image)
{
    switch (image) {
    case GridElement::Float32: return v.f32.size();
    case GridElement::Int16: return v.i16.size();
    case GridElement::UInt8: return v.u8.size();
    case GridElement::Int8: return v.i8.size();
    default: return 0;
    }
}

// True when a row's values and positions agree in number: one position per
// value, or, with a count, at least that many of each (a row whose values
// may end early takes any number). A product whose geolocation and values
// differ in size cannot say where its values lie.
bool valuesFitPositions(const GridImageSpec &spec, qint64 values, qint64 positions)
{
    // Without a count, 100 values need exactly 100 positions. With a count of 50, 60 values over
    // 80 positions pass, while 40 values do not.
    const qint64 count = spec.sampleCount;
    return spec.valuesMayEndEarly || (count < 0 ? values == positions : positions >= count && values >= count);
}

// These four types are the ones with a vector in GridValues. A new type needs an entry here, in
// valueCount, in valuesOf and in the switches of readValues and run.
bool imageTypeSupported(GridElement image)
{
    return image == GridElement::Float32 || image == GridElement::Int16 || image == GridElement::UInt8
        || image == GridElement::Int8;
}

// Sample s of a multi-layer vector: element s x layers + layer.
template <typename V>
QVector<V> layerOf(const QVector<V> &all, int layer, int layers)
{
    // Twelve elements in 3 layers are 4 samples, and layer 1 takes elements 1, 4, 7 and 10.
    // Elements after the last whole sample are dropped by the division, and a layer out of range
    // gives an empty vector.
    QVector<V> out;
    if (layers <= 0 || layer < 0 || layer >= layers)
        return out;
    const qint64 samples = all.size() / layers;
    out = freshVector<V>(int(samples));
    const V *src = all.constData() + layer;
    V *dst = out.data();
    for (qint64 s = 0; s < samples; ++s)
        dst[s] = src[s * layers];
    return out;
}

} // namespace

namespace {

// The one thread that builds a lookup beside a read. Its large blocks stay
// with the allocator's arena of that thread for the next product; the
// threads of the global pool would each keep an arena of their own, and a
// directory of products would hold one lookup's memory per thread.
QThreadPool *lookupThread()
{
    // Made once, on first use, and not deleted. The negative expiry time keeps its thread alive
    // between products, which is what lets the memory be reused.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return pool;
}

} // namespace

// One run of a table: the position set in use (its lookup and choice of
// samples), the whole dataset last read for a layer selection, and the
// writes in flight.
class ProductInfo::GridTableRun
{
public:
    // The product, the file id, the dialog and the options are kept as references and have to
    // outlive the run. The positions are moved in, so the run can free them early.
    GridTableRun(ProductInfo &product, const hid_t &fileId, QVector<float> lat, QVector<float> lon,
                 double cellSize, CstmForm::ProgressThreadDialog &dialog, const GridRunOptions &options)
        : m_product(product)
        , m_fileId(fileId)
        , m_sharedLat(std::move(lat))
        , m_sharedLon(std::move(lon))
        , m_cellSize(cellSize)
        , m_dialog(dialog)
        , m_options(options)
        , m_writer(options.writesInFlight)
    {
    }

    int run(const QVector<GridImageSpec> &table);

private:
    // The positions of a row and what was chosen over them.
    struct PositionSet {
        // Names where the positions came from; equal keys that are not empty let a later row reuse
        // the choice.
        QString key;
        bool valid = false;
        GridPositions own;
        bool shared = false;
        // Kept as a number because the coordinates are released once the choice is made, while
        // checkSizes still needs their count.
        qint64 positions = 0;
        GridIndex index;
    };

    // True means that the user cancelled. A negative value is skipped entirely, without a cancel
    // check.
    bool step(int value) { return value >= 0 && progressCanceled(m_dialog, value); }
    int readValues(const GridImageSpec &spec, GridValues &out);
    template <typename V>
    int readValuesAs(const GridImageSpec &spec, QVector<V> &out);
    int usePositions(const QVector<GridImageSpec> &table, int row, GridValues &values, bool &valuesRead);
    bool readsBesideLookup(const GridImageSpec &spec, qint64 positions) const;
    int checkSizes(const GridImageSpec &spec, const GridValues &values) const;
    template <typename V>
    void gatherAndSubmit(const GridImageSpec &spec, GridValues &values);
    int writeFailureCode(const ImageWriteResult &r) const;
    static QString positionKey(const GridImageSpec &spec);

    ProductInfo &m_product;
    const hid_t &m_fileId;
    // The positions shared by the table; let go once no row needs them.
    QVector<float> m_sharedLat;
    QVector<float> m_sharedLon;
    double m_cellSize;
    CstmForm::ProgressThreadDialog &m_dialog;
    const GridRunOptions &m_options;
    PositionSet m_set;
    // Sum of the samples placed over all position sets built; a set that is built twice counts
    // twice.
    qint64 m_placed = 0;
    // Names the dataset whose values m_layerAll holds; empty when nothing is kept there.
    QByteArray m_layerDataset;
    GridValues m_layerAll;
    GridImageWriter m_writer;
};

// The prefixes keep the three sources of positions apart. Positions made by a function without a
// key yield an empty string, which usePositions never treats as a match, so they are made anew for
// each row. The last part tells double from float reads of the same datasets, as in
// "datasets:lat:lon:4" for float.
QString ProductInfo::GridTableRun::positionKey(const GridImageSpec &spec)
{
    if (spec.positions)
        return spec.positionKey.isEmpty() ? QString() : QStringLiteral("made:") + spec.positionKey;
    if (spec.latDataset.isEmpty())
        return QStringLiteral("shared");
    return QStringLiteral("datasets:%1:%2:%3")
        .arg(QString::fromUtf8(spec.latDataset), QString::fromUtf8(spec.lonDataset))
        .arg(spec.doublePositions ? 8 : 4);
}

template <typename V>
int ProductInfo::GridTableRun::readValuesAs(const GridImageSpec &spec, QVector<V> &out)
{
    if (spec.layerCount <= 0)
        return readGridValues<V>(m_fileId, spec, out);
    // Consecutive rows of layers of one dataset read it once.
    QVector<V> &all = valuesOf<V>(m_layerAll);
    // The kept values serve only the same dataset in the same element type: for another type, the
    // vector looked at here is empty and the dataset is read again.
    if (m_layerDataset != spec.dataset || all.isEmpty()) {
        // Frees the former dataset before the next is read, so that just one is held. The name is
        // cleared as well and set again only after success, so a failed read cannot pass for a
        // kept one. The reference stays good, because the vector it names is assigned in place.
        m_layerAll = GridValues();
        m_layerDataset.clear();
        if (readGridValues<V>(m_fileId, spec, all) != 0)
            return RESULT_READ;
        m_layerDataset = spec.dataset;
    }
    // Refused here, because layerOf would answer a wrong layer with an empty vector and the cause
    // would be lost.
    if (spec.layer < 0 || spec.layer >= spec.layerCount) {
        qDebug() << spec.logName << "read err : layer" << spec.layer << "of" << spec.layerCount;
        return RESULT_READ;
    }
    out = layerOf(all, spec.layer, spec.layerCount);
    return RESULT_OK;
}

// Values come either from the function of the row or from its dataset. A failing function has its
// own code returned, while any failure of the dataset becomes RESULT_READ. The shape, if one is
// given, is compared before the values are read, so a wrong dataset costs only a look at its
// extents.
int ProductInfo::GridTableRun::readValues(const GridImageSpec &spec, GridValues &out)
{
    out = GridValues();
    if (!imageTypeSupported(spec.image)) {
        qDebug() << "writeGridImages: no image of this element type:" << spec.outputName;
        return RESULT_READ;
    }
    if (spec.values) {
        const int r = spec.values(out);
        if (r != 0)
            qDebug() << spec.logName << "getImage NG " << logTime();
        return r;
    }
    if (!spec.shape.isEmpty()) {
        QVector<qint64> dims;
        if (tlkfuncReadDims(m_fileId, spec.dataset.constData(), dims) != 0 || !holdsLayout(dims, spec.shape)) {
            qDebug() << spec.logName << "read err : shape of" << spec.dataset << dims << "expected" << spec.shape;
            return RESULT_READ;
        }
    }
    int r = RESULT_READ;
    switch (spec.image) {
    case GridElement::Float32: r = readValuesAs<float>(spec, out.f32); break;
    case GridElement::Int16: r = readValuesAs<short>(spec, out.i16); break;
    case GridElement::UInt8: r = readValuesAs<unsigned char>(spec, out.u8); break;
    case GridElement::Int8: r = readValuesAs<signed char>(spec, out.i8); break;
    default: break;
    }
    if (r != 0) {
        qDebug() << spec.logName << "getImage NG " << logTime();
        return RESULT_READ;
    }
    return RESULT_OK;
}

bool ProductInfo::GridTableRun::readsBesideLookup(const GridImageSpec &spec, qint64 positions) const
{
    // Only a whole dataset of known extents (two-phase tables have read
    // theirs already), and only when its values (with the stored ones of a
    // conversion) take no more memory than a lookup of the positions holds
    // in a map (an index per position): read one after the other, they
    // would come right after that lookup was let go, so the peak stays
    // where it was.
    if (m_options.readAllFirst || spec.values || spec.layerCount > 0 || spec.dataset.isEmpty())
        return false;
    QVector<qint64> dims;
    if (tlkfuncReadDims(m_fileId, spec.dataset.constData(), dims) != 0 || dims.isEmpty())
        return false;
    qint64 n = 1;
    for (const qint64 d : dims) {
        // Keeps the product at 2^40 or less, tested by division before multiplying. The byte count
        // below multiplies by at most 8 and so cannot overflow.
        if (d <= 0 || n > (qint64(1) << 40) / d)
            return false;
        n *= d;
    }
    const auto width = [](GridElement e) {
        switch (e) {
        case GridElement::Float32:
        case GridElement::Int32: return 4;
        case GridElement::Int16:
        case GridElement::UInt16: return 2;
        default: return 1;
        }
    };
    // With one value per position the limit is 4 bytes each. Float stored as float takes 4 and
    // qualifies, as does short as short with 2; short converted to float takes 2 + 4 = 6 and does
    // not.
    const bool converted = spec.stored != spec.image;
    const qint64 bytes = n * (width(spec.stored) + (converted ? width(spec.image) : 0));
    return bytes <= positions * qint64(sizeof(int));
}

// Makes m_set fit the row: kept when the key matches, otherwise loaded and chosen over anew.
// valuesRead tells the caller that the values of the row were read along the way and its
// beforeRead progress already shown. Rows with equal keys should follow one another, since only
// the latest set is kept.
int ProductInfo::GridTableRun::usePositions(const QVector<GridImageSpec> &table, int row, GridValues &values,
                                            bool &valuesRead)
{
    const GridImageSpec &spec = table.at(row);
    valuesRead = false;
    const QString key = positionKey(spec);
    if (m_set.valid && !key.isEmpty() && key == m_set.key)
        return RESULT_OK;
    // The positions before are no longer needed: free them first.
    m_set = PositionSet();
    if (step(spec.progress.beforePositions))
        return RESULT_CANCELED;

    PositionSet &set = m_set;
    set.key = key;
    if (spec.positions) {
        const int r = spec.positions(set.own);
        if (r != 0) {
            qDebug() << spec.logName << "getLatLon NG " << logTime();
            return r;
        }
    } else if (!spec.latDataset.isEmpty()) {
        const bool ok = spec.doublePositions
            ? tlkfuncReadr8(m_fileId, spec.latDataset.constData(), 0, set.own.latD) == 0
                && tlkfuncReadr8(m_fileId, spec.lonDataset.constData(), 0, set.own.lonD) == 0
            : tlkfuncReadr4(m_fileId, spec.latDataset.constData(), set.own.lat) == 0
                && tlkfuncReadr4(m_fileId, spec.lonDataset.constData(), set.own.lon) == 0;
        if (!ok) {
            qDebug() << spec.logName << "read err : latitude/longitude" << logTime();
            return RESULT_READ;
        }
    } else {
        set.shared = true;
    }

    const bool isDouble = !set.shared && set.own.isDouble();
    const qint64 latCount = set.shared ? m_sharedLat.size() : isDouble ? set.own.latD.size() : set.own.lat.size();
    const qint64 lonCount = set.shared ? m_sharedLon.size() : isDouble ? set.own.lonD.size() : set.own.lon.size();
    // Latitudes and longitudes are paired by index, so a difference in number is refused before
    // either is used.
    if (latCount != lonCount) {
        qDebug() << spec.logName << "read err : latitudes" << latCount << "and longitudes" << lonCount << "differ";
        return RESULT_READ;
    }
    set.positions = latCount;

    // A cell size given by a row counts only for positions of its own. Rows over the shared
    // positions take the size of the table, which fits their common key.
    const double cell = spec.cellSize > 0.0 && !set.shared ? spec.cellSize : m_cellSize;
    const qint64 count = spec.sampleCount;
    // The lookup and the choice of samples run on the thread pool. Cells
    // that few grid points ask (those of the grid's own 0.1 degree) are
    // chosen over straight from the positions, without a lookup in memory.
    const bool direct = GridIndex::pointsPerCell(cell, GRID_WIDTH, GRID_HEIGHT) <= 4;
    qint64 placed = 0;
    // Works for float and double vectors alike through the generic inner function. It captures
    // locals of this method by reference and may run on another thread, so the method must not
    // return before it has ended.
    const auto buildLookup = [&] {
        const auto choose = [&](const auto &la, const auto &lo) {
            if (direct) {
                placed = set.index.buildFromPositions(la, lo, count, cell, GRID_WIDTH, GRID_HEIGHT);
                return;
            }
            // The map lives only inside this call: its memory is released as soon as the choice
            // has been stored in the index.
            LatLonMap map(cell);
            fillLatLonMap(map, la, lo, count);
            set.index.build(la, lo, map, GRID_WIDTH, GRID_HEIGHT);
            placed = map.sampleCount();
        };
        if (isDouble)
            choose(set.own.latD, set.own.lonD);
        else
            choose(set.shared ? m_sharedLat : set.own.lat, set.shared ? m_sharedLon : set.own.lon);
    };
    if (readsBesideLookup(spec, set.positions)) {
        // The row's values are read on this thread (the file's only reader)
        // while the lookup is built, in the order of the progress values.
        QFuture<void> lookup = QtConcurrent::run(lookupThread(), buildLookup);
        // The lookup works on this frame's objects: it has ended before any
        // return.
        struct Join {
            QFuture<void> &future;
            ~Join()
            {
                // Waiting can rethrow an exception from the lookup, and one that left a destructor
                // would end the program. On an early return the code already chosen stands, so the
                // exception is dropped; the normal path waits explicitly below and lets it
                // through.
                try {
                    future.waitForFinished();
                } catch (...) {
                }
            }
        } join{lookup};
        if (step(spec.progress.beforeRead))
            return RESULT_CANCELED;
        const int r = readValues(spec, values);
        if (r != 0)
            return r;
        valuesRead = true;
        // A failure of the lookup (memory) is thrown here.
        lookup.waitForFinished();
    } else {
        buildLookup();
    }
    // Read only after the lookup has ended, since its thread writes this number.
    m_placed += placed;
    // Only the choice is needed from here on.
    set.own = GridPositions();
    // Set last, so that a row that failed or was cancelled on the way leaves no set that a later
    // one could match.
    set.valid = true;
    // The shared positions, once chosen over, serve only the rows that
    // follow on them: when no later row comes back to them, they are let go.
    if (set.shared) {
        // Rows directly after this one with the same key reuse the set and do not need the
        // coordinates. Only a return after another key does: in shared, own, shared the vectors
        // are kept for the third row, while in shared, shared, own they are freed at the first.
        int last = row;
        while (last + 1 < table.size() && positionKey(table.at(last + 1)) == key)
            ++last;
        bool needed = false;
        for (int i = last + 1; i < table.size() && !needed; ++i)
            needed = positionKey(table.at(i)) == key;
        if (!needed) {
            m_sharedLat = QVector<float>();
            m_sharedLon = QVector<float>();
        }
    }
    return RESULT_OK;
}

// Compares against m_set.positions, so it has to follow usePositions for the same row.
int ProductInfo::GridTableRun::checkSizes(const GridImageSpec &spec, const GridValues &values) const
{
    const qint64 n = valueCount(values, spec.image);
    const qint64 positions = m_set.positions;
    if (!valuesFitPositions(spec, n, positions)) {
        qDebug() << spec.logName << "read err : size of values" << n << "and positions" << positions << "differ";
        return RESULT_READ;
    }
    return RESULT_OK;
}

template <typename V>
void ProductInfo::GridTableRun::gatherAndSubmit(const GridImageSpec &spec, GridValues &values)
{
    QVector<V> invalid;
    // The fill values are converted to the element type of the image, so that they are compared
    // with the values in the same type. An empty list is logged but does not stop the row.
    invalid.reserve(spec.fillValues.size());
    for (const double v : spec.fillValues)
        invalid.append(V(v));
    if (invalid.isEmpty())
        qDebug() << "thinningImage" << "Warning: inValList.size() == 0";
    // Fresh memory that the gather fills in parallel, all of it.
    const qint64 cells = qint64(m_set.index.width()) * qint64(m_set.index.height());
    // The writer is asked for room for the bytes of this grid before the grid is allocated, so the
    // order of these two lines matters for peak memory.
    m_writer.waitForRoom(cells * qint64(sizeof(V)));
    const std::shared_ptr<V[]> grid(new V[size_t(cells)]);
    m_set.index.gatherInto<V>(valuesOf<V>(values), invalid, grid.get());
    // The source values are no longer needed once gathered, and are freed before the grid is
    // handed over.
    values = GridValues();
    // The shared pointer travels with the raw bytes, so that the grid can outlive this method
    // while its write is pending.
    m_writer.submitBytes(grid, reinterpret_cast<const char *>(grid.get()), cells * qint64(sizeof(V)),
                         m_product.storagePath + QLatin1Char('/') + spec.outputName);
}

int ProductInfo::GridTableRun::writeFailureCode(const ImageWriteResult &r) const
{
    qDebug() << "write err :" << r.path << r.error;
    return r.noSpace ? RESULT_DISK_FULL : RESULT_IMAGE_NOT_WRITTEN;
}

// Handles the rows in table order: positions, values, size check, gather, submit. Any result other
// than RESULT_OK ends the run at once, and images submitted for earlier rows are not taken back
// here.
int ProductInfo::GridTableRun::run(const QVector<GridImageSpec> &table)
{
    // Two-phase tables read every row first.
    QVector<GridValues> readFirst;
    if (m_options.readAllFirst) {
        readFirst.resize(table.size());
        for (int i = 0; i < table.size(); ++i) {
            const GridImageSpec &spec = table.at(i);
            if (step(spec.progress.beforeRead))
                return RESULT_CANCELED;
            const int r = readValues(spec, readFirst[i]);
            if (r != 0)
                return r;
            // Rows over the shared positions can be checked before anything
            // is written.
            if (positionKey(spec) == QLatin1String("shared")) {
                const qint64 n = valueCount(readFirst[i], spec.image);
                const qint64 positions = std::min(m_sharedLat.size(), m_sharedLon.size());
                if (m_sharedLat.size() != m_sharedLon.size() || !valuesFitPositions(spec, n, positions)) {
                    qDebug() << spec.logName << "read err : size of values" << n << "and positions" << positions
                             << "differ";
                    return RESULT_READ;
                }
            }
        }
        // The kept layers have served every row by now, so they are freed before the lookups need
        // memory.
        m_layerAll = GridValues();
        if (step(m_options.afterReading))
            return RESULT_CANCELED;
    }

    for (int i = 0; i < table.size(); ++i) {
        const GridImageSpec &spec = table.at(i);
        GridValues values;
        bool valuesRead = false;
        int r = usePositions(table, i, values, valuesRead);
        if (r != 0)
            return r;
        if (m_options.readAllFirst) {
            // Moves the values out of the list, so that each row's memory is freed after its own
            // image and not at the end of the table.
            values = std::move(readFirst[i]);
            readFirst[i] = GridValues();
        } else if (!valuesRead) {
            if (step(spec.progress.beforeRead))
                return RESULT_CANCELED;
            r = readValues(spec, values);
            if (r != 0)
                return r;
        }
        r = checkSizes(spec, values);
        if (r != 0)
            return r;

        // Both progress values are shown before the gather, because resampling and submitting
        // happen in one call.
        if (step(spec.progress.beforeResample))
            return RESULT_CANCELED;
        if (step(spec.progress.beforeWrite))
            return RESULT_CANCELED;
        switch (spec.image) {
        case GridElement::Float32: gatherAndSubmit<float>(spec, values); break;
        case GridElement::Int16: gatherAndSubmit<short>(spec, values); break;
        case GridElement::UInt8: gatherAndSubmit<unsigned char>(spec, values); break;
        case GridElement::Int8: gatherAndSubmit<signed char>(spec, values); break;
        default: return RESULT_READ;
        }
        // Writes may still be in flight, so a failure seen here can belong to an earlier row; the
        // path in the result says which image it was.
        const ImageWriteResult failed = m_writer.firstFailure();
        if (!failed.ok)
            return writeFailureCode(failed);
        if (step(spec.progress.afterWrite))
            return RESULT_CANCELED;
        // Between images, also where a row sets no progress value.
        if (isCanceled(m_dialog))
            return RESULT_CANCELED;
    }
    // The last choice is released before the wait for the remaining writes, and finish then
    // reports a failure that came after the last check in the loop.
    m_set = PositionSet();
    const ImageWriteResult failed = m_writer.finish();
    if (!failed.ok)
        return writeFailureCode(failed);
    // Handed out before the test below, so the caller gets the number even when it is 0 and the
    // run ends with RESULT_NO_POSITION. The images have been written by then.
    if (m_options.placed)
        *m_options.placed = m_placed;
    if (m_placed == 0 && !m_options.allowNoPosition && !table.isEmpty()) {
        qDebug() << "read err : no sample has a usable position";
        return RESULT_NO_POSITION;
    }
    return RESULT_OK;
}

int ProductInfo::writeGridImages(const hid_t &fileId, const QVector<GridImageSpec> &table, QVector<float> lat,
                                 QVector<float> lon, double cellSize, CstmForm::ProgressThreadDialog &dialog,
                                 const GridRunOptions &options)
{
    int result = RESULT_OK;
    {
        // The inner block destroys the run, and with it the positions, values and kept layers,
        // before the trim below; inside the same scope they would still be in use and could not be
        // given back.
        GridTableRun run(*this, fileId, std::move(lat), std::move(lon), cellSize, dialog, options);
        result = run.run(table);
    }
#ifdef __GLIBC__
    // The grids, lookups and values of the table were large blocks that the
    // allocator keeps for reuse once they are freed: give them back, so that
    // the process between registrations holds only what it keeps.
    malloc_trim(0);
#endif
    return result;
}

} // namespace TalirData
