// The registration road of the main window with the real library and real
// product files: the dialog, the overwrite questions, the job and its
// messages, bad input, and the re-registration that never loses a product.

#include "AppTestSupport.h"
#include "DialogNewProduct.h"
#include "MainWindow.h"

#include "FileSizeLimit.h"
#include "H5Fixture.h"
#include "T1L1BCAIFixture.h"

#include "map/LayersCtrl.h"
#include "widgets/MultiProgressDialog.h"

#include <QAction>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>


#include <functional>
#include <memory>

using AppTest::BoxRecorder;

namespace {

// A listing of every file and folder below dir, files with their content
// hash, so that neither a changed file nor an empty folder left by a failed
// registration goes unnoticed.
QStringList snapshot(const QString &dir)
{
    QStringList out;
    // Hidden entries are included so that dot files left behind show up too.
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Stays as it is for a folder, which has no content to hash.
        QByteArray hash = "dir";
        QFile f(path);
        if (!it.fileInfo().isDir() && f.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
        // Paths are cut to the part below dir, giving entries like "/sub dir" for a folder or
        // "/a.csv" followed by its hash.
        out << path.mid(dir.size()) + QLatin1Char(' ') + QString::fromLatin1(hash);
    }
    // QDirIterator promises no order, so two listings can be compared only once sorted.
    out.sort();
    return out;
}

} // namespace

// Each test starts a main window on a fresh base directory, writes product files into the inbox
// and sends them through the real registration dialog. A BoxRecorder collects the message boxes
// and gives the answers set beforehand, since the boxes open while the registration call is still
// running. The outcome is then read from three places: the library's record list, the table model,
// and a snapshot of the library folder on disk. Record pointers are compared by identity, which
// tells a record that was kept from one that was made anew.
class TestRegistration : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }
    QString inbox() const { return QStringLiteral(TEST_BUILD_DIR "/inbox"); }
    QString library() const { return base() + QStringLiteral("/library"); }

    // A product file of type 1 in the inbox; pass numbers keep names apart.
    QString product(int pass, const Fixture::T1L1BCAIProduct &p = Fixture::T1L1BCAIProduct(),
                    const QString &dir = QString())
    {
        const QString d = dir.isEmpty() ? inbox() : dir;
        // Creates a subfolder on demand; mkpath also succeeds when the folder exists.
        QDir().mkpath(d);
        const QString path = d + QLatin1Char('/') + Fixture::t1l1bcaiFileName(QStringLiteral("20100305"), pass);
        // QVERIFY contains a bare return and so does not fit a function with a result; a failed
        // write is passed on as a null path instead.
        if (!Fixture::writeT1L1BCAI(path, p))
            return QString();
        return path;
    }
    // Runs one registration from opening the dialog to the end of the job. duringJob has to be
    // armed first, because the progress dialog appears while the last call is still running. The
    // default is an empty std::function, which tests false, so an ordinary registration arms
    // nothing.
    void registerThroughDialog(MainWindow &w, BoxRecorder &boxes, const QString &path, bool copy,
                               std::function<void()> duringJob = {})
    {
        if (duringJob)
            AppTest::whenShown<CstmForm::MultiProgressDialog>([duringJob](CstmForm::MultiProgressDialog *) { duringJob(); });
        AppTest::registerThroughDialog(w, boxes, path, copy);
    }
    // Static, so that it can be handed over as duringJob without an object. If the dialog or its
    // button is not found nothing is clicked, the job runs to its end, and the test that wanted a
    // cancel fails on the replaced record.
    static void pressCancel()
    {
        if (auto *d = AppTest::visibleTopLevel<CstmForm::MultiProgressDialog>())
            if (auto *b = d->findChild<QPushButton *>(QStringLiteral("cancelPushButton")))
                b->click();
    }
    static QStringList names(MainWindow &w) { return AppTest::libraryNames(w); }

