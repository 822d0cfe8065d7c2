// The registration of a file already in the library: the old product is set
// aside while the new one registers, and then goes or comes back. A process
// killed at any moment of it leaves, at the next start, the old or the new
// product listed exactly once and nothing unlisted on disk; that start
// touches only set-aside folders of ended processes below the storage root.

#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "widgets/ProgressThreadDialog.h"

#include "ChildTestMain.h"
#include "H5Fixture.h"
#include "KilledChild.h"
#include "LibraryFixture.h"
#include "ProductSettingFixture.h"
#include "T1FileName.h"
#include "T1L1BCAIFixture.h"
#include "T1L2CLDMFixture.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

using Fixture::readBytes;
using Fixture::snapshotBelow;
using TalirData::ProductInfo;
using TalirData::ProductMng;

namespace {

// The entries of a snapshot that a registration, a re-registration or a
// removal leaves only while it runs.
QStringList workingEntries(const QMap<QString, QByteArray> &files)
{
    QStringList out;
    for (const QString &path : files.keys())
        if (path.contains("/.plumar-") || path.startsWith(".plumar-"))
            out << path;
    return out;
}

// The records of the library of that file name.
QVector<ProductInfo *> recordsOf(const ProductMng &lib, const QString &name)
{
    QVector<ProductInfo *> out;
    for (const QVector<ProductInfo *> *list : {&lib.products, &lib.comProducts})
        for (ProductInfo *p : *list)
            if (p->fileName == name)
                out << p;
    return out;
}

// The library of the children: stops the process at the step of a
// re-registration named by stop.
class StoppingLibrary : public ProductMng
{
public:
    StoppingLibrary(const QString &stop, const QString &base)
        : m_stop(stop)
        , m_base(base)
    {
    }

protected:
    void asideStepDone(AsideStep step) override
    {
        static const char *const names[] = {"marker written", "moved aside",    "aside listed", "old unlisted",
                                            "aside removing", "moved back", "back listed"};
        if (m_stop == QLatin1String(names[int(step)]))
            Fixture::reachedAndWait(m_base);
    }

private:
    QString m_stop;
    QString m_base;
};

// The child of the kill tests: in the library of base/lib, registers the
// file named by PLUMAR_REREG_CHILD again by copy, as the main window does
// (the old product set aside, the registration, then the old product
// dropped or brought back), and stops at PLUMAR_REREG_STOP: a step of the
// re-registration or a progress value of the registration. Exit code 0
// when it ran to its end.
int reregistrationChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString base = qEnvironmentVariable("PLUMAR_REREG_BASE");
    const QString path = qEnvironmentVariable("PLUMAR_REREG_CHILD");
    const QString stop = qEnvironmentVariable("PLUMAR_REREG_STOP");
    if (!QDir::setCurrent(base) || !TalirData::ProductSetting::getData())
        return 2;
    StoppingLibrary lib(stop, base);
    if (!lib.init("param", "lib") || !lib.ReadListFile())
        return 3;
    const QVector<ProductInfo *> old = recordsOf(lib, QFileInfo(path).fileName());
    if (old.size() != 1 || !lib.setAside(old.first()))
        return 4;
    CstmForm::ProgressThreadDialog runner(CstmForm::MultiProgressDialog::DISPMODE(0), true, nullptr);
    runner.setMinMaxIndividualProgressValue(0, 100);
    bool numeric = false;
    const int progress = stop.toInt(&numeric);
    if (numeric)
        QObject::connect(
            &runner, &CstmForm::ProgressThreadDialog::emitIndividualProgressValue, &runner,
            [&base, progress](int value) {
                if (value == progress)
                    Fixture::reachedAndWait(base);
            },
            Qt::DirectConnection);
    int r = 1;
    runner.runExec([&] { r = lib.RegiNewProduct(path, true, runner); });
    const bool ended = r == 0 ? lib.dropAside(old.first()) : lib.restoreAside(old.first());
    return ended ? 0 : 5;
}

