// The tool kit's type classification and whole-dataset readers, on HDF5
// files written by the fixture library, with their report lines.

#include "H5Fixture.h"
#include "StdoutCapture.h"

#include "tlk_com.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

#include <cstdlib>
#include <cstring>

using Fixture::ByteOrder;
using Fixture::DatasetOptions;
using Fixture::H5File;
using Fixture::StdoutCapture;

namespace {

// One report line: subject, message and the reporting source file; the
// line number is not checked.
QString reportPattern(const QString &subject, const QString &message, const QString &function)
{
    // Subject and message are escaped to match literally, while the function name goes in as it
    // is. For "/float/r8", "Data type no match." and tlk_com_readr4 a matching line is "/float/r8
    // : Data type no match. [../tlk/src/tlk_com_readr4(12)]". The three-argument arg() fills the
    // places in one pass, so a percent sign in the subject is not taken for a place.
    return QStringLiteral("^%1 : %2 \\[\\.\\./tlk/src/%3\\(\\d+\\)\\]$")
        .arg(QRegularExpression::escape(subject), QRegularExpression::escape(message), function);
}

void verifyLines(const QStringList &lines, const QStringList &patterns)
{
    // The counts are compared first so that the loop can index patterns by the line number. A
    // failed check returns from this helper alone: the calling slot continues, but Qt Test has
    // already recorded the failure.
    QCOMPARE(lines.size(), patterns.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(QRegularExpression(patterns.at(i)).match(lines.at(i)).hasMatch(),
                 qPrintable(lines.at(i) + QStringLiteral("  !~  ") + patterns.at(i)));
}

// Opens a fixture file read-only for the tool kit.
class ReadOnly
{
public:
    explicit ReadOnly(const QString &path)
    {
        // A failed open leaves a negative identifier here without any report; the destructor then
        // skips the close.
        m_id = H5Fopen(QFile::encodeName(path).constData(), H5F_ACC_RDONLY, H5P_DEFAULT);
    }
    ~ReadOnly() { if (m_id >= 0) H5Fclose(m_id); }
    hid_t id() const { return m_id; }
private:
    hid_t m_id;
};

// Owns the block a reader hands out through its void ** argument and releases it also when a
// failed check leaves the slot early. After a refused read p is null, which free ignores. Use a
// fresh Buffer for each successful read, because a second one would overwrite the pointer to the
// first block.
struct Buffer {
    void *p = nullptr;
    ~Buffer() { std::free(p); }
};

} // namespace

// Checks the tool kit's C functions from the type code of a dataset up to whole reads, string
// reads and single values. initTestCase writes types.h5 once, and the slots reopen it read-only
// through ReadOnly, so they do not depend on each other; declaredBeyondTheFile_data builds a
// second file of its own. Most slots capture standard output around the call and compare the
// report lines as well as the return code, in the order in which the inner and the outer function
// print them.
class TstTlkReaders : public QObject
{
    Q_OBJECT

private:
    QString m_dir;
    QString m_file;

private slots:
    void initTestCase();
    void typeCodes_data();
    void typeCodes();
    void typedReaders_data();
    void typedReaders();
    void readerRejects_data();
    void readerRejects();
    void shapes();
    void bigEndianKeepsFileOrder();
    void chunkedAndDeflated();
    void declaredBeyondTheFile_data();
    void declaredBeyondTheFile();
    void emptyDatasets_data();
    void emptyDatasets();
    void readbinNullArguments();
    void readchar_data();
    void readchar();
    void readcharVariableLengthMany();
    void readcharRejects();
    void singleValues_data();
    void singleValues();
    void singleValueFailures_data();
    void singleValueFailures();
    void hdfclose();
};

void TstTlkReaders::initTestCase()
{
    m_dir = QStringLiteral(TEST_BUILD_DIR);
    QDir().mkpath(m_dir);
    m_file = m_dir + QStringLiteral("/types.h5");
    // The writer lives until this function returns, so the file is complete before a slot opens
    // it.
    H5File f(m_file);
    QVERIFY(f.isOpen());
    DatasetOptions be;
    be.order = ByteOrder::Big;
    QVERIFY(f.write<int8_t>("/int/i1s", {3}, {-1, 2, -3}));
    QVERIFY(f.write<uint8_t>("/int/i1u", {3}, {1, 2, 250}));
    QVERIFY(f.write<int16_t>("/int/i2s", {2}, {-300, 300}));
    QVERIFY(f.write<uint16_t>("/int/i2u", {2}, {1, 65000}));
    QVERIFY(f.write<int32_t>("/int/i4s", {2}, {-70000, 70000}));
    // 4000000000 is beyond the range of a signed 32-bit integer.
    QVERIFY(f.write<uint32_t>("/int/i4u", {1}, {4000000000u}));
    QVERIFY(f.write<int64_t>("/int/i8s", {1}, {-1}));
    QVERIFY(f.write<uint64_t>("/int/i8u", {1}, {1}));
    QVERIFY(f.write<int16_t>("/int/i2s_be", {2}, {-300, 300}, be));
    QVERIFY(f.write<uint16_t>("/int/i2u_be", {2}, {1, 2}, be));
    QVERIFY(f.write<int32_t>("/int/i4s_be", {1}, {5}, be));
    QVERIFY(f.write<uint32_t>("/int/i4u_be", {1}, {5}, be));
    QVERIFY(f.write<int64_t>("/int/i8s_be", {1}, {5}, be));
    QVERIFY(f.write<uint64_t>("/int/i8u_be", {1}, {5}, be));
    QVERIFY(f.write<int8_t>("/int/i1s_be", {1}, {5}, be));
    QVERIFY(f.write<uint8_t>("/int/i1u_be", {1}, {5}, be));
    QVERIFY(f.write<float>("/float/r4", {2}, {1.5f, -2.25f}));
    QVERIFY(f.write<double>("/float/r8", {2}, {1.5, -2.25}));
    QVERIFY(f.write<float>("/float/r4_be", {2}, {1.5f, -2.25f}, be));
    QVERIFY(f.write<double>("/float/r8_be", {2}, {1.5, -2.25}, be));
    // "defghijk" fills the width of 8, leaving no byte for a terminator in the file; readchar
    // checks that the reader adds one.
    QVERIFY(f.writeFixedStrings("/str/fixed", {"abc", "defghijk", "xy"}, 8));
    QVERIFY(f.writeFixedStrings("/str/padded", {"ab", "cd"}, 4, true));
    QVERIFY(f.writeVarStrings("/str/var", {"abc"}, true));
    QVERIFY(f.writeVarStrings("/str/var_empty", {""}, true));
    QVERIFY(f.writeVarStrings("/str/var_many", {"first", "second string", "x"}));
    QVERIFY(f.writeDateRecords("/compound/date", {{2019, 6, 1, 3, 4, 5.5f}, {2020, 12, 31, 23, 59, 59.25f}}));
    QVERIFY(f.writeScalar<int32_t>("/shape/scalar_i4s", 42));
    std::vector<float> cube(24);
    // Element [i][j][k] is 12 * i + 4 * j + k + 0.5, which shapes() uses to check the order of the
    // values.
    for (int i = 0; i < 24; ++i)
        cube[size_t(i)] = float(i) + 0.5f;
    QVERIFY(f.write<float>("/shape/cube", {2, 3, 4}, cube));
    std::vector<double> four(2 * 2 * 2 * 3);
    // The value equals the flat index, so a single-value read at index 17 must give 17.
    for (size_t i = 0; i < four.size(); ++i)
        four[i] = double(i);
    QVERIFY(f.write<double>("/shape/four", {2, 2, 2, 3}, four));
    QVERIFY(f.write<float>("/shape/empty", {0}, {}));
    QVERIFY(f.write<int32_t>("/shape/empty2d", {3, 0}, {}));
    DatasetOptions unwritten;
    unwritten.writeData = false;
    // The extent is 4 but no data is written, which separates a dataset without stored bytes from
    // one with extent 0.
    QVERIFY(f.write<int32_t>("/shape/never_written", {4}, {}, unwritten));
    DatasetOptions deflate;
    // Chunks of 2 x 5 split the 10 x 10 grid into 20 pieces, so the order in the file differs from
    // the row order a reader must return.
    deflate.chunk = {2, 5};
    deflate.deflate = 6;
    std::vector<int16_t> grid(10 * 10);
    for (size_t i = 0; i < grid.size(); ++i)
        grid[i] = int16_t(i * 3 - 100);
    QVERIFY(f.write<int16_t>("/chunk/deflated", {10, 10}, grid, deflate));
    DatasetOptions deflateUnwritten = deflate;
    deflateUnwritten.writeData = false;
    QVERIFY(f.write<int16_t>("/chunk/deflated_unwritten", {10, 10}, {}, deflateUnwritten));

    // A datatype the tool kit has no code for: an enumeration.
    hid_t en = H5Tenum_create(H5T_NATIVE_INT);
    // H5Tenum_insert takes the address of a value of the base type, here the native int.
    int v0 = 0, v1 = 1;
    H5Tenum_insert(en, "A", &v0);
    H5Tenum_insert(en, "B", &v1);
    QVERIFY(f.writeRaw("/other/enum", en, en, {2}, std::vector<int>{0, 1}.data(), 2));
    H5Tclose(en);
    // A 16-byte integer: classified, but no reader accepts it.
    hid_t i16 = H5Tcopy(H5T_STD_I64LE);
    H5Tset_precision(i16, 128);
    H5Tset_size(i16, 16);
    // Sixteen bytes make one element of this type.
    std::vector<char> zeros(16, 0);
    QVERIFY(f.writeRaw("/int/i16s", i16, i16, {1}, zeros.data(), 1));
    H5Tclose(i16);
}

void TstTlkReaders::typeCodes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("code");
    // Byte order does not enter the code: the big-endian datasets expect the same codes as the
    // little-endian ones. The enumeration expects an error value in place of a type code.
    const struct { const char *path; int code; } rows[] = {
        {"/int/i1s", TLK_TYPE_I1S},       {"/int/i1u", TLK_TYPE_I1U},       {"/int/i2s", TLK_TYPE_I2S},
        {"/int/i2u", TLK_TYPE_I2U},       {"/int/i4s", TLK_TYPE_I4S},       {"/int/i4u", TLK_TYPE_I4U},
        {"/int/i8s", TLK_TYPE_I8S},       {"/int/i8u", TLK_TYPE_I8U},       {"/int/i16s", TLK_TYPE_I16S},
        {"/int/i1s_be", TLK_TYPE_I1S},    {"/int/i1u_be", TLK_TYPE_I1U},    {"/int/i2s_be", TLK_TYPE_I2S},
        {"/int/i2u_be", TLK_TYPE_I2U},    {"/int/i4s_be", TLK_TYPE_I4S},    {"/int/i4u_be", TLK_TYPE_I4U},
        {"/int/i8s_be", TLK_TYPE_I8S},    {"/int/i8u_be", TLK_TYPE_I8U},
        {"/float/r4", TLK_TYPE_R4},       {"/float/r8", TLK_TYPE_R8},
        {"/float/r4_be", TLK_TYPE_R4},    {"/float/r8_be", TLK_TYPE_R8},
        {"/str/fixed", TLK_TYPE_CHAR},    {"/str/var", TLK_TYPE_CHAR},
        {"/compound/date", TLK_TYPE_COMPOUND},
        {"/other/enum", TLK_ERR_NO_TYPE},
    };
    // The path also serves as the row name, so each path may appear once in the table.
    for (const auto &r : rows)
        QTest::newRow(r.path) << QString::fromLatin1(r.path) << r.code;
}