private slots:
    void initTestCase();
    void init();
    void registersOneFileByLink();
    void registersADirectoryByCopy();
    void dialogCancelledStillRefreshes();
    void badInput_data();
    void badInput();
    void fullDiskIsReported();
    void overwriteQuestions();
    void overwriteReplacesOnSuccess();
    void overwriteOfTheLongestName();
    void failedOverwriteKeepsTheProduct();
    void cancelledOverwriteKeepsTheProduct();
    void overwriteDropsTheProductFromTheMap();
    void failedRemovalIsReported();
    void sharedStorageNameIsReported();
    void storageAreaIsRefused();
};

void TestRegistration::initTestCase()
{
    // Registered under this name, the icon type can be carried as an argument of queued signals.
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
}

void TestRegistration::init()
{
    // Qt Test calls this before every test, so no test sees the library of the one before.
    QVERIFY(AppTest::makeBaseDir(base()));
    // Files left in the inbox would be picked up by the tests that register the whole folder and
    // would spoil their counts.
    QDir(inbox()).removeRecursively();
    QVERIFY(QDir().mkpath(inbox()));
}

void TestRegistration::registersOneFileByLink()
{
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    const QString file = product(101);
    BoxRecorder boxes;
    registerThroughDialog(*w, boxes, file, false);
    QCOMPARE(boxes.boxes.size(), 1); // the dialog's question only
    QCOMPARE(names(*w), QStringList{QFileInfo(file).fileName()});
    auto *p = w->library().GetProductList()->at(0);
    // Without copying, the record points at the user's own file in the inbox.
    QCOMPARE(p->fileFullName, file);
    // Compares pointers: the table must show the very records the library holds, in the same
    // order.
    QCOMPARE(w->tableModel().productList, *w->library().GetProductList());
    // The registration has to reach the list on disk too, not just the one in memory.
    QVERIFY(QFileInfo::exists(library() + QStringLiteral("/product_list.csv")));
}

void TestRegistration::registersADirectoryByCopy()
{
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    product(1);
    // One product lies a level deeper, so the count of three below holds only if subfolders are
    // searched.
    product(2, Fixture::T1L1BCAIProduct(), inbox() + QStringLiteral("/sub"));
    product(3);
    BoxRecorder boxes;
    registerThroughDialog(*w, boxes, inbox(), true);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(w->library().GetProductList()->size(), 3);
    for (auto *p : *w->library().GetProductList()) {
        // A copied product is recorded by a path relative to the base directory; the check on the
        // next line resolves it against the working directory.
        QVERIFY(p->fileFullName.startsWith(QStringLiteral("library/")));
        QVERIFY(QFileInfo(p->fileFullName).isFile());
    }
    QCOMPARE(w->tableModel().productList.size(), 3);
}

void TestRegistration::dialogCancelledStillRefreshes()
{
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    auto *extra = new AppTest::TestProduct(TalirData::T1L1BCAI, QStringLiteral("x"));
    // Put into the library behind the table's back, so the table can learn of it only by a
    // refresh.
    w->library().GetProductList()->append(extra);
    QVERIFY(w->tableModel().productList.isEmpty());
    // Armed before the action is triggered, since the dialog is open while trigger() is still
    // running.
    AppTest::whenShown<DialogNewProduct>([](DialogNewProduct *d) { d->findChild<QPushButton *>(QStringLiteral("btnClose"))->click(); });
    w->findChild<QAction *>(QStringLiteral("actionNewProduct"))->trigger();
    // One row means that the refresh ran although the dialog was closed without registering
    // anything.
    QCOMPARE(w->tableModel().productList.size(), 1);
}

// Every file the user hands over that is not a readable product of its
// name gives the registration warning naming the file and leaves the
// library and the storage area exactly as they were.
void TestRegistration::badInput_data()
{
    QTest::addColumn<QString>("kind");
    // Each text is both the row's name and the key that badInput() branches on. A new kind needs a
    // branch there as well, or no file is written and the row tests a missing file instead.
    for (const char *k : {"not HDF5", "empty file", "truncated", "unrelated HDF5 content", "radiance as int16",
                          "latitude too short", "counts larger than the data", "band missing", "counts empty",
                          "name of no product", "times missing"})
        QTest::newRow(k) << QString::fromLatin1(k);
}