// What a marker of a set-aside folder holds.
QByteArray asideMarker(qint64 owner, bool moved, const QString &fileName, const QString &original,
                       const QString &aside)
{
    return QByteArray::number(owner) + (moved ? "\nmoved\n" : "\nabsent\n") + QFile::encodeName(fileName) + '\n'
        + QFile::encodeName(original) + '\n' + QFile::encodeName(aside) + '\n';
}

// A list line of a cloud discrimination product (no metadata: restored
// whatever its folder holds).
QByteArray clddLine(const QString &fileName, const QString &storage)
{
    return "20," + fileName.toUtf8() + ",,,TALIR2,CAI2,3,1,-999,1,6,CLDD," + storage.toUtf8() + ",x,\n";
}

} // namespace

class TstReregistration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void replacedOrKept_data();
    void replacedOrKept();
    void killedAtEveryMoment_data();
    void killedAtEveryMoment();
    void anotherFileCannotTakeTheFolder();
    void onlyAsideFoldersOfEndedProcessesAreResolved();

private:
    // Writes the product of type 1 or 7 at path; variant tells old and new
    // products of one name apart.
    bool writeProduct(int type, const QString &path, int variant);
    // The library with another product and the product of type at
    // m_in/<name>, both registered by copy; the file name.
    QString registerOld(int type, bool folderGone);

    QString m_base;
    QString m_in;
    QString m_again;
};

void TstReregistration::initTestCase()
{
    QVERIFY(Fixture::makeLibraryBase(QStringLiteral(TEST_BUILD_DIR), m_base));
    m_in = QStringLiteral(TEST_BUILD_DIR) + "/in";
    m_again = QStringLiteral(TEST_BUILD_DIR) + "/again";
}

void TstReregistration::init()
{
    QVERIFY(QDir::setCurrent(m_base));
    QDir("lib").removeRecursively();
    QVERIFY(QDir().mkpath("lib"));
    for (const QString &dir : {m_in, m_again}) {
        QDir(dir).removeRecursively();
        QVERIFY(QDir().mkpath(dir));
    }
}

bool TstReregistration::writeProduct(int type, const QString &path, int variant)
{
    if (type == 1) {
        Fixture::T1L1BCAIProduct p;
        p.radiance = [variant](int band, int i) { return float(band * 1000 + i % 500 + variant * 7); };
        return Fixture::writeT1L1BCAI(path, p);
    }
    Fixture::T1L2CLDMProduct p;
    p.flag = [variant](int i) { return int32_t(1 | (1 << (20 + (i + variant) % 4))); };
    return Fixture::writeT1L2CLDM(path, p);
}

QString TstReregistration::registerOld(int type, bool folderGone)
{
    const QString other = m_in + "/" + Fixture::t1l1bcaiFileName("20100305", 7, 7);
    Fixture::T1Name n;
    n.pass = 42;
    const QString name = Fixture::t1TypeFileName(type, n);
    if (!Fixture::writeT1L1BCAI(other) || !writeProduct(type, m_in + "/" + name, 0))
        return QString();
    ProductMng lib;
    if (!lib.init("param", "lib") || !lib.ReadListFile() || Fixture::registerFile(lib, other, true) != 0
        || Fixture::registerFile(lib, m_in + "/" + name, true) != 0)
        return QString();
    if (folderGone && !QDir(recordsOf(lib, name).first()->storagePath).removeRecursively())
        return QString();
    return name;
}

void TstReregistration::replacedOrKept_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("folderGone");
    QTest::addColumn<bool>("broken");
    // A product with a folder of its own, with metadata and without; one
    // whose folder is gone; each replaced, or kept when the new file is
    // broken.
    for (const int type : {1, 7})
        for (const bool broken : {false, true})
            QTest::addRow("type %d, %s", type, broken ? "kept" : "replaced") << type << false << broken;
    QTest::newRow("type 7 without its folder, replaced") << 7 << true << false;
    QTest::newRow("type 7 without its folder, kept") << 7 << true << true;
}

