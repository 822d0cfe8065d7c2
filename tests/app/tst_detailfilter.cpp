// The detail filter form: its condition record, the path number fields and
// the pass-map buttons.

#include "AppTestSupport.h"
#include "DocumentOpener.h"
#include "FormDetailFilter.h"

#include "StandInOpener.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

namespace {

// A date and time in UTC, as the date fields hold them.
QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

} // namespace

// Drives the form through its named child widgets and compares what getCondition() then returns.
// QtTest runs a slot once for each row of its _data slot. The date tests go from shownDateField()
// through AppTest::typeIntoDatePart() to periodOf() and periodText(), so both the field and the
// condition's text are checked. The pass-map tests call openMapFile() and count the warnings on
// sigDetailExecMsgDialog.
class TestDetailFilter : public QObject
{
    Q_OBJECT

private:
    template <typename T>
    T *child(FormDetailFilter &f, const char *name)
    {
        // The name must match the widget's object name exactly. findChild() gives null otherwise,
        // and callers dereference the result at once.
        return f.findChild<T *>(QLatin1String(name));
    }
    // The form shown with the period on, the date field named field at
    // 2024/06/15 10:20:30.
    QDateTimeEdit *shownDateField(FormDetailFilter &f, const QString &field)
    {
        // A checkable group box disables its children while it is unchecked, and a disabled field
        // takes no typed keys, so the period goes on before typing.
        child<QGroupBox>(f, "grpDate")->setChecked(true);
        f.show();
        // QVERIFY holds a bare return and cannot stand in a function with a result. Null reports
        // the failure instead, and callers must check it.
        if (!QTest::qWaitForWindowExposed(&f))
            return nullptr;
        auto *edit = f.findChild<QDateTimeEdit *>(field);
        // Parts a test does not type into keep these values: "11" typed as the month gives
        // 2024/11/15 10:20:30.
        edit->setDateTime(QDateTime(QDate(2024, 6, 15), QTime(10, 20, 30), Qt::UTC));
        return edit;
    }
    // The condition's text of the field, and the text a date gives it.
    static QString periodOf(const FormDetailFilter &f, const QString &field)
    {
        // Read anew on each call, so the text shows the form as it is now and not as it was before
        // typing.
        const DetailCondition c = f.getCondition();
        return field == QLatin1String("timeEditEndDate") ? c.periodEnd : c.periodStart;
    }
    static QString periodText(const QString &field, const QDateTime &t)
    {
        // hh pads the hour that the field shows without a leading zero. The fraction makes the
        // period cover its last second whole: a start at 7:20:30 ends in "07:20:30.000", an end at
        // 10:20:59 in "10:20:59.999".
        return t.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))
            + (field == QLatin1String("timeEditEndDate") ? QStringLiteral(".999") : QStringLiteral(".000"));
    }

private slots:
    // QSignalSpy keeps signal arguments as QVariant and looks the type up by this name; without it
    // the icon could not be read back from the spy.
    void initTestCase() { qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon"); }
    void startsWithFiltersOff();
    void levelsAndPeriod();
    void pathNumbers_data();
    void pathNumbers();
    void validatorRefusesDoubleCommas();
    void typedDigits_data();
    void typedDigits();
    void typedKeySequences_data();
    void typedKeySequences();
    void popupGeometry_data();
    void popupGeometry();
    void passMapMissingWarns();
    void passMapOpensTheNamedFile_data();
    void passMapOpensTheNamedFile();
};

void TestDetailFilter::startsWithFiltersOff()
{
    FormDetailFilter f;
    const DetailCondition c = f.getCondition();
    QVERIFY(!c.levelOn);
    QVERIFY(!c.periodOn);
    // The single levels are on although the level filter is off, so switching the group on narrows
    // nothing until a box is cleared.
    QVERIFY(c.L1 && c.L2 && c.L3);
    QVERIFY(c.T1paths.isEmpty() && c.T2paths.isEmpty());
    QVERIFY(!child<QPushButton>(f, "btnMap1")->icon().isNull());
}