void TstTlkReaders::typeCodes()
{
    QFETCH(QString, path);
    QFETCH(int, code);
    ReadOnly file(m_file);
    StdoutCapture out;
    QCOMPARE(tlk_com_getdatatype(file.id(), path.toUtf8().constData()), code);
    // Classification is silent, also for a type without a code.
    QCOMPARE(out.take(), QString());
}

// The signature shared by the typed readers: rank, extents and allocated data go out through the
// first three arguments, file and path come in. The metatype declaration lets a function pointer
// be a column of a test table.
typedef int (*Reader)(int *, hsize_t *, void **, hid_t, const char *);
Q_DECLARE_METATYPE(Reader)

void TstTlkReaders::typedReaders_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");
    // Gives the values as the raw bytes they have in memory, so one byte comparison serves readers
    // of different element types.
    auto bytesOf = [](const auto &values) {
        return QByteArray(reinterpret_cast<const char *>(values.data()), int(values.size() * sizeof(values[0])));
    };
    // The conversion to Reader gives the cell exactly the type declared for the column; the bare
    // function name would not.
    QTest::newRow("i1s") << Reader(tlk_com_readi1s) << "/int/i1s" << bytesOf(std::vector<int8_t>{-1, 2, -3});
    QTest::newRow("i1u") << Reader(tlk_com_readi1u) << "/int/i1u" << bytesOf(std::vector<uint8_t>{1, 2, 250});
    QTest::newRow("i2s") << Reader(tlk_com_readi2s) << "/int/i2s" << bytesOf(std::vector<int16_t>{-300, 300});
    QTest::newRow("i2u") << Reader(tlk_com_readi2u) << "/int/i2u" << bytesOf(std::vector<uint16_t>{1, 65000});
    QTest::newRow("i4s") << Reader(tlk_com_readi4s) << "/int/i4s" << bytesOf(std::vector<int32_t>{-70000, 70000});
    QTest::newRow("r4") << Reader(tlk_com_readr4) << "/float/r4" << bytesOf(std::vector<float>{1.5f, -2.25f});
    QTest::newRow("r8") << Reader(tlk_com_readr8) << "/float/r8" << bytesOf(std::vector<double>{1.5, -2.25});
    // The records are compared byte for byte, so the layout of DateRecord in memory has to agree
    // with what the reader returns.
    QTest::newRow("struct") << Reader(tlk_com_readstruct) << "/compound/date"
                            << bytesOf(std::vector<Fixture::DateRecord>{{2019, 6, 1, 3, 4, 5.5f},
                                                                        {2020, 12, 31, 23, 59, 59.25f}});
}

