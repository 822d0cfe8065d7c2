// The Qt-side wrappers of the tool kit: opening files, datasets into
// vectors and values, and date texts.

#include "H5Fixture.h"

#include "TalirData/TlkWrapper.h"

#include <QDir>
#include <QtTest>

#include <cstring>

using namespace TalirData;
using Fixture::DatasetOptions;
using Fixture::H5File;

// Runs the wrappers against one HDF5 file that initTestCase writes and then opens; the slots that
// read datasets share its identifier m_id until cleanupTestCase closes it. Qt Test calls the slots
// in the order of their declaration, and a slot ending in _data fills the table whose rows its
// namesake fetches one at a time. Expected values repeat the literals written in initTestCase, so
// a dataset changed there must be changed in the slots that read it.
class TstTlkWrapper : public QObject
{
    Q_OBJECT

private:
    QString m_dir;
    QString m_file;
    // Negative means not open, as HDF5 identifiers are negative only on failure.
    hid_t m_id = -1;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void openAndClose();
    void openNonAsciiPath();
    void qstringToChar_data();
    void qstringToChar();
    void vectors();
    void vectorRankAndEmptyFailures_data();
    void vectorRankAndEmptyFailures();
    void values();
    void column_data();
    void column();
    void strings();
    void dates();
    void dateRecords();
};

void TstTlkWrapper::initTestCase()
{
    m_dir = QStringLiteral(TEST_BUILD_DIR);
    QDir().mkpath(m_dir);
    m_file = m_dir + QStringLiteral("/wrap.h5");
    {
        // The inner block ends the writer's lifetime before fileOpenHdf opens the same path below.
        H5File f(m_file);
        QVERIFY(f.write<float>("/r4/m23", {2, 3}, {1, 2, 3, 4, 5, 6}));
        QVERIFY(f.write<float>("/r4/cube", {2, 1, 2}, {1, 2, 3, 4}));
        QVERIFY(f.write<float>("/r4/four", {1, 1, 1, 2}, {1, 2}));
        QVERIFY(f.write<float>("/r4/empty", {0}, {}));
        QVERIFY(f.write<int32_t>("/i4/v", {3}, {7, -8, 9}));
        QVERIFY(f.write<int32_t>("/i4/cube", {1, 1, 2}, {1, 2}));
        QVERIFY(f.write<int32_t>("/i4/empty2d", {2, 0}, {}));
        QVERIFY(f.writeScalar<int32_t>("/i4/scalar", 1234));
        QVERIFY(f.write<int16_t>("/i2/m", {2, 2}, {-1, 2, -3, 4}));
        QVERIFY(f.write<uint16_t>("/u2/v", {2}, {65535, 1}));
        QVERIFY(f.write<int8_t>("/i1/v", {2}, {-128, 127}));
        // Row r, column c holds 10 * r + c, so a column picked wrongly shows at once: column 2 is
        // 2, 12, 22, 32.
        QVERIFY(f.write<double>("/r8/m43", {4, 3}, {0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32}));
        QVERIFY(f.write<double>("/r8/v5", {5}, {1, 2, 3, 4, 5}));
        QVERIFY(f.writeVarStrings("/s/var", {"scalar text"}, true));
        QVERIFY(f.writeFixedStrings("/s/fixed", {"one", "two", "three"}, 6));
        // The width 27 is the exact length of a time with six fractional digits; /s/last_dash
        // below uses 24 for three digits.
        QVERIFY(f.writeFixedStrings("/s/dates", {"2019-06-01T03:04:05.678901Z", "-", "2020-01-02T00:00:00.000Z"}, 27));
        QVERIFY(f.writeVarStrings("/s/var_dates", {"2019-06-01T03:04:05.678Z", "-", "2020-01-02T00:00:00.000Z"}));
        QVERIFY(f.writeVarStrings("/s/first_empty", {"-", "2020-01-02T00:00:00.000Z"}));
        QVERIFY(f.writeVarStrings("/s/last_empty", {"2019-06-01T03:04:05.678Z", ""}));
        QVERIFY(f.writeFixedStrings("/s/last_dash", {"2019-06-01T03:04:05.678Z", "-"}, 24));
        QVERIFY(f.writeDateRecords("/d/rec", {{2019, 6, 1, 3, 4, 5.5f}, {-9999, -1, -1, -1, -1, -9999.0f}}));
    }
    m_id = fileOpenHdf(m_file);
    QVERIFY(m_id >= 0);
}

