/*
 * Moves colour settings between two settings objects, one for the map and one for the viewer, and
 * the editors of a tabbed dialog. The constructor builds the form and fills the band lists; init()
 * must follow, as loading a setting looks its band up in those lists. Small tables of editor and
 * settings member drive both loading and saving, so the two directions stay in step. Saving asks
 * first, checks the band combinations, then writes both settings files and emits apply_signal. The
 * Cancel button, the Escape key and closing the window share one question.
 */
#include "DialogColorSetting.h"

#include "ui_DialogColorSetting.h"

#include "ViewColorSetting.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>

namespace {

// Both ends are included: 6 and 9 give band6, band7, band8 and band9. The spelling matters, since
// loadColorSet finds an entry by this text and saveColorSet reads the number from behind its first
// four letters.
QStringList bandNames(int first, int last)
{
    QStringList names;
    for (int band = first; band <= last; ++band)
        names << QStringLiteral("band") + QString::number(band);
    return names;
}

// The CAI-2 L1B bands of one composite must come from one view: all from
// bands 1 to 5 or all from bands 6 to 10.
bool bandsOfOneView(const tag_RGBColor &color)
{
    const int bands[] = {color.R.band, color.G.band, color.B.band};
    // Both flags start true and a band can only clear them: 1, 3, 5 leaves forward set, 6, 8, 10
    // leaves backward set, while 2, 3, 7 clears both and is refused.
    bool forward = true;
    bool backward = true;
    for (int band : bands) {
        forward = forward && band >= 1 && band <= 5;
        backward = backward && band >= 6 && band <= 10;
    }
    return forward || backward;
}

void showRow(QStackedWidget *stack, int row)
{
    // Qt reports row -1 when nothing is current; the page on show then stays.
    if (row >= 0)
        stack->setCurrentIndex(row);
}

// The current settings and their defaults. When the default file is missing
// or unreadable while the user file reads, the current values stand in as
// the defaults, so that no editor is handed a missing object.
template <typename Settings>
std::pair<Settings *, Settings *> currentAndDefaults()
{
    // A null current is handed on as it is. Callers need to test current alone, because defaults
    // cannot be null while current is set.
    Settings *current = Settings::getData();
    Settings *defaults = Settings::getDefaultData();
    return {current, defaults ? defaults : current};
}

} // namespace

// The style sheet lives in the program's static library, whose resources are
// registered only when asked for; outside any namespace, as the resource's
// initialiser is.
static void initStyleResource()
{
    Q_INIT_RESOURCE(colorsetting);
}

DialogColorSetting::DialogColorSetting(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogColorSetting)
{
    ui->setupUi(this);

    for (QTableWidget *table : {ui->tableWidget, ui->tableFTS, ui->tableViewCAI}) {
        table->setAlternatingRowColors(true);
        table->horizontalHeader()->setVisible(true);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
    }

    // The static initialiser runs once, with the first dialog, and the comma expression gives it a
    // value to hold. It has to come before the file is opened, as the path is found only among
    // registered resources.
    static const bool resourceReady = (initStyleResource(), true);
    Q_UNUSED(resourceReady);
    QFile styleFile(QStringLiteral(":/res/colorsetting.stylesheet"));
    if (styleFile.open(QIODevice::ReadOnly)) {
        QByteArray style = styleFile.readAll();
        // The style text ends at the first zero byte, if there is one; without one the whole
        // content is used.
        const int end = style.indexOf('\0');
        if (end >= 0)
            style.truncate(end);
        setStyleSheet(QString::fromLatin1(style));
    }

    ui->tableWidget->setCurrentCell(0, 0);
    ui->listWidgetTRCF->setCurrentRow(0);
    ui->listWidgetAERP->setCurrentRow(0);
    ui->tableFTS->setCurrentCell(0, 0);
    ui->tableViewCAI->setCurrentCell(0, 0);
    ui->listWidgetSWFP->setCurrentRow(0);
    ui->listWidgetSWPR->setCurrentRow(0);
    ui->listWidgetTTGP->setCurrentRow(0);
    // Selecting row 0 gives no change signal where row 0 is already current, so these stacks are
    // set to their first page directly.
    ui->stackedWidgetFTS->setCurrentIndex(0);
    ui->stackedWidgetCAI->setCurrentIndex(0);

    setBandlist();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Comes after the style sheet is set, because the widths measured here depend on it.
    fitProductTables();
}