void TstReregistration::replacedOrKept()
{
    QFETCH(int, type);
    QFETCH(bool, folderGone);
    QFETCH(bool, broken);
    const QString name = registerOld(type, folderGone);
    QVERIFY(!name.isEmpty());
    const QString again = m_again + "/" + name;
    QVERIFY(broken ? Fixture::writeBytes(again, "broken") : writeProduct(type, again, 1));
    const QMap<QString, QByteArray> before = snapshotBelow("lib");

    auto lib = Fixture::openLibrary();
    QVERIFY(lib);
    ProductInfo *old = recordsOf(*lib, name).value(0);
    QVERIFY(old);
    const QString storage = old->storagePath;
    QVERIFY(lib->setAside(old));
    // Out of the way, listed where it is now.
    QVERIFY(old->storagePath != storage);
    QVERIFY(QFileInfo(old->storagePath).fileName().startsWith(ProductMng::asidePrefix()));
    QCOMPARE(QFileInfo::exists(storage), false);
    QVERIFY(QFileInfo::exists(old->storagePath + "/" + ProductMng::asideMarkerName()));
    QVERIFY(readBytes("lib/product_list.csv").contains(old->storagePath.toUtf8()));
    // Set aside once only.
    QVERIFY(!lib->setAside(old));

    const int r = Fixture::registerFile(*lib, again, true);
    QCOMPARE(r, broken ? -300 : 0);
    QCOMPARE(recordsOf(*lib, name).size(), broken ? 1 : 2);
    if (broken) {
        QVERIFY(lib->restoreAside(old));
        QCOMPARE(recordsOf(*lib, name), QVector<ProductInfo *>{old});
        QCOMPARE(old->storagePath, storage);
        QCOMPARE(snapshotBelow("lib"), before);
    } else {
        QVERIFY(lib->dropAside(old));
        const QVector<ProductInfo *> now = recordsOf(*lib, name);
        QCOMPARE(now.size(), 1);
        QCOMPARE(now.first()->storagePath, storage);
        QCOMPARE(readBytes(storage + "/" + name), readBytes(again));
        QCOMPARE(workingEntries(snapshotBelow("lib")), QStringList());
    }
    // Neither end twice.
    QVERIFY(!lib->restoreAside(recordsOf(*lib, name).first()));
    QVERIFY(!lib->dropAside(recordsOf(*lib, name).first()));
    // The list says what the library holds.
    const QMap<QString, QByteArray> after = snapshotBelow("lib");
    lib = Fixture::openLibrary();
    QVERIFY(lib);
    QCOMPARE(recordsOf(*lib, name).size(), 1);
    QCOMPARE(recordsOf(*lib, name).first()->storagePath, storage);
    QCOMPARE(snapshotBelow("lib"), after);
}

void TstReregistration::killedAtEveryMoment_data()
{
    // The moment the child is killed at: a step of the re-registration, a
    // progress value of the registration, or none ("end"); which product
    // the next start lists.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("folderGone");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("listed");
    for (const int type : {1, 7}) {
        auto row = [type](const char *stop, bool broken, const char *listed) {
            QTest::addRow("type %d, %s%s", type, stop, broken ? ", broken file" : "")
                << type << false << broken << QString::fromLatin1(stop) << QString::fromLatin1(listed);
        };
        row("marker written", false, "old");
        row("moved aside", false, "old");
        row("aside listed", false, "old");
        // The storage folder made, the staging not begun.
        row("14", false, "old");
        // Half-way through the images, in the staging folder.
        row(type == 1 ? "40" : "42", false, "old");
        // In place with the marker of an unlisted product.
        row("75", false, "old");
        // Listed beside the old one.
        row("80", false, "new");
        row("old unlisted", false, "new");
        row("aside removing", false, "new");
        row("end", false, "new");
        row("moved back", true, "old");
        row("back listed", true, "old");
        row("end", true, "old");
    }
    // A listed product whose folder is gone: an empty folder with the
    // marker stands in for it.
    auto gone = [](const char *stop, bool broken, const char *listed) {
        QTest::addRow("type 7 without its folder, %s%s", stop, broken ? ", broken file" : "")
            << 7 << true << broken << QString::fromLatin1(stop) << QString::fromLatin1(listed);
    };
    gone("moved aside", false, "old");
    gone("aside listed", false, "old");
    gone("75", false, "old");
    gone("80", false, "new");
    gone("old unlisted", false, "new");
    gone("aside removing", false, "new");
    gone("end", false, "new");
    gone("back listed", true, "old");
    gone("end", true, "old");
}