void TestDetailFilter::levelsAndPeriod()
{
    FormDetailFilter f;
    child<QGroupBox>(f, "levelGroupBox")->setChecked(true);
    // Cleared alone, to show that the other two levels keep their state.
    child<QCheckBox>(f, "chkL2")->setChecked(false);
    child<QGroupBox>(f, "grpDate")->setChecked(true);
    // The object name is spelled this way in the form too; the lookup depends on it.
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
    // An unchecked group hides both texts: "1,2" and "3" give two empty lists.
    QTest::newRow("group off") << false << "1,2" << "3" << QVector<int>{} << QVector<int>{};
    // Neither sorted nor freed of duplicates: the second 12 stays in its place.
    QTest::newRow("lists in text order") << true << "12,3,12" << "" << QVector<int>{12, 3, 12} << QVector<int>{};
    // The empty piece after the last comma adds no number, in particular no 0.
    QTest::newRow("trailing comma") << true << "12," << "5" << QVector<int>{12} << QVector<int>{5};
    // 0 is a path number like others and differs from an empty field, which gives an empty list.
    QTest::newRow("leading zeros") << true << "007" << "0" << QVector<int>{7} << QVector<int>{0};
    // The value is above 2147483647. The entry stays in the list as 0 and is not dropped.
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
    // A line edit's validator refuses typed keys but not setText(), so these rows reach the
    // parsing unfiltered.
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
    // A refused key is dropped alone and typing goes on: "1," refuses the second comma, takes 2,
    // refuses a, then takes the comma and 3.
    QTest::keyClicks(edit, QStringLiteral("1,,2a,3"));
    QCOMPARE(edit->text(), QStringLiteral("1,2,3"));
}

void TestDetailFilter::typedDigits_data()
{
    QTest::addColumn<QString>("field");
    // Index of the part in the display format: 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second.
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDateTime>("expected");
    // Both fields start at 2024/06/15 10:20:30.
    QTest::newRow("start year") << "timeEditSatrtDate" << 0 << "2019" << at(2019, 6, 15, 10, 20, 30);
    QTest::newRow("start month") << "timeEditSatrtDate" << 1 << "11" << at(2024, 11, 15, 10, 20, 30);
    QTest::newRow("start day") << "timeEditSatrtDate" << 2 << "03" << at(2024, 6, 3, 10, 20, 30);
    // One digit must be enough for the hour, while in the next row the 2 of "23" must not end it.
    QTest::newRow("start hour, one digit") << "timeEditSatrtDate" << 3 << "7" << at(2024, 6, 15, 7, 20, 30);
    QTest::newRow("start hour, two digits") << "timeEditSatrtDate" << 3 << "23" << at(2024, 6, 15, 23, 20, 30);
    QTest::newRow("end year") << "timeEditEndDate" << 0 << "1999" << at(1999, 6, 15, 10, 20, 30);
    QTest::newRow("end minute") << "timeEditEndDate" << 4 << "05" << at(2024, 6, 15, 10, 5, 30);
    QTest::newRow("end second") << "timeEditEndDate" << 5 << "59" << at(2024, 6, 15, 10, 20, 59);
    // The typed separators lead from part to part, so all six are replaced. The colon after 5 ends
    // an hour of one digit.
    QTest::newRow("end, everything from the year on")
        << "timeEditEndDate" << 0 << "2021/03/04 5:06:07" << at(2021, 3, 4, 5, 6, 7);
}

// A click into a part of a date field and digits typed replace that part,
// in the display format "yyyy/MM/dd H:mm:ss"; the condition follows.
void TestDetailFilter::typedDigits()
{
    QFETCH(QString, field);
    QFETCH(int, part);
    QFETCH(QString, typed);
    QFETCH(QDateTime, expected);
    FormDetailFilter f;
    QDateTimeEdit *edit = shownDateField(f, field);
    QVERIFY(edit);
    // The part indexes of the rows hold for this order of parts; another format would send the
    // digits elsewhere.
    QCOMPARE(edit->displayFormat(), QStringLiteral("yyyy/MM/dd H:mm:ss"));
    AppTest::typeIntoDatePart(edit, part, typed);
    QCOMPARE(edit->dateTime(), expected);
    QCOMPARE(periodOf(f, field), periodText(field, expected));
}