void TstTlkWrapper::cleanupTestCase()
{
    QVERIFY(fileCloseHdf(m_id));
}

void TstTlkWrapper::openAndClose()
{
    const QString missing = m_dir + QStringLiteral("/none.h5");
    // The expectation has to be set before the call. Qt Test matches the text exactly and fails
    // the slot if the message does not come.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("file open err: ") + missing));
    QCOMPARE(fileOpenHdf(missing), hid_t(-900));
    const QString notHdf = m_dir + QStringLiteral("/not.h5");
    QVERIFY(Fixture::writeBytes(notHdf, "plain text, not HDF5"));
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("file open err: ") + notHdf));
    QCOMPARE(fileOpenHdf(notHdf), hid_t(-900));

    // This is a second identifier for a file that m_id already holds open. Closing it must leave
    // m_id usable, since the later slots still read through it.
    const hid_t id = fileOpenHdf(m_file);
    QVERIFY(id >= 0);
    QVERIFY(fileCloseHdf(id));
    QTest::ignoreMessage(QtDebugMsg, "close NG");
    QVERIFY(!fileCloseHdf(id));
}

void TstTlkWrapper::openNonAsciiPath()
{
    // Paths are passed in the file system's encoding (UTF-8 here).
    const QString dir = m_dir + QStringLiteral("/観測データ");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/プロダクト.h5");
    {
        H5File f(path);
        QVERIFY(f.isOpen());
        QVERIFY(f.writeScalar<int32_t>("/v", 5));
    }
    // Confirms that the fixture made the file under the name Qt looks for, so a failed open below
    // points to the wrapper's encoding of the path.
    QVERIFY(QFile::exists(path));
    const hid_t id = fileOpenHdf(path);
    QVERIFY(id >= 0);
    int v = 0;
    QCOMPARE(tlkfuncReadi4s(id, "/v", v), 0);
    QCOMPARE(v, 5);
    QVERIFY(fileCloseHdf(id));
}

void TstTlkWrapper::qstringToChar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("fits") << "abc" << 10 << QByteArray("abc");
    // The capacity counts the terminating NUL: 4 bytes take "abc" and the NUL, and capacity 1
    // leaves room for the NUL alone.
    QTest::newRow("cut") << "abcdef" << 4 << QByteArray("abc");
    QTest::newRow("capacity 1") << "abc" << 1 << QByteArray("");
    QTest::newRow("empty") << "" << 5 << QByteArray("");
}

void TstTlkWrapper::qstringToChar()
{
    QFETCH(QString, text);
    QFETCH(int, capacity);
    QFETCH(QByteArray, expected);
    char buf[16];
    std::memset(buf, 'x', sizeof buf);
    // The namespace is spelled out because the slot of the same name hides the function inside
    // this class.
    TalirData::qstringToChar(text, buf, capacity);
    QCOMPARE(QByteArray(buf), expected);
    // The byte just past the capacity must still hold the fill from memset. A new row needs a
    // capacity below 16 to keep this index inside buf.
    QCOMPARE(buf[capacity], 'x');
    // Capacity 0 or less writes nothing.
    char untouched[2] = {'y', 'y'};
    TalirData::qstringToChar(text, untouched, 0);
    TalirData::qstringToChar(text, untouched, -3);
    QCOMPARE(untouched[0], 'y');
}

