#include "TalirData/TlkWrapper.h"

#include "TalirData/FreshMemory.h"

#include "tlk_com.h"
#include "tlk_com_internal.h"

#include <QDebug>
#include <QFile>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace TalirData {

namespace {

// Owns a buffer handed out by the tool kit and frees it on scope exit.
class TlkBuffer
{
public:
    TlkBuffer() = default;
    ~TlkBuffer() { std::free(m_data); }
    TlkBuffer(const TlkBuffer &) = delete;
    TlkBuffer &operator=(const TlkBuffer &) = delete;
    void **out() { return &m_data; }
    template <typename T> const T *as() const { return static_cast<const T *>(m_data); }
private:
    void *m_data = nullptr;
};

// The number of elements of a dataset of that rank and extents (0 for a
// rank below 1).
quint64 elementCount(int rank, const hsize_t *extents)
{
    quint64 n = rank > 0 ? 1 : 0;
    for (int i = 0; i < rank; ++i)
        n *= extents[i];
    return n;
}

// A dataset read by one tool-kit reader: rank, extents and buffer.
struct TlkRead
{
    int rank = 0;
    hsize_t extents[TLK_MAX_RANK] = {};
    TlkBuffer buffer;

    quint64 elementCount() const { return TalirData::elementCount(rank, extents); }
};

typedef int (*TlkReader)(int *, hsize_t *, void **, hid_t, const char *);

// The room a whole-dataset read fills: a fresh vector of the dataset's
// elements (no zero-fill, pages touched on every core), made by the tool
// kit's reader once it knows the extents. A dataset the caller does not take
// (another rank, no element, more elements than an int counts) or one of
// more bytes than a vector holds is still read into a scratch block, so
// that it reports the same lines as a read into the tool kit's own buffer.
template <typename T>
struct VectorTarget {
    int maxRank = 1;
    const int *rank = nullptr;
    const hsize_t *extents = nullptr;
    QVector<T> values;
    std::unique_ptr<void, void (*)(void *)> scratch{nullptr, std::free};
    bool refused = false;
    bool tooLarge = false;

    void *scratchOf(unsigned long long size)
    {
        scratch.reset(std::malloc(size_t(size)));
        return scratch.get();
    }

    static void *allocate(void *context, unsigned long long size) noexcept
    {
        auto *t = static_cast<VectorTarget *>(context);
        const quint64 n = elementCount(*t->rank, t->extents);
        if (*t->rank < 1 || *t->rank > t->maxRank || n == 0 || n > quint64(std::numeric_limits<int>::max())
            || size != n * sizeof(T)) {
            t->refused = true;
            return t->scratchOf(size);
        }
        // A vector holds less than 2 GB (its header included).
        if (size > quint64(std::numeric_limits<int>::max()) - 64) {
            t->tooLarge = true;
            return t->scratchOf(size);
        }
        try {
            t->values = freshVector<T>(int(n));
        } catch (...) {
            return nullptr;
        }
        return t->values.data();
    }
};

// Reads a whole dataset of rank 1 to maxRank (type code `code`) straight
// into out, rows one after the other. A dataset of another rank or without
// elements is a failure; out is left as it was on every failure.
template <typename T>
int readVector(const hid_t &fileId, const char *datasetPath, int code, int maxRank, QVector<T> &out)
{
    int rank = 0;
    hsize_t extents[TLK_MAX_RANK] = {};
    void *none = nullptr;
    VectorTarget<T> room;
    room.maxRank = maxRank;
    room.rank = &rank;
    room.extents = extents;
    const tlk_read_target target{&VectorTarget<T>::allocate, &room};
    if (tlk_com_readcode(code, &rank, extents, &none, fileId, datasetPath, &target) != 0 || room.refused)
        return RESULT_NG;
    // Sized as a vector cannot be: the failure a vector's sizing throws.
    if (room.tooLarge)
        throw std::bad_alloc();
    out = std::move(room.values);
    return 0;
}

// The first element of a dataset of any rank.
template <typename T>
int readFirst(const hid_t &fileId, const char *datasetPath, TlkReader reader, T &out)
{
    TlkRead read;
    if (reader(&read.rank, read.extents, read.buffer.out(), fileId, datasetPath) != 0)
        return RESULT_NG;
    if (read.elementCount() == 0)
        return RESULT_NG;
    std::memcpy(&out, read.buffer.as<T>(), sizeof(T));
    return 0;
}

// Size in bytes of one element of a dataset, 0 when it cannot be told.
size_t elementSize(const hid_t &fileId, const char *datasetPath)
{
    hid_t dataset;
    TLK_H5_QUIET(dataset, H5Dopen2(fileId, datasetPath, H5P_DEFAULT));
    if (dataset < 0)
        return 0;
    size_t size = 0;
    const hid_t type = H5Dget_type(dataset);
    if (type >= 0) {
        size = H5Tget_size(type);
        H5Tclose(type);
    }
    H5Dclose(dataset);
    return size;
}

} // namespace

