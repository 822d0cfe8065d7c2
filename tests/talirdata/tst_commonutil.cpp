// The file-name grammar, level codes, linear scaling and distances.

#include "TalirData/CommonUtil.h"

#include <QtTest>

using namespace TalirData;

namespace {

// A name of `length` filler characters with `fields` placed at their
// positions; filler is a digit, which no deciding field uses.
QString nameWith(int length, const QVector<QPair<int, QString>> &fields)
{
    // The length is fixed here, and the loop overwrites as many characters as it inserts, so later
    // positions do not shift. A sensor at 6 after "TALIRT" at 0 gives "TALIRTFTS".
    QString name(length, QLatin1Char('0'));
    for (const auto &f : fields)
        name.replace(f.first, f.second.size(), f.second);
    return name;
}

struct Sample {
    const char *label;
    ProductType type;
    QString name;
    // Positions the grammar reads for this type: a wrong character at any
    // of them must give UNKNOWN.
    QVector<int> positions;
};

// Both ends are included: range(24, 25) gives 24 and 25.
QVector<int> range(int from, int to)
{
    QVector<int> r;
    for (int i = from; i <= to; ++i)
        r << i;
    return r;
}

// The order is part of the contract, because otherNames_data picks samples by index: 1 is
// T1L1BCAI, 2 is T1L2 C01S, 13 is T2L1ACAI F and 16 is T2L1BFTS S. Append new samples at the end,
// or adjust those indexes.
QVector<Sample> samples()
{
    QVector<Sample> s;
    // First satellite: "TALIRT", sensor at 6-8, date at 9-16, "_" at 23,
    // level at 24-25, code at 26-29.
    auto t1 = [&](const char *label, ProductType type, const char *sensor, const char *level, const char *code,
                  bool codeRead = true) {
        const QString name = nameWith(40, {{0, "TALIRT"}, {6, sensor}, {9, "20090601"}, {23, "_"},
                                           {24, QString(level) + code}, {30, "_"}})
                             + QStringLiteral(".h5");
        // The date and the underscores are left out, so nearMisses makes no claim about a wrong
        // character there.
        QVector<int> pos = range(0, 8) + range(24, 25);
        if (codeRead)
            pos += range(26, 29);
        s.append({label, type, name, pos});
    };
    // This type is recognised whatever its code, so positions 26 to 29 are not listed; a '#' there
    // would not give UNKNOWN.
    t1("T1L1BFTS", T1L1BFTS, "FTS", "1B", "XXXX", false);
    t1("T1L1BCAI", T1L1BCAI, "CAI", "1B", "TRB0");
    t1("T1L2 C01S", T1L2FTSSWIR_C01S, "FTS", "02", "C01S");
    t1("T1L2 C02S", T1L2FTSSWIR_C02S, "FTS", "02", "C02S");
    t1("T1L2 C03S", T1L2FTSSWIR_C03S, "FTS", "02", "C03S");
    t1("T1L2 P01T", T1L2FTSTIR_P01T, "FTS", "02", "P01T");
    t1("T1L2 P02T", T1L2FTSTIR_P02T, "FTS", "02", "P02T");
    t1("T1L2 CLDM", T1L2CAI_CLDM, "CAI", "02", "CLDM");
    t1("T1L3 C01S", T1L3FTS_C01S, "FTS", "03", "C01S");
    t1("T1L3 C02S", T1L3FTS_C02S, "FTS", "03", "C02S");
    t1("T1L3 TRCL", T1L3CAI_TRCL, "CAI", "03", "TRCL");
    t1("T1L3 TRCF", T1L3CAI_TRCF, "CAI", "03", "TRCF");
    t1("T1L3 NDVI", T1L3CAI_NDVI, "CAI", "03", "NDVI");
    // Second satellite: "TALIR2", sensor at 7-10, fields at fixed positions.
    auto t2 = [&](const char *label, ProductType type, const char *sensor, int underscore, const char *level,
                  int decidingPos, const char *deciding) {
        // The underscore moves with the product and the other fields follow it: level at +1 and
        // +2, deciding text at +3. With the underscore at 28, the level is at 29-30 and the
        // deciding letter at 31.
        const QString name = nameWith(44, {{0, "TALIR2T"}, {7, sensor}, {11, "20190601"}, {underscore, "_"},
                                           {underscore + 1, level}, {decidingPos, deciding}})
                             + QStringLiteral(".h5");
        // Position 6 is skipped, and the last range covers the whole deciding text: "SWPR" at 22
        // gives 22 to 25.
        QVector<int> pos = range(0, 5) + range(7, 10) + range(underscore + 1, underscore + 2)
                           + range(decidingPos, decidingPos + int(strlen(deciding)) - 1);
        s.append({label, type, name, pos});
    };
    t2("T2L1ACAI F", T2L1ACAI_FWD, "CAI2", 28, "1A", 31, "F");
    t2("T2L1ACAI B", T2L1ACAI_BWD, "CAI2", 28, "1A", 31, "B");
    t2("T2L1ACAI C", T2L1ACAI_COM, "CAI2", 28, "1A", 31, "C");
    t2("T2L1BFTS S", T2L1BFTS_SWIR, "FTS2", 28, "1B", 31, "S");
    t2("T2L1BFTS T", T2L1BFTS_TIR, "FTS2", 28, "1B", 31, "T");
    t2("T2L1BFTS C", T2L1BFTS_COM, "FTS2", 28, "1B", 31, "C");
    t2("T2L1BCAI", T2L1BCAI, "CAI2", 29, "1B", 32, "C");
    t2("T2L2 CLDD", T2L2CAI_CLDD, "CAI2", 30, "02", 33, "CLDD");
    t2("T2L2 AERP", T2L2CAI_AERP, "CAI2", 30, "02", 33, "AERP");
    // Here the underscore follows the date directly, which fills 11 to 18.
    t2("T2L2 SWPR", T2L2FTSSWIR_SWPR, "FTS2", 19, "02", 22, "SWPR");
    t2("T2L2 SWFP", T2L2FTSSWIR_SWFP, "FTS2", 19, "02", 22, "SWFP");
    t2("T2L2 TCAP", T2L2FTSTIR_TCAP, "FTS2", 19, "02", 22, "TCAP");
    t2("T2L2 TTGP", T2L2FTSTIR_TTGP, "FTS2", 19, "02", 22, "TTGP");
    return s;
}

} // namespace