void TestDetailFilter::typedKeySequences_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // The characters the keyboard layout gives only with Shift held: the
    // Shift press comes first, as a key of its own without text.
    QTest::addColumn<QString>("shifted");
    QTest::addColumn<QDateTime>("expected");
    const QString end = QStringLiteral("timeEditEndDate");
    const QString start = QStringLiteral("timeEditSatrtDate");
    QTest::newRow("US layout, Shift+; for the colon")
        << end << "2010/06/30 23:59:59" << ":" << at(2010, 6, 30, 23, 59, 59);
    // At midnight both zeros must go into the hour, although the field shows it as a single 0. If
    // the first one closed the part, the rest would shift.
    QTest::newRow("US layout, zeros") << start << "2010/03/01 00:00:00" << ":" << at(2010, 3, 1, 0, 0, 0);
    QTest::newRow("Japanese layout, colon without Shift")
        << end << "2010/06/30 23:59:59" << "" << at(2010, 6, 30, 23, 59, 59);
    QTest::newRow("Japanese layout, zeros") << start << "2010/03/01 00:00:00" << "" << at(2010, 3, 1, 0, 0, 0);
    QTest::newRow("slash and colon both with Shift")
        << end << "2010/06/30 23:59:59" << "/:" << at(2010, 6, 30, 23, 59, 59);
    // No part but the year has its full width here, so the separators alone end the month, day,
    // hour and minute.
    QTest::newRow("one-digit parts") << start << "2011/3/1 5:7:9" << ":" << at(2011, 3, 1, 5, 7, 9);
    // Without separators a part must end by its width: 2010, 06, 30, 23, 59, 59.
    QTest::newRow("digits only") << end << "20100630235959" << "" << at(2010, 6, 30, 23, 59, 59);
    QTest::newRow("digits only, zeros") << start << "20100301000000" << "" << at(2010, 3, 1, 0, 0, 0);
}

// Whole dates typed from the first part on, as a user types them on
// keyboards of different layouts: the date used is the date typed.
void TestDetailFilter::typedKeySequences()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shifted);
    QFETCH(QDateTime, expected);
    FormDetailFilter f;
    QDateTimeEdit *edit = shownDateField(f, field);
    QVERIFY(edit);
    AppTest::typeIntoDatePart(edit, 0, typed, shifted);
    QCOMPARE(edit->dateTime(), expected);
    QCOMPARE(periodOf(f, field), periodText(field, expected));
}

void TestDetailFilter::popupGeometry_data()
{
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QRect>("expected");
    // A screen of 1280 x 1000 from (0, 24) and a pop-up of 680 x 135.
    QTest::newRow("room below") << QRect(100, 500, 80, 22) << QRect(100, 522, 680, 135);
    // 900 + 680 = 1580 passes the right edge at 1280, so the pop-up moves left to 1280 - 680 =
    // 600.
    QTest::newRow("near the right edge") << QRect(900, 500, 80, 22) << QRect(600, 522, 680, 135);
    QTest::newRow("left of the screen") << QRect(-50, 500, 80, 22) << QRect(0, 522, 680, 135);
    // Below, it would end at 922 + 135 = 1057, past the bottom at 24 + 1000 = 1024. It goes above
    // the button instead: 900 - 135 = 765.
    QTest::newRow("near the bottom") << QRect(100, 900, 80, 22) << QRect(100, 765, 680, 135);
    // 867 + 22 + 135 = 1024 meets the bottom exactly and still counts as fitting. One pixel lower,
    // in the next row, it flips to 868 - 135 = 733.
    QTest::newRow("just fits below") << QRect(100, 867, 80, 22) << QRect(100, 889, 680, 135);
    QTest::newRow("one pixel short below") << QRect(100, 868, 80, 22) << QRect(100, 733, 680, 135);
    // Below starts at 1000 and does not fit; above would start at 100 - 135 = -35. The top of the
    // screen, 24, wins, and the pop-up covers part of the button.
    QTest::newRow("no room above either") << QRect(100, 100, 80, 900) << QRect(100, 24, 680, 135);
}