void TestRegistration::badInput()
{
    QFETCH(QString, kind);
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    BoxRecorder boxes;
    // A good product goes in first, so the comparison at the end also covers damage to what was
    // already registered.
    registerThroughDialog(*w, boxes, product(7), false);
    QCOMPARE(w->library().GetProductList()->size(), 1);
    const QStringList before = snapshot(library());

    // Date and pass differ from the product above, so no overwrite question comes in between.
    QString path = inbox() + QLatin1Char('/') + Fixture::t1l1bcaiFileName(QStringLiteral("20110606"), 8);
    Fixture::T1L1BCAIProduct p;
    const std::vector<hsize_t> dims{hsize_t(p.lines), hsize_t(p.pixels)};
    const std::vector<float> grid(size_t(p.lines * p.pixels), 1.0f);
    // Writes the parts that are right in several kinds, the counts and the times, and leaves the
    // rest to the caller. Each kind can then be wrong in one respect while everything around it is
    // valid.
    const auto plainFile = [&](std::function<void(Fixture::H5File &)> more) {
        Fixture::H5File f(path);
        f.write<int16_t>("/frameAttribute/numPixel", {1}, {int16_t(p.pixels)});
        f.write<int16_t>("/frameAttribute/numLine", {1}, {int16_t(p.lines)});
        f.writeFixedStrings("/frameAttribute/time", p.times, 23);
        more(f);
    };
    if (kind == "not HDF5") {
        QVERIFY(AppTest::writeText(path, "this is a text file, not a product\n"));
    } else if (kind == "empty file") {
        QVERIFY(AppTest::writeText(path, QByteArray()));
    } else if (kind == "truncated") {
        // Half of a real product: the beginning of the file is genuine and the data breaks off
        // later, unlike the text file above, which is wrong from its first byte.
        const QString whole = product(9);
        QFile f(whole);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        QFile::remove(whole);
        QVERIFY(AppTest::writeText(path, bytes.left(bytes.size() / 2)));
    } else if (kind == "unrelated HDF5 content") {
        // A valid HDF5 file that has none of the product's datasets, so opening it succeeds and
        // the lookup has to fail.
        Fixture::H5File f(path);
        QVERIFY(f.write<int32_t>("/foo/bar", {3}, {1, 2, 3}));
    } else if (kind == "radiance as int16") {
        plainFile([&](Fixture::H5File &f) {
            f.write<float>("/Data/geolocation/latitude", dims, grid);
            f.write<float>("/Data/geolocation/longitude", dims, grid);
            // The shape is right and only the stored type differs from the float of the other
            // kinds.
            for (int b = 1; b <= 4; ++b)
                f.write<int16_t>(QStringLiteral("/Data/radiance/band%1Radiance").arg(b), dims,
                                 std::vector<int16_t>(grid.size(), 5));
        });
    } else if (kind == "latitude too short") {
        plainFile([&](Fixture::H5File &f) {
            // Latitude has one line fewer than numLine says, while longitude and radiance match
            // it.
            f.write<float>("/Data/geolocation/latitude", {hsize_t(p.lines - 1), hsize_t(p.pixels)},
                           std::vector<float>(size_t((p.lines - 1) * p.pixels), 1.0f));
            f.write<float>("/Data/geolocation/longitude", dims, grid);
            for (int b = 1; b <= 4; ++b)
                f.write<float>(QStringLiteral("/Data/radiance/band%1Radiance").arg(b), dims, grid);
        });
    } else if (kind == "counts larger than the data") {
        plainFile([&](Fixture::H5File &) {});
        Fixture::H5File f(path);
        // 4000 pixels by 3000 lines announce 12,000,000 values, but the datasets below hold only
        // p.lines * p.pixels. A reader that trusted the counts would run past the data.
        f.write<int16_t>("/frameAttribute/numPixel", {1}, {int16_t(4000)});
        f.write<int16_t>("/frameAttribute/numLine", {1}, {int16_t(3000)});
        f.writeFixedStrings("/frameAttribute/time", p.times, 23);
        f.write<float>("/Data/geolocation/latitude", dims, grid);
        f.write<float>("/Data/geolocation/longitude", dims, grid);
        for (int b = 1; b <= 4; ++b)
            f.write<float>(QStringLiteral("/Data/radiance/band%1Radiance").arg(b), dims, grid);
    } else if (kind == "band missing") {
        // The other bands stay in place, so a check of the first band alone would not notice.
        p.omit << QStringLiteral("/Data/radiance/band3Radiance");
        QVERIFY(Fixture::writeT1L1BCAI(path, p));
    } else if (kind == "counts empty") {
        p.emptyCounts = true;
        QVERIFY(Fixture::writeT1L1BCAI(path, p));
    } else if (kind == "times missing") {
        p.omit << QStringLiteral("/frameAttribute/time");
        QVERIFY(Fixture::writeT1L1BCAI(path, p));
    } else if (kind == "name of no product") {
        // The content is a complete product; only the name is wrong, which shows that the name is
        // checked as well.
        path = inbox() + QStringLiteral("/holiday_photos.h5");
        QVERIFY(Fixture::writeT1L1BCAI(path, p));
    }

    // Forgets the boxes of the good registration, so that the warnings counted below belong to the
    // bad file.
    boxes.boxes.clear();
    // The truncated file is registered by copy, the others by link, so the final snapshot also
    // shows whether a copy was left behind.
    registerThroughDialog(*w, boxes, path, kind == "truncated");
    const QStringList warnings = boxes.textsOf(QMessageBox::Warning);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.at(0).startsWith(QStringLiteral("プロダクトファイルの登録に失敗しました。")), qPrintable(warnings.at(0)));
    QVERIFY2(warnings.at(0).contains(path), qPrintable(warnings.at(0)));
    QCOMPARE(w->library().GetProductList()->size(), 1);
    // Equal listings mean that no half-made folder, copied file or changed product list remains.
    QCOMPARE(snapshot(library()), before);
}

