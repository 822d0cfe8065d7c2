/*
 * Checks how ProductSetting takes twelve interval values from an ini file and how it hands out its
 * shared instance. The parsing tests call readIniFile on local targets and keep their files in
 * subfolders. The lifecycle test calls getData, which looks for its file below the current
 * directory, so initTestCase makes the build folder current. That test relies on the others
 * leaving the shared instance unset and no config folder directly in m_dir.
 */
#include "TalirData/ProductSetting.h"

#include "ProductSettingFixture.h"

#include <QtTest>

using TalirData::ProductSetting;

class TstProductSetting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readIniFile_data();
    void readIniFile();
    void stopsAtFirstFailingKey();
    void getDataLifecycle();

private:
    QString m_dir;
};

void TstProductSetting::initTestCase()
{
    m_dir = QStringLiteral(TEST_BUILD_DIR);
    // A config folder left by an earlier run would break the first check of getDataLifecycle,
    // which needs none here.
    QDir(m_dir).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir));
    QVERIFY(QDir::setCurrent(m_dir));
}

void TstProductSetting::readIniFile_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::newRow("all present") << QString() << QString() << true;
    // The null value stands for a missing key, the "" two rows below for a key without text;
    // isNull tells them apart, isEmpty does not.
    QTest::newRow("CLDD missing") << "CLDD/intervalDeg" << QString() << false;
    QTest::newRow("TRB0 not a number") << "TRB0/intervalDeg" << "abc" << false;
    QTest::newRow("TTGP empty") << "TTGP/intervalDeg" << "" << false;
    QTest::newRow("lower bound 0.01") << "TRB0/intervalDeg" << "0.01" << true;
    QTest::newRow("upper bound 10") << "AERP/intervalDeg" << "10" << true;
    QTest::newRow("zero") << "TRB0/intervalDeg" << "0" << false;
    QTest::newRow("below 0.01") << "CL1B/intervalDeg" << "0.005" << false;
    QTest::newRow("above 10") << "SWPR/intervalDeg" << "10.5" << false;
    QTest::newRow("negative") << "TCAP/intervalDeg" << "-0.1" << false;
    QTest::newRow("not finite") << "CLDM/intervalDeg" << "inf" << false;
    QTest::newRow("nan") << "CLDM/intervalDeg" << "nan" << false;
}

void TstProductSetting::readIniFile()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    const QString dir = m_dir + "/read";
    QMap<QString, QString> values;
    // Each key gets its own value, 0.05 for the first up to 0.6 for the twelfth, so two members
    // swapped in the reader show up.
    for (int i = 0; i < Fixture::productSettingKeys().size(); ++i)
        values[Fixture::productSettingKeys()[i]] = QString::number(0.05 * (i + 1));
    if (!key.isEmpty())
        values[key] = value;
    QVERIFY(Fixture::writeProductSetting(dir, values));

    QSettings settings(dir + "/config/productSetting.ini", QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    ProductSetting target;
    QCOMPARE(ProductSetting::readIniFile(&target, settings), ok);
    if (key.isEmpty()) {
        // The order has to match productSettingKeys(), since got[i] is compared with the value
        // written for key i.
        const double got[] = {target.intervalTRB0, target.intervalT1L2FTSSWIR, target.intervalT1L2FTSTIR,
                              target.intervalCLDM, target.intervalT2L1ACAI, target.intervalCL1B,
                              target.intervalCLDD, target.intervalAERP, target.intervalSWPR,
                              target.intervalSWFP, target.intervalTCAP, target.intervalTTGP};
        for (int i = 0; i < 12; ++i)
            QCOMPARE(got[i], 0.05 * (i + 1));
    }
}

// readIniFile fills the target as it goes: the keys before the bad one hold 0.2, the later ones
// checked stay 0, and a false result leaves a half-filled target.
void TstProductSetting::stopsAtFirstFailingKey()
{
    const QString dir = m_dir + "/stop";
    QVERIFY(Fixture::writeProductSetting(dir, {{"T1L2FTSTIR/intervalDeg", "x"}}, "0.2"));
    QSettings settings(dir + "/config/productSetting.ini", QSettings::IniFormat);
    ProductSetting target;
    QVERIFY(!ProductSetting::readIniFile(&target, settings));
    QCOMPARE(target.intervalTRB0, 0.2);
    QCOMPARE(target.intervalT1L2FTSSWIR, 0.2);
    QCOMPARE(target.intervalCLDM, 0.0);
    QCOMPARE(target.intervalTTGP, 0.0);
}

void TstProductSetting::getDataLifecycle()
{
    // No file: null, and no instance is kept.
    QVERIFY(!QFileInfo::exists(m_dir + "/config"));
    QVERIFY(ProductSetting::getData() == nullptr);
    QVERIFY(ProductSetting::ins == nullptr);

    // An interval out of range counts as missing.
    QVERIFY(Fixture::writeProductSetting(m_dir, {{"CLDD/intervalDeg", "20"}}));
    QVERIFY(ProductSetting::getData() == nullptr);

    // With a sound file in place a later call reads it.
    QVERIFY(Fixture::writeProductSetting(m_dir, {{"TRB0/intervalDeg", "0.125"}}));
    ProductSetting *first = ProductSetting::getData();
    QVERIFY(first != nullptr);
    QCOMPARE(first->intervalTRB0, 0.125);
    QCOMPARE(first->intervalTTGP, 0.1);

    // Read once: a changed file does not change the instance.
    QVERIFY(Fixture::writeProductSetting(m_dir, {{"TRB0/intervalDeg", "0.5"}}));
    QCOMPARE(ProductSetting::getData(), first);
    QCOMPARE(first->intervalTRB0, 0.125);
}

QTEST_GUILESS_MAIN(TstProductSetting)
#include "tst_productsetting.moc"
