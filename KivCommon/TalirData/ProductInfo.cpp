#include "TalirData/ProductInfo.h"

#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTextCodec>
#include <QTextStream>

#include <exception>
#include <memory>

namespace TalirData {

ProductInfo::ProductInfo() = default;

ProductInfo::~ProductInfo() = default;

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

QString ProductInfo::GetImageBinFileName(int n)
{
    return storagePath + QStringLiteral("/band") + QString::number(n) + QStringLiteral("_image.bin");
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

bool ProductInfo::progressCanceled(CstmForm::ProgressThreadDialog &dialog, int value)
{
    dialog.setIndividualProgressValue(value);
    return dialog.wasCanceled();
}

bool ProductInfo::isDateText(const QString &text, const QString &format)
{
    if (format.isEmpty() || text.size() < format.size())
        return false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar f = format.at(i);
        const QChar c = text.at(i);
        const bool field = f.unicode() < 128 && f.isLetter();
        if (field ? !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) : c != f)
            return false;
    }
    return true;
}

int ProductInfo::checkObsDates(const QString &format) const
{
    for (const QString *date : {&startDate, &endDate}) {
        if (!isDateText(*date, format)) {
            // The text may be anything the file held: logged shortened.
            qDebug() << "read err :time" << date->left(format.size() + 8) << "is no date of" << format;
            return RESULT_READ;
        }
    }
    return RESULT_OK;
}

QString ProductInfo::logTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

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
        if (r != 0)
            return isCanceled(dialog) ? RESULT_CANCELED : RESULT_READ;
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

void ProductInfo::appendTextElement(QDomDocument &doc, QDomElement &parent, const QString &tag,
                                    const QString &text)
{
    QDomElement element = doc.createElement(tag);
    element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
}

int ProductInfo::writeMetaDocument(const std::function<int(QDomDocument &, QDomElement &)> &build)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("doc"));
    doc.appendChild(root);
    if (build && build(doc, root) != 0)
        return RESULT_META_NOT_WRITTEN;

    QByteArray bytes;
    {
        QTextStream stream(&bytes, QIODevice::WriteOnly);
        stream.setCodec(QTextCodec::codecForName("UTF-8"));
        doc.save(stream, 4);
        stream.flush();
    }
    QSaveFile file(storagePath + QLatin1Char('/') + metaFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug() << "WriteMetaData NG";
        return RESULT_META_NOT_WRITTEN;
    }
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        file.cancelWriting();
        qDebug() << "WriteMetaData NG";
        return RESULT_META_NOT_WRITTEN;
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