void TestRegistration::fullDiskIsReported()
{
    // A disk that fills while the band images are written (here the file
    // size limit): the message says so and names the storage folder, not a
    // product file that could not be read; nothing of the product stays.
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    const QString file = product(21);
    const QStringList before = snapshot(library());
    BoxRecorder boxes;
    {
        // The inner block confines the limit to this one registration. isSet() is checked because
        // without a limit the registration would simply succeed and the test would fail for a
        // misleading reason.
        const Fixture::FileSizeLimit full(4000);
        QVERIFY(full.isSet());
        registerThroughDialog(*w, boxes, file, false);
    }
    const QStringList warnings = boxes.textsOf(QMessageBox::Warning);
    QCOMPARE(warnings.size(), 1);
    // The file name up to its first dot, which the storage folder carries too. The variable hides
    // the method base() for the rest of this test.
    const QString base = QFileInfo(file).fileName().section(QLatin1Char('.'), 0, 0);
    QVERIFY2(warnings.at(0).contains(QStringLiteral("ディスクの空き容量が不足しているため")), qPrintable(warnings.at(0)));
    QVERIFY2(warnings.at(0).contains(QStringLiteral("保存先：")) && warnings.at(0).contains(base),
             qPrintable(warnings.at(0)));
    // The message names the product file in addition to the folder.
    QVERIFY2(warnings.at(0).contains(file), qPrintable(warnings.at(0)));
    QVERIFY(w->library().GetProductList()->isEmpty());
    QCOMPARE(snapshot(library()), before);
}

