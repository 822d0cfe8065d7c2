// The product table model: columns, texts, check boxes, colours and flags.

#include "AppTestSupport.h"
#include "ProductListView.h"

#include <QBrush>
#include <QSignalSpy>
#include <QtTest>

using AppTest::TestProduct;
using TalirData::BandType;
using TalirData::LevelType;

// Checks the product table model directly, with no view or proxy attached. The cases with rows put
// pointers to local products straight into the model's public productList, then read cells,
// colours and flags through the item model interface. Writes go through setData() and the reset
// methods, and their effect is checked on the product itself, since the model shows the product's
// own fields. The list is filled without row-insertion signals, so it has to be complete before an
// index is taken.
class TestTableModel : public QObject
{
    Q_OBJECT

private slots:
    void emptyListHasTitledColumns();
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs that one once
    // per row.
    void cellTexts_data();
    void cellTexts();
    void displayItemCell_data();
    void displayItemCell();
    void checkBoxes();
    void onMapRowsAreColoured();
    void flagsAndAlignment();
    void resetFlags();
};

void TestTableModel::emptyListHasTitledColumns()
{
    ProductListView model;
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 14);
    // A title's position is its column number. Column 0 holds the check boxes and has an empty
    // title.
    const QStringList titles{QString(), "衛星名", "センサ", "バンド", "処理レベル", "コード", "パス番号", "シーン",
                             "フレーム", "観測開始時刻", "観測終了時刻", "表示項目", "Viewer", "ファイル名"};
    for (int c = 0; c < 14; ++c)
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), titles.at(c));
    // Sections run from 0 to 13. Anything past them, the vertical header and other roles give an
    // invalid variant, not an empty string.
    QVERIFY(!model.headerData(14, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

void TestTableModel::cellTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("satellite");
    QTest::addColumn<QString>("sensor");
    // Band and level travel as int, which needs no metatype declaration, and are cast back to
    // their enums in the test.
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("scene");
    QTest::addColumn<QStringList>("expected"); // columns 1 to 8, 12
    // -999 stands for "no value" and shows as "-", here for the scene. The next row has pass 0,
    // which is a real number and shows as "0".
    QTest::newRow("first satellite imager")
        << 1 << "TALIR" << "CAI" << int(BandType::OTHER) << int(LevelType::L1B) << 32 << -999
        << QStringList{"TALIR", "CAI", "-", "L1B", "TRB0", "32", "-", "-", ""};
    // The stored names TALIR2 and FTS2 appear with a hyphen in the table.
    QTest::newRow("second satellite spectrometer")
        << 16 << "TALIR2" << "FTS2" << int(BandType::SWIR) << int(LevelType::L1B) << 0 << 7
        << QStringList{"TALIR-2", "FTS-2", "SWIR", "L1B", "TRB0", "0", "7", "-", ""};
    // The common band has no text of its own and shows "-", as does the viewer column for this
    // type.
    QTest::newRow("common band, level 2, no viewer")
        << 22 << "TALIR2" << "CAI2" << int(BandType::COMMON) << int(LevelType::L2) << -999 << -999
        << QStringList{"TALIR-2", "CAI-2", "-", "L2", "TRB0", "-", "-", "-", "-"};
    // Lower-case names are not recognised, so they pass through without the hyphen. Level 9 gets
    // no name and shows "-".
    QTest::newRow("names compared exactly")
        << 26 << "talir2" << "cai2" << int(BandType::FWD) << 9 << 5 << 6
        << QStringList{"talir2", "cai2", "FWD", "-", "TRB0", "5", "6", "-", "-"};
}

void TestTableModel::cellTexts()
{
    QFETCH(int, type);
    QFETCH(QString, satellite);
    QFETCH(QString, sensor);
    QFETCH(int, band);
    QFETCH(int, level);
    QFETCH(int, pass);
    QFETCH(int, scene);
    QFETCH(QStringList, expected);
    TestProduct p(TalirData::ProductType(type), QStringLiteral("file_name.h5"));
    p.satelliteName = satellite;
    p.sensorName = sensor;
    p.band = BandType(band);
    p.Level = LevelType(level);
    p.code = QStringLiteral("TRB0");
    p.pass = pass;
    p.scene = scene;
    p.startDate = QStringLiteral("2020/01/02 03:04:05.678");
    p.endDate = QStringLiteral("2020/01/02 03:14:05.999");
    ProductListView model;
    model.productList << &p;
    QStringList got;
    // The order must match the expected list. Columns 0, 9, 10 and 13 are checked separately
    // below, and column 11 has a test of its own.
    for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 12})
        got << model.data(model.index(0, c)).toString();
    QCOMPARE(got, expected);
    QCOMPARE(model.data(model.index(0, 9)).toString(), QStringLiteral("2020/01/02 03:04:05"));
    // The fraction is cut off, not rounded: 03:14:05.999 stays 03:14:05.
    QCOMPARE(model.data(model.index(0, 10)).toString(), QStringLiteral("2020/01/02 03:14:05"));
    QCOMPARE(model.data(model.index(0, 13)).toString(), QStringLiteral("file_name.h5"));
    // The check box column has no text; its state is given under Qt::CheckStateRole only.
    QVERIFY(!model.data(model.index(0, 0)).isValid());
    // Numbers stay numbers, so that the proxy sorts them as such.
    if (pass != -999)
        QCOMPARE(model.data(model.index(0, 6)).type(), QVariant::Int);
}