class TstCommonUtil : public QObject
{
    Q_OBJECT

private slots:
    void everyType_data();
    void everyType();
    void nearMisses_data();
    void nearMisses();
    void otherNames_data();
    void otherNames();
    void levels();
    void linear_data();
    void linear();
    void linearT();
    void distances();
};

void TstCommonUtil::everyType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    for (const Sample &s : samples())
        QTest::newRow(s.label) << s.name << int(s.type);
}

void TstCommonUtil::everyType()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    // The type is compared as int, matching the int column of the data table.
    QCOMPARE(int(CommonUtil::judgeProdType(name)), type);
    // Any directory part is ignored, "_" in it included.
    QCOMPARE(int(CommonUtil::judgeProdType(QStringLiteral("/data/my_products/") + name)), type);
}

void TstCommonUtil::nearMisses_data()
{
    QTest::addColumn<QString>("name");
    for (const Sample &s : samples()) {
        // One row per position, with a single character changed in a fresh copy, so a failure
        // names the exact position. T1L1BCAI has 9 + 2 + 4 = 15 positions and, with the lower-case
        // row, 16 rows.
        for (int pos : s.positions) {
            QString wrong = s.name;
            // '#' is no letter or digit of any field; at the "_" positions
            // it would merge fields, which the grammar also rejects.
            wrong[pos] = QLatin1Char('#');
            QTest::newRow(qPrintable(QStringLiteral("%1 @%2").arg(s.label).arg(pos))) << wrong;
        }
        // Lower case where the grammar reads upper case.
        QString lower = s.name;
        // Six characters cover the prefix of either satellite; the digit in "TALIR2" stays as it
        // is.
        lower.replace(0, 6, lower.left(6).toLower());
        QTest::newRow(qPrintable(QStringLiteral("%1 lower prefix").arg(s.label))) << lower;
    }
}

void TstCommonUtil::nearMisses()
{
    QFETCH(QString, name);
    // Expecting exactly UNKNOWN also catches a damaged name that slips into a neighbouring type.
    QCOMPARE(int(CommonUtil::judgeProdType(name)), int(UNKNOWN));
}