void TestRegistration::overwriteQuestions()
{
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    const QStringList files{product(11), product(12), product(13)};
    BoxRecorder boxes;
    registerThroughDialog(*w, boxes, inbox(), false);
    QCOMPARE(w->library().GetProductList()->size(), 3);
    // A copy of the pointers; it stays as it is when the library's list changes later.
    const QVector<TalirData::ProductInfo *> first = *w->library().GetProductList();

    // One file: a question without the check box; No keeps the record.
    boxes.boxes.clear();
    boxes.answer(QMessageBox::No);
    registerThroughDialog(*w, boxes, files.at(0), false);
    // Box 0 is the dialog's own question and box 1 the overwrite question.
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(boxes.boxes.at(1).title, QStringLiteral("確認"));
    QCOMPARE(boxes.boxes.at(1).text, QStringLiteral("既に登録済みのプロダクトファイルです。\n上書き登録しますか？\n\n")
                                         + QFileInfo(files.at(0)).fileName() + QLatin1Char('\n'));
    // hadCheckBox still holds the entries of the first registration here, hence last(); it is
    // emptied before the next step, where the whole list is compared.
    QCOMPARE(boxes.hadCheckBox.last(), false);
    // The same pointers in the same order: No has not even rebuilt the record.
    QCOMPARE(*w->library().GetProductList(), first);

    // Three files, No with "the same for the rest": one question, nothing replaced.
    boxes.boxes.clear();
    boxes.hadCheckBox.clear();
    // The second argument ticks the box, so this single answer has to serve all three files.
    boxes.answer(QMessageBox::No, true);
    registerThroughDialog(*w, boxes, inbox(), false);
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(boxes.hadCheckBox, (QVector<bool>{false, true})); // the dialog's question, then the overwrite one
    QCOMPARE(*w->library().GetProductList(), first);

    // Yes for the rest: every record is replaced, each file listed once.
    boxes.boxes.clear();
    boxes.answer(QMessageBox::Yes, true);
    registerThroughDialog(*w, boxes, inbox(), false);
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(w->library().GetProductList()->size(), 3);
    // The old pointers are only looked up, not followed, because the records behind them may no
    // longer exist.
    for (auto *p : first)
        QVERIFY(!w->library().GetProductList()->contains(p));
    const QStringList now = names(*w);
    // Three records with three distinct names rule out a file listed twice in place of another.
    QCOMPARE(QSet<QString>(now.begin(), now.end()).size(), 3);
}

void TestRegistration::overwriteReplacesOnSuccess()
{
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    const QString file = product(21);
    BoxRecorder boxes;
    registerThroughDialog(*w, boxes, file, true);
    TalirData::ProductInfo *old = w->library().GetProductList()->at(0);
    // Taken now, because old must not be read once the product has been replaced.
    const QString storage = old->storagePath;

    // The table is reset before any record it shows goes away.
    bool staleRowSeen = false;
    // Looks at the table at the moment it announces a reset, when it still shows the old rows. A
    // row whose record has already left the library's list would be a pointer the view could still
    // follow.
    connect(&w->tableModel(), &QAbstractItemModel::modelAboutToBeReset, this, [&]() {
        for (auto *p : w->tableModel().productList)
            staleRowSeen = staleRowSeen || !w->library().GetProductList()->contains(p);
    });
    boxes.answer(QMessageBox::Yes);
    registerThroughDialog(*w, boxes, file, true);
    QVERIFY(!staleRowSeen);
    QCOMPARE(w->library().GetProductList()->size(), 1);
    TalirData::ProductInfo *now = w->library().GetProductList()->at(0);
    QVERIFY(now != old);
    // The new registration takes over the same folder, so the old one must have been moved out of
    // the way first.
    QCOMPARE(now->storagePath, storage);
    QVERIFY(QFileInfo(storage + QLatin1Char('/') + now->fileName).isFile());
    // Nothing of the old registration is left beside it, nor a marker in it.
    QStringList siblings = QDir(QFileInfo(storage).absolutePath())
                               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // The storage folder is alone in its parent, so whatever was set aside during the replacement
    // is gone.
    QCOMPARE(siblings, QStringList{QFileInfo(storage).fileName()});
    QCOMPARE(QDir(storage).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".plumar-")), QStringList());
}

// A file name of 255 bytes, the longest a file system takes: the old
// product is set aside under a name that fits as well as its own.
void TestRegistration::overwriteOfTheLongestName()
{
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    const QString plain = Fixture::t1l1bcaiFileName(QStringLiteral("20100305"), 22, 45, QString());
    // The padding fills the name to exactly 255: a plain name of 40 characters would get 212 times
    // y, and ".h5" adds the last 3. Characters equal bytes here only as long as the name is plain
    // ASCII.
    const QString file = inbox() + QLatin1Char('/') + plain + QString(255 - plain.size() - 3, QLatin1Char('y'))
        + QStringLiteral(".h5");
    QVERIFY(Fixture::writeT1L1BCAI(file));
    BoxRecorder boxes;
    registerThroughDialog(*w, boxes, file, false);
    QCOMPARE(names(*w), QStringList{QFileInfo(file).fileName()});
    const QString storage = w->library().GetProductList()->at(0)->storagePath;

    boxes.boxes.clear();
    boxes.answer(QMessageBox::Yes);
    registerThroughDialog(*w, boxes, file, false);
    QCOMPARE(boxes.textsOf(QMessageBox::Warning), QStringList());
    QCOMPARE(names(*w), QStringList{QFileInfo(file).fileName()});
    // The product is back under its own folder name, not under the one used while it was set
    // aside.
    QCOMPARE(w->library().GetProductList()->at(0)->storagePath, storage);
    const QDir day(QFileInfo(storage).absolutePath());
    QCOMPARE(day.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QFileInfo(storage).fileName()});
}

