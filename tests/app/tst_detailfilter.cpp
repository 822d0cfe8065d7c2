// The detail filter form: its condition record, the path number fields and
// the pass-map buttons.

#include "AppTestSupport.h"
#include "FormDetailFilter.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

// Stands in for the desktop: receives the addresses given to openUrl.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

class TestDetailFilter : public QObject
{
    Q_OBJECT

private:
    template <typename T>
    T *child(FormDetailFilter &f, const char *name)
    {
        return f.findChild<T *>(QLatin1String(name));
    }

private slots:
    void initTestCase() { qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon"); }
    void startsWithFiltersOff();
    void levelsAndPeriod();
    void pathNumbers_data();
    void pathNumbers();
    void validatorRefusesDoubleCommas();
    void passMapMissingWarns();
    void passMapOpensTheNamedFile();
};

void TestDetailFilter::startsWithFiltersOff()
{
    FormDetailFilter f;
    const DetailCondition c = f.getCondition();
    QVERIFY(!c.levelOn);
    QVERIFY(!c.periodOn);
    QVERIFY(c.L1 && c.L2 && c.L3);
    QVERIFY(c.T1paths.isEmpty() && c.T2paths.isEmpty());
    QVERIFY(!child<QPushButton>(f, "btnMap1")->icon().isNull());
}

void TestDetailFilter::levelsAndPeriod()
{
    FormDetailFilter f;
    child<QGroupBox>(f, "levelGroupBox")->setChecked(true);
    child<QCheckBox>(f, "chkL2")->setChecked(false);
    child<QGroupBox>(f, "grpDate")->setChecked(true);
    child<QDateTimeEdit>(f, "timeEditSatrtDate")->setDateTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC));
    child<QDateTimeEdit>(f, "timeEditEndDate")->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0, 9), Qt::UTC));
    const DetailCondition c = f.getCondition();
    QVERIFY(c.levelOn && c.L1 && !c.L2 && c.L3);
    QVERIFY(c.periodOn);
    QCOMPARE(c.periodStart, QStringLiteral("2021/03/04 05:06:07.000"));
    // The end may lie before the start; nothing compares them.
    QCOMPARE(c.periodEnd, QStringLiteral("2020/01/01 00:00:09.999"));
}

void TestDetailFilter::pathNumbers_data()
{
    QTest::addColumn<bool>("groupOn");
    QTest::addColumn<QString>("t1");
    QTest::addColumn<QString>("t2");
    QTest::addColumn<QVector<int>>("paths1");
    QTest::addColumn<QVector<int>>("paths2");
    QTest::newRow("group off") << false << "1,2" << "3" << QVector<int>{} << QVector<int>{};
    QTest::newRow("lists in text order") << true << "12,3,12" << "" << QVector<int>{12, 3, 12} << QVector<int>{};
    QTest::newRow("trailing comma") << true << "12," << "5" << QVector<int>{12} << QVector<int>{5};
    QTest::newRow("leading zeros") << true << "007" << "0" << QVector<int>{7} << QVector<int>{0};
    QTest::newRow("too large for an int") << true << "99999999999" << "" << QVector<int>{0} << QVector<int>{};
}

void TestDetailFilter::pathNumbers()
{
    QFETCH(bool, groupOn);
    QFETCH(QString, t1);
    QFETCH(QString, t2);
    QFETCH(QVector<int>, paths1);
    QFETCH(QVector<int>, paths2);
    FormDetailFilter f;
    child<QGroupBox>(f, "grpPass")->setChecked(groupOn);
    child<QLineEdit>(f, "lineEditT1")->setText(t1);
    child<QLineEdit>(f, "lineEditT2")->setText(t2);
    const DetailCondition c = f.getCondition();
    QCOMPARE(c.T1paths, paths1);
    QCOMPARE(c.T2paths, paths2);
}

void TestDetailFilter::validatorRefusesDoubleCommas()
{
    FormDetailFilter f;
    child<QGroupBox>(f, "grpPass")->setChecked(true);
    f.show();
    QLineEdit *edit = child<QLineEdit>(f, "lineEditT1");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("1,,2a,3"));
    QCOMPARE(edit->text(), QStringLiteral("1,2,3"));
}

void TestDetailFilter::passMapMissingWarns()
{
    FormDetailFilter f;
    QSignalSpy spy(&f, &FormDetailFilter::sigDetailExecMsgDialog);
    const QString path = QStringLiteral(TEST_BUILD_DIR "/no such map.pdf");
    f.openMapFile(path);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QMessageBox::Icon>(), QMessageBox::Warning);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("パスマップファイルが存在しません。\n") + path);
}

// A name with a blank and a "#" still reaches the desktop as that file.
void TestDetailFilter::passMapOpensTheNamedFile()
{
    const QString path = QStringLiteral(TEST_BUILD_DIR "/pass map #2.pdf");
    QVERIFY(AppTest::writeText(path, "%PDF-1.4\n"));
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    FormDetailFilter f;
    QSignalSpy spy(&f, &FormDetailFilter::sigDetailExecMsgDialog);
    f.openMapFile(path);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(catcher.urls.size(), 1);
    QVERIFY(catcher.urls.at(0).isLocalFile());
    QCOMPARE(catcher.urls.at(0).toLocalFile(), path);
}

QTEST_MAIN(TestDetailFilter)
#include "tst_detailfilter.moc"
