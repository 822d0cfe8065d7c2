// The registration dialog (its checks, questions, directory scan and copy
// choice) and the version dialog.

#include "AppTestSupport.h"
#include "DialogNewProduct.h"
#include "DialogVersion.h"

#include <QCheckBox>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QtTest>

using AppTest::BoxRecorder;

// Works the two dialogs by clicking their named buttons, without exec(), and reads the outcome
// from result(), fileList and copyFlag. Message boxes go to a BoxRecorder, which keeps their
// titles and texts and gives the answer set beforehand, so it is created ahead of the dialog and
// answer() comes before the click that asks. Directory tests build their input with makeTree()
// under the build directory, press btnRead to fill fileList and then btnRegist or btnClose to see
// what becomes of it.
class TestDialogs : public QObject
{
    Q_OBJECT

private:
    // Joins the path and creates nothing, so a name no test writes can serve as a missing file.
    QString scratch(const QString &name) const { return QStringLiteral(TEST_BUILD_DIR "/") + name; }
    template <typename T>
    static T *child(QWidget &w, const char *name)
    {
        return w.findChild<T *>(QLatin1String(name));
    }
    // The button's slot, with its message boxes, has run by the time this returns, so results can
    // be compared on the next line.
    static void click(QWidget &w, const char *name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    // A directory with n product files named by the two extensions, one
    // other file and, below it, a sub-directory with one more product file.
    QString makeTree(const QString &name, int n)
    {
        const QString dir = scratch(name);
        // Left-overs of an earlier run would add to the counts the tests compare.
        QDir(dir).removeRecursively();
        // Creates the missing parents as well, so dir itself exists after this.
        QDir().mkpath(dir + QStringLiteral("/sub"));
        // Even numbers get "H5", odd ones "01": n = 3 gives p0.H5, p1.01 and p2.H5. With
        // sub/deep.h5 a full scan finds n + 1 files.
        for (int i = 0; i < n; ++i)
            AppTest::writeText(dir + QStringLiteral("/p%1.%2").arg(i).arg(i % 2 ? QStringLiteral("01") : QStringLiteral("H5")), "x");
        AppTest::writeText(dir + QStringLiteral("/notes.txt"), "x");
        AppTest::writeText(dir + QStringLiteral("/sub/deep.h5"), "x");
        return dir;
    }

private slots:
    // Some tests write files straight into this directory without makeTree(), so it has to exist
    // first.
    void initTestCase() { QDir().mkpath(QStringLiteral(TEST_BUILD_DIR)); }
    void constructedState();
    void fileTabChecks_data();
    void fileTabChecks();
    void fileTabAccepts();
    void directoryTabChecks();
    void scanFindsProductFiles_data();
    void scanFindsProductFiles();
    void scanListsSortedByPath();
    void scanLimit_data();
    void scanLimit();
    void copyChoiceFollowsTheTab();
    void singleFileReplacesAnEarlierScan();
    void closeRejects();
    void versionDialog();
};

void TestDialogs::constructedState()
{
    DialogNewProduct d;
    QCOMPARE(d.windowTitle(), QStringLiteral("ライブラリへ登録"));
    QVERIFY(child<QCheckBox>(d, "chkSubDir")->isChecked());
    // Each tab has its own link and copy buttons, and both start on link.
    QVERIFY(child<QRadioButton>(d, "rdLink_FileTab")->isChecked());
    QVERIFY(child<QRadioButton>(d, "rdLink_DirTab")->isChecked());
    QVERIFY(!(d.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(!d.copyFlag);
    QVERIFY(d.fileList.isEmpty());
    // The file tab is index 0 and the directory tab index 1. The tests of the file tab rely on
    // this start and do not select it.
    QCOMPARE(child<QTabWidget>(d, "tabFileDirectory")->currentIndex(), 0);
}

void TestDialogs::fileTabChecks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("warning");
    QTest::newRow("empty") << QString() << "プロダクトファイル名を指定してください。";
    QTest::newRow("missing") << scratch("missing.h5") << "指定したプロダクトファイルが存在しません。";
}

void TestDialogs::fileTabChecks()
{
    QFETCH(QString, path);
    QFETCH(QString, warning);
    BoxRecorder boxes;
    DialogNewProduct d;
    child<QLineEdit>(d, "txtFilePath")->setText(path);
    click(d, "btnRegist");
    // One box, so a failed check ends the registration before the question is asked.
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("警告"));
    QCOMPARE(boxes.boxes.at(0).text, warning);
    // Rejected is also the result of a dialog that was not closed yet; this shows that accept()
    // was not reached.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(d.fileList.isEmpty());
}

void TestDialogs::fileTabAccepts()
{
    const QString file = scratch("one.h5");
    AppTest::writeText(file, "x");
    BoxRecorder boxes;
    DialogNewProduct d;
    child<QLineEdit>(d, "txtFilePath")->setText(file);
    // The box is answered during the click, so the answer has to be set before it.
    boxes.answer(QMessageBox::No);
    click(d, "btnRegist");
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("確認"));
    QCOMPARE(boxes.boxes.at(0).text, QStringLiteral("登録処理に時間がかかる場合があります。\nプロダクトを登録しますか？"));
    // The path enters fileList only after Yes; a No leaves nothing behind for a caller to
    // register.
    QVERIFY(d.fileList.isEmpty());
    QCOMPARE(d.result(), int(QDialog::Rejected));