// A re-registration that fails keeps the registered product whole: its
// record, its storage directory and its line in the list, also after a
// restart.
void TestRegistration::failedOverwriteKeepsTheProduct()
{
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    const QString file = product(31);
    BoxRecorder boxes;
    registerThroughDialog(*w, boxes, file, true);
    TalirData::ProductInfo *old = w->library().GetProductList()->at(0);
    const QStringList before = snapshot(library());

    // The same name now holds a broken file.
    QVERIFY(AppTest::writeText(file, "broken"));
    boxes.boxes.clear();
    boxes.answer(QMessageBox::Yes);
    registerThroughDialog(*w, boxes, file, true);
    QCOMPARE(boxes.textsOf(QMessageBox::Warning).size(), 1);
    QVERIFY(boxes.textsOf(QMessageBox::Warning).at(0).contains(file));
    // The very same record object, not an equal one read again.
    QCOMPARE(*w->library().GetProductList(), (QVector<TalirData::ProductInfo *>{old}));
    QCOMPARE(snapshot(library()), before);

    // The first window has to be gone before the second starts, so that the names below come from
    // what was saved on disk and not from memory.
    w.reset();
    AppTest::resetSettings();
    w = AppTest::startInitialised();
    QVERIFY(w);
    QCOMPARE(names(*w), QStringList{QFileInfo(file).fileName()});
}

void TestRegistration::cancelledOverwriteKeepsTheProduct()
{
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    const QString file = product(41);
    BoxRecorder boxes;
    registerThroughDialog(*w, boxes, file, false);
    TalirData::ProductInfo *old = w->library().GetProductList()->at(0);
    const QStringList before = snapshot(library());

    boxes.boxes.clear();
    boxes.answer(QMessageBox::Yes);
    // Cancel is pressed as soon as the progress dialog shows, after the overwrite has been
    // confirmed.
    registerThroughDialog(*w, boxes, file, false, &TestRegistration::pressCancel);
    // A cancel is the user's own wish and is not reported as a failure.
    QVERIFY(boxes.textsOf(QMessageBox::Warning).isEmpty());
    QCOMPARE(*w->library().GetProductList(), (QVector<TalirData::ProductInfo *>{old}));
    QCOMPARE(snapshot(library()), before);
}

// Before a product is replaced its viewers are asked to close and the map
// stops drawing it.
void TestRegistration::overwriteDropsTheProductFromTheMap()
{
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    const QString file = product(51);
    BoxRecorder boxes;
    registerThroughDialog(*w, boxes, file, false);
    TalirData::ProductInfo *old = w->library().GetProductList()->at(0);
    // Marks the record directly, and the map button then draws what is marked.
    old->isChecked = true;
    w->viewProdTable(true);
    w->findChild<QPushButton *>(QStringLiteral("btnMapView"))->click();
    // Makes sure the product really is drawn; otherwise the empty map at the end would prove
    // nothing.
    QVERIFY(old->isOnMap);
    QCOMPARE(w->layersCtrl()->GetLayerItemCount(), 1);

    // Set up after the drawing, so it counts only the requests made by the overwrite.
    QSignalSpy closing(w.get(), &MainWindow::sigCloseFTSCAIViewer);
    boxes.answer(QMessageBox::Yes);
    registerThroughDialog(*w, boxes, file, false);
    QCOMPARE(closing.count(), 1);
    // The first argument of the first emission: viewers are addressed by file name, not by record.
    QCOMPARE(closing.at(0).at(0).toString(), QFileInfo(file).fileName());
    QVERIFY(!w->drawnList().contains(old));
    // The new record is not drawn by itself in place of the old one.
    QCOMPARE(w->layersCtrl()->GetLayerItemCount(), 0);
    QVERIFY(!w->library().GetProductList()->contains(old));
}