void TstTlkWrapper::vectors()
{
    // Ten old values show that a read replaces the vector and shrinks it to the 6 elements read,
    // rather than appending or overwriting the front.
    QVector<float> r4(10, 99.0f);
    QCOMPARE(tlkfuncReadr4(m_id, "/r4/m23", r4), 0);
    QCOMPARE(r4, (QVector<float>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(tlkfuncReadr4(m_id, "/r4/cube", r4), 0);
    QCOMPARE(r4, (QVector<float>{1, 2, 3, 4}));

    QVector<int> i4;
    QCOMPARE(tlkfuncReadi4s(m_id, "/i4/v", i4), 0);
    QCOMPARE(i4, (QVector<int>{7, -8, 9}));
    QVector<short> i2;
    QCOMPARE(tlkfuncReadi2s(m_id, "/i2/m", i2), 0);
    QCOMPARE(i2, (QVector<short>{-1, 2, -3, 4}));
    QVector<unsigned short> u2;
    QCOMPARE(tlkfuncReadi2u(m_id, "/u2/v", u2), 0);
    QCOMPARE(u2, (QVector<unsigned short>{65535, 1}));
    QVector<signed char> i1;
    QCOMPARE(tlkfuncReadi1s(m_id, "/i1/v", i1), 0);
    QCOMPARE(i1, (QVector<signed char>{-128, 127}));
    // A type mismatch is a failure and leaves the vector alone.
    QCOMPARE(tlkfuncReadi2s(m_id, "/i4/v", i2), RESULT_NG);
    // The four values are those of /i2/m from the read before.
    QCOMPARE(i2.size(), 4);
}

void TstTlkWrapper::vectorRankAndEmptyFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    // The rank limit depends on the type: the int reader refuses rank 3, while the float reader
    // takes /r4/cube in vectors() and refuses rank 4.
    QTest::newRow("i4s of rank 3") << "i4" << "/i4/cube";
    QTest::newRow("i4s without elements") << "i4" << "/i4/empty2d";
    QTest::newRow("r4 of rank 4") << "r4" << "/r4/four";
    QTest::newRow("r4 without elements") << "r4" << "/r4/empty";
    QTest::newRow("r4 missing") << "r4" << "/r4/none";
}

void TstTlkWrapper::vectorRankAndEmptyFailures()
{
    // A rank the reader does not copy, or no elements at all, is a failure,
    // never a success with nothing read.
    QFETCH(QString, kind);
    QFETCH(QString, path);
    const QByteArray p = path.toUtf8();
    if (kind == QLatin1String("i4")) {
        QVector<int> v{1, 2};
        QCOMPARE(tlkfuncReadi4s(m_id, p.constData(), v), RESULT_NG);
        // The two readers differ on failure: the int vector keeps its old contents, the float
        // vector in the other branch comes back empty.
        QCOMPARE(v, (QVector<int>{1, 2}));
    } else {
        QVector<float> v{1, 2};
        QCOMPARE(tlkfuncReadr4(m_id, p.constData(), v), RESULT_NG);
        QVERIFY(v.isEmpty());
    }
}

void TstTlkWrapper::values()
{
    int i = 0;
    QCOMPARE(tlkfuncReadi4s(m_id, "/i4/scalar", i), 0);
    QCOMPARE(i, 1234);
    // Reading into a plain int picks the overload for one value. It gives the first element even
    // of rank 3, which the vector overload refuses.
    QCOMPARE(tlkfuncReadi4s(m_id, "/i4/cube", i), 0);
    QCOMPARE(i, 1);
    short s = 0;
    QCOMPARE(tlkfuncReadi2s(m_id, "/i2/m", s), 0);
    QCOMPARE(s, short(-1));
    QCOMPARE(tlkfuncReadi4s(m_id, "/i4/empty2d", i), RESULT_NG);
    QCOMPARE(tlkfuncReadi4s(m_id, "/i4/none", i), RESULT_NG);
    // Still the value from /i4/cube, so neither failed read touched the variable.
    QCOMPARE(i, 1);
}

void TstTlkWrapper::column_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("result");
    QTest::addColumn<QVector<double>>("appended");
    QTest::newRow("column 2 of 4 x 3") << "/r8/m43" << 2 << 0 << QVector<double>{2, 12, 22, 32};
    QTest::newRow("column 0 of 4 x 3") << "/r8/m43" << 0 << 0 << QVector<double>{0, 10, 20, 30};
    // For a 1-D dataset the column argument is the index of the first element to take: from 3, the
    // five values give 4 and 5.
    QTest::newRow("1-D from 0") << "/r8/v5" << 0 << 0 << QVector<double>{1, 2, 3, 4, 5};
    QTest::newRow("1-D from 3") << "/r8/v5" << 3 << 0 << QVector<double>{4, 5};
    QTest::newRow("column beyond the width") << "/r8/m43" << 3 << RESULT_NG << QVector<double>{};
    QTest::newRow("negative column") << "/r8/m43" << -1 << RESULT_NG << QVector<double>{};
    QTest::newRow("1-D start beyond the end") << "/r8/v5" << 5 << RESULT_NG << QVector<double>{};
}