    boxes.answer(QMessageBox::Yes);
    // The same dialog again: answering No kept it usable, with its path still in place.
    click(d, "btnRegist");
    QCOMPARE(d.fileList, QVector<QString>{file});
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void TestDialogs::directoryTabChecks()
{
    BoxRecorder boxes;
    DialogNewProduct d;
    child<QTabWidget>(d, "tabFileDirectory")->setCurrentIndex(1);
    // Three presses follow, each getting one check further: no path, a path that does not exist, a
    // directory that was not read yet.
    click(d, "btnRegist");
    child<QLineEdit>(d, "txtDirePath")->setText(scratch("no such dir"));
    click(d, "btnRegist");
    child<QLineEdit>(d, "txtDirePath")->setText(makeTree("tree-checks", 2));
    click(d, "btnRegist");
    // One text per press, in this order, which also shows that no press raised a second box.
    QCOMPARE(boxes.texts(), (QStringList{"ディレクトリを指定してください。", "指定したディレクトリが存在しません。",
                                         "ディレクトリ読込ボタンを押下してください。"}));

    // After a read the question comes; Yes accepts with the list of that read,
    // even when the path field changed since.
    click(d, "btnRead");
    // Two files in the directory and one below it, as the sub-directory box is checked from the
    // start.
    QCOMPARE(d.fileList.size(), 3);
    child<QLineEdit>(d, "txtDirePath")->setText(scratch(""));
    boxes.answer(QMessageBox::Yes);
    click(d, "btnRegist");
    QVERIFY(boxes.boxes.last().text.startsWith(QStringLiteral("指定したディレクトリ以下のプロダクトファイルを一括して")));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.fileList.size(), 3);
}

void TestDialogs::scanFindsProductFiles_data()
{
    QTest::addColumn<bool>("subDirs");
    QTest::addColumn<int>("expected");
    // The tree holds 3 files at the top and 1 in sub: 3 + 1 = 4 with sub-directories, 3 without.
    QTest::newRow("with sub-directories") << true << 4;
    QTest::newRow("directory itself") << false << 3;
}

void TestDialogs::scanFindsProductFiles()
{
    QFETCH(bool, subDirs);
    QFETCH(int, expected);
    const QString dir = makeTree("tree-scan", 3);
    BoxRecorder boxes;
    DialogNewProduct d;
    child<QTabWidget>(d, "tabFileDirectory")->setCurrentIndex(1);
    child<QLineEdit>(d, "txtDirePath")->setText(dir);
    child<QCheckBox>(d, "chkSubDir")->setChecked(subDirs);
    click(d, "btnRead");
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(d.fileList.size(), expected);
    // Names are matched without regard to case ("p0.H5"), other files are not.
    QVERIFY(d.fileList.contains(dir + QStringLiteral("/p0.H5")));
    QVERIFY(!d.fileList.contains(dir + QStringLiteral("/notes.txt")));
    // The deep file must be listed exactly when sub-directories are on, so one comparison serves
    // both rows.
    QCOMPARE(d.fileList.contains(dir + QStringLiteral("/sub/deep.h5")), subDirs);
    const QString shown = child<QTextBrowser>(d, "txtFileNameList")->toPlainText();
    // One line per file. Empty pieces are skipped so that a line break at the end does not count
    // as a file.
    QCOMPARE(shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), expected);
}