void TstTlkReaders::typedReaders()
{
    QFETCH(Reader, reader);
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    ReadOnly file(m_file);
    int rank = -1;
    hsize_t extents[TLK_MAX_RANK];
    // Filled with ones so that the zeros checked at the end can come only from the reader.
    std::memset(extents, 0xff, sizeof extents);
    Buffer buf;
    StdoutCapture out;
    QCOMPARE(reader(&rank, extents, &buf.p, file.id(), path.toUtf8().constData()), 0);
    QCOMPARE(out.take(), QString());
    QCOMPARE(rank, 1);
    QVERIFY(buf.p != nullptr);
    QCOMPARE(QByteArray(static_cast<const char *>(buf.p), bytes.size()), bytes);
    // The reader zeroes the extents beyond the rank itself.
    for (int i = 1; i < TLK_MAX_RANK; ++i)
        QCOMPARE(extents[i], hsize_t(0));
}

void TstTlkReaders::readerRejects_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("lines");
    // For a missing dataset the classification reports the failed open first, then the reader
    // reports a type mismatch; the reader's code is the same as for a wrong type.
    const QString miss = reportPattern("/int/none", "H5Dopen error.", "tlk_com_getdatatype");
    // The readers do not convert: a narrower integer is refused although its values would fit.
    QTest::newRow("i4s on i2s") << Reader(tlk_com_readi4s) << "/int/i2s" << -508
                                << QStringList{reportPattern("/int/i2s", "Data type no match.", "tlk_com_readi4s")};
    QTest::newRow("i4s on missing") << Reader(tlk_com_readi4s) << "/int/none" << -508
                                    << QStringList{miss, reportPattern("/int/none", "Data type no match.", "tlk_com_readi4s")};
    // Signedness counts as well as width, so the signed reader refuses an unsigned dataset of the
    // same size.
    QTest::newRow("i4u has no reader") << Reader(tlk_com_readi4s) << "/int/i4u" << -508
                                       << QStringList{reportPattern("/int/i4u", "Data type no match.", "tlk_com_readi4s")};
    QTest::newRow("i2u on i2s") << Reader(tlk_com_readi2u) << "/int/i2s" << -508
                                << QStringList{reportPattern("/int/i2s", "Data type no match.", "tlk_com_readi2u")};
    QTest::newRow("r4 on r8") << Reader(tlk_com_readr4) << "/float/r8" << -508
                              << QStringList{reportPattern("/float/r8", "Data type no match.", "tlk_com_readr4")};
    // The record reader has its own code and message for a wrong type, -504 in place of -508.
    QTest::newRow("struct on r8") << Reader(tlk_com_readstruct) << "/float/r8" << -504
                                  << QStringList{reportPattern("/float/r8", "Data type is not TLK_TYPE_COMPOUND.",
                                                               "tlk_com_readstruct")};
    // An empty dataset passes the type check and fails later, in the plain read, which gives a
    // different code and a line from both functions.
    QTest::newRow("r4 on empty") << Reader(tlk_com_readr4) << "/shape/empty" << -501
                                 << QStringList{reportPattern("/shape/empty", "H5Dget_storage_size error.", "tlk_com_readbin"),
                                                reportPattern("/shape/empty", "Data read error.", "tlk_com_readr4")};
}