// Works out one growth for all three tabs and applies it to each, so that the layout does not jump
// between tabs. With a code column of 70, a further need of 250 and a narrowest table of 300
// pixels, growth is 20: each table becomes 20 wider, its pages move 20 to the right and the dialog
// widens by 20, if the screen has room.
void DialogColorSetting::fitProductTables()
{
    ensurePolished();
    const struct {
        QTableWidget *table;
        QStackedWidget *pages;
    } tabs[] = {{ui->tableWidget, ui->stackedWidgetCAI},
                {ui->tableFTS, ui->stackedWidgetFTS},
                {ui->tableViewCAI, ui->stackedWidget_Viewer}};
    // What each table needs: both columns as wide as their widest cell or
    // header, with room for the border that the style sheet draws round a
    // selected cell; the code column at least its 60 pixels; and the frame.
    const int selectedBorder = 2 * 2 + 4;
    // Both maxima run over all tables and may come from different ones. A code cell of 45 pixels
    // plus the border of 8 makes 53, so the column keeps its 60.
    int codeWidth = 60;
    int needed = 0;
    for (const auto &tab : tabs) {
        QTableWidget *t = tab.table;
        t->ensurePolished();
        // Called through the base class, where sizeHintForColumn is public; QTableView overrides
        // it as protected.
        const QAbstractItemView *view = t;
        const int code = qMax(view->sizeHintForColumn(0), t->horizontalHeader()->sectionSizeHint(0));
        const int product = qMax(view->sizeHintForColumn(1), t->horizontalHeader()->sectionSizeHint(1));
        codeWidth = qMax(codeWidth, code + selectedBorder);
        needed = qMax(needed, product + selectedBorder + 2 * t->frameWidth());
    }
    int growth = 0;
    for (const auto &tab : tabs)
        growth = qMax(growth, codeWidth + needed - tab.table->width());
    // Within the screen: the dialog never grows past its available width.
    if (QScreen *s = screen())
        growth = qMin(growth, s->availableGeometry().width() - minimumWidth());
    // Growth is negative when the tables have width to spare or the screen is narrower than the
    // dialog: 1000 available against a minimum of 1100 gives -100. Zero then keeps the form's own
    // layout.
    growth = qMax(growth, 0);
    for (const auto &tab : tabs) {
        tab.table->setColumnWidth(0, codeWidth);
        tab.table->resize(tab.table->width() + growth, tab.table->height());
        tab.pages->move(tab.pages->x() + growth, tab.pages->y());
    }
    // This raises the minimum width as well, so a later call starts from the grown size and does
    // not add the same growth twice.
    setFixedSize(minimumWidth() + growth, minimumHeight());
}

