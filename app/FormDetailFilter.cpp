#include "FormDetailFilter.h"

#include "DocumentOpener.h"
#include "UserAppIni.h"

#include "ui_FormDetailFilter.h"

#include <QGuiApplication>

#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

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

// Keys that type nothing themselves and only change what the next key
// gives: modifiers, locks, compose and dead keys.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_Multi_key:
    case Qt::Key_unknown:
        return true;
    default:
        return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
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
    // Keyboard entry in the date fields: a click selects the part under the
    // pointer, so that typed digits replace it (a part already full takes no
    // further digits), and a separator of the display format typed selects
    // the next part, so that a whole date and time can be typed as shown.
    for (QDateTimeEdit *edit : {ui->timeEditSatrtDate, ui->timeEditEndDate}) {
        edit->installEventFilter(this);
        if (auto *line = edit->findChild<QLineEdit *>())
            line->installEventFilter(this);
    }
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
    DocumentOpener::open(path, this, [this, path]() {
        emit sigDetailExecMsgDialog(QMessageBox::Warning, tr("パスマップファイルを開くことができませんでした。\n") + path);
    });
}

bool FormDetailFilter::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QDateTimeEdit *>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        // The part into which the last digit went: a part filled by it has
        // already handed the cursor on to the next one.
        static const char *const kTypedPart = "plumarTypedPart";
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (text.isEmpty() && isModifierKey(key->key())) {
            // Shift (for ":" on many layouts), AltGr, Control and the like
            // come as keys of their own before the character they make: the
            // part typed into stays what it was.
        } else if (text.size() == 1 && text.at(0).isDigit()) {
            edit->setProperty(kTypedPart, edit->currentSectionIndex());
        } else if (text.size() == 1 && QStringLiteral("/ :").contains(text)) {
            const QVariant typed = edit->property(kTypedPart);
            edit->setProperty(kTypedPart, QVariant());
            int next = edit->currentSectionIndex();
            if (!typed.isValid() || typed.toInt() == next)
                ++next;
            if (next < edit->sectionCount()) {
                edit->setCurrentSectionIndex(next);
                edit->setSelectedSection(edit->currentSection());
            }
            return true;
        } else {
            edit->setProperty(kTypedPart, QVariant());
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto *field = qobject_cast<QDateTimeEdit *>(watched->parent())) {
            // Once the field has placed its cursor at the click.
            QTimer::singleShot(0, field, [field]() {
                if (field->hasFocus())
                    field->setSelectedSection(field->currentSection());
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormDetailFilter::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // As a window of its own the pop-up carries a frame, so that it stands
    // out from the main window beneath it.
    if (!isWindow())
        return;
    QPainter painter(this);
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = 1;
    option.frameShape = QFrame::Box;
    style()->drawPrimitive(QStyle::PE_FrameMenu, &option, &painter, this);
}

QRect FormDetailFilter::popupGeometry(const QRect &anchor, QSize size, const QRect &available)
{
    size = size.boundedTo(available.size());
    int x = qMin(anchor.left(), available.left() + available.width() - size.width());
    x = qMax(x, available.left());
    int y = anchor.top() + anchor.height();
    if (y + size.height() > available.top() + available.height())
        y = qMax(available.top(), anchor.top() - size.height());
    return QRect(QPoint(x, y), size);
}

void FormDetailFilter::popupAt(QWidget *button)
{
    setWindowFlags(Qt::Popup);
    // 600 by 120, or as much as the form needs to show all of itself.
    const QSize size = QSize(600, 120).expandedTo(minimumSizeHint());
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = button->screen();
    setGeometry(popupGeometry(anchor, size, screen->availableGeometry()));
    show();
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
