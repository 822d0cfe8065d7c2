/*
 * Drives the colour settings dialog through its real child widgets and checks what it shows, which
 * boxes it raises and what it writes to the user ini files. Tests start with the fixture's enter,
 * build a dialog on the stack and, apart from those on the bare form, call init to load the
 * settings into the editors. Edits go in through editor setters or clicks, a ModalDriver set up
 * beforehand answers the modal boxes, and results are read from the files, the settings singletons
 * or the editors. The singletons are shared by the whole process, so files must be prepared before
 * the settings are first fetched, and the state is reset after a test.
 */
#include "ModalDriver.h"
#include "SettingsFixture.h"

#include "DialogColorSetting.h"

#include "widgets/FormColor.h"
#include "widgets/FormColorPaletteSetting.h"
#include "widgets/FormRGBBand.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace SettingsFixture;
using CstmForm::FormColor;
using CstmForm::FormColorPaletteSetting;
using CstmForm::FormRGBBand;

namespace {

// The message constants are compared with the box texts character by character, so a change of
// wording, punctuation or line break in the dialog has to be repeated here.
const QString kDiscard = QString::fromUtf8("編集中のカラー設定は保存されませんが、よろしいでしょうか？");
const QString kApply = QString::fromUtf8("現在、地図上に表示中の観測データのカラー設定も変更します。\nカラ\u2015設定変更しますか？");
const QString kMapBands = QString::fromUtf8(
    "[MapView]の[TALIR-2 CAI-2 L1B Product]のバンド設定は\nband1～band5 もしくは band6～band10の組み合わせで設定して下さい。");
const QString kViewerBands = QString::fromUtf8(
    "[Viewer]の[TALIR-2 CAI-2 L1B Product]のバンド設定は\nband1～band5 もしくは band6～band10の組み合わせで設定して下さい。");
const QString kMapSaveFailed = QString::fromUtf8("カラ\u2015設定の保存に失敗しました。\nmapColorSetting.iniへの出力に失敗\n");
const QString kViewerSaveFailed = QString::fromUtf8("カラ\u2015設定の保存に失敗しました。\nviewerColorSetting.iniへの出力に失敗\n");

// Looks up a descendant by type and object name and aborts the whole run if there is none, so
// callers use the result unchecked. The root may be an editor instead of the dialog: names such as
// pushButton or cmbBandR occur in several editors and are unique only inside one of them.
template <typename T>
T *child(QWidget &w, const QString &name)
{
    // findChild searches recursively, so widgets nested in tabs and stacked pages are found from
    // the dialog, including those on pages that are not current.
    T *found = w.findChild<T *>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

// Answers a question with the given button and any other box with OK.
ModalDriver::Action answer(QMessageBox::StandardButton button)
{
    // The button is captured by value because the action runs later, when a box is open and this
    // function has long returned.
    return [button](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return;
        // button returns null when the box lacks that standard button. That lets one driver answer
        // Yes to the question and then OK to the error box that follows it, as bandChecks and
        // saveFailuresNameTheFile need.
        QAbstractButton *b = box->button(button);
        if (!b)
            b = box->button(QMessageBox::Ok);
        b->click();
    };
}

// Builds a palette whose stops differ in colour as well as in value: the hue starts at the given
// angle and advances by 40 degrees per stop, wrapping at 360. For example, stops(5, {1, 2}) has
// band 5 and two stops, value 1 at hue 0 and value 2 at hue 40.
tag_ColorPalette stops(int band, std::initializer_list<double> values, int hue = 0)
{
    tag_ColorPalette p{band, {}};
    int i = 0;
    for (double v : values)
        p.colorCodes.append({QColor::fromHsv((hue + 40 * i++) % 360, 200, 250, 255), v});
    return p;
}

// Writes a user map file and a user viewer file whose every entry differs
// from the shipped defaults, and from each other.
void writeDistinctUserFiles()
{
    // Edits the live settings object in place and saves it, so no separate ini text has to be kept
    // in step with the format.
    MapColorSetting *map = MapColorSetting::getData();
    int n = 0;
    for (auto member : allPalettes()) {
        ++n;
        // The counter goes into both values and hues, so a palette loaded into the wrong editor is
        // noticed. The second member gets the values 2, 4.5 and 8 with a starting hue of 14.
        map->*member = stops(0, {n * 1.0, n * 2.0 + 0.5, n * 4.0}, n * 7);
    }
    // Keys 1 to 4 and 5 to 8 both carry bands 1 to 4, so key 7 has band 3. Its upper value is 0.7
    // and its starting hue 77, which keeps it apart from key 3 with the same band.
    for (int key = 1; key <= 8; ++key)
        map->TRCF[key] = stops(key <= 4 ? key : key - 4, {0, 0.1 * key}, key * 11);
    // The four switchable entries are split on purpose between the modes: TRB0 and CAI2L1AB are
    // stored as one-band palettes with bands 3 and 7, CAI2L1AF and CAI2L1B as RGB composites.
    // loadersFillEveryEditor relies on this split and on these band numbers.
    map->TRB0 = {false, {}, stops(3, {10, 20, 30})};
    map->CAI2L1AF = {true, {{4, 1, 2}, {3, 3, 4}, {2, 5, 6}}, {}};
    map->CAI2L1AB = {false, {}, stops(7, {-1, 1})};
    map->CAI2L1B = {true, {{10, 0, 11}, {9, 0, 12}, {8, 0, 13}}, {}};
    map->TRCL = {{2, 7, 8}, {1, 9, 10}, {4, 11, 12}};
    map->CLDM_cloudColor = QColor(10, 20, 30, 40);
    map->CLDD_cloudColor = QColor(50, 60, 70, 80);
    map->TCAP_cloudColor = QColor(90, 100, 110, 120);
    QVERIFY(map->SaveIniFile());
    ViewColorSetting *view = ViewColorSetting::getData();
    view->TRB0 = {{4, 1, 100}, {3, 2, 200}, {2, 3, 300}};
    view->CAI2L1AF = {{1, 4, 400}, {2, 5, 500}, {3, 6, 600}};
    view->CAI2L1AB = {{9, 7, 700}, {8, 8, 800}, {7, 9, 900}};
    view->CAI2L1B = {{6, 10, 1000}, {7, 11, 1100}, {8, 12, 1200}};
    QVERIFY(view->SaveIniFile());
    // Drops the objects edited above, so later calls have to fetch the settings anew. The pointers
    // map and view must not be used beyond this point.
    resetSingletons();
}

// Ties an editor's object name to the settings member it edits. The pointer to member lets one
// table serve several settings objects: current, default and expected values are all reached
// through the same entry.
struct PaletteWidget {
    const char *name;
    tag_ColorPalette MapColorSetting::*member;
};

// Holds the palettes that have an editor of their own and no band choice. The reflectance palettes
// are reached by key through reflectanceEditor, and the four entries with an RGB or one-band mode
// are tested separately. A new plain palette needs a row here to be covered by both the load and
// the save test.
const QVector<PaletteWidget> kPaletteWidgets = {
    {"wtColorBar_MapCAI_4", &MapColorSetting::NDVI},
    {"wtColor_AERP_0", &MapColorSetting::AERP_AOT550_Land},
    {"wtColor_AERP_1", &MapColorSetting::AERP_AOT1600_Land},
    {"wtColor_AERP_2", &MapColorSetting::AERP_AOT550_Ocean},
    {"wtColor_AERP_3", &MapColorSetting::AERP_AOT1600_Ocean},
    {"wtColor_AERP_4", &MapColorSetting::AERP_angstromEXP},
    {"wtColor_AERP_5", &MapColorSetting::AERP_BCMass},
    {"wtColor_AERP_6", &MapColorSetting::AERP_PM2_5},
    {"wtColorBar_MapFTS_0", &MapColorSetting::C01SL2},
    {"wtColorBar_MapFTS_1", &MapColorSetting::C02SL2},
    {"wtColorBar_MapFTS_2", &MapColorSetting::C03SL2},
    {"wtColorBar_MapFTS_3", &MapColorSetting::P01T},
    {"wtColorBar_MapFTS_4", &MapColorSetting::P02T},
    {"wtColorBar_MapFTS_5", &MapColorSetting::C01SL3},
    {"wtColorBar_MapFTS_6", &MapColorSetting::C02SL3},
    {"wtColorBar_MapFTS_7_0", &MapColorSetting::SWPR_XCO2},
    {"wtColorBar_MapFTS_7_1", &MapColorSetting::SWPR_XCH4},
    {"wtColorBar_MapFTS_7_2", &MapColorSetting::SWPR_XCO},
    {"wtColorBar_MapFTS_8_0", &MapColorSetting::SWFP_XCO2},
    {"wtColorBar_MapFTS_8_1", &MapColorSetting::SWFP_XCH4},
    {"wtColorBar_MapFTS_8_2", &MapColorSetting::SWFP_XCO},
    {"wtColorBar_MapFTS_8_3", &MapColorSetting::SWFP_XH2O},
    {"wtColorBar_MapFTS_10_0", &MapColorSetting::TTGP_temp},
    {"wtColorBar_MapFTS_10_1", &MapColorSetting::TTGP_CO2},
    {"wtColorBar_MapFTS_10_2", &MapColorSetting::TTGP_CH4},
    {"wtColorBar_MapFTS_10_3", &MapColorSetting::TTGP_H2O},
};

// Maps the keys 1 to 8 of TRCF to editor names. The first name has no underscore before its digit,
// so it cannot come from the pattern: key 1 gives wtColorBar_Ref0, key 2 gives wtColorBar_Ref_1
// and key 8 gives wtColorBar_Ref_7.
QString reflectanceEditor(int key)
{
    return key == 1 ? QString("wtColorBar_Ref0") : QString("wtColorBar_Ref_%1").arg(key - 1);
}

// Compares the stops alone by giving both sides band 0. The band of an entry can come from a combo
// box beside the palette editor, so the band the editor returns is left out.
bool sameStops(const tag_ColorPalette &a, const tag_ColorPalette &b)
{
    return samePalette({0, a.colorCodes}, {0, b.colorCodes});
}

} // namespace

// Qt Test runs the private slots as test functions, except cleanup and those ending in _data,
// which supply the rows for the slot of the same name. A new test therefore has to be declared in
// this section.
class TstDialogColorSetting : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and after each data row. The dialog is a local of the test and
    // is already destroyed by then, so it never outlives the settings it was loaded from.
    void cleanup() { resetSingletons(); }