DialogColorSetting::~DialogColorSetting()
{
    // Frees only the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

// Only widgetRGB_7 and widgetRGB_CAI_3 offer bands from both sides of 5, which is why saving
// checks just these two for a mixed composite. A wider list for another editor would need the same
// check.
void DialogColorSetting::setBandlist()
{
    ui->widgetRGB_0->SetBandList(bandNames(1, 4));
    ui->cmbBand_0->addItems(bandNames(1, 5));
    ui->widgetRGB_2->SetBandList(bandNames(1, 4));
    ui->widgetRGB_5->SetBandList(bandNames(1, 4));
    ui->cmbBand_5->addItems(bandNames(1, 5));
    ui->widgetRGB_6->SetBandList(bandNames(6, 9));
    ui->cmbBand_6->addItems(bandNames(6, 10));
    ui->widgetRGB_7->SetBandList(bandNames(1, 10));
    ui->cmbBand_7->addItems(bandNames(1, 10));
    ui->widgetRGB_CAI_0->SetBandList(bandNames(1, 4));
    ui->widgetRGB_CAI_1->SetBandList(bandNames(1, 4));
    ui->widgetRGB_CAI_2->SetBandList(bandNames(6, 9));
    ui->widgetRGB_CAI_3->SetBandList(bandNames(1, 10));
}

// Ties the widgets of each page that can show either a composite or a single band to the settings
// member they edit. The first entry is handled apart from the loop over the rest, in loading as in
// saving, so TRB0 has to stay first.
QVector<DialogColorSetting::ColorSetPage> DialogColorSetting::colorSetPages() const
{
    return {
        {ui->rdbRGB, ui->rdbOneBand, ui->stackedWidget_0, ui->widgetRGB_0, ui->cmbBand_0, ui->wtColorBar_MapCAI_0,
         &MapColorSetting::TRB0},
        {ui->rdbRGB_5, ui->rdbOneBand_5, ui->stackedWidget_5, ui->widgetRGB_5, ui->cmbBand_5,
         ui->wtColorBar_MapCAI_5, &MapColorSetting::CAI2L1AF},
        {ui->rdbRGB_6, ui->rdbOneBand_6, ui->stackedWidget_6, ui->widgetRGB_6, ui->cmbBand_6,
         ui->wtColorBar_MapCAI_6, &MapColorSetting::CAI2L1AB},
        {ui->rdbRGB_7, ui->rdbOneBand_7, ui->stackedWidget_7, ui->widgetRGB_7, ui->cmbBand_7,
         ui->wtColorBar_MapCAI_7, &MapColorSetting::CAI2L1B},
    };
}

// The position carries meaning: the editor at index i belongs to TRCF key i + 1, so the eight
// entries must stay in this order.
QVector<CstmForm::FormColorPaletteSetting *> DialogColorSetting::reflectanceEditors() const
{
    return {ui->wtColorBar_Ref0,  ui->wtColorBar_Ref_1, ui->wtColorBar_Ref_2, ui->wtColorBar_Ref_3,
            ui->wtColorBar_Ref_4, ui->wtColorBar_Ref_5, ui->wtColorBar_Ref_6, ui->wtColorBar_Ref_7};
}

// Loading and saving both walk this list, so an entry added here works in both directions. The
// order of entries has no effect.
QVector<DialogColorSetting::PaletteEditor> DialogColorSetting::aerosolEditors() const
{
    return {
        {ui->wtColor_AERP_0, &MapColorSetting::AERP_AOT550_Land},
        {ui->wtColor_AERP_1, &MapColorSetting::AERP_AOT1600_Land},
        {ui->wtColor_AERP_2, &MapColorSetting::AERP_AOT550_Ocean},
        {ui->wtColor_AERP_3, &MapColorSetting::AERP_AOT1600_Ocean},
        {ui->wtColor_AERP_4, &MapColorSetting::AERP_angstromEXP},
        {ui->wtColor_AERP_5, &MapColorSetting::AERP_BCMass},
        {ui->wtColor_AERP_6, &MapColorSetting::AERP_PM2_5},
    };
}

// The SWPR palettes belong to the widgets numbered 7 and the SWFP ones to those numbered 8. The
// members share one type, so a swapped pair would compile and quietly load and save the wrong
// palette.
QVector<DialogColorSetting::PaletteEditor> DialogColorSetting::spectrometerEditors() const
{
    return {
        {ui->wtColorBar_MapFTS_0, &MapColorSetting::C01SL2},
        {ui->wtColorBar_MapFTS_1, &MapColorSetting::C02SL2},
        {ui->wtColorBar_MapFTS_2, &MapColorSetting::C03SL2},
        {ui->wtColorBar_MapFTS_3, &MapColorSetting::P01T},
        {ui->wtColorBar_MapFTS_4, &MapColorSetting::P02T},
        {ui->wtColorBar_MapFTS_5, &MapColorSetting::C01SL3},
        {ui->wtColorBar_MapFTS_6, &MapColorSetting::C02SL3},
        {ui->wtColorBar_MapFTS_7_0, &MapColorSetting::SWPR_XCO2},
        {ui->wtColorBar_MapFTS_7_1, &MapColorSetting::SWPR_XCH4},
        {ui->wtColorBar_MapFTS_7_2, &MapColorSetting::SWPR_XCO},
        {ui->wtColorBar_MapFTS_8_0, &MapColorSetting::SWFP_XCO2},
        {ui->wtColorBar_MapFTS_8_1, &MapColorSetting::SWFP_XCH4},
        {ui->wtColorBar_MapFTS_8_2, &MapColorSetting::SWFP_XCO},
        {ui->wtColorBar_MapFTS_8_3, &MapColorSetting::SWFP_XH2O},
    };
}

// No member here occurs in the aerosol or spectrometer list, so saving writes each palette from
// one editor only.
QVector<DialogColorSetting::PaletteEditor> DialogColorSetting::profileEditors() const
{
    return {
        {ui->wtColorBar_MapFTS_10_0, &MapColorSetting::TTGP_temp},
        {ui->wtColorBar_MapFTS_10_1, &MapColorSetting::TTGP_CO2},
        {ui->wtColorBar_MapFTS_10_2, &MapColorSetting::TTGP_CH4},
        {ui->wtColorBar_MapFTS_10_3, &MapColorSetting::TTGP_H2O},
    };
}

// Loading and saving index this list by number, in the order TRB0, CAI2L1AF, CAI2L1AB, CAI2L1B. A
// change of order has to be made in all three places.
QVector<CstmForm::FormRGBBand *> DialogColorSetting::viewerEditors() const
{
    return {ui->widgetRGB_CAI_0, ui->widgetRGB_CAI_1, ui->widgetRGB_CAI_2, ui->widgetRGB_CAI_3};
}

// RGBview decides which half of the page is filled and shown: stack page 0 holds the composite,
// page 1 the single band with its palette. The page is switched here because setChecked does not
// emit the clicked signal that the radio button slots are named for.
void DialogColorSetting::loadColorSet(const ColorSetPage &page, const tag_ColorSet &current,
                                      const tag_ColorSet &defaults)
{
    if (current.RGBview) {
        page.rgbRadio->setChecked(true);
        page.stack->setCurrentIndex(0);
        page.rgbEditor->SetBandIni(current.rgbColor, defaults.rgbColor);
        return;
    }
    page.oneBandRadio->setChecked(true);
    page.stack->setCurrentIndex(1);
    // A band that the selector does not offer, such as 7 in a list of band1 to band5, gives index
    // -1 and leaves the selection alone.
    const int index = page.bandSelector->findText(QStringLiteral("band") + QString::number(current.colorPalette.band));
    if (index >= 0)
        page.bandSelector->setCurrentIndex(index);
    page.paletteEditor->SetParam(current.colorPalette, defaults.colorPalette);
    // The defaults serve as current values too, so a user who switches to the composite starts
    // from the default bands.
    page.rgbEditor->SetBandIni(defaults.rgbColor, defaults.rgbColor);
}

// Writes only the half that the radio button selects; the other half of target keeps what it held
// before.
void DialogColorSetting::saveColorSet(const ColorSetPage &page, tag_ColorSet &target) const
{
    target.RGBview = page.rgbRadio->isChecked();
    if (target.RGBview) {
        target.rgbColor = page.rgbEditor->GetBandFromForm();
        return;
    }
    target.colorPalette = page.paletteEditor->GetParamFromForm();
    // Cuts off the four letters of "band", so "band10" gives 10. It has to follow the palette
    // assignment, which replaces the whole record including its band.
    target.colorPalette.band = page.bandSelector->currentText().mid(4).toInt();
}

void DialogColorSetting::setMapIniFileDataCAI()
{
    const auto [current, defaults] = currentAndDefaults<MapColorSetting>();
    if (!current)
        return;
    const QVector<ColorSetPage> pages = colorSetPages();
    loadColorSet(pages[0], current->TRB0, defaults->TRB0);
    ui->cloud_1->SetColor(current->CLDM_cloudColor);
    ui->widgetRGB_2->SetBandIni(current->TRCL, defaults->TRCL);
    const QVector<CstmForm::FormColorPaletteSetting *> reflectance = reflectanceEditors();
    // Keys run from 1 and editors from 0. For a missing key, value() returns a default-built
    // palette without adding an entry to the map.
    for (int key = 1; key <= 8; ++key)
        reflectance[key - 1]->SetParam(current->TRCF.value(key), defaults->TRCF.value(key));
    ui->wtColorBar_MapCAI_4->SetParam(current->NDVI, defaults->NDVI);
    // Starts at 1 because the first page was loaded above. The dot binds tighter than ->*, so the
    // member pointer is read from the page first and then applied to the settings.
    for (int i = 1; i < pages.size(); ++i)
        loadColorSet(pages[i], current->*pages[i].member, defaults->*pages[i].member);
    ui->cloud_8->SetColor(current->CLDD_cloudColor);
    for (const PaletteEditor &p : aerosolEditors())
        p.editor->SetParam(current->*p.member, defaults->*p.member);
}

// Reads the same settings class as the CAI tab, and saveMapIniFile stores both tabs together.
// Without settings the editors stay untouched.
void DialogColorSetting::setMapIniFileDataFTS()
{
    const auto [current, defaults] = currentAndDefaults<MapColorSetting>();
    if (!current)
        return;
    for (const PaletteEditor &p : spectrometerEditors())
        p.editor->SetParam(current->*p.member, defaults->*p.member);
    ui->widgetColor_9->SetColor(current->TCAP_cloudColor);
    for (const PaletteEditor &p : profileEditors())
        p.editor->SetParam(current->*p.member, defaults->*p.member);
}

// TRB0 and the CAI2 members exist in the map settings too, but these belong to the viewer's own
// class and are loaded and saved separately.
void DialogColorSetting::setViwerInifileDataCAI()
{
    const auto [current, defaults] = currentAndDefaults<ViewColorSetting>();
    if (!current)
        return;
    const QVector<CstmForm::FormRGBBand *> editors = viewerEditors();
    editors[0]->SetBandIni(current->TRB0, defaults->TRB0);
    editors[1]->SetBandIni(current->CAI2L1AF, defaults->CAI2L1AF);
    editors[2]->SetBandIni(current->CAI2L1AB, defaults->CAI2L1AB);
    editors[3]->SetBandIni(current->CAI2L1B, defaults->CAI2L1B);
}

// Runs after the constructor has filled the band lists. Calling it again reloads the editors from
// the settings objects and drops edits that were not saved.
void DialogColorSetting::init()
{
    setMapIniFileDataCAI();
    setMapIniFileDataFTS();
    setViwerInifileDataCAI();
    for (QTableWidget *table : {ui->tableWidget, ui->tableFTS, ui->tableViewCAI}) {
        for (int row = 0; row < table->rowCount(); ++row) {
            QTableWidgetItem *product = table->item(row, 1);
            // item() returns null for a cell that was never given an item. The product name serves
            // as tip for both columns, so a row without it gets none.
            if (!product)
                continue;
            const QString tip = product->text();
            product->setToolTip(tip);
            if (QTableWidgetItem *code = table->item(row, 0))
                code->setToolTip(tip);
        }
    }
    // These are the palette editors that share a page with a composite editor, the same four as in
    // colorSetPages.
    for (CstmForm::FormColorPaletteSetting *editor :
         {ui->wtColorBar_MapCAI_0, ui->wtColorBar_MapCAI_5, ui->wtColorBar_MapCAI_6, ui->wtColorBar_MapCAI_7})
        editor->setDefButn(false);
}

// Copies the form into the settings object first and writes the file last, so the object already
// holds the new values even when the result is false. It does not check band combinations;
// on_btnSave_clicked does that beforehand.
bool DialogColorSetting::saveMapIniFile()
{
    MapColorSetting *current = MapColorSetting::getData();
    if (!current)
        return false;
    const QVector<ColorSetPage> pages = colorSetPages();
    saveColorSet(pages[0], current->TRB0);
    current->CLDM_cloudColor = ui->cloud_1->Getcolor();
    current->TRCL = ui->widgetRGB_2->GetBandFromForm();
    const QVector<CstmForm::FormColorPaletteSetting *> reflectance = reflectanceEditors();
    for (int key = 1; key <= 8; ++key) {
        // The reflectance palettes keep the band number of their group, as
        // the file gives it.
        tag_ColorPalette palette = reflectance[key - 1]->GetParamFromForm();
        // Keys 1 to 4 are their own band and 5 to 8 count from 1 again, so key 7 gets band 3. Set
        // after the form is read, as that fills the whole palette.
        palette.band = key <= 4 ? key : key - 4;
        current->TRCF[key] = palette;
    }
    current->NDVI = ui->wtColorBar_MapCAI_4->GetParamFromForm();
    for (int i = 1; i < pages.size(); ++i)
        saveColorSet(pages[i], current->*pages[i].member);
    current->CLDD_cloudColor = ui->cloud_8->Getcolor();
    for (const PaletteEditor &p : aerosolEditors())
        current->*p.member = p.editor->GetParamFromForm();
    for (const PaletteEditor &p : spectrometerEditors())
        current->*p.member = p.editor->GetParamFromForm();
    current->TCAP_cloudColor = ui->widgetColor_9->Getcolor();
    for (const PaletteEditor &p : profileEditors())
        current->*p.member = p.editor->GetParamFromForm();
    return current->SaveIniFile();
}

// Follows the order of viewerEditors, like setViwerInifileDataCAI. The composite for CAI2L1B must
// have been checked before the call.
bool DialogColorSetting::saveViewerIniFile()
{
    ViewColorSetting *current = ViewColorSetting::getData();
    if (!current)
        return false;
    const QVector<CstmForm::FormRGBBand *> editors = viewerEditors();
    current->TRB0 = editors[0]->GetBandFromForm();
    current->CAI2L1AF = editors[1]->GetBandFromForm();
    current->CAI2L1AB = editors[2]->GetBandFromForm();
    current->CAI2L1B = editors[3]->GetBandFromForm();
    return current->SaveIniFile();
}

// Returns whether the dialog was dismissed, which closeEvent needs to settle its event. Any answer
// but Yes keeps the dialog and its edits.
bool DialogColorSetting::on_btnCamcel_clicked()
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("確認"), tr("編集中のカラー設定は保存されませんが、よろしいでしょうか？"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return false;
    reject();
    return true;
}

// Both checks come before either save, so a refused combination changes neither the settings
// objects nor the files. The map settings are written before the viewer's, and a failure in the
// first ends the save there.
void DialogColorSetting::on_btnSave_clicked()
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("確認"),
        tr("現在、地図上に表示中の観測データのカラー設定も変更します。\nカラ―設定変更しますか？"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes) {
        bringToFront();
        return;
    }
    // Checked only while the composite is selected, since in single-band mode saveColorSet does
    // not store it.
    if (ui->rdbRGB_7->isChecked() && !bandsOfOneView(ui->widgetRGB_7->GetBandFromForm())) {
        QMessageBox::critical(this, tr("異常"),
                              tr("[MapView]の[TALIR-2 CAI-2 L1B Product]のバンド設定は\n"
                                 "band1～band5 もしくは band6～band10の組み合わせで設定して下さい。"),
                              QMessageBox::Ok);
        return;
    }
    // The viewer editor has no single-band mode, so its bands are checked on each save; 2, 3, 7
    // would be refused.
    if (!bandsOfOneView(ui->widgetRGB_CAI_3->GetBandFromForm())) {
        QMessageBox::critical(this, tr("異常"),
                              tr("[Viewer]の[TALIR-2 CAI-2 L1B Product]のバンド設定は\n"
                                 "band1～band5 もしくは band6～band10の組み合わせで設定して下さい。"),
                              QMessageBox::Ok);
        return;
    }
    if (!saveMapIniFile()) {
        QMessageBox::warning(this, tr("警告"),
                             tr("カラ―設定の保存に失敗しました。\nmapColorSetting.iniへの出力に失敗\n"),
                             QMessageBox::Ok);
        return;
    }
    if (!saveViewerIniFile()) {
        QMessageBox::warning(this, tr("警告"),
                             tr("カラ―設定の保存に失敗しました。\nviewerColorSetting.iniへの出力に失敗\n"),
                             QMessageBox::Ok);
        return;
    }
    // Reached only when both files were written. The dialog stays open for further changes.
    emit apply_signal();
    bringToFront();
}