// Whatever order the file system keeps, the list and the registration follow
// the paths, folder by folder.
void TestDialogs::scanListsSortedByPath()
{
    const QString dir = scratch(QStringLiteral("tree-sorted"));
    QDir(dir).removeRecursively();
    // Written in an order unlike the sorted one; "a-b" sorts after the folder
    // "a" although "-" comes before "/".
    const QStringList written{"z.h5", "b/y.h5", "a-b.h5", "a/z.h5", "a/c/b.h5", "B.h5", "a/m.01", "b.h5", "a0.h5"};
    for (const QString &name : written)
        QVERIFY(AppTest::writeText(dir + QLatin1Char('/') + name, "x"));
    // Paths compare folder by folder and with regard to case: "B" comes before "a". The folder "a"
    // is shorter than "a-b.h5" and so goes first with its content, and "b/y.h5" precedes "b.h5"
    // because "b" is compared with "b.h5", not "/" with ".".
    QStringList expected{"B.h5", "a/c/b.h5", "a/m.01", "a/z.h5", "a-b.h5", "a0.h5", "b/y.h5", "b.h5", "z.h5"};
    for (QString &name : expected)
        name.prepend(dir + QLatin1Char('/'));

    BoxRecorder boxes;
    // The second round reads the same tree with a new dialog after a file was added.
    for (int round = 0; round < 2; ++round) {
        DialogNewProduct d;
        child<QTabWidget>(d, "tabFileDirectory")->setCurrentIndex(1);
        child<QLineEdit>(d, "txtDirePath")->setText(dir);
        click(d, "btnRead");
        QCOMPARE(QStringList(d.fileList.begin(), d.fileList.end()), expected);
        QCOMPARE(child<QTextBrowser>(d, "txtFileNameList")->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 expected);
        // Files added later land in their place, not at the end.
        QVERIFY(AppTest::writeText(dir + QStringLiteral("/a/d.h5"), "x"));
        // Index 2 lies after B.h5 and a/c/b.h5 and before a/m.01, where "d.h5" belongs within
        // folder a.
        expected.insert(2, dir + QStringLiteral("/a/d.h5"));
    }
    QVERIFY(boxes.boxes.isEmpty());
}

void TestDialogs::scanLimit_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("accepted");
    // The column counts the files at the top; makeTree() adds one below. 999 + 1 = 1000 is just
    // taken, 1000 + 1 = 1001 is one too many.
    QTest::newRow("999 plus one below") << 999 << true;
    QTest::newRow("1000 plus one below") << 1000 << false;
}

// The limit counts matching files across sub-directories: 1000 are taken,
// a 1001st ends the scan with the warning and an empty list.
void TestDialogs::scanLimit()
{
    QFETCH(int, files);
    QFETCH(bool, accepted);
    const QString dir = makeTree("tree-limit", files);
    BoxRecorder boxes;
    DialogNewProduct d;
    child<QTabWidget>(d, "tabFileDirectory")->setCurrentIndex(1);
    // A marker that shows whether a scan over the limit touches the displayed list.
    child<QTextBrowser>(d, "txtFileNameList")->setText(QStringLiteral("earlier"));
    child<QLineEdit>(d, "txtDirePath")->setText(dir);
    click(d, "btnRead");
    if (accepted) {
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(d.fileList.size(), 1000);
    } else {
        QCOMPARE(boxes.texts(),
                 QStringList{"指定されたディレクトリにあるプロダクトファイル数が一度の最大登録制限数を超えています。\n"
                             "一度に登録できる最大ファイル数は1000ファイルまでです。"});
        // The files found before the limit was passed are not kept: there is no partial list to
        // register.
        QVERIFY(d.fileList.isEmpty());
        // The display is filled only by a scan that succeeds, so the marker is still there.
        QCOMPARE(child<QTextBrowser>(d, "txtFileNameList")->toPlainText(), QStringLiteral("earlier"));
    }
}

