// A product file of each first-satellite level 2 and 3 type (2 to 12)
// through the registration dialog into the ready base directory of the
// build, then drawn by the map job: one layer per product, the chosen
// display item's file, the colour bar of every palette product and none for
// the cloud flags and the radiance composite; after a restart the library,
// its display items and the map come back.
//
// With PLUMAR_SCREENSHOT_DIR set, the window is saved as PNG pictures (run
// under Xvfb to see what a person sees).

#include "AppTestSupport.h"
#include "MainWindow.h"
#include "ProductListView.h"

#include "T1FileName.h"
#include "T1KnownProducts.h"

#include "map/LayersCtrl.h"
#include "map/TileGrid.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using AppTest::BoxRecorder;

class TestT1L23Road : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }
    QString inbox() const { return QStringLiteral(TEST_BUILD_DIR "/inbox"); }
    static int rowOf(QTableView *view, const QString &name)
    {
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->index(r, ProductListView::COL_FILENAME).data().toString() == name)
                return r;
        return -1;
    }
    static TalirData::ProductInfo *productOf(MainWindow &w, int type)
    {
        for (TalirData::ProductInfo *p : *w.library().GetProductList())
            if (int(p->ProductType) == type)
                return p;
        return nullptr;
    }
    // The colour-bar menu's entries without the check mark, and the checked one.
    static QStringList barEntries(MainWindow &w, int *checked = nullptr)
    {
        QStringList out;
        QAction *bar = w.findChild<QAction *>(QStringLiteral("menuColorBar"));
        if (!bar || !bar->menu())
            return out;
        int n = 0;
        for (QAction *a : bar->menu()->actions()) {
            if (a->isSeparator())
                continue;
            out << a->text();
            if (a->isChecked())
                ++n;
        }
        if (checked)
            *checked = n;
        return out;
    }

private slots:
    void everyTypeRegisteredAndDrawn();
};

void TestT1L23Road::everyTypeRegisteredAndDrawn()
{
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    QVERIFY2(AppTest::makeReadyBaseDir(base(), QStringLiteral(PROJECT_BINARY_DIR "/base")),
             "the build lays out the base directory");
    QDir(inbox()).removeRecursively();

    QVERIFY(QDir().mkpath(inbox()));
    for (int type = 2; type <= 12; ++type)
        QVERIFY(Fixture::writeKnownT1Product(type, inbox() + QLatin1Char('/') + Fixture::t1TypeFileName(type)));

    // Palette products show their code on the colour bar; the cloud flags
    // (one colour) and the radiance (RGB) none.
    QStringList codes{"C01S(L2)", "C02S(L2)", "C03S(L2)", "P01T", "P02T", "C01S(L3)", "C02S(L3)", "TRCF", "NDVI"};
    codes.sort();

    BoxRecorder boxes;
    {
        const std::unique_ptr<MainWindow> shown = AppTest::startShown();
        QVERIFY(shown);
        MainWindow &w = *shown;
        w.resize(1100, 800);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        AppTest::registerThroughDialog(w, boxes, inbox(), true);
        QVERIFY2(boxes.textsOf(QMessageBox::Warning).isEmpty(),
                 qPrintable(boxes.textsOf(QMessageBox::Warning).join('|')));
        QCOMPARE(w.library().GetProductList()->size(), 11);
        QCOMPARE(w.tableModel().productList.size(), 11);

        // Items chosen in the table's combo boxes, as a person does.
        QTableView *view = w.findChild<QTableView *>(QStringLiteral("listTableView"));
        const struct {
            int type;
            int item;
            const char *file;
        } chosen[] = {{5, 27, "retrieved27.bin"}, {6, 3, "retrieved3.bin"}, {7, 2, "image2.bin"},
                      {11, 5, "image5.bin"}};
        for (const auto &c : chosen) {
            const int row = rowOf(view, Fixture::t1TypeFileName(c.type));
            QVERIFY(row >= 0);
            auto *combo = qobject_cast<QComboBox *>(
                view->indexWidget(view->model()->index(row, ProductListView::COL_DISPITEM)));
            QVERIFY(combo);
            combo->setCurrentIndex(c.item);
            emit combo->textActivated(combo->currentText());
            TalirData::ProductInfo *p = productOf(w, c.type);
            QCOMPARE(p->dispItem, p->dispItemList.at(c.item));
            // Only the chosen item's file is left to draw.
            for (const QString &f : QDir(p->storagePath).entryList({"*.bin"}, QDir::Files))
                if (f != QLatin1String(c.file))
                    QVERIFY(QFile::rename(p->storagePath + "/" + f, p->storagePath + "/" + f + ".aside"));
        }
        // Every box checked (in the model: the view may sort checked rows
        // elsewhere while they are clicked).
        ProductListView &model = w.tableModel();
        for (int r = 0; r < model.rowCount(); ++r)
            QVERIFY(model.setData(model.index(r, 0), int(Qt::Checked), Qt::CheckStateRole));

        w.findChild<QPushButton *>(QStringLiteral("btnMapView"))->click();
        QVERIFY2(boxes.textsOf(QMessageBox::Warning).isEmpty(),
                 qPrintable(boxes.textsOf(QMessageBox::Warning).join('|')));
        QCOMPARE(w.layersCtrl()->GetLayerItemCount(), 11);
        for (const TalirData::ProductInfo *p : *w.library().GetProductList())
            QVERIFY2(p->isOnMap, qPrintable(p->fileName));
        QCOMPARE(QStringList(w.colorBarMap().keys()), codes);
        int checked = 0;
        QCOMPARE(barEntries(w, &checked), QStringList{"表示しない"} + codes);
        QCOMPARE(checked, 1);
        w.layersCtrl()->UpdateMapSlot(QGeoCoordinate(30.0, 139.0));
        AppTest::saveScreenshot(w, QStringLiteral("t1l23-01-every-type"));

        for (const auto &c : chosen) {
            TalirData::ProductInfo *p = productOf(w, c.type);
            for (const QString &f : QDir(p->storagePath).entryList({"*.aside"}, QDir::Files))
                QVERIFY(QFile::rename(p->storagePath + "/" + f, p->storagePath + "/" + f.chopped(6)));
        }
        w.findChild<QAction *>(QStringLiteral("actionTerm"))->trigger();
    }

    // Start again: every product with its display items, checked, drawn.
    AppTest::resetSettings();
    const std::unique_ptr<MainWindow> restarted = AppTest::startShown();
    QVERIFY(restarted);
    MainWindow &again = *restarted;
    again.resize(1100, 800);
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.library().GetProductList()->size(), 11);
    const QMap<int, int> items{{5, 28}, {6, 22}, {7, 4}, {11, 8}};
    for (const TalirData::ProductInfo *p : *again.library().GetProductList()) {
        QVERIFY(p->isLoadedFromList);
        QVERIFY(p->isChecked);
        QCOMPARE(p->dispItemList.size(), items.value(int(p->ProductType), 0));
    }
    again.findChild<QPushButton *>(QStringLiteral("btnMapView"))->click();
    QCOMPARE(again.layersCtrl()->GetLayerItemCount(), 11);
    QCOMPARE(QStringList(again.colorBarMap().keys()), codes);
    AppTest::saveScreenshot(again, QStringLiteral("t1l23-02-restarted"));
    QVERIFY2(boxes.textsOf(QMessageBox::Warning).isEmpty(), qPrintable(boxes.textsOf(QMessageBox::Warning).join('|')));
    again.close();
}

QTEST_MAIN(TestT1L23Road)
#include "tst_t1l23road.moc"