void TstTlkWrapper::column()
{
    QFETCH(QString, path);
    QFETCH(int, column);
    QFETCH(int, result);
    QFETCH(QVector<double>, appended);
    // Unlike the vector readers above, this one appends. The leading -1 must survive a success,
    // and on failure it must remain the sole element.
    QVector<double> v{-1};
    QCOMPARE(tlkfuncReadr8(m_id, path.toUtf8().constData(), column, v), result);
    QCOMPARE(v, QVector<double>{-1} + appended);
}

void TstTlkWrapper::strings()
{
    QVector<QString> v;
    QCOMPARE(tlkfuncReadCar(m_id, "/s/var", v), 0);
    QCOMPARE(v, QVector<QString>{QStringLiteral("scalar text")});
    QCOMPARE(tlkfuncReadCar(m_id, "/s/fixed", v), 0);
    QCOMPARE(v, (QVector<QString>{"one", "two", "three"}));
    // Every string of a variable-length list, not only the first.
    QCOMPARE(tlkfuncReadCar(m_id, "/s/var_dates", v), 0);
    QCOMPARE(v, (QVector<QString>{"2019-06-01T03:04:05.678Z", "-", "2020-01-02T00:00:00.000Z"}));
    QCOMPARE(tlkfuncReadCar(m_id, "/i4/v", v), RESULT_NG);
    QCOMPARE(v.size(), 3);
}

void TstTlkWrapper::dates()
{
    QVector<QString> v{"old"};
    QCOMPARE(tlkfuncReadDate(m_id, "/s/dates", v), 0);
    // The T becomes a space, the dashes become slashes, the Z goes and .678901 comes out as .678.
    // The entry "-" gives an empty text but keeps its place in the list.
    QCOMPARE(v, (QVector<QString>{"2019/06/01 03:04:05.678", "", "2020/01/02 00:00:00.000"}));
    QCOMPARE(tlkfuncReadDate(m_id, "/s/none", v), RESULT_NG);
    QCOMPARE(v.size(), 3);
    QCOMPARE(tlkfuncReadDate(m_id, "/s/var_dates", v), 0);
    QCOMPARE(v, (QVector<QString>{"2019/06/01 03:04:05.678", "", "2020/01/02 00:00:00.000"}));
    // A first or last time "-" is a time of no date, empty.
    QCOMPARE(tlkfuncReadDate(m_id, "/s/first_empty", v), 0);
    QCOMPARE(v, (QVector<QString>{"", "2020/01/02 00:00:00.000"}));
    QCOMPARE(tlkfuncReadDate(m_id, "/s/last_dash", v), 0);
    QCOMPARE(v, (QVector<QString>{"2019/06/01 03:04:05.678", ""}));
    // A list whose last entry is an empty string gives no period.
    QVector<QString> kept{"kept"};
    QCOMPARE(tlkfuncReadDate(m_id, "/s/last_empty", kept), RESULT_NG);
    QCOMPARE(kept, QVector<QString>{"kept"});
}

void TstTlkWrapper::dateRecords()
{
    QVector<QString> v;
    QCOMPARE(tlkfuncReadDateStruct(m_id, "/d/rec", v), 0);
    QCOMPARE(v.size(), 2);
    QCOMPARE(v.at(0), QStringLiteral("2019/06/01 03:04:05.500"));
    // Fill values widen the fields; the text is still cut to 23 characters.
    QCOMPARE(v.at(1).size(), 23);
    // The prefix takes 18 of the 23 characters, so only five are left for the seconds, and their
    // text is not checked.
    QVERIFY(v.at(1).startsWith(QLatin1String("-9999/-1/-1 -1:-1:")));
    QCOMPARE(tlkfuncReadDateStruct(m_id, "/r8/v5", v), RESULT_NG);
}

QTEST_GUILESS_MAIN(TstTlkWrapper)
#include "tst_tlkwrapper.moc"