// When the old product cannot be taken out of the way, the user is told and
// the file is not registered a second time beside it.
void TestRegistration::failedRemovalIsReported()
{
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    const QString file = product(55);
    BoxRecorder boxes;
    registerThroughDialog(*w, boxes, file, false);
    TalirData::ProductInfo *old = w->library().GetProductList()->at(0);
    // A folder that nothing may rename entries of, not even the super-user.
    const QString day = QFileInfo(old->storagePath).absolutePath();
    // Needs the rights and a file system that knows the attribute. execute() also returns a
    // non-zero value when the program cannot be started, so that case is skipped too.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), day}) != 0)
        QSKIP("chattr +i is not available here");
    // Lifts the flag on every way out, including the early return of a failing check. A folder
    // left locked could not be cleared for the next test.
    struct Unlock {
        QString dir;
        ~Unlock() { QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir}); }
    } unlock{day};
    const QStringList before = snapshot(library());

    boxes.boxes.clear();
    boxes.answer(QMessageBox::Yes);
    registerThroughDialog(*w, boxes, file, false);
    const QStringList warnings = boxes.textsOf(QMessageBox::Warning);
    QCOMPARE(warnings.size(), 1);
    // This is the message for a failed removal, not the one for a failed registration that
    // badInput() expects.
    QVERIFY(warnings.at(0).startsWith(QStringLiteral("プロダクトファイルの登録削除に失敗しました。")));
    QVERIFY(warnings.at(0).contains(QFileInfo(file).fileName()));
    QCOMPARE(*w->library().GetProductList(), (QVector<TalirData::ProductInfo *>{old}));
    QCOMPARE(snapshot(library()), before);
}

// A code without a text of its own names the file and the code.
void TestRegistration::sharedStorageNameIsReported()
{
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    const QString h5 = product(61);
    QString other = h5;
    // Both names agree up to the dot, so both files ask for the same storage folder, although they
    // are different files and no overwrite is offered.
    other.replace(QStringLiteral(".h5"), QStringLiteral(".01"));
    QVERIFY(QFile::copy(h5, other));
    BoxRecorder boxes;
    registerThroughDialog(*w, boxes, h5, false);
    registerThroughDialog(*w, boxes, other, false);
    const QStringList warnings = boxes.textsOf(QMessageBox::Warning);
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings.at(0).contains(QStringLiteral("エラーコード：")));
    QVERIFY(warnings.at(0).contains(other));
    // The first product keeps the folder and the second is not registered at all.
    QCOMPARE(w->library().GetProductList()->size(), 1);
}

void TestRegistration::storageAreaIsRefused()
{
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    BoxRecorder boxes;
    registerThroughDialog(*w, boxes, product(71), true);
    TalirData::ProductInfo *p = w->library().GetProductList()->at(0);
    // The record's path is relative, so it is made absolute before it is given to the dialog as a
    // user's choice.
    const QString copy = QFileInfo(p->fileFullName).absoluteFilePath();
    const QStringList before = snapshot(library());
    boxes.boxes.clear();
    registerThroughDialog(*w, boxes, copy, false);
    QCOMPARE(boxes.textsOf(QMessageBox::Warning).size(), 1);
    QVERIFY(boxes.textsOf(QMessageBox::Warning).at(0).contains(copy));
    QCOMPARE(boxes.textsOf(QMessageBox::Question).size(), 1); // the dialog's own, no overwrite question
    QCOMPARE(*w->library().GetProductList(), (QVector<TalirData::ProductInfo *>{p}));
    // The refused file is itself part of the snapshot, so this also shows that the library's own
    // copy was not moved or deleted.
    QCOMPARE(snapshot(library()), before);
}

// Supplies a main() with a QApplication, which the windows need, and runs the slots one after
// another in a single process.
QTEST_MAIN(TestRegistration)
#include "tst_registration.moc"