void TstTlkReaders::readerRejects()
{
    QFETCH(Reader, reader);
    QFETCH(QString, path);
    QFETCH(int, code);
    QFETCH(QStringList, lines);
    ReadOnly file(m_file);
    int rank = 7;
    hsize_t extents[TLK_MAX_RANK] = {};
    Buffer buf;
    StdoutCapture out;
    QCOMPARE(reader(&rank, extents, &buf.p, file.id(), path.toUtf8().constData()), code);
    verifyLines(out.takeLines(), lines);
    // A refused read must leave the pointer null, so a caller has nothing to free.
    QVERIFY(buf.p == nullptr);
}

void TstTlkReaders::shapes()
{
    ReadOnly file(m_file);
    {
        int rank = 0;
        hsize_t ext[TLK_MAX_RANK];
        Buffer buf;
        QCOMPARE(tlk_com_readi4s(&rank, ext, &buf.p, file.id(), "/shape/scalar_i4s"), 0);
        // A scalar dataset is presented as rank 1 with one element, so callers need no special
        // case for rank 0.
        QCOMPARE(rank, 1);
        QCOMPARE(ext[0], hsize_t(1));
        QCOMPARE(*static_cast<int32_t *>(buf.p), 42);
        Buffer raw;
        // The plain reader returns the number of bytes read, 4 for one int32, and 0 on failure.
        // The typed readers return 0 on success, so the two results must not be tested alike.
        QCOMPARE(tlk_com_readbin(&rank, ext, &raw.p, file.id(), "/shape/scalar_i4s"), 4ull);
    }
    {
        int rank = 0;
        hsize_t ext[TLK_MAX_RANK];
        Buffer buf;
        // 2 * 3 * 4 floats of 4 bytes are 96 bytes.
        QCOMPARE(tlk_com_readbin(&rank, ext, &buf.p, file.id(), "/shape/cube"), 96ull);
        QCOMPARE(rank, 3);
        QCOMPARE(ext[0], hsize_t(2));
        QCOMPARE(ext[1], hsize_t(3));
        QCOMPARE(ext[2], hsize_t(4));
        const float *v = static_cast<const float *>(buf.p);
        // The last extent varies fastest: element [1][2][3] lies at 12 + 8 + 3 = 23 and holds
        // 23.5.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 4; ++k)
                    QCOMPARE(v[i * 12 + j * 4 + k], float(i * 12 + j * 4 + k) + 0.5f);
    }
    {
        int rank = 0;
        hsize_t ext[TLK_MAX_RANK];
        Buffer buf;
        QCOMPARE(tlk_com_readr8(&rank, ext, &buf.p, file.id(), "/shape/four"), 0);
        QCOMPARE(rank, 4);
        QCOMPARE(ext[3], hsize_t(3));
        // Index 23 is the last of the 2 * 2 * 2 * 3 = 24 values, so the whole dataset must have
        // arrived.
        QCOMPARE(static_cast<const double *>(buf.p)[23], 23.0);
    }
}