void TstCommonUtil::otherNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    const QVector<Sample> s = samples();
    const QString t1cai = s.at(1).name;
    // The only underscore is in the directory, so it must not be taken for the one in the file
    // name.
    QTest::newRow("no underscore in the file name") << "/data/a_b/TALIRTCAI20090601.h5" << int(UNKNOWN);
    QTest::newRow("empty") << "" << int(UNKNOWN);
    QTest::newRow("TRB0 in lower case") << QString(t1cai).replace("TRB0", "trb0") << int(UNKNOWN);
    // At level 02 the code alone picks the type, so CAI with C01S still gives the FTS type. The
    // sensor must still be a known one, since nearMisses rejects a '#' in it.
    QTest::newRow("CAI L2 code of FTS") << QString(s.at(2).name).replace(6, 3, "CAI") << int(T1L2FTSSWIR_C01S);
    // Level 1A is a valid code and exists for the second satellite, but has no type for the first.
    QTest::newRow("T1 level 1A") << QString(t1cai).replace(24, 2, "1A") << int(UNKNOWN);
    QTest::newRow("T2 level 03") << QString(s.at(16).name).replace(29, 2, "03") << int(UNKNOWN);
    // Level 1A of the second satellite belongs to CAI2 only.
    QTest::newRow("T2 FTS2 L1A") << QString(s.at(13).name).replace(7, 4, "FTS2") << int(UNKNOWN);
    // The name has 15 characters, so the deciding position 31 does not exist; the length has to be
    // checked before that character is read.
    QTest::newRow("T2 1B shorter than 32") << QStringLiteral("TALIR2TFTS2_1BS") << int(UNKNOWN);
    // Cut to 32 characters, the name ends with the deciding "S" at index 31, the shortest form
    // that can match.
    QTest::newRow("T2 1B FTS2 at 31 exactly") << QString(s.at(16).name).left(32) << int(T2L1BFTS_SWIR);
    // Splitting must keep the empty part between the two underscores. If it were dropped, "1B"
    // would follow the sensor part directly and could pass for T1L1BFTS.
    QTest::newRow("empty fields kept") << QStringLiteral("TALIRTFTS__1B") << int(UNKNOWN);
}

void TstCommonUtil::otherNames()
{
    QFETCH(QString, path);
    QFETCH(int, type);
    QCOMPARE(int(CommonUtil::judgeProdType(path)), type);
}

void TstCommonUtil::levels()
{
    const struct { const char *code; LevelType level; } rows[] = {
        {"1A", LevelType::L1A}, {"1B", LevelType::L1B}, {"02", LevelType::L2}, {"03", LevelType::L3},
        {"1b", LevelType::OTHER}, {"", LevelType::OTHER}, {"04", LevelType::OTHER},
    };
    for (const auto &r : rows)
        QCOMPARE(CommonUtil::cnvLevel(QString::fromLatin1(r.code)), r.level);
    QCOMPARE(CommonUtil::cnvLevelToString(LevelType::L1A), QStringLiteral("L1A"));
    QCOMPARE(CommonUtil::cnvLevelToString(LevelType::L1B), QStringLiteral("L1B"));
    QCOMPARE(CommonUtil::cnvLevelToString(LevelType::L2), QStringLiteral("L2"));
    QCOMPARE(CommonUtil::cnvLevelToString(LevelType::L3), QStringLiteral("L3"));
    QCOMPARE(CommonUtil::cnvLevelToString(LevelType::OTHER), QStringLiteral("-"));
    // A value cast from a plain 0 must also give the dash.
    QCOMPARE(CommonUtil::cnvLevelToString(LevelType(0)), QStringLiteral("-"));
}

