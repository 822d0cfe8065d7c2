#ifndef DIALOGNEWPRODUCT_H
#define DIALOGNEWPRODUCT_H

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>
#include <QVector>

class Ui_DialogNewProduct;

namespace CstmForm {
class ProgressThreadDialog;
}

// The modal dialog in which the user chooses one product file or all product
// files of a directory, and whether the library copies or links them. It only
// collects and checks the choice; the main window registers.
class DialogNewProduct : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(DialogNewProduct)

public:
    // Most product files one directory scan accepts.
    static constexpr int MAX_FILES = 1000;

    explicit DialogNewProduct(QWidget *parent = nullptr);
    ~DialogNewProduct() override;

    // The scan job: collects the matching files below dirPath into fileList
    // and listText; RESULT_NG (and nothing collected) above MAX_FILES.
    int threadGetFileList(QString &dirPath, QStringList &nameFilters, QDir::Filters &filters,
                          QDirIterator::IteratorFlags &flags, QString &listText,
                          CstmForm::ProgressThreadDialog &progress);

    QVector<QString> fileList;
    bool copyFlag = false;

public slots:
    void btnRegist_clickedTabFile();
    void btnRegist_clickedTabDirectory();

private slots:
    void on_btnRegist_clicked();
    void on_btnClose_clicked();
    void on_btnFileSelect_clicked();
    void on_btnRead_clicked();
    void on_btnDireSelect_clicked();

private:
    void warn(const QString &text);
    bool ask(const QString &text);

    Ui_DialogNewProduct *ui;
};

#endif // DIALOGNEWPRODUCT_H