void TstTlkReaders::bigEndianKeepsFileOrder()
{
    ReadOnly file(m_file);
    int rank = 0;
    hsize_t ext[TLK_MAX_RANK];
    Buffer buf;
    // The read succeeds, yet the bytes come back as stored in the file; swapping them is left to
    // the caller.
    QCOMPARE(tlk_com_readr4(&rank, ext, &buf.p, file.id(), "/float/r4_be"), 0);
    const float values[2] = {1.5f, -2.25f};
    // These are the host's bytes, little-endian as the comparison below assumes. 1.5f is 00 00 c0
    // 3f here and 3f c0 00 00 in the file, so got[0] must equal le[3].
    const unsigned char *le = reinterpret_cast<const unsigned char *>(values);
    const unsigned char *got = static_cast<const unsigned char *>(buf.p);
    for (int e = 0; e < 2; ++e)
        for (int b = 0; b < 4; ++b)
            QCOMPARE(got[e * 4 + b], le[e * 4 + 3 - b]);
}

void TstTlkReaders::chunkedAndDeflated()
{
    ReadOnly file(m_file);
    int rank = 0;
    hsize_t ext[TLK_MAX_RANK];
    Buffer buf;
    QCOMPARE(tlk_com_readi2s(&rank, ext, &buf.p, file.id(), "/chunk/deflated"), 0);
    QCOMPARE(rank, 2);
    const int16_t *v = static_cast<const int16_t *>(buf.p);
    // The values must be inflated and put back into row order across the chunks: element [3][7] is
    // index 37 and holds 37 * 3 - 100 = 11.
    for (int i = 0; i < 100; ++i)
        QCOMPARE(int(v[i]), i * 3 - 100);
}

// Files that declare datasets far larger than what they hold. Each read is
// refused with its own code before anything is allocated: under the
// sanitizers an allocation of the declared size would abort the test.
void TstTlkReaders::declaredBeyondTheFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<int>("code");
    // Qt Test calls this function once before the rows run, so the file is built a single time for
    // them.
    const QString path = m_dir + QStringLiteral("/declared.h5");
    {
        H5File f(path);
        QVERIFY(f.isOpen());
        // One chunk of 10 x 10 written out of 100 x 100: 400 bytes held,
        // 40000 declared.
        QVERIFY(f.writeFirstChunk<int32_t>("/partial", {100, 100}, {10, 10}, std::vector<int32_t>(100, 1)));
        // A band of 4 TB with one chunk of 64 values.
        QVERIFY(f.writeFirstChunk<float>("/band_tb", {1u << 20, 1u << 20}, {8, 8}, std::vector<float>(64, 1.0f)));
        // An unlimited time list of 10^9 strings, one chunk of 4 written.
        QVERIFY(f.writeVarStringsFirstChunk("/times", {1000000000u}, {4},
                                            {"2010-03-05 01:02:03.456", "a", "b", "c"}, true));
        // Extents made below into ones whose product does not fit in 64
        // bits (no writer makes such a dataset).
        QVERIFY(f.writeFirstChunk<float>("/overflow", {100003, 100019, 100043}, {1, 1, 4},
                                         std::vector<float>(4, 2.0f)));
        // A contiguous dataset of 987654 bytes, declared below as 10^12.
        QVERIFY(f.write<int8_t>("/contiguous", {987654}, std::vector<int8_t>(987654, 3)));
    }
    // The extents are altered only after the block has ended the writer's lifetime. 987654 and the
    // three extents below are distinctive numbers, each used for one purpose in this file, which
    // lets the patch name the extent to change.
    QVERIFY(Fixture::patchDeclaredSize(path, 987654, 1000000000000ull));
    // Three extents of 2^32 make 2^96 elements, which taken modulo 2^64 is 0. A size multiplied
    // without an overflow check would look like an empty dataset, not like one beyond the file.
    for (const quint64 extent : {100003ull, 100019ull, 100043ull})
        QVERIFY(Fixture::patchDeclaredSize(path, extent, 1ull << 32));

    // The rows share the code -502, which keeps this refusal apart from the -501 of a dataset
    // without stored data.
    QTest::newRow("chunked, few chunks written") << "/partial" << "i4s" << -502;
    QTest::newRow("chunked band of terabytes") << "/band_tb" << "r4" << -502;
    QTest::newRow("variable-length strings, unlimited") << "/times" << "char" << -502;
    QTest::newRow("count overflows") << "/overflow" << "r4" << -502;
    QTest::newRow("contiguous, larger than the file") << "/contiguous" << "i1s" << -502;
}