void TstReregistration::killedAtEveryMoment()
{
    QFETCH(int, type);
    QFETCH(bool, folderGone);
    QFETCH(bool, broken);
    QFETCH(QString, stop);
    QFETCH(QString, listed);
    const QString name = registerOld(type, folderGone);
    QVERIFY(!name.isEmpty());
    const QString again = m_again + "/" + name;
    QVERIFY(broken ? Fixture::writeBytes(again, "broken") : writeProduct(type, again, 1));
    QString storage;
    {
        auto lib = Fixture::openLibrary();
        QVERIFY(lib);
        storage = recordsOf(*lib, name).value(0)->storagePath;
    }
    const QMap<QString, QByteArray> before = snapshotBelow("lib");

    QProcessEnvironment env;
    env.insert("PLUMAR_REREG_CHILD", again);
    env.insert("PLUMAR_REREG_BASE", m_base);
    env.insert("PLUMAR_REREG_STOP", stop);
    if (stop == "end")
        QCOMPARE(Fixture::runChildToItsEnd(env), 0);
    else
        QVERIFY2(Fixture::killChildWhenReached(m_base, env) > 0, "the child did not reach its moment");
    QVERIFY(QDir::setCurrent(m_base));

    // The next start lists the file once, at its folder, and leaves no
    // folder or marker of the work that was cut short.
    auto lib = Fixture::openLibrary();
    QVERIFY(lib);
    const QVector<ProductInfo *> records = recordsOf(*lib, name);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first()->storagePath, storage);
    QCOMPARE(lib->products.size(), 2);
    QCOMPARE(lib->keptEntryCount(), 0);
    const QMap<QString, QByteArray> after = snapshotBelow("lib");
    QCOMPARE(workingEntries(after), QStringList());
    if (listed == "old") {
        // The library as it was, byte for byte.
        QCOMPARE(after, before);
    } else {
        // The new product in the old one's place; the rest as it was.
        QCOMPARE(readBytes(storage + "/" + name), readBytes(again));
        QMap<QString, QByteArray> rest = after;
        QMap<QString, QByteArray> was = before;
        for (QMap<QString, QByteArray> *m : {&rest, &was}) {
            for (const QString &key : m->keys())
                if (key.startsWith(QDir("lib").relativeFilePath(storage) + "/") || key == "product_list.csv")
                    m->remove(key);
        }
        QCOMPARE(rest, was);
        QCOMPARE(readBytes("lib/product_list.csv").count('\n'), 3);
    }

    // A second start finds nothing more to do.
    lib = Fixture::openLibrary();
    QVERIFY(lib);
    QCOMPARE(recordsOf(*lib, name).size(), 1);
    QCOMPARE(snapshotBelow("lib"), after);
}

void TstReregistration::anotherFileCannotTakeTheFolder()
{
    // Two files whose names agree up to their first "." share a storage
    // folder: while one of them is set aside, the other cannot take it.
    const QString name = registerOld(1, false);
    QVERIFY(!name.isEmpty());
    QString other = m_again + "/" + name;
    other.replace(".h5", ".01");
    QVERIFY(writeProduct(1, other, 1));
    const QMap<QString, QByteArray> before = snapshotBelow("lib");
    auto lib = Fixture::openLibrary();
    QVERIFY(lib);
    ProductInfo *old = recordsOf(*lib, name).value(0);
    QVERIFY(old);
    QVERIFY(lib->setAside(old));
    QCOMPARE(Fixture::registerFile(*lib, other, true), -201);
    QVERIFY(lib->restoreAside(old));
    QCOMPARE(snapshotBelow("lib"), before);
}

