/*
 * Two tabs feed one result, the public fileList and copyFlag, which the caller reads after the
 * dialog was accepted. On the file tab the typed path becomes the whole list. On the directory tab
 * the list must first be filled by on_btnRead_clicked, which runs threadGetFileList under a
 * progress dialog; registering then only confirms what was found. Refused input shows a warning
 * and leaves the dialog open.
 */
#include "DialogNewProduct.h"

#include "MessageBoxRunner.h"

#include "TalirData/TalirTypes.h"
#include "widgets/ProgressThreadDialog.h"

#include "ui_DialogNewProduct.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

namespace {

// Path order folder by folder: the names of one level are compared before
// anything below them, so "a/x.h5" comes before "a-b.h5" and every listing of
// the same tree comes out in the same order.
bool pathLess(const QString &a, const QString &b)
{
    // Comparing whole strings would put "a-b.h5" before "a/x.h5", because '-' sorts before '/'.
    // Split at the slashes, the first level compares "a" with "a-b.h5", and the shorter "a" wins.
    const QVector<QStringRef> pa = a.splitRef(QLatin1Char('/'));
    const QVector<QStringRef> pb = b.splitRef(QLatin1Char('/'));
    for (int i = 0; i < pa.size() && i < pb.size(); ++i) {
        const int c = pa.at(i).compare(pb.at(i), Qt::CaseSensitive);
        if (c != 0)
            return c < 0;
    }
    // Reached when one path is the beginning of the other or both are equal. Equal paths give
    // false, which std::sort requires of its comparison.
    return pa.size() < pb.size();
}

} // namespace

DialogNewProduct::DialogNewProduct(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogNewProduct)
{
    ui->setupUi(this);
    ui->chkSubDir->setChecked(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    copyFlag = false;
}

DialogNewProduct::~DialogNewProduct()
{
    delete ui;
}

void DialogNewProduct::warn(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, tr("警告"), text, QMessageBox::Ok, this);
    MessageBoxRunner::exec(box);
}

bool DialogNewProduct::ask(const QString &text)
{
    QMessageBox box(QMessageBox::Question, tr("確認"), text, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::NoButton);
    // Only an explicit Yes counts as consent; any other way of ending the box is a refusal.
    return MessageBoxRunner::exec(box) == QMessageBox::Yes;
}

void DialogNewProduct::on_btnRegist_clicked()
{
    if (ui->tabFileDirectory->currentIndex() == 0) {
        // accept() inside the handler only ends the dialog's event loop, and exec() returns after
        // this slot has finished, so a copyFlag set behind the handler is still in time for the
        // caller. It is also written when the handler refused the input.
        btnRegist_clickedTabFile();
        copyFlag = ui->rdCopy_FileTab->isChecked();
    } else {
        btnRegist_clickedTabDirectory();
        copyFlag = ui->rdCopy_DirTab->isChecked();
    }
}

void DialogNewProduct::btnRegist_clickedTabFile()
{
    const QString path = ui->txtFilePath->text();
    if (path.isEmpty()) {
        warn(tr("プロダクトファイル名を指定してください。"));
        return;
    }
    if (!QFileInfo::exists(path)) {
        warn(tr("指定したプロダクトファイルが存在しません。"));
        return;
    }
    if (!ask(tr("登録処理に時間がかかる場合があります。\nプロダクトを登録しますか？")))
        return;
    // A single file is registered alone: a list read earlier on the
    // directory tab is not handed over with it.
    fileList.clear();
    fileList.append(path);
    accept();
}

void DialogNewProduct::btnRegist_clickedTabDirectory()
{
    const QString dir = ui->txtDirePath->text();
    if (dir.isEmpty()) {
        warn(tr("ディレクトリを指定してください。"));
        return;
    }
    if (!QFileInfo(dir).isDir()) {
        warn(tr("指定したディレクトリが存在しません。"));
        return;
    }
    // The scan is a step of its own. A directory without matching files, or with more than
    // MAX_FILES, leaves fileList empty and ends here.
    if (fileList.isEmpty()) {
        warn(tr("ディレクトリ読込ボタンを押下してください。"));
        return;
    }
    if (!ask(tr("指定したディレクトリ以下のプロダクトファイルを一括してライブラリへ登録します。\n"
                "登録処理に時間がかかる場合があります。\nプロダクトをライブラリへ登録しますか？")))
        return;
    accept();
}