void TstTlkReaders::declaredBeyondTheFile()
{
    QFETCH(QString, path);
    QFETCH(QString, reader);
    QFETCH(int, code);
    ReadOnly file(m_dir + QStringLiteral("/declared.h5"));
    QVERIFY(file.id() >= 0);
    const QByteArray name = path.toUtf8();
    int rank = -1;
    hsize_t ext[TLK_MAX_RANK];
    Buffer buf;
    StdoutCapture out;
    QString function;
    // The string reader has a different signature, with a string length and a char ** result, so
    // it cannot go through the function pointer of the other branch.
    if (reader == "char") {
        int length = 0;
        char *strings = nullptr;
        QCOMPARE(tlk_com_readchar(&rank, ext, &length, &strings, file.id(), name.constData()), code);
        QVERIFY(strings == nullptr);
        function = "tlk_com_readchar";
    } else {
        typedef int (*Reader)(int *, hsize_t *, void **, hid_t, const char *);
        // Names other than "i4s" and "i1s" fall through to the float reader. A row for a further
        // type needs its own case here, or the expected function name built below will not fit.
        const Reader r = reader == "i4s" ? tlk_com_readi4s : reader == "i1s" ? tlk_com_readi1s : tlk_com_readr4;
        QCOMPARE(r(&rank, ext, &buf.p, file.id(), name.constData()), code);
        // The row's short name completes the function name for the report pattern, as in
        // "tlk_com_read" + "i4s".
        function = "tlk_com_read" + reader;
    }
    QVERIFY(buf.p == nullptr);
    // The plain read names the cause first, then the reader that called it adds its own line.
    verifyLines(out.takeLines(), {reportPattern(path, "Data size exceeds the file.", "tlk_com_readbin"),
                                  reportPattern(path, "Data read error.", function)});
    // The plain reader says the same with its size 0.
    StdoutCapture again;
    // Called directly, the plain reader prints the cause alone; the "Data read error." line comes
    // from the typed readers.
    QCOMPARE(tlk_com_readbin(&rank, ext, &buf.p, file.id(), name.constData()), 0ull);
    QVERIFY(buf.p == nullptr);
    verifyLines(again.takeLines(), {reportPattern(path, "Data size exceeds the file.", "tlk_com_readbin")});
}

void TstTlkReaders::emptyDatasets_data()
{
    QTest::addColumn<QString>("path");
    // The rows reach the same refusal by two ways: a zero extent, or an extent above zero for
    // which no bytes are stored.
    QTest::newRow("extent 0") << "/shape/empty";
    QTest::newRow("extents 3 x 0") << "/shape/empty2d";
    QTest::newRow("never written") << "/shape/never_written";
    QTest::newRow("chunked, no chunk written") << "/chunk/deflated_unwritten";
}

void TstTlkReaders::emptyDatasets()
{
    QFETCH(QString, path);
    ReadOnly file(m_file);
    int rank = 0;
    hsize_t ext[TLK_MAX_RANK];
    Buffer buf;
    StdoutCapture out;
    // Size 0 is reported as an error and no buffer is made. For the datasets never written this
    // means that no fill values are returned in their place.
    QCOMPARE(tlk_com_readbin(&rank, ext, &buf.p, file.id(), path.toUtf8().constData()), 0ull);
    verifyLines(out.takeLines(), {reportPattern(path, "H5Dget_storage_size error.", "tlk_com_readbin")});
    QVERIFY(buf.p == nullptr);
}

