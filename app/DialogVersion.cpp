/*
 * Everything happens in the constructor: it builds the form, lets init() fill in picture and
 * texts, and then fixes the size to what these contents need. The strings shown come from the
 * constants below.
 */
#include "DialogVersion.h"

#include "ui_DialogVersion.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

namespace {
// The pieces of the two lines.
const char *const kProgramName = "PLUMAR";
// The number comes from the PLUMAR_VERSION macro, which has to expand to a C string.
const char *const kVersion = PLUMAR_VERSION;
const char *const kCopyrightYears = "2026";
const char *const kCopyrightHolder = "The PLUMAR developers";
} // namespace

DialogVersion::DialogVersion(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogVersion)
    , m_scene(new QGraphicsScene(this))
{
    // The pictures live in the static library, whose resource initialiser
    // the linker would otherwise drop.
    Q_INIT_RESOURCE(plumar);
    ui->setupUi(this);
    connect(ui->closePushButton, &QPushButton::clicked, this, &QDialog::close);
    init();
    setWindowFlags(Qt::WindowCloseButtonHint);
    // Taken after init(), since the hint depends on the label texts. Equal minimum and maximum
    // keep the user from resizing.
    setMinimumSize(minimumSizeHint());
    setMaximumSize(minimumSizeHint());
}

DialogVersion::~DialogVersion()
{
    delete ui;
}

void DialogVersion::init()
{
    setWindowTitle(tr("バージョン情報"));

    ui->iconGraphicsView->setScene(m_scene);
    // The scene owns the item from here on; a second call of init() would add another picture.
    m_scene->addItem(new QGraphicsPixmapItem(QPixmap(QStringLiteral(":res/image/T2.png"))));
    ui->iconGraphicsView->setStyleSheet(QStringLiteral("background: transparent"));
    ui->iconGraphicsView->fitInView(m_scene->sceneRect(), Qt::KeepAspectRatio);

    ui->versionLabel->setText(QStringLiteral("%1 Version %2").arg(QLatin1String(kProgramName), QLatin1String(kVersion)));
    ui->copyRightsLabel->setText(QStringLiteral("Copyright (C) %1 %2. All rights reserved.")
                                     .arg(QLatin1String(kCopyrightYears), QLatin1String(kCopyrightHolder)));
    ui->otherMsgLabel->setText(QString());
    ui->closePushButton->setText(tr("閉じる"));
}