void DialogNewProduct::on_btnClose_clicked()
{
    reject();
    fileList.clear();
}

void DialogNewProduct::on_btnFileSelect_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("プロダクトファイルを選択"), QString(),
                                                      QStringLiteral("(*.*)"), nullptr,
                                                      QFileDialog::DontUseCustomDirectoryIcons);
    // A cancelled file dialog returns an empty path; the earlier entry then stays.
    if (!path.isEmpty())
        ui->txtFilePath->setText(path);
}

void DialogNewProduct::on_btnDireSelect_clicked()
{
    const QString dir = QFileDialog::getExistingDirectory(this, tr("ディレクトリを選択"), QString(),
                                                          QFileDialog::ShowDirsOnly);
    if (!dir.isEmpty()) {
        ui->txtDirePath->setText(dir);
        ui->txtFileNameList->clear();
    }
}

void DialogNewProduct::on_btnRead_clicked()
{
    // Emptied before any check, so a scan that fails cannot leave the result of the previous one
    // behind.
    fileList.clear();
    QString dir = ui->txtDirePath->text();
    if (dir.isEmpty()) {
        warn(tr("ディレクトリを指定してください。"));
        return;
    }
    QStringList nameFilters{QStringLiteral("*.h5"), QStringLiteral("*.01")};
    QDir::Filters filters = QDir::Files;
    QDirIterator::IteratorFlags flags = ui->chkSubDir->isChecked() ? QDirIterator::Subdirectories
                                                                   : QDirIterator::NoIteratorFlags;
    QString listText;
    int result = RESULT_NG;
    {
        // The inner block destroys the progress dialog before a message box can appear. The job
        // writes result and listText by reference, and both are read right after runExec.
        CstmForm::ProgressThreadDialog progress(CstmForm::MultiProgressDialog::INDIVIDUAL_ONLY, false, this);
        progress.runExec([&]() {
            result = threadGetFileList(dir, nameFilters, filters, flags, listText, progress);
        });
    }
    if (result != 0) {
        warn(tr("指定されたディレクトリにあるプロダクトファイル数が一度の最大登録制限数を超えています。\n")
             + tr("一度に登録できる最大ファイル数は%1ファイルまでです。").arg(MAX_FILES));
        return;
    }
    // Each file found adds a line to listText, so an empty text means that no file matched.
    if (!listText.isEmpty()) {
        ui->txtFileNameList->setText(listText);
    } else {
        ui->txtFileNameList->clear();
        warn(tr("指定されたディレクトリにプロダクトファイルが存在しません。"));
    }
}

int DialogNewProduct::threadGetFileList(QString &dirPath, QStringList &nameFilters, QDir::Filters &filters,
                                        QDirIterator::IteratorFlags &flags, QString &listText,
                                        CstmForm::ProgressThreadDialog &progress)
{
    QStringList found;
    QDirIterator it(dirPath, nameFilters, filters, flags);
    while (it.hasNext()) {
        // Tested before the next name is taken: exactly 1000 files pass, and a 1001st ends the
        // scan while fileList and listText are still untouched.
        if (found.size() >= MAX_FILES)
            return RESULT_NG;
        found.append(it.next());
    }
    // The file system hands the names out in its own order; the list and the
    // registration follow the paths instead, so that a registration repeats.
    std::sort(found.begin(), found.end(), pathLess);
    progress.setMinMaxIndividualProgressValue(0, found.size());
    int counter = 0;
    for (const QString &path : found) {
        listText += path + QLatin1Char('\n');
        fileList.append(path);
        progress.setIndividualProgressValue(++counter);
    }
    return 0;
}