void TestTableModel::displayItemCell_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("editable");
    // The list decides whether the cell can be edited: two entries make it editable, one or none
    // do not. The text depends on both: no item gives "-", an item with a list gives an empty
    // text, and an item without a list is shown itself.
    QTest::newRow("no item") << "" << QStringList{"a", "b"} << "-" << true;
    QTest::newRow("a selector covers it") << "b" << QStringList{"a", "b"} << "" << true;
    QTest::newRow("one entry") << "a" << QStringList{"a"} << "" << false;
    QTest::newRow("item alone") << "XCO2" << QStringList{} << "XCO2" << false;
}

void TestTableModel::displayItemCell()
{
    QFETCH(QString, item);
    QFETCH(QStringList, items);
    QFETCH(QString, expected);
    QFETCH(bool, editable);
    TestProduct p(TalirData::T1L2CAI_CLDM);
    p.dispItem = item;
    p.dispItemList = items.toVector();
    ProductListView model;
    model.productList << &p;
    const QModelIndex cell = model.index(0, 11);
    QCOMPARE(model.data(cell).toString(), expected);
    QCOMPARE(bool(model.flags(cell) & Qt::ItemIsEditable), editable);
    // Runs for the rows that are not editable too: the flag guides views, while setData() still
    // accepts the value. "chosen" is in none of the lists, so the text is stored without being
    // looked up.
    QVERIFY(model.setData(cell, QStringLiteral("chosen"), Qt::DisplayRole));
    QCOMPARE(p.dispItem, QStringLiteral("chosen"));
}

void TestTableModel::checkBoxes()
{
    TestProduct p(TalirData::T1L1BCAI);
    ProductListView model;
    model.productList << &p;
    const QModelIndex box = model.index(0, 0);
    QCOMPARE(model.data(box, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!model.data(model.index(0, 1), Qt::CheckStateRole).isValid());

    // Has to exist before the first setData() call, or that call's signal would go uncounted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(box, int(Qt::Checked), Qt::CheckStateRole));
    QVERIFY(p.isChecked);
    QCOMPARE(model.data(box, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(changed.count(), 1);
    // Only Qt::Checked ticks the product; the partial state clears it.
    QVERIFY(model.setData(box, int(Qt::PartiallyChecked), Qt::CheckStateRole));
    QVERIFY(!p.isChecked);

    // Other columns and roles change nothing.
    p.isChecked = true;
    // The flag was set again just before, so a wrongly accepted Unchecked would show in the last
    // check.
    QVERIFY(!model.setData(box, int(Qt::Unchecked), Qt::EditRole));
    // No role is passed, so this uses the default, Qt::EditRole, on the code column.
    QVERIFY(!model.setData(model.index(0, 5), QStringLiteral("X")));
    QVERIFY(p.isChecked);
}

void TestTableModel::onMapRowsAreColoured()
{
    TestProduct a(TalirData::T1L1BCAI), b(TalirData::T1L1BCAI);
    a.isOnMap = true;
    ProductListView model;
    model.productList << &a << &b;
    // The colour belongs to the whole row, so all 14 columns are compared, the check box column
    // included.
    for (int c = 0; c < 14; ++c) {
        QCOMPARE(model.data(model.index(0, c), Qt::BackgroundRole).value<QBrush>().color(), QColor("#4fa2a9"));
        QCOMPARE(model.data(model.index(1, c), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    }
    // Clears the on-map flag, and the background falls back to white because it is worked out from
    // that flag.
    model.initViewList();
    QCOMPARE(model.data(model.index(0, 3), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
}

void TestTableModel::flagsAndAlignment()
{
    TestProduct p(TalirData::T1L1BCAI);
    ProductListView model;
    model.productList << &p;
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    QVERIFY(model.flags(model.index(0, 4)) & Qt::ItemIsSelectable);
    QVERIFY(!(model.flags(model.index(0, 4)) & Qt::ItemIsUserCheckable));
    // The file name asks for vertical centring only, which leaves it at the default horizontal
    // side; the sensor column is centred both ways.
    QCOMPARE(model.data(model.index(0, 13), Qt::TextAlignmentRole).toInt(), int(Qt::AlignVCenter));
    QCOMPARE(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QVERIFY(!model.data(model.index(0, 2), Qt::ToolTipRole).isValid());
}

void TestTableModel::resetFlags()
{
    TestProduct p(TalirData::T1L1BCAI);
    p.isChecked = true;
    p.isOnMap = true;
    ProductListView model;
    model.productList << &p;
    model.initViewList();
    // This reset takes products off the map but keeps the user's ticks.
    QVERIFY(p.isChecked && !p.isOnMap);
    // Set again so that init() has both flags to clear.
    p.isOnMap = true;
    model.init();
    QVERIFY(!p.isChecked && !p.isOnMap);
}

QTEST_MAIN(TestTableModel)
#include "tst_tablemodel.moc"