void TestDetailFilter::popupGeometry()
{
    QFETCH(QRect, button);
    QFETCH(QRect, expected);
    // Screen and sizes are passed in, so the result does not depend on the display the test runs
    // on.
    QCOMPARE(FormDetailFilter::popupGeometry(button, QSize(680, 135), QRect(0, 24, 1280, 1000)), expected);
}

void TestDetailFilter::passMapMissingWarns()
{
    FormDetailFilter f;
    QSignalSpy spy(&f, &FormDetailFilter::sigDetailExecMsgDialog);
    const QString path = QStringLiteral(TEST_BUILD_DIR "/no such map.pdf");
    f.openMapFile(path);
    // Counted without running the event loop: a missing file is reported before openMapFile()
    // returns.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QMessageBox::Icon>(), QMessageBox::Warning);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("パスマップファイルが存在しません。\n") + path);
}

void TestDetailFilter::passMapOpensTheNamedFile_data()
{
    QTest::addColumn<int>("exitCode"); // of the stand-in opener; kNone: no opener at all
    QTest::addColumn<bool>("warned");
    QTest::newRow("opened") << 0 << false;
    // xdg-open without an application for the file: "no method available".
    QTest::newRow("no application to open it") << 3 << true;
    // The cast is needed because the column holds int, and QtTest demands that exact type in the
    // row.
    QTest::newRow("no opener on the path") << int(Fixture::StandInOpener::kNone) << true;
}

// A name with a blank and a "#" still reaches the desktop's opener as that
// file; an opener that fails gives the warning, one that ends well none.
void TestDetailFilter::passMapOpensTheNamedFile()
{
    QFETCH(int, exitCode);
    QFETCH(bool, warned);
    const QString path = QStringLiteral(TEST_BUILD_DIR "/pass map #2.pdf");
    QVERIFY(AppTest::writeText(path, "%PDF-1.4\n"));
    // Must be in place before openMapFile() looks for an opener, and must outlive the check of its
    // recorded calls below.
    Fixture::StandInOpener opener(exitCode);
    QVERIFY(opener.isValid());
    FormDetailFilter f;
    QSignalSpy spy(&f, &FormDetailFilter::sigDetailExecMsgDialog);
    f.openMapFile(path);
    // The file exists, so nothing is known to be wrong yet; the outcome comes later with finished.
    QCOMPARE(spy.count(), 0);
    // The running opener is a child of the form, which is how the test gets hold of it.
    auto *running = f.findChild<DocumentOpener *>();
    QVERIFY(running);
    // Attached after the start. That is early enough only because finished arrives from the event
    // loop, also when there is no opener to run.
    QSignalSpy finished(running, &DocumentOpener::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).toBool(), !warned);
    // wait() ends with finished itself. Pending events are run before counting, so a warning
    // queued behind it is not missed in the rows that expect none.
    QCoreApplication::processEvents();
    if (warned) {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QMessageBox::Icon>(), QMessageBox::Warning);
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("パスマップファイルを開くことができませんでした。\n") + path);
    } else {
        QCOMPARE(spy.count(), 0);
    }
    if (exitCode != Fixture::StandInOpener::kNone) {
        QCOMPARE(opener.calls().size(), 1);
        // A bare "#" would begin a fragment and cut the local path off after "pass map ". The full
        // path comes back only if the "#" was sent encoded.
        const QUrl url(opener.calls().at(0), QUrl::StrictMode);
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toLocalFile(), path);
    }
    // The opener goes away some time after finished, so the check polls instead of looking once.
    QTRY_VERIFY(!f.findChild<DocumentOpener *>());
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestDetailFilter)
#include "tst_detailfilter.moc"