void TstTlkReaders::readbinNullArguments()
{
    ReadOnly file(m_file);
    hsize_t ext[TLK_MAX_RANK];
    int rank = 0;
    Buffer buf;
    StdoutCapture out;
    // The capture spans both calls, so the two lines must come in the order of the calls. With a
    // null argument the subject of the line names the parameter instead of the dataset.
    QCOMPARE(tlk_com_readbin(nullptr, ext, &buf.p, file.id(), "/float/r4"), 0ull);
    QCOMPARE(tlk_com_readbin(&rank, nullptr, &buf.p, file.id(), "/float/r4"), 0ull);
    verifyLines(out.takeLines(), {reportPattern("ndims(first parameter)", "Invalid parameter.", "tlk_com_readbin"),
                                  reportPattern("dims(second parameter)", "Invalid parameter.", "tlk_com_readbin")});
}

void TstTlkReaders::readchar_data()
{
    QTest::addColumn<QString>("path");
    // The width of one string without its terminator. The returned block holds slots of length + 1
    // bytes, one after another.
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("bytes");
    // Three slots of 8 + 1 bytes make 27. The size is given explicitly because a QByteArray made
    // from the literal alone would end at the first NUL.
    QTest::newRow("fixed width 8") << "/str/fixed" << 8
                                   << QByteArray("abc\0\0\0\0\0\0defghijk\0xy\0\0\0\0\0\0\0", 27);
    // Blanks that pad a string in the file count as text and come back; two slots of 4 + 1 bytes
    // make 10.
    QTest::newRow("blank padding stays") << "/str/padded" << 4 << QByteArray("ab  \0cd  \0", 10);
    QTest::newRow("scalar variable length") << "/str/var" << 3 << QByteArray("abc\0", 4);
    // One-byte integers are accepted as strings of width 1: -1, 2 and -3 become ff, 02 and fd,
    // each followed by a NUL.
    QTest::newRow("one-byte integers") << "/int/i1s" << 1 << QByteArray("\xff\0\x02\0\xfd\0", 6);
}

void TstTlkReaders::readchar()
{
    QFETCH(QString, path);
    QFETCH(int, length);
    QFETCH(QByteArray, bytes);
    ReadOnly file(m_file);
    int rank = 0;
    hsize_t ext[TLK_MAX_RANK];
    // Starts at a value that is no valid length, so the check below proves that the reader set it.
    int len = -1;
    char *strings = nullptr;
    QCOMPARE(tlk_com_readchar(&rank, ext, &len, &strings, file.id(), path.toUtf8().constData()), 0);
    QCOMPARE(len, length);
    QCOMPARE(QByteArray(strings, bytes.size()), bytes);
    // The block belongs to the caller and is released with free.
    std::free(strings);
}

void TstTlkReaders::readcharVariableLengthMany()
{
    // Every string of a variable-length dataset, each in a slot of the
    // longest one's width.
    ReadOnly file(m_file);
    int rank = 0;
    hsize_t ext[TLK_MAX_RANK];
    int len = -1;
    char *strings = nullptr;
    QCOMPARE(tlk_com_readchar(&rank, ext, &len, &strings, file.id(), "/str/var_many"), 0);
    QCOMPARE(rank, 1);
    QCOMPARE(ext[0], hsize_t(3));
    // "second string" has 13 characters, so each slot is 14 bytes wide and the three slots make
    // 42. String n starts at n * 14.
    QCOMPARE(len, 13);
    QCOMPARE(QByteArray(strings, 3 * 14), QByteArray("first\0\0\0\0\0\0\0\0\0second string\0x\0\0\0\0\0\0\0\0\0\0\0\0\0", 42));
    std::free(strings);
}

void TstTlkReaders::readcharRejects()
{
    ReadOnly file(m_file);
    int rank = 0;
    hsize_t ext[TLK_MAX_RANK];
    int len = 0;
    char *strings = nullptr;
    StdoutCapture out;
    // With one empty string the longest length is 0. This is treated as a failed read, not as a
    // success with an empty text.
    QCOMPARE(tlk_com_readchar(&rank, ext, &len, &strings, file.id(), "/str/var_empty"), -501);
    // Two-byte integers are refused, in contrast to the one-byte integers that readchar() accepts.
    QCOMPARE(tlk_com_readchar(&rank, ext, &len, &strings, file.id(), "/int/i2s"), -508);
    verifyLines(out.takeLines(), {reportPattern("/str/var_empty", "Data read error.", "tlk_com_readchar"),
                                  reportPattern("/int/i2s", "Data type no match.", "tlk_com_readchar")});
    QVERIFY(strings == nullptr);
}