void TstReregistration::onlyAsideFoldersOfEndedProcessesAreResolved()
{
    QProcess sleeper;
    sleeper.start("sleep", {"60"});
    QVERIFY(sleeper.waitForStarted());
    const qint64 gone = Fixture::endedProcessId();
    QVERIFY(gone > 0);
    const qint64 live = sleeper.processId();
    const QString marker = ProductMng::asideMarkerName();
    const QString aside = ProductMng::asidePrefix() + "1";
    const QString outside = QStringLiteral(TEST_BUILD_DIR) + "/outside";
    QDir(outside).removeRecursively();
    QVERIFY(QDir().mkpath(outside + "/linked"));
    QVERIFY(Fixture::writeBytes(outside + "/linked/band1_image.bin", "outside"));

    // Each case in a day folder of its own: the set-aside folder d/A with
    // its marker, what the list says, and what the start leaves.
    struct Case {
        QString day;
        QByteArray marker;    // in d/A; empty: none
        QByteArray listLines; // lines of the list
        QStringList after;    // the entries of the day folder afterwards
        QString listedAt;     // the folder the list names afterwards; empty: as before
    };
    const QString a = aside;
    const QList<Case> cases{
        // Of a process that runs: not touched.
        {"lib/2011/01/02", asideMarker(live, true, "LIVE.h5", "lib/2011/01/02/LIVE", "lib/2011/01/02/" + a),
         clddLine("LIVE.h5", "lib/2011/01/02/" + a), {a}, {}},
        // Without a marker: not touched.
        {"lib/2011/01/03", {}, clddLine("NOMARK.h5", "lib/2011/01/03/" + a), {a}, {}},
        // Naming a folder outside the root as its place: not touched.
        {"lib/2011/01/04", asideMarker(gone, true, "OUT.h5", outside + "/out", "lib/2011/01/04/" + a),
         clddLine("OUT.h5", "lib/2011/01/04/" + a), {a}, {}},
        // A marker that lies elsewhere than it says: not touched.
        {"lib/2011/01/05",
         asideMarker(gone, true, "COPY.h5", "lib/2011/01/05/COPY", "lib/2011/01/05/" + ProductMng::asidePrefix() + "7"),
         clddLine("COPY.h5", "lib/2011/01/05/" + a), {a}, {}},
        // Not registered again: back at its place, the list names it there.
        {"lib/2011/01/07", asideMarker(gone, true, "BACK.h5", "lib/2011/01/07/BACK", "lib/2011/01/07/" + a),
         clddLine("BACK.h5", "lib/2011/01/07/" + a), {"BACK"}, "lib/2011/01/07/BACK"},
        // Registered again and listed: the old one and its line go.
        {"lib/2011/01/08", asideMarker(gone, true, "NEW.h5", "lib/2011/01/08/NEW", "lib/2011/01/08/" + a),
         clddLine("NEW.h5", "lib/2011/01/08/" + a) + clddLine("NEW.h5", "lib/2011/01/08/NEW"), {"NEW"},
         "lib/2011/01/08/NEW"},
        // Registered again but not listed: the new one goes, the old one
        // comes back.
        {"lib/2011/01/09", asideMarker(gone, true, "UNL.h5", "lib/2011/01/09/UNL", "lib/2011/01/09/" + a),
         clddLine("UNL.h5", "lib/2011/01/09/" + a), {"UNL"}, "lib/2011/01/09/UNL"},
    };
    QByteArray list = "header\n";
    for (const Case &c : cases) {
        QVERIFY(QDir().mkpath(c.day + "/" + a));
        QVERIFY(Fixture::writeBytes(c.day + "/" + a + "/band1_image.bin", "old"));
        if (!c.marker.isEmpty())
            QVERIFY(Fixture::writeBytes(c.day + "/" + a + "/" + marker, c.marker));
        list += c.listLines;
    }
    // The new product of the unlisted registration, with its marker.
    QVERIFY(QDir().mkpath("lib/2011/01/09/UNL"));
    QVERIFY(Fixture::writeBytes("lib/2011/01/09/UNL/band1_image.bin", "new"));
    QVERIFY(Fixture::writeBytes("lib/2011/01/09/UNL/" + ProductMng::pendingMarkerName(),
                                QByteArray::number(gone) + "\nwhole\nband1_image.bin\n"));
    // The new product of the listed one.
    QVERIFY(QDir().mkpath("lib/2011/01/08/NEW"));
    QVERIFY(Fixture::writeBytes("lib/2011/01/08/NEW/band1_image.bin", "new"));
    // A link under an aside name to a folder outside, with a marker there.
    QVERIFY(QDir().mkpath("lib/2011/01/06"));
    QVERIFY(QFile::link(outside + "/linked", "lib/2011/01/06/" + a));
    QVERIFY(Fixture::writeBytes(outside + "/linked/" + marker,
                                asideMarker(gone, true, "LINK.h5", "lib/2011/01/06/LINK", "lib/2011/01/06/" + a)));
    // At its place again, its marker still there: the list names it there.
    QVERIFY(QDir().mkpath("lib/2011/01/10/HOME"));
    QVERIFY(Fixture::writeBytes("lib/2011/01/10/HOME/" + marker,
                                asideMarker(gone, true, "HOME.h5", "lib/2011/01/10/HOME", "lib/2011/01/10/" + a)));
    list += clddLine("HOME.h5", "lib/2011/01/10/" + a);
    // A product without a folder of its own: its stand-in in the root goes
    // and the list names its place again.
    QVERIFY(QDir().mkpath("lib/" + a));
    QVERIFY(Fixture::writeBytes("lib/" + a + "/" + marker,
                                asideMarker(gone, false, "NONE.h5", "lib/2011/01/11/NONE", "lib/" + a)));
    list += clddLine("NONE.h5", "lib/" + a);
    QVERIFY(Fixture::writeBytes("lib/product_list.csv", list));
    const QMap<QString, QByteArray> outsideBefore = snapshotBelow(outside);

    auto lib = Fixture::openLibrary();
    QVERIFY(lib);
    QMap<QString, QStringList> listedAt;
    for (const ProductInfo *p : lib->products)
        listedAt[p->fileName] << p->storagePath;
    for (const Case &c : cases) {
        QCOMPARE(Fixture::entriesOf(c.day), c.after);
        const QString fileName = QFileInfo(QString::fromUtf8(c.listLines.split(',').value(1))).fileName();
        QCOMPARE(listedAt.value(fileName),
                 QStringList{c.listedAt.isEmpty() ? QString::fromUtf8(c.listLines.split(',').value(12)) : c.listedAt});
    }
    QCOMPARE(readBytes("lib/2011/01/07/BACK/band1_image.bin"), QByteArray("old"));
    QCOMPARE(readBytes("lib/2011/01/09/UNL/band1_image.bin"), QByteArray("old"));
    QCOMPARE(readBytes("lib/2011/01/08/NEW/band1_image.bin"), QByteArray("new"));
    for (const char *back : {"lib/2011/01/07/BACK", "lib/2011/01/09/UNL", "lib/2011/01/08/NEW"})
        QCOMPARE(Fixture::entriesOf(back), QStringList{"band1_image.bin"});
    QCOMPARE(Fixture::entriesOf("lib/2011/01/10/HOME"), QStringList());
    QCOMPARE(listedAt.value("HOME.h5"), QStringList{"lib/2011/01/10/HOME"});
    QCOMPARE(listedAt.value("NONE.h5"), QStringList{"lib/2011/01/11/NONE"});
    QVERIFY(!QFileInfo::exists("lib/" + a));
    QVERIFY(!QFileInfo::exists("lib/2011/01/11"));
    // Nothing outside the root is touched, nothing through the link.
    QCOMPARE(snapshotBelow(outside), outsideBefore);
    QVERIFY(!QFileInfo::exists(outside + "/out"));
    QVERIFY(QFileInfo("lib/2011/01/06/" + a).isSymLink());
    QVERIFY(!QFileInfo::exists("lib/2011/01/06/LINK"));
    sleeper.kill();
    sleeper.waitForFinished();
}

int main(int argc, char **argv)
{
    return Fixture::testOrChildMain<TstReregistration>(argc, argv, "PLUMAR_REREG_CHILD", reregistrationChild);
}

#include "tst_reregistration.moc"