int ProductInfo::readMetaDocument(QDomElement &root)
{
    QFile file(storagePath + QLatin1Char('/') + metaFileName);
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

namespace {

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
    if constexpr (std::is_same<Stored, V>::value) {
        if (spec.scale == 1.0)
            return readStored(fileId, spec.dataset.constData(), values);
    }
    QVector<Stored> raw;
    const int r = readStored(fileId, spec.dataset.constData(), raw);
    if (r != 0)
        return r;
    values.resize(raw.size());
    if (spec.scale == 1.0) {
        for (int i = 0; i < raw.size(); ++i)
            values[i] = V(raw[i]);
    } else {
        for (int i = 0; i < raw.size(); ++i)
            values[i] = V(double(raw[i]) * spec.scale);
    }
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
        if (spec.stored == GridElement::Int16 && spec.scale == 1.0)
            r = readConverted<short>(fileId, spec, values);
        else
            supported = false;
    } else if constexpr (std::is_same<V, signed char>::value) {
        if (spec.stored == GridElement::Int8 && spec.scale == 1.0)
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

template int ProductInfo::readGridValues<float>(const hid_t &, const GridImageSpec &, QVector<float> &);
template int ProductInfo::readGridValues<short>(const hid_t &, const GridImageSpec &, QVector<short> &);
template int ProductInfo::readGridValues<signed char>(const hid_t &, const GridImageSpec &, QVector<signed char> &);
template int ProductInfo::readGridValues<unsigned char>(const hid_t &, const GridImageSpec &,
                                                         QVector<unsigned char> &);

template <typename V>
int ProductInfo::writeGridImage(const hid_t &fileId, const GridImageSpec &spec, const QVector<float> &lat,
                                const QVector<float> &lon, LatLonMap *sharedMap, double cellSize,
                                CstmForm::ProgressThreadDialog &dialog)
{
    auto step = [&dialog](int value) { return value >= 0 && progressCanceled(dialog, value); };

    if (step(spec.progress.beforeRead))
        return RESULT_CANCELED;
    QVector<V> values;
    if (readGridValues<V>(fileId, spec, values) != 0) {
        qDebug() << spec.logName << "getImage NG " << logTime();
        return RESULT_READ;
    }

    // Positions of this image alone, or those shared by the table.
    QVector<float> ownLat, ownLon;
    std::unique_ptr<LatLonMap> ownMap;
    const bool own = !spec.latDataset.isEmpty();
    if (own) {
        if (tlkfuncReadr4(fileId, spec.latDataset.constData(), ownLat) != 0) {
            qDebug() << spec.logName << "getLatitude NG " << logTime();
            return RESULT_READ;
        }
        if (tlkfuncReadr4(fileId, spec.lonDataset.constData(), ownLon) != 0) {
            qDebug() << spec.logName << "getLongitude NG " << logTime();
            return RESULT_READ;
        }
        ownMap.reset(new LatLonMap(cellSize));
        fillLatLonMap(*ownMap, ownLat, ownLon);
    }
    const QVector<float> &useLat = own ? ownLat : lat;
    const QVector<float> &useLon = own ? ownLon : lon;
    LatLonMap &map = own ? *ownMap : *sharedMap;
    // One position per value: a product whose geolocation and values differ
    // in size cannot say where its values lie.
    if (useLat.size() != values.size() || useLon.size() != values.size()) {
        qDebug() << spec.logName << "read err : size of values" << values.size() << "and positions"
                 << useLat.size() << useLon.size() << "differ";
        return RESULT_READ;
    }

    if (step(spec.progress.beforeResample))
        return RESULT_CANCELED;
    QVector<V> grid;
    thinningImage<float, V>(useLat, useLon, GRID_WIDTH, GRID_HEIGHT, values, grid, map,
                            convertedFill<V>(spec.fillValues));
    values = QVector<V>();

    if (step(spec.progress.beforeWrite))
        return RESULT_CANCELED;
    if (!writeImageFile<V>(grid, storagePath + QLatin1Char('/') + spec.outputName))
        return RESULT_READ;

    if (step(spec.progress.afterWrite))
        return RESULT_CANCELED;
    return RESULT_OK;
}

int ProductInfo::writeGridImages(const hid_t &fileId, const QVector<GridImageSpec> &table, const QVector<float> &lat,
                                 const QVector<float> &lon, double cellSize, CstmForm::ProgressThreadDialog &dialog)
{
    // One map over the shared positions serves every row that uses them.
    std::unique_ptr<LatLonMap> shared;
    for (const GridImageSpec &spec : table) {
        if (spec.latDataset.isEmpty()) {
            shared.reset(new LatLonMap(cellSize));
            fillLatLonMap(*shared, lat, lon);
            shared->prepare();
            break;
        }
    }
    for (const GridImageSpec &spec : table) {
        int r = RESULT_READ;
        switch (spec.image) {
        case GridElement::Float32:
            r = writeGridImage<float>(fileId, spec, lat, lon, shared.get(), cellSize, dialog);
            break;
        case GridElement::Int16:
            r = writeGridImage<short>(fileId, spec, lat, lon, shared.get(), cellSize, dialog);
            break;
        case GridElement::Int8:
            r = writeGridImage<signed char>(fileId, spec, lat, lon, shared.get(), cellSize, dialog);
            break;
        case GridElement::UInt8:
            r = writeGridImage<unsigned char>(fileId, spec, lat, lon, shared.get(), cellSize, dialog);
            break;
        default:
            qDebug() << "writeGridImages: no image of this element type:" << spec.outputName;
            break;
        }
        if (r != 0)
            return r;
    }
    return RESULT_OK;
}

} // namespace TalirData