int tlkfuncReadDims(const hid_t &fileId, const char *datasetPath, QVector<qint64> &dims)
{
    dims.clear();
    if (datasetPath == nullptr)
        return RESULT_NG;
    hid_t dataset;
    TLK_H5_QUIET(dataset, H5Dopen2(fileId, datasetPath, H5P_DEFAULT));
    if (dataset < 0)
        return RESULT_NG;
    int result = RESULT_NG;
    const hid_t space = H5Dget_space(dataset);
    if (space >= 0) {
        const int rank = H5Sget_simple_extent_ndims(space);
        if (rank >= 0 && rank <= H5S_MAX_RANK) {
            hsize_t extents[H5S_MAX_RANK] = {};
            if (H5Sget_simple_extent_dims(space, extents, nullptr) == rank) {
                for (int i = 0; i < rank; ++i)
                    dims.append(qint64(extents[i]));
                result = 0;
            }
        }
        H5Sclose(space);
    }
    H5Dclose(dataset);
    if (result != 0)
        H5Eclear2(H5E_DEFAULT);
    return result;
}

void qstringToChar(QString text, char *dest, int capacity)
{
    if (dest == nullptr || capacity <= 0)
        return;
    const QByteArray bytes = text.toLocal8Bit();
    const int n = qMin(bytes.size(), capacity - 1);
    std::memcpy(dest, bytes.constData(), size_t(n));
    dest[n] = '\0';
}

hid_t fileOpenHdf(QString path)
{
    const QByteArray name = QFile::encodeName(path);
    hid_t file;
    TLK_H5_QUIET(file, H5Fopen(name.constData(), H5F_ACC_RDONLY, H5P_DEFAULT));
    if (file < 0) {
        qDebug().noquote() << QStringLiteral("file open err: ") + path;
        return FILE_OPEN_ERROR;
    }
    return file;
}

bool fileCloseHdf(const hid_t &fileId)
{
    if (tlk_com_hdfclose(fileId) < 0) {
        qDebug() << "close NG";
        return false;
    }
    return true;
}

int tlkfuncReadCar(const hid_t &fileId, const char *datasetPath, QVector<QString> &out)
{
    int rank = 0;
    hsize_t extents[TLK_MAX_RANK] = {};
    int length = 0;
    char *strings = nullptr;
    if (tlk_com_readchar(&rank, extents, &length, &strings, fileId, datasetPath) != 0) {
        std::free(strings);
        return RESULT_NG;
    }
    const quint64 count = rank > 0 ? extents[rank - 1] : 1;
    if (count == 0 || count > quint64(std::numeric_limits<int>::max())) {
        std::free(strings);
        return RESULT_NG;
    }
    out.resize(int(count));
    for (int i = 0; i < int(count); ++i) {
        const char *s = strings + size_t(i) * size_t(length + 1);
        out[i] = QString::fromUtf8(s, int(strnlen(s, size_t(length))));
    }
    std::free(strings);
    return 0;
}

int tlkfuncReadi1s(const hid_t &fileId, const char *datasetPath, QVector<signed char> &out)
{
    return readVector(fileId, datasetPath, TLK_TYPE_I1S, 2, out);
}

int tlkfuncReadi2s(const hid_t &fileId, const char *datasetPath, short &out)
{
    return readFirst(fileId, datasetPath, tlk_com_readi2s, out);
}

int tlkfuncReadi2s(const hid_t &fileId, const char *datasetPath, QVector<short> &out)
{
    return readVector(fileId, datasetPath, TLK_TYPE_I2S, 2, out);
}