void TestDialogs::copyChoiceFollowsTheTab()
{
    const QString dir = makeTree("tree-copy", 1);
    BoxRecorder boxes;
    DialogNewProduct d;
    // Copy is chosen on the file tab alone. Registering from the directory tab must read that
    // tab's own buttons, which still say link.
    child<QRadioButton>(d, "rdCopy_FileTab")->setChecked(true);
    child<QTabWidget>(d, "tabFileDirectory")->setCurrentIndex(1);
    child<QLineEdit>(d, "txtDirePath")->setText(dir);
    click(d, "btnRead");
    boxes.answer(QMessageBox::Yes);
    click(d, "btnRegist");
    QVERIFY(!d.copyFlag);

    // Taken also when the dialog is not accepted.
    DialogNewProduct e;
    child<QRadioButton>(e, "rdCopy_FileTab")->setChecked(true);
    // No path is set, so this press ends in a warning. copyFlag is set all the same, which means
    // the choice is read before the checks.
    click(e, "btnRegist");
    QVERIFY(e.copyFlag);
}

// A single file chosen after a directory scan is registered alone.
void TestDialogs::singleFileReplacesAnEarlierScan()
{
    const QString dir = makeTree("tree-switch", 2);
    const QString file = scratch("alone.h5");
    AppTest::writeText(file, "x");
    BoxRecorder boxes;
    DialogNewProduct d;
    child<QTabWidget>(d, "tabFileDirectory")->setCurrentIndex(1);
    child<QLineEdit>(d, "txtDirePath")->setText(dir);
    click(d, "btnRead");
    // A list of 3 from the scan must be there first, or the last comparison would not show a
    // replacement.
    QCOMPARE(d.fileList.size(), 3);
    child<QTabWidget>(d, "tabFileDirectory")->setCurrentIndex(0);
    child<QLineEdit>(d, "txtFilePath")->setText(file);
    boxes.answer(QMessageBox::Yes);
    click(d, "btnRegist");
    // Replaced, not extended: appending would give 4 entries.
    QCOMPARE(d.fileList, QVector<QString>{file});
}

void TestDialogs::closeRejects()
{
    const QString dir = makeTree("tree-close", 1);
    BoxRecorder boxes;
    DialogNewProduct d;
    child<QTabWidget>(d, "tabFileDirectory")->setCurrentIndex(1);
    child<QLineEdit>(d, "txtDirePath")->setText(dir);
    click(d, "btnRead");
    // Filled before closing, so the empty list at the end is the work of the close button and not
    // the starting state.
    QVERIFY(!d.fileList.isEmpty());
    click(d, "btnClose");
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(d.fileList.isEmpty());
}

void TestDialogs::versionDialog()
{
    DialogVersion d;
    QCOMPARE(d.windowTitle(), QStringLiteral("バージョン情報"));
    // Equal minimum and maximum sizes keep the user from resizing the dialog.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(d.windowFlags() & (Qt::WindowContextHelpButtonHint | Qt::WindowMaximizeButtonHint)));
    // The label may hold more text around the version, so it is searched and not compared whole.
    QVERIFY(child<QLabel>(d, "versionLabel")->text().contains(QStringLiteral(PLUMAR_VERSION)));
    QVERIFY(child<QLabel>(d, "copyRightsLabel")->text().contains(QStringLiteral("Copyright")));
    QVERIFY(child<QLabel>(d, "otherMsgLabel")->text().isEmpty());
    QGraphicsView *view = child<QGraphicsView>(d, "iconGraphicsView");
    QCOMPARE(view->size(), QSize(100, 100));
    QCOMPARE(view->scene()->items().size(), 1);
    // A picture that failed to load would still be an item in the scene, but with an empty
    // rectangle.
    QVERIFY(!view->scene()->itemsBoundingRect().isEmpty());
    // A dialog that was not shown is invisible anyway, and the check after the click would prove
    // nothing.
    d.show();
    click(d, "closePushButton");
    QVERIFY(!d.isVisible());
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
