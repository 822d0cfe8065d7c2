#include "FormDetailFilter.h"

#include "UserAppIni.h"

#include "ui_FormDetailFilter.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QUrl>

namespace {

void appendPaths(const QString &text, QVector<int> &out)
{
    if (text.isEmpty())
        return;
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        out.append(part.toInt(nullptr, 10));
    }
}

} // namespace

FormDetailFilter::FormDetailFilter(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_FormDetailFilter)
{
    ui->setupUi(this);
    const QRegularExpression pattern(QStringLiteral("([0-9]+,)*([0-9]+)"));
    ui->lineEditT1->setValidator(new QRegularExpressionValidator(pattern, this));
    ui->lineEditT2->setValidator(new QRegularExpressionValidator(pattern, this));
    const QDateTime now = QDateTime::currentDateTime();
    ui->timeEditSatrtDate->setDateTime(now);
    ui->timeEditEndDate->setDateTime(now);
    const QIcon question = style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    ui->btnMap1->setIcon(question);
    ui->btnMap2->setIcon(question);
}

FormDetailFilter::~FormDetailFilter()
{
    delete ui;
}

DetailCondition FormDetailFilter::getCondition() const
{
    DetailCondition c;
    c.levelOn = ui->levelGroupBox->isChecked();
    c.L1 = ui->chkL1->isChecked();
    c.L2 = ui->chkL2->isChecked();
    c.L3 = ui->chkL3->isChecked();
    c.periodOn = ui->grpDate->isChecked();
    c.periodStart = ui->timeEditSatrtDate->dateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))
        + QStringLiteral(".000");
    c.periodEnd = ui->timeEditEndDate->dateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))
        + QStringLiteral(".999");
    if (ui->grpPass->isChecked()) {
        appendPaths(ui->lineEditT1->text(), c.T1paths);
        appendPaths(ui->lineEditT2->text(), c.T2paths);
    }
    return c;
}

void FormDetailFilter::openMapFile(QString path)
{
    if (!QFileInfo::exists(path)) {
        emit sigDetailExecMsgDialog(QMessageBox::Warning, tr("パスマップファイルが存在しません。\n") + path);
        return;
    }
    // A local file address built from the path itself, so that blanks and
    // "#" in the name stay part of the file name.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        emit sigDetailExecMsgDialog(QMessageBox::Warning, tr("パスマップファイルを開くことができませんでした。\n") + path);
}

void FormDetailFilter::on_btnMap1_clicked()
{
    if (UserAppIni *app = UserAppIni::getData())
        openMapFile(app->T1passMapFilePath);
}

void FormDetailFilter::on_btnMap2_clicked()
{
    if (UserAppIni *app = UserAppIni::getData())
        openMapFile(app->T2passMapFilePath);
}