void TstCommonUtil::linear_data()
{
    // The numbers travel as double, which holds any 32-bit int exactly; linear() casts them to the
    // type under test.
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("outLo");
    QTest::addColumn<double>("outHi");
    QTest::addColumn<int>("result");
    // Half of 255 is 127.5, and the result is cut, not rounded, to 127.
    QTest::newRow("int middle") << "int" << 0.0 << 100.0 << 50.0 << 0.0 << 255.0 << 127;
    QTest::newRow("int below") << "int" << 0.0 << 100.0 << -1.0 << 0.0 << 255.0 << 0;
    QTest::newRow("int above") << "int" << 0.0 << 100.0 << 101.0 << 0.0 << 255.0 << 255;
    QTest::newRow("int at lo") << "int" << 0.0 << 100.0 << 0.0 << 0.0 << 255.0 << 0;
    QTest::newRow("int at hi") << "int" << 0.0 << 100.0 << 100.0 << 0.0 << 255.0 << 255;
    QTest::newRow("int equal outputs") << "int" << 10.0 << 10.0 << 10.0 << 7.0 << 7.0 << 7;
    // With lo equal to hi there is no span to divide by, and the upper output is the defined
    // answer.
    QTest::newRow("int empty span") << "int" << 10.0 << 10.0 << 10.0 << 0.0 << 255.0 << 255;
    QTest::newRow("int reversed range") << "int" << 100.0 << 0.0 << 150.0 << 0.0 << 255.0 << 255;
    // 99 is below lo and also above hi; the result 0 shows that the lower bound is tested first.
    // The 150 in the row before is not below lo, so it gets the upper output.
    QTest::newRow("int reversed below") << "int" << 100.0 << 0.0 << 99.0 << 0.0 << 255.0 << 0;
    // The value is first limited to the output 300, and then only the low 8 bits remain: 300 - 256
    // = 44.
    QTest::newRow("int low 8 bits") << "int" << 0.0 << 10.0 << 20.0 << 0.0 << 300.0 << 300 % 256;
    // The span is 4294967294, too large for a 32-bit int, so the subtraction needs a wider type.
    // Zero is the midpoint and gives 127.
    QTest::newRow("int extreme range") << "int" << -2147483647.0 << 2147483647.0 << 0.0 << 0.0 << 255.0 << 127;
    // Outputs may descend: halfway from 200 to 100 is 150.
    QTest::newRow("int colour down") << "int" << 0.0 << 10.0 << 5.0 << 200.0 << 100.0 << 150;
    QTest::newRow("float middle") << "float" << 0.0 << 1.0 << 0.5 << 0.0 << 255.0 << 127;
    QTest::newRow("float truncates ends") << "float" << 0.0 << 1.0 << 2.0 << 0.0 << 254.9 << 254;
    QTest::newRow("float empty span") << "float" << 0.5 << 0.5 << 0.5 << 0.0 << 255.0 << 255;
    QTest::newRow("short middle") << "short" << -100.0 << 100.0 << 0.0 << 0.0 << 255.0 << 127;
    // The span of 65535 does not fit in a short.
    QTest::newRow("short full range") << "short" << -32768.0 << 32767.0 << 32767.0 << 0.0 << 255.0 << 255;
    QTest::newRow("short empty span") << "short" << 3.0 << 3.0 << 3.0 << 0.0 << 255.0 << 255;
}

void TstCommonUtil::linear()
{
    QFETCH(QString, type);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(double, value);
    QFETCH(double, outLo);
    QFETCH(double, outHi);
    QFETCH(int, result);
    int got;
    // The template type is named explicitly because it is what the row tests; a type other than
    // "int" or "float" runs as short.
    if (type == QLatin1String("int"))
        got = CommonUtil::calcLinear<int>(int(lo), int(hi), int(value), int(outLo), int(outHi));
    else if (type == QLatin1String("float"))
        got = CommonUtil::calcLinear<float>(float(lo), float(hi), float(value), float(outLo), float(outHi));
    else
        got = CommonUtil::calcLinear<short>(short(lo), short(hi), short(value), short(outLo), short(outHi));
    QCOMPARE(got, result);
}

void TstCommonUtil::linearT()
{
    // Unlike calcLinear, the result keeps its fraction: 2.5 of 10 is 0.25.
    QCOMPARE(CommonUtil::calcLinearT<double>(0, 10, 2.5, 0, 1), 0.25);
    QCOMPARE(CommonUtil::calcLinearT<double>(0, 10, -1, 3, 4), 3.0);
    QCOMPARE(CommonUtil::calcLinearT<double>(0, 10, 11, 3, 4), 4.0);
    QCOMPARE(CommonUtil::calcLinearT<double>(0, 10, 5, 4, 4), 4.0);
    // No span: a defined value, the upper end, never NaN.
    QCOMPARE(CommonUtil::calcLinearT<double>(5, 5, 5, 1, 2), 2.0);
}

void TstCommonUtil::distances()
{
    QCOMPARE(CommonUtil::getDist<int>(0, 0, 3, 4), 5);
    // The root of 2 is about 1.41 and is cut to 1.
    QCOMPARE(CommonUtil::getDist<int>(0, 0, 1, 1), 1);
    // Beyond 32-bit sums of squares: 65536² + 0 overflows an int.
    QCOMPARE(CommonUtil::getDist<int>(0, 0, 65536, 0), 65536);
    // 46341 squared is 2147488281, just above the int limit of 2147483647, and the sum 4294976562
    // exceeds even 32 unsigned bits. Its root is about 65536.07, cut to 65536.
    QCOMPARE(CommonUtil::getDist<int>(0, 0, 46341, 46341), 65536);
    // A start away from the origin shows that the arguments are two points: the differences are 3
    // and 4, hence 5.
    QCOMPARE(CommonUtil::getDist<double>(1, 1, 4, 5), 5.0);
    QCOMPARE(CommonUtil::getDist<float>(0, 0, 3, 4), 5.0f);
}

// These tests need no window system, so the main function creates only a QCoreApplication.
QTEST_GUILESS_MAIN(TstCommonUtil)
#include "tst_commonutil.moc"