int tlkfuncReadi2u(const hid_t &fileId, const char *datasetPath, QVector<unsigned short> &out)
{
    return readVector(fileId, datasetPath, TLK_TYPE_I2U, 2, out);
}

int tlkfuncReadi4s(const hid_t &fileId, const char *datasetPath, int &out)
{
    return readFirst(fileId, datasetPath, tlk_com_readi4s, out);
}

int tlkfuncReadi4s(const hid_t &fileId, const char *datasetPath, QVector<int> &out)
{
    return readVector(fileId, datasetPath, TLK_TYPE_I4S, 2, out);
}

int tlkfuncReadr4(const hid_t &fileId, const char *datasetPath, QVector<float> &out)
{
    out.clear();
    return readVector(fileId, datasetPath, TLK_TYPE_R4, 3, out);
}

int tlkfuncReadr8(const hid_t &fileId, const char *datasetPath, const int &column, QVector<double> &out)
{
    TlkRead read;
    if (tlk_com_readr8(&read.rank, read.extents, read.buffer.out(), fileId, datasetPath) != 0)
        return RESULT_NG;
    const quint64 total = read.elementCount();
    const quint64 d0 = read.rank > 0 ? read.extents[0] : 0;
    const quint64 d1 = read.rank > 1 ? read.extents[1] : 0;
    if (total == 0 || column < 0)
        return RESULT_NG;
    const double *values = read.buffer.as<double>();
    if (d0 != 0 && d1 != 0) {
        // Column `column` of a [d0][d1] array.
        if (quint64(column) >= d1)
            return RESULT_NG;
        for (quint64 i = quint64(column); i < d0 * d1; i += d1)
            out.append(values[i]);
    } else {
        if (quint64(column) >= total)
            return RESULT_NG;
        for (quint64 i = quint64(column); i < total; ++i)
            out.append(values[i]);
    }
    return 0;
}

int tlkfuncReadDate(const hid_t &fileId, const char *datasetPath, QVector<QString> &out)
{
    QVector<QString> strings;
    if (tlkfuncReadCar(fileId, datasetPath, strings) != 0)
        return RESULT_NG;
    QVector<QString> dates(strings.size());
    for (int i = 0; i < strings.size(); ++i) {
        const QString &s = strings.at(i);
        if (s == QLatin1String("-"))
            continue;
        QString date = s.left(23);
        date.replace(QLatin1Char('-'), QLatin1Char('/'));
        date.replace(QLatin1Char('T'), QLatin1Char(' '));
        dates[i] = date;
    }
    // The first and the last entry are the period of the product: a list
    // without them gives no period. A time stored as "-" is a time of no
    // date (empty), and a period may begin or end with one.
    if (strings.isEmpty() || strings.first().isEmpty() || strings.last().isEmpty())
        return RESULT_NG;
    out = dates;
    return 0;
}

int tlkfuncReadDateStruct(const hid_t &fileId, const char *datasetPath, QVector<QString> &out)
{
    // Year (int32), month, day, hour, minute (int8 each), seconds (float32).
    constexpr size_t recordSize = 12;
    TlkRead read;
    if (tlk_com_readstruct(&read.rank, read.extents, read.buffer.out(), fileId, datasetPath) != 0)
        return RESULT_NG;
    // The records are copied by their fixed layout: a compound of another
    // size would be read past its buffer.
    if (elementSize(fileId, datasetPath) != recordSize)
        return RESULT_NG;
    const quint64 total = read.elementCount();
    const quint64 count = read.rank > 0 ? read.extents[0] : 0;
    if (count == 0 || count > total || count > quint64(std::numeric_limits<int>::max()))
        return RESULT_NG;
    const unsigned char *bytes = read.buffer.as<unsigned char>();
    out.resize(int(count));
    for (int i = 0; i < int(count); ++i) {
        const unsigned char *r = bytes + size_t(i) * recordSize;
        qint32 year;
        float seconds;
        std::memcpy(&year, r, 4);
        std::memcpy(&seconds, r + 8, 4);
        out[i] = QString::asprintf("%4d/%02d/%02d %02d:%02d:%06.3f", int(year), int(qint8(r[4])), int(qint8(r[5])),
                                   int(qint8(r[6])), int(qint8(r[7])), double(seconds))
                     .left(23);
    }
    return 0;
}

} // namespace TalirData