    void formAndStartState()
    {
        enter("form", true);
        // init is not called here, so the checks see what the constructor alone sets up.
        DialogColorSetting d;
        QCOMPARE(d.windowTitle(), QString::fromUtf8("カラ\u2015設定"));
        // Fixed in size: 554 high, and at least 1000 wide (wider when the
        // product names need it).
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QCOMPARE(d.minimumHeight(), 554);
        QVERIFY(d.minimumWidth() >= 1000);
        QVERIFY(!(d.windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(d.styleSheet().contains("#4fa2a9"));
        QCOMPARE(child<QTabWidget>(d, "tabColorWidget")->currentWidget()->objectName(), QString("tabMap"));
        // The trailing blank belongs to the expected label; the comparison does not trim.
        QCOMPARE(child<QTabWidget>(d, "tabMapColor")->tabText(1), QString("FTS/FTS-2(L2/L3) "));

        const std::pair<const char *, int> tables[] = {{"tableWidget", 10}, {"tableFTS", 11}, {"tableViewCAI", 4}};
        for (const auto &t : tables) {
            auto *table = child<QTableWidget>(d, t.first);
            QCOMPARE(table->rowCount(), t.second);
            QCOMPARE(table->horizontalHeaderItem(0)->text(), QString::fromUtf8("コード"));
            QCOMPARE(table->horizontalHeaderItem(1)->text(), QString::fromUtf8("プロダクト"));
            QCOMPARE(table->currentRow(), 0);
            QVERIFY(!(table->item(0, 1)->flags() & Qt::ItemIsEditable));
            QVERIFY(table->columnWidth(0) >= 60);
        }
        QCOMPARE(child<QTableWidget>(d, "tableWidget")->item(9, 1)->text(),
                 QString::fromUtf8("TALIR-2 ZANTO-CAI-2 L2 エアロソル特性プロダクト"));
        QCOMPARE(child<QTableWidget>(d, "tableFTS")->item(0, 0)->text(), QString("C01S(L2)"));
        QCOMPARE(child<QListWidget>(d, "listWidgetAERP")->item(0)->text(),
                 QString::fromUtf8("エアロソル光学的厚さ(波長550nm)(陸) "));
        QCOMPARE(child<QListWidget>(d, "listWidgetTRCF")->count(), 8);
        // Both the outer stacks, which follow the tables, and the inner ones, which follow the
        // lists, have to start on page 0, matching the first row selected in the tables.
        for (const char *stack : {"stackedWidgetCAI", "stackedWidgetFTS", "stackedWidget_Viewer", "stackedWidget_Ref",
                                  "stackedWidget_Aerp", "stackedWidgetFTS_7", "stackedWidgetFTS_8", "stackedWidget_FTS_9"})
            QCOMPARE(child<QStackedWidget>(d, stack)->currentIndex(), 0);
        for (const char *radio : {"rdbRGB", "rdbRGB_5", "rdbRGB_6", "rdbRGB_7"})
            QVERIFY(child<QRadioButton>(d, radio)->isChecked());
        QCOMPARE(child<QRadioButton>(d, "rdbOneBand")->text(), QString::fromUtf8("疑似カラ\u2015表示"));
    }

    void bandLists()
    {
        enter("bands", true);
        DialogColorSetting d;
        // Gives the first and last band offered by an editor, both inclusive. The RGB editors for
        // a single view stop one band short of the combo box beside them: cmbBand_6 runs from
        // band6 to band10, widgetRGB_6 only to band9.
        const struct {
            const char *editor;
            int first;
            int last;
        } cases[] = {
            {"widgetRGB_0", 1, 4},     {"cmbBand_0", 1, 5},       {"widgetRGB_2", 1, 4},
            {"widgetRGB_5", 1, 4},     {"cmbBand_5", 1, 5},       {"widgetRGB_6", 6, 9},
            {"cmbBand_6", 6, 10},      {"widgetRGB_7", 1, 10},    {"cmbBand_7", 1, 10},
            {"widgetRGB_CAI_0", 1, 4}, {"widgetRGB_CAI_1", 1, 4}, {"widgetRGB_CAI_2", 6, 9},
            {"widgetRGB_CAI_3", 1, 10},
        };
        for (const auto &c : cases) {
            QWidget *w = child<QWidget>(d, c.editor);
            // A name in the table is either a single combo box or an RGB form with one combo box
            // per channel. The cast tells them apart, and for a form all three channels must offer
            // the same list.
            const QList<QComboBox *> combos = qobject_cast<QComboBox *>(w)
                ? QList<QComboBox *>{static_cast<QComboBox *>(w)}
                : QList<QComboBox *>{child<QComboBox>(*w, "cmbBandR"), child<QComboBox>(*w, "cmbBandG"),
                                     child<QComboBox>(*w, "cmbBandB")};
            QStringList expected;
            for (int b = c.first; b <= c.last; ++b)
                expected << QString("band%1").arg(b);
            for (QComboBox *combo : combos) {
                QStringList items;
                for (int i = 0; i < combo->count(); ++i)
                    items << combo->itemText(i);
                // The lists are compared whole, so a missing, extra or misplaced band fails. The
                // editor name is passed as the message because the loop would otherwise hide which
                // case broke.
                QVERIFY2(items == expected, c.editor);
            }
        }
    }

    void pagesFollowSelection()
    {
        enter("pages", true);
        DialogColorSetting d;
        // Selecting a cell from code emits the same change signal as a user's selection, so no
        // mouse events are needed. Different columns are used in this test, since only the row may
        // decide the page.
        child<QTableWidget>(d, "tableFTS")->setCurrentCell(7, 1);
        QCOMPARE(child<QStackedWidget>(d, "stackedWidgetFTS")->currentWidget()->objectName(), QString("pageFTS_7"));
        child<QListWidget>(d, "listWidgetSWPR")->setCurrentRow(2);
        QCOMPARE(child<QStackedWidget>(d, "stackedWidgetFTS_7")->currentWidget()->objectName(),
                 QString("pageMapFTS_7_2"));
        child<QTableWidget>(d, "tableWidget")->setCurrentCell(3, 0);
        QCOMPARE(child<QStackedWidget>(d, "stackedWidgetCAI")->currentWidget()->objectName(), QString("pageCAI_3"));
        child<QListWidget>(d, "listWidgetTRCF")->setCurrentRow(7);
        QCOMPARE(child<QStackedWidget>(d, "stackedWidget_Ref")->currentWidget()->objectName(), QString("pageCAI_3_7"));
        child<QTableWidget>(d, "tableViewCAI")->setCurrentCell(3, 0);
        QCOMPARE(child<QStackedWidget>(d, "stackedWidget_Viewer")->currentWidget()->objectName(), QString("page_3"));

        // A click switches the inner page; setChecked from code does not.
        auto *stack = child<QStackedWidget>(d, "stackedWidget_0");
        child<QRadioButton>(d, "rdbOneBand")->click();
        QCOMPARE(stack->currentIndex(), 1);
        // setChecked emits toggled but not clicked, so the button is now checked while the stack
        // still shows page 1. The click that follows lands on a button that is already checked and
        // still emits clicked, which brings page 0 back. Code that sets the mode without a click
        // therefore has to set the page as well.
        child<QRadioButton>(d, "rdbRGB")->setChecked(true);
        QCOMPARE(stack->currentIndex(), 1);
        child<QRadioButton>(d, "rdbRGB")->click();
        QCOMPARE(stack->currentIndex(), 0);
        child<QRadioButton>(d, "rdbOneBand_7")->click();
        QCOMPARE(child<QStackedWidget>(d, "stackedWidget_7")->currentIndex(), 1);
    }

    // Every editor shows the current value of its entry and offers the
    // default one behind its default button.
    void loadersFillEveryEditor()
    {
        enter("load", true);
        // Must come before the settings are fetched and the dialog is built, because it replaces
        // the user files and resets the singletons at its end.
        writeDistinctUserFiles();
        MapColorSetting *current = MapColorSetting::getData();
        MapColorSetting *defaults = MapColorSetting::getDefaultData();
        QVERIFY(current && defaults && current != defaults);
        DialogColorSetting d;
        d.init();

        for (const PaletteWidget &p : kPaletteWidgets) {
            auto *editor = child<FormColorPaletteSetting>(d, p.name);
            QVERIFY2(sameStops(editor->GetParamFromForm(), current->*p.member), p.name);
            // The dialog is never shown in this test, and click still works: it needs an enabled
            // button, not a visible one. The check before the click covers the current value, the
            // one after it the default handed over with it.
            child<QPushButton>(*editor, "pushButton")->click();
            QVERIFY2(sameStops(editor->GetParamFromForm(), defaults->*p.member), p.name);
        }
        for (int key = 1; key <= 8; ++key) {
            auto *editor = child<FormColorPaletteSetting>(d, reflectanceEditor(key));
            QVERIFY(sameStops(editor->GetParamFromForm(), current->TRCF[key]));
        }
        QCOMPARE(child<FormColor>(d, "cloud_1")->Getcolor(), current->CLDM_cloudColor);
        QCOMPARE(child<FormColor>(d, "cloud_8")->Getcolor(), current->CLDD_cloudColor);
        QCOMPARE(child<FormColor>(d, "widgetColor_9")->Getcolor(), current->TCAP_cloudColor);
        // sameStops cannot be used for composites; sameRGB compares the RGB value of the form with
        // the stored one.
        QVERIFY(sameRGB(child<FormRGBBand>(d, "widgetRGB_2")->GetBandFromForm(), current->TRCL));

        // TRB0 in palette mode: one-band radio and page, band3 selected, the
        // RGB editor showing the default composite.
        QVERIFY(child<QRadioButton>(d, "rdbOneBand")->isChecked());
        QCOMPARE(child<QStackedWidget>(d, "stackedWidget_0")->currentIndex(), 1);
        QCOMPARE(child<QComboBox>(d, "cmbBand_0")->currentText(), QString("band3"));
        QVERIFY(sameStops(child<FormColorPaletteSetting>(d, "wtColorBar_MapCAI_0")->GetParamFromForm(),
                          current->TRB0.colorPalette));
        QVERIFY(sameRGB(child<FormRGBBand>(d, "widgetRGB_0")->GetBandFromForm(), defaults->TRB0.rgbColor));
        // Band 7 was stored with the CAI2L1AB palette, so the combo box must show band7 and the
        // inner stack its one-band page.
        QCOMPARE(child<QComboBox>(d, "cmbBand_6")->currentText(), QString("band7"));
        QCOMPARE(child<QStackedWidget>(d, "stackedWidget_6")->currentIndex(), 1);
        // CAI-2 L1A FWD and L1B in RGB mode.
        QVERIFY(child<QRadioButton>(d, "rdbRGB_5")->isChecked());
        QVERIFY(sameRGB(child<FormRGBBand>(d, "widgetRGB_5")->GetBandFromForm(), current->CAI2L1AF.rgbColor));
        QVERIFY(sameRGB(child<FormRGBBand>(d, "widgetRGB_7")->GetBandFromForm(), current->CAI2L1B.rgbColor));
        child<QPushButton>(*child<FormRGBBand>(d, "widgetRGB_7"), "btnDefault")->click();
        QVERIFY(sameRGB(child<FormRGBBand>(d, "widgetRGB_7")->GetBandFromForm(), defaults->CAI2L1B.rgbColor));

        ViewColorSetting *view = ViewColorSetting::getData();
        QVERIFY(sameRGB(child<FormRGBBand>(d, "widgetRGB_CAI_0")->GetBandFromForm(), view->TRB0));
        QVERIFY(sameRGB(child<FormRGBBand>(d, "widgetRGB_CAI_1")->GetBandFromForm(), view->CAI2L1AF));
        QVERIFY(sameRGB(child<FormRGBBand>(d, "widgetRGB_CAI_2")->GetBandFromForm(), view->CAI2L1AB));
        QVERIFY(sameRGB(child<FormRGBBand>(d, "widgetRGB_CAI_3")->GetBandFromForm(), view->CAI2L1B));

        // Tooltips, and the default buttons hidden on the four mode pages.
        auto *fts = child<QTableWidget>(d, "tableFTS");
        QCOMPARE(fts->item(10, 0)->toolTip(), fts->item(10, 1)->text());
        QCOMPARE(fts->item(10, 1)->toolTip(), fts->item(10, 1)->text());
        // isHidden reports an explicit hide and so gives a useful answer while the dialog is not
        // shown. isVisible would be false for all of these buttons and could not tell the last
        // check from the others.
        for (const char *name : {"wtColorBar_MapCAI_0", "wtColorBar_MapCAI_5", "wtColorBar_MapCAI_6", "wtColorBar_MapCAI_7"})
            QVERIFY(child<QPushButton>(*child<QWidget>(d, name), "pushButton")->isHidden());
        QVERIFY(!child<QPushButton>(*child<QWidget>(d, "wtColorBar_MapCAI_4"), "pushButton")->isHidden());
    }

    // Edits made through the editors reach the user files: every entry is
    // read back from the files and compared with what was entered.
    void appliedEditsReachTheFiles()
    {
        enter("save", true);
        DialogColorSetting d;
        d.init();
        d.show();
        QSignalSpy applied(&d, &DialogColorSetting::apply_signal);

        // This is a copy, not a reference, so saving cannot change it along with the singleton.
        // Edits below are made twice, once in an editor and once here, and entries left alone keep
        // their loaded values.
        MapColorSetting expected = *MapColorSetting::getData();
        int n = 0;
        for (const PaletteWidget &p : kPaletteWidgets) {
            ++n;
            expected.*p.member = stops(0, {-n * 0.5, n * 3.0, n * 10.0}, n * 13);
            // The same palette is passed as current and as default value, as the default button
            // plays no part in this test.
            child<FormColorPaletteSetting>(d, p.name)->SetParam(expected.*p.member, expected.*p.member);
        }
        for (int key = 1; key <= 8; ++key) {
            expected.TRCF[key] = stops(key <= 4 ? key : key - 4, {0, 0.5, key * 1.0}, key * 17);
            child<FormColorPaletteSetting>(d, reflectanceEditor(key))->SetParam(expected.TRCF[key], expected.TRCF[key]);
        }
        // One range typed into the range dialog: the aerosol palette keeps
        // its hundredths.
        {
            // The range is typed as 0.05 to 0.95 over stops at 0, 0.5 and 1. Since 0.5 is the
            // middle of both ranges, the inner stop is expected to stay there while the outer two
            // move. This replaces the value the loop above expected for the same entry.
            auto *aot = child<FormColorPaletteSetting>(d, "wtColor_AERP_0");
            aot->SetParam(stops(0, {0, 0.5, 1}), stops(0, {0, 1}));
            // The driver has to exist before the click, because the click does not return until
            // the modal dialog is closed. The braces end its life before the next driver is
            // created.
            ModalDriver driver(ModalDriver::typeRange("0.05", "0.95"));
            child<QPushButton>(*aot, "btnEdit")->click();
            QCOMPARE(driver.count(), 1);
            expected.AERP_AOT550_Land = stops(0, {0.05, 0.5, 0.95});
        }
        // TRB0 switched to one band with band5; CAI-2 L1A BWD to RGB.
        child<QRadioButton>(d, "rdbOneBand")->click();
        child<QComboBox>(d, "cmbBand_0")->setCurrentText("band5");
        // The palette is handed over with band 9 although band5 is selected. The expected entry
        // has band 5, which shows that the stored band comes from the combo box and not from the
        // palette.
        child<FormColorPaletteSetting>(d, "wtColorBar_MapCAI_0")->SetParam(stops(9, {1, 2}), stops(0, {0, 1}));
        expected.TRB0 = {false, {}, stops(5, {1, 2})};
        child<QRadioButton>(d, "rdbRGB_6")->click();
        child<FormRGBBand>(d, "widgetRGB_6")->setBand({{9, 1, 2}, {8, 3, 4}, {6, 5, 6}});
        expected.CAI2L1AB = {true, {{9, 1, 2}, {8, 3, 4}, {6, 5, 6}}, {}};
        // A CAI-2 L1B cut-off typed through the RGB form.
        {
            ModalDriver driver(ModalDriver::typeRange("12", "345"));
            // btnEditG belongs to the green channel, so only G.min and G.max change in the
            // expected value; the red and blue cut-offs and all three bands must survive the edit.
            child<QPushButton>(*child<FormRGBBand>(d, "widgetRGB_7"), "btnEditG")->click();
        }
        expected.CAI2L1B.rgbColor.G.min = 12;
        expected.CAI2L1B.rgbColor.G.max = 345;
        child<FormRGBBand>(d, "widgetRGB_2")->setBand({{4, -1, 1}, {3, 0, 2}, {2, 0, 3}});
        expected.TRCL = {{4, -1, 1}, {3, 0, 2}, {2, 0, 3}};
        {
            ModalDriver driver(ModalDriver::pickColor(QColor(1, 2, 3)));
            child<QPushButton>(*child<FormColor>(d, "cloud_1"), "btnColorEdit")->click();
        }
        expected.CLDM_cloudColor = QColor(1, 2, 3);
        // The alpha of 7 is deliberate: it checks that transparency reaches the file as well as
        // the three colour components.
        child<FormColor>(d, "cloud_8")->SetColor(QColor(4, 5, 6, 7));
        expected.CLDD_cloudColor = QColor(4, 5, 6, 7);
        child<FormColor>(d, "widgetColor_9")->SetColor(QColor(8, 9, 10));
        expected.TCAP_cloudColor = QColor(8, 9, 10);

        ViewColorSetting expectedView = *ViewColorSetting::getData();
        const char *viewerEditors[] = {"widgetRGB_CAI_0", "widgetRGB_CAI_1", "widgetRGB_CAI_2", "widgetRGB_CAI_3"};
        // The editor names, these member pointers and the values below are matched by index, so
        // the three arrays must keep the same order.
        tag_RGBColor ViewColorSetting::*viewerMembers[] = {&ViewColorSetting::TRB0, &ViewColorSetting::CAI2L1AF,
                                                           &ViewColorSetting::CAI2L1AB, &ViewColorSetting::CAI2L1B};
        // The last set has to pass the view check made on saving. Its bands 10, 9 and 6 all lie in
        // band6 to band10, so it is accepted even though they are neither adjacent nor in rising
        // order.
        const tag_RGBColor viewerValues[] = {{{1, 1, 10}, {2, 2, 20}, {3, 3, 30}},
                                             {{4, 4, 40}, {3, 5, 50}, {2, 6, 60}},
                                             {{6, 7, 70}, {7, 8, 80}, {8, 9, 90}},
                                             {{10, 10, 100}, {9, 11, 110}, {6, 12, 120}}};
        for (int i = 0; i < 4; ++i) {
            child<FormRGBBand>(d, viewerEditors[i])->setBand(viewerValues[i]);
            expectedView.*viewerMembers[i] = viewerValues[i];
        }

        ModalDriver driver(answer(QMessageBox::Yes));
        child<QPushButton>(d, "btnSave")->click();
        QCOMPARE(driver.count(), 1);
        QCOMPARE(driver.lastTitle(), QString::fromUtf8("確認"));
        QCOMPARE(driver.lastText(), kApply);
        // One confirmed save emits the signal once and leaves the dialog open, so the user can go
        // on editing.
        QCOMPARE(applied.count(), 1);
        QVERIFY(d.isVisible());

        // Read into a fresh object straight from the file. Going through getData could return the
        // values held in memory and would pass even if nothing had been written.
        MapColorSetting back;
        {
            QSettings s(configPath("mapColorSetting.ini"), QSettings::IniFormat);
            s.setIniCodec("UTF-8");
            QVERIFY(MapColorSetting::readIniFile(&back, s));
        }
        // The band of a palette without band choice is 0 in the file.
        for (const PaletteWidget &p : kPaletteWidgets)
            (expected.*p.member).band = 0;
        // The comparison yields a text that is empty when the settings agree, so a failure prints
        // that text instead of a bare false.
        QCOMPARE(compareMaps(back, expected), QString());
        ViewColorSetting viewBack;
        QSettings vs(configPath("viewerColorSetting.ini"), QSettings::IniFormat);
        QVERIFY(ViewColorSetting::readIniFile(&viewBack, vs));
        for (auto member : viewerMembers)
            QVERIFY(sameRGB(viewBack.*member, expectedView.*member));
        // The first save created the user files; the defaults are untouched.
        QCOMPARE(readBytes(configPath("mapColorSettingDefault.ini")), readBytes(shippedFile("mapColorSettingDefault.ini")));
        QCOMPARE(readBytes(configPath("viewerColorSettingDefault.ini")),
                 readBytes(shippedFile("viewerColorSettingDefault.ini")));
        QVERIFY(MapColorSetting::getData() != MapColorSetting::getDefaultData());
    }

    // A refused band choice shows its critical box and writes nothing; the
    // cases run one after another on one dialog.
    void bandChecks()
    {
        enter("bandcheck", true);
        DialogColorSetting d;
        d.init();
        QSignalSpy applied(&d, &DialogColorSetting::apply_signal);
        // A null message means that the save goes through. In RGB mode the map bands 5, 6 and 7
        // are refused because 5 belongs to the first group and 6 and 7 to the second, while 8, 9
        // and 10 pass. In one-band mode the map's RGB bands are ignored, but the viewer has no
        // such mode and is checked regardless. When both are wrong, the map message wins.
        const struct {
            const char *name;
            bool mapRGB;
            int map[3];
            int viewer[3];
            const QString *message;
        } cases[] = {
            {"map mixes views", true, {5, 6, 7}, {1, 2, 3}, &kMapBands},
            {"map one band skips the map check", false, {5, 6, 7}, {1, 2, 3}, nullptr},
            {"viewer mixes views", true, {1, 2, 3}, {1, 2, 6}, &kViewerBands},
            {"viewer backward view", true, {8, 9, 10}, {6, 7, 8}, nullptr},
            {"map checked first", true, {1, 10, 3}, {1, 2, 6}, &kMapBands},
            {"one band map, viewer fails", false, {5, 6, 7}, {10, 5, 6}, &kViewerBands},
        };
        for (const auto &c : cases) {
            // The dialog is reused, so each case clears the files, the settings and the signal
            // count first. Otherwise a file saved by an accepted case would make the next refusal
            // look as if it had written something.
            QFile::remove(configPath("mapColorSetting.ini"));
            QFile::remove(configPath("viewerColorSetting.ini"));
            resetSingletons();
            applied.clear();
            child<QRadioButton>(d, c.mapRGB ? "rdbRGB_7" : "rdbOneBand_7")->click();
            child<FormRGBBand>(d, "widgetRGB_7")->setBand({{c.map[0], 0, 1}, {c.map[1], 0, 1}, {c.map[2], 0, 1}});
            child<FormRGBBand>(d, "widgetRGB_CAI_3")
                ->setBand({{c.viewer[0], 0, 1}, {c.viewer[1], 0, 1}, {c.viewer[2], 0, 1}});

            ModalDriver driver(answer(QMessageBox::Yes));
            child<QPushButton>(d, "btnSave")->click();
            if (!c.message) {
                QVERIFY2(driver.count() == 1, c.name);
                QVERIFY2(applied.count() == 1, c.name);
                QVERIFY2(QFile::exists(configPath("mapColorSetting.ini")), c.name);
                continue;
            }
            // Two boxes are expected: the save question, answered with Yes, and then the refusal.
            // The bands are thus checked only after the user has confirmed.
            QVERIFY2(driver.count() == 2, c.name);
            QCOMPARE(driver.titles().last(), QString::fromUtf8("異常"));
            QCOMPARE(driver.texts().last(), *c.message);
            QCOMPARE(driver.lastIcon(), QMessageBox::Critical);
            QVERIFY2(applied.count() == 0, c.name);
            // Neither file may exist, even when only the viewer bands are wrong. Both checks
            // therefore have to come before the first write; checking the viewer just before its
            // own file would leave the map file behind.
            QVERIFY2(!QFile::exists(configPath("mapColorSetting.ini")), c.name);
            QVERIFY2(!QFile::exists(configPath("viewerColorSetting.ini")), c.name);
        }
    }

    void noToTheSaveQuestionChangesNothing()
    {
        enter("saveno", true);
        DialogColorSetting d;
        d.init();
        d.show();
        QSignalSpy applied(&d, &DialogColorSetting::apply_signal);
        child<FormColor>(d, "cloud_8")->SetColor(Qt::black);
        ModalDriver driver(answer(QMessageBox::No));
        child<QPushButton>(d, "btnSave")->click();
        QCOMPARE(driver.count(), 1);
        QCOMPARE(applied.count(), 0);
        QVERIFY(d.isVisible());
        QVERIFY(!QFile::exists(configPath("mapColorSetting.ini")));
        // The edit must not reach the settings in memory either, since other users of the
        // singleton would see it without a save.
        QVERIFY(MapColorSetting::getData()->CLDD_cloudColor != QColor(Qt::black));
    }

    // The two rows pin the order of saving. With the map file blocked, the save stops and the
    // viewer file is not created although nothing blocks it; with the viewer file blocked, the map
    // file has already been written and stays.
    void saveFailuresNameTheFile_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("mapWritten");
        QTest::newRow("map file") << "mapColorSetting.ini" << kMapSaveFailed << false;
        QTest::newRow("viewer file") << "viewerColorSetting.ini" << kViewerSaveFailed << true;
    }

    void saveFailuresNameTheFile()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, message);
        QFETCH(bool, mapWritten);
        enter("savefail", true);
        DialogColorSetting d;
        d.init();
        QSignalSpy applied(&d, &DialogColorSetting::apply_signal);
        // A directory in place of the user file cannot be written.
        QDir().mkpath(configPath(blocked));
        ModalDriver driver(answer(QMessageBox::Yes));
        child<QPushButton>(d, "btnSave")->click();
        // The question and one warning make two boxes, so a failed map save must not be followed
        // by a second message about the viewer.
        QCOMPARE(driver.count(), 2);
        QCOMPARE(driver.titles().last(), QString::fromUtf8("警告"));
        QCOMPARE(driver.texts().last(), message);
        QCOMPARE(applied.count(), 0);
        // isFile is used rather than exists, because the blocking directory has the name of the
        // file and exists in its place.
        QCOMPARE(QFileInfo(configPath("mapColorSetting.ini")).isFile(), mapWritten);
        QVERIFY(!QFileInfo(configPath("viewerColorSetting.ini")).isFile());
    }

    // The close button, the window's close and Escape all ask first; No
    // keeps the dialog open with its edits, Yes hides it.
    void discardQuestion()
    {
        enter("discard", true);
        DialogColorSetting d;
        d.init();
        const char *ways[] = {"close button", "window close", "escape"};
        for (int how = 0; how < 3; ++how) {
            // No comes before Yes, so the same dialog first has to stay open and then be hidden.
            // The show at the top of the loop does nothing after a No and reopens the dialog after
            // a Yes.
            for (bool yes : {false, true}) {
                d.show();
                QVERIFY(QTest::qWaitForWindowExposed(&d));
                // The blue component changes with the way of closing, so the last check cannot
                // pass on a colour left over from an earlier round.
                child<FormColor>(d, "cloud_1")->SetColor(QColor(7, 7, how));
                ModalDriver driver(answer(yes ? QMessageBox::Yes : QMessageBox::No));
                bool closed = false;
                if (how == 0)
                    child<QPushButton>(d, "btnCamcel")->click();
                else if (how == 1)
                    closed = d.close();
                else
                    QTest::keyClick(&d, Qt::Key_Escape);
                // One box per attempt is required. Button, window close and Escape can end up in
                // the same closing code, and a second question on the way would be counted here.
                QVERIFY2(driver.count() == 1, ways[how]);
                QCOMPARE(driver.lastTitle(), QString::fromUtf8("確認"));
                QCOMPARE(driver.lastText(), kDiscard);
                QVERIFY2(d.isVisible() == !yes, ways[how]);
                // close returns whether the window accepted the event, so it has to report false
                // after a No.
                if (how == 1)
                    QCOMPARE(closed, yes);
                // Also checked after a Yes: hiding the dialog does not reset its editors. Showing
                // the saved settings again takes an explicit reload, which
                // reloadAfterDiscardedEdits covers.
                QCOMPARE(child<FormColor>(d, "cloud_1")->Getcolor(), QColor(7, 7, how));
            }
        }
        QVERIFY(!QFile::exists(configPath("mapColorSetting.ini")));
    }

    // Reopening after a discarded edit shows the saved settings again.
    void reloadAfterDiscardedEdits()
    {
        enter("reload", true);
        DialogColorSetting d;
        d.init();
        d.show();
        child<QRadioButton>(d, "rdbOneBand_5")->click();
        child<FormRGBBand>(d, "widgetRGB_CAI_1")->setBand({{4, 4, 4}, {4, 4, 5}, {4, 4, 6}});
        {
            ModalDriver driver(answer(QMessageBox::Yes));
            child<QPushButton>(d, "btnCamcel")->click();
        }
        QVERIFY(!d.isVisible());
        d.show();
        // The three loaders are called directly, without a second init, and must undo the edits by
        // themselves. For entry 5 that means both the radio button and the page, since checking
        // the button from code does not switch the stack.
        d.setMapIniFileDataCAI();
        d.setMapIniFileDataFTS();
        d.setViwerInifileDataCAI();
        QVERIFY(child<QRadioButton>(d, "rdbRGB_5")->isChecked());
        QCOMPARE(child<QStackedWidget>(d, "stackedWidget_5")->currentIndex(), 0);
        QVERIFY(sameRGB(child<FormRGBBand>(d, "widgetRGB_CAI_1")->GetBandFromForm(),
                        ViewColorSetting::getData()->CAI2L1AF));
    }

    void oneBandPageStoresSelectedBand()
    {
        enter("band10", true);
        DialogColorSetting d;
        d.init();
        child<QRadioButton>(d, "rdbOneBand_7")->click();
        // The palette carries band 2 while band10 is selected, so the stored 10 can only come from
        // the combo box. A two-digit band also shows that the whole number is taken: reading one
        // digit would give 1 or 0.
        child<FormColorPaletteSetting>(d, "wtColorBar_MapCAI_7")->SetParam(stops(2, {0, 50}), stops(2, {0, 50}));
        child<QComboBox>(d, "cmbBand_7")->setCurrentText("band10");
        // The viewer bands are checked even when the map is in one-band mode, so they are set to a
        // valid group to let the save go through.
        child<FormRGBBand>(d, "widgetRGB_CAI_3")->setBand({{6, 0, 1}, {7, 0, 1}, {8, 0, 1}});
        ModalDriver driver(answer(QMessageBox::Yes));
        child<QPushButton>(d, "btnSave")->click();
        const tag_ColorSet set = MapColorSetting::getData()->CAI2L1B;
        QVERIFY(!set.RGBview);
        QCOMPARE(set.colorPalette.band, 10);
        QCOMPARE(set.colorPalette.colorCodes.size(), 2);
    }

    // A user file whose default file is missing or unreadable: the editors
    // take the current values as their defaults instead of a missing object.
    void missingDefaultFileUsesCurrentValues_data()
    {
        QTest::addColumn<bool>("broken");
        QTest::newRow("missing") << false;
        QTest::newRow("unreadable") << true;
    }

    void missingDefaultFileUsesCurrentValues()
    {
        QFETCH(bool, broken);
        enter("nodefault", true);
        // Runs first because it resets the singletons at its end. The default files are then
        // removed or damaged before the getters below read them.
        writeDistinctUserFiles();
        if (broken) {
            // The file exists but holds a single key of one group, which must make loading fail as
            // a whole: the checks below expect a null default object, not one that is partly
            // filled.
            writeText(configPath("mapColorSettingDefault.ini"), "[TRCL]\nRGB_R=\"1\"\n");
            writeText(configPath("viewerColorSettingDefault.ini"), "[TRB0]\n");
        } else {
            QFile::remove(configPath("mapColorSettingDefault.ini"));
            QFile::remove(configPath("viewerColorSettingDefault.ini"));
        }
        QVERIFY(MapColorSetting::getData());
        QVERIFY(ViewColorSetting::getData());
        QVERIFY(!MapColorSetting::getDefaultData());
        QVERIFY(!ViewColorSetting::getDefaultData());
        DialogColorSetting d;
        d.init();
        auto *editor = child<FormColorPaletteSetting>(d, "wtColorBar_MapFTS_8_3");
        // Puts 5 and 6 in as both current and default value before the reload. If the loader left
        // the default alone when there is no default object, the button would bring these two back
        // and the comparison would fail.
        editor->SetParam(stops(0, {5, 6}), stops(0, {5, 6}));
        d.setMapIniFileDataFTS();
        child<QPushButton>(*editor, "pushButton")->click();
        QVERIFY(sameStops(editor->GetParamFromForm(), MapColorSetting::getData()->SWFP_XH2O));
        auto *viewer = child<FormRGBBand>(d, "widgetRGB_CAI_2");
        child<QPushButton>(*viewer, "btnDefault")->click();
        QVERIFY(sameRGB(viewer->GetBandFromForm(), ViewColorSetting::getData()->CAI2L1AB));
    }

    // Palettes of fewer than two stops, from a settings group without keys
    // or left empty in memory, reach the editors as the two-stop fallback.
    void shortPalettesDoNotBreakStartUp()
    {
        enter("short", true);
        QByteArray text = readBytes(configPath("mapColorSettingDefault.ini"));
        const int from = text.indexOf("[TRCF_LAND_BAND2]");
        const int to = text.indexOf("[TRCF_LAND_BAND3]");
        // Replaces everything from one group header up to the next with the bare header, so the
        // group is still present but has no keys. The other groups stay as shipped.
        text.replace(from, to - from, "[TRCF_LAND_BAND2]\n\n");
        writeText(configPath("mapColorSetting.ini"), text);
        MapColorSetting *map = MapColorSetting::getData();
        QVERIFY(map);
        // The fallback is already applied while reading, so the palette from the empty group has
        // two stops before the dialog is involved. The palettes shortened next bypass that and
        // test the dialog's own handling.
        QCOMPARE(map->TRCF[2].colorCodes.size(), 2);
        map->TRCF[5].colorCodes.clear();
        // A single stop counts as too short as well: the editor is expected to show the fallback
        // of 0 and 100, not the one remaining stop.
        map->NDVI.colorCodes.resize(1);
        map->TRB0 = {false, {}, {1, {}}};
        DialogColorSetting d;
        d.init();
        // Renders the dialog into a pixmap, which runs the painting code of the visible widgets
        // without opening a window. Painting a palette with too few stops would show up here.
        d.grab();
        for (const QString &name : {reflectanceEditor(2), reflectanceEditor(5), QString("wtColorBar_MapCAI_4"),
                                    QString("wtColorBar_MapCAI_0")}) {
            const tag_ColorPalette shown = child<FormColorPaletteSetting>(d, name)->GetParamFromForm();
            QCOMPARE(shown.colorCodes.size(), 2);
            QCOMPARE(shown.colorCodes[0].value, 0.0);
            QCOMPARE(shown.colorCodes[1].value, 100.0);
        }
    }
};

// Generates main with a QApplication, which the widgets need, and runs the slots of the class. The
// moc include below is required because the Q_OBJECT class is defined in a source file rather than
// a header.
QTEST_MAIN(TstDialogColorSetting)
#include "tst_DialogColorSetting.moc"