void TstTlkReaders::singleValues_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("value");
    QTest::newRow("i4s first") << "/int/i4s" << 0 << -70000.0;
    QTest::newRow("i4s last") << "/int/i4s" << 1 << 70000.0;
    QTest::newRow("r8 first") << "/float/r8" << 0 << 1.5;
    // The index counts through the flattened data. With extents 2 x 2 x 2 x 3, index 17 is 12 + 0
    // + 3 + 2, the element [1][0][1][2].
    QTest::newRow("r8 4-D flattened") << "/shape/four" << 17 << 17.0;
}

void TstTlkReaders::singleValues()
{
    QFETCH(QString, path);
    QFETCH(int, index);
    QFETCH(double, value);
    ReadOnly file(m_file);
    const QByteArray p = path.toUtf8();
    // The path decides the reader: a row under /int must be a signed 32-bit dataset, and any other
    // row must hold doubles.
    if (path.startsWith(QLatin1String("/int"))) {
        int v = 0;
        QCOMPARE(tlk_ftscai_readi4s(&v, file.id(), p.constData(), index), 0);
        QCOMPARE(double(v), value);
    } else {
        double v = 0;
        QCOMPARE(tlk_ftscai_readr8(&v, file.id(), p.constData(), index), 0);
        QCOMPARE(v, value);
    }
}

void TstTlkReaders::singleValueFailures_data()
{
    // Chooses the double reader when true and the int reader when false; nullValue passes a null
    // result pointer to the chosen one.
    QTest::addColumn<bool>("real");
    QTest::addColumn<bool>("nullValue");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("lines");
    const QString nullLineI = reportPattern("data(first parameter)", "Invalid parameter.", "tlk_ftscai_readi4s");
    const QString nullLineR = reportPattern("data(first parameter)", "Invalid parameter.", "tlk_ftscai_readr8");
    // The dataset is missing on purpose: a single line and the code -102 show that the pointer is
    // checked before the dataset is opened.
    QTest::newRow("i4s null value, missing dataset") << false << true << "/int/none" << 0 << -102 << QStringList{nullLineI};
    QTest::newRow("r8 null value, missing dataset") << true << true << "/int/none" << 0 << -102 << QStringList{nullLineR};
    // Two elements allow the indexes 0 and 1, so 2 is the first one refused. The subject of the
    // line is the index, not the path.
    QTest::newRow("i4s index = count") << false << false << "/int/i4s" << 2 << -808
                                       << QStringList{reportPattern("2", "readi4s error.", "tlk_ftscai_readi4s")};
    QTest::newRow("i4s negative index") << false << false << "/int/i4s" << -1 << -808
                                        << QStringList{reportPattern("-1", "readi4s error.", "tlk_ftscai_readi4s")};
    QTest::newRow("r8 index = count") << true << false << "/float/r8" << 2 << -811
                                      << QStringList{reportPattern("2", "readr8 error.", "tlk_ftscai_readr8")};
    // A failed read returns the same -811 as an index out of range. The lines tell them apart:
    // here the subject is the path, and the typed reader's own line comes first.
    QTest::newRow("r8 on a float dataset") << true << false << "/float/r4" << 0 << -811
                                           << QStringList{reportPattern("/float/r4", "Data type no match.", "tlk_com_readr8"),
                                                          reportPattern("/float/r4", "readr8 error.", "tlk_ftscai_readr8")};
}

void TstTlkReaders::singleValueFailures()
{
    QFETCH(bool, real);
    QFETCH(bool, nullValue);
    QFETCH(QString, path);
    QFETCH(int, index);
    QFETCH(int, code);
    QFETCH(QStringList, lines);
    ReadOnly file(m_file);
    const QByteArray p = path.toUtf8();
    int iv = 0;
    double dv = 0;
    StdoutCapture out;
    // Both variables exist whichever reader runs, so one expression covers the four combinations
    // of reader and null pointer.
    const int rc = real ? tlk_ftscai_readr8(nullValue ? nullptr : &dv, file.id(), p.constData(), index)
                        : tlk_ftscai_readi4s(nullValue ? nullptr : &iv, file.id(), p.constData(), index);
    QCOMPARE(rc, code);
    verifyLines(out.takeLines(), lines);
}

void TstTlkReaders::hdfclose()
{
    hid_t id = H5Fopen(QFile::encodeName(m_file).constData(), H5F_ACC_RDONLY, H5P_DEFAULT);
    QVERIFY(id >= 0);
    QCOMPARE(tlk_com_hdfclose(id), 0);
    StdoutCapture out;
    // The identifier is already closed, so HDF5 refuses it. With no path at hand, the subject of
    // the line is the identifier written as a number.
    QCOMPARE(tlk_com_hdfclose(id), -906);
    verifyLines(out.takeLines(), {reportPattern(QString::number(id), "H5Fclose error.", "tlk_com_hdfclose")});
}

// Makes a main() with a QCoreApplication, so the tests need no display. The .moc file below is
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstTlkReaders)
#include "tst_tlk_readers.moc"