void DialogColorSetting::bringToFront()
{
    activateWindow();
    raise();
}

void DialogColorSetting::closeEvent(QCloseEvent *event)
{
    // After a Yes, reject() has already hidden the dialog and accepting lets the close finish;
    // ignoring the event keeps the window open.
    if (on_btnCamcel_clicked())
        event->accept();
    else
        event->ignore();
}

void DialogColorSetting::keyPressEvent(QKeyEvent *event)
{
    // QDialog answers a plain Escape with reject(), which would drop the edits without asking, so
    // the key is caught here. All other keys keep their usual handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        on_btnCamcel_clicked();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// In each of these stacks page 0 is the composite and page 1 the single band, as loadColorSet
// assumes too.
void DialogColorSetting::on_rdbRGB_clicked() { ui->stackedWidget_0->setCurrentIndex(0); }
void DialogColorSetting::on_rdbOneBand_clicked() { ui->stackedWidget_0->setCurrentIndex(1); }
void DialogColorSetting::on_rdbRGB_5_clicked() { ui->stackedWidget_5->setCurrentIndex(0); }
void DialogColorSetting::on_rdbOneBand_5_clicked() { ui->stackedWidget_5->setCurrentIndex(1); }
void DialogColorSetting::on_rdbRGB_6_clicked() { ui->stackedWidget_6->setCurrentIndex(0); }
void DialogColorSetting::on_rdbOneBand_6_clicked() { ui->stackedWidget_6->setCurrentIndex(1); }
void DialogColorSetting::on_rdbRGB_7_clicked() { ui->stackedWidget_7->setCurrentIndex(0); }
void DialogColorSetting::on_rdbOneBand_7_clicked() { ui->stackedWidget_7->setCurrentIndex(1); }

// Row n of the table shows page n of the stack, so rows and pages must be kept in the same order;
// this holds for the tables and lists below as well.
void DialogColorSetting::on_tableWidget_currentCellChanged(int currentRow, int, int, int)
{
    showRow(ui->stackedWidgetCAI, currentRow);
}

void DialogColorSetting::on_tableFTS_currentCellChanged(int currentRow, int, int, int)
{
    showRow(ui->stackedWidgetFTS, currentRow);
}

void DialogColorSetting::on_tableViewCAI_currentCellChanged(int currentRow, int, int, int)
{
    showRow(ui->stackedWidget_Viewer, currentRow);
}

void DialogColorSetting::on_listWidgetTRCF_currentRowChanged(int currentRow)
{
    showRow(ui->stackedWidget_Ref, currentRow);
}

void DialogColorSetting::on_listWidgetAERP_currentRowChanged(int currentRow)
{
    showRow(ui->stackedWidget_Aerp, currentRow);
}

void DialogColorSetting::on_listWidgetSWPR_currentRowChanged(int currentRow)
{
    showRow(ui->stackedWidgetFTS_7, currentRow);
}

void DialogColorSetting::on_listWidgetSWFP_currentRowChanged(int currentRow)
{
    showRow(ui->stackedWidgetFTS_8, currentRow);
}

// The stack is numbered 9 although the editors in profileEditors are numbered 10, so the widget
// names are no guide to the pairing here.
void DialogColorSetting::on_listWidgetTTGP_currentRowChanged(int currentRow)
{
    showRow(ui->stackedWidget_FTS_9, currentRow);
}
