#ifndef APPTESTSUPPORT_H
#define APPTESTSUPPORT_H

// Shared by the tests of the main program: a product record of any type
// without a product file behind it, a base directory laid out in a scratch
// folder, the reset of the process-wide settings, a started main window,
// and a message box handler that records every box and answers questions
// from a script.

#include "AppEntry.h"
#include "DialogNewProduct.h"
#include "MainWindow.h"
#include "MapColorSetting.h"
#include "MessageBoxRunner.h"
#include "StateInfo.h"
#include "UserAppIni.h"
#include "ViewColorSetting.h"

#include "TalirData/ProductInfo.h"
#include "TalirData/ProductSetting.h"
#include "map/TileGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QtTest>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QPair>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace AppTest {

// A library record of a given type; reads nothing.
class TestProduct : public TalirData::ProductInfo
{
public:
    explicit TestProduct(TalirData::ProductType type, const QString &name = QString())
    {
        ProductType = type;
        fileName = name;
    }
    int init() override { return 0; }
    int WriteMetaData() override { return 0; }
    int ReadMetaData() override { return 0; }
    int readProduct(hid_t, CstmForm::ProgressThreadDialog &) override { return 0; }
};

// Forgets every settings instance, so that the next getData reads the files
// of the current base directory, as a new process would.
inline void resetSettings()
{
    delete UserAppIni::ins;
    UserAppIni::ins = nullptr;
    delete StateInfo::ins;
    StateInfo::ins = nullptr;
    delete TalirData::ProductSetting::ins;
    TalirData::ProductSetting::ins = nullptr;
    // Without a user file the default instance is handed out as the user's.
    if (MapColorSetting::ins != MapColorSetting::insDefault)
        delete MapColorSetting::ins;
    MapColorSetting::ins = nullptr;
    delete MapColorSetting::insDefault;
    MapColorSetting::insDefault = nullptr;
    if (ViewColorSetting::ins != ViewColorSetting::insDefault)
        delete ViewColorSetting::ins;
    ViewColorSetting::ins = nullptr;
    delete ViewColorSetting::insDefault;
    ViewColorSetting::insDefault = nullptr;
}

inline bool writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text) == text.size();
}

inline void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        QDir().mkpath(QFileInfo(dst).absolutePath());
        QFile::remove(dst);
        QFile::copy(src, dst);
    }
}

// A settings file with one local map ("tiles/test", created) and one web map.
inline QByteArray testUserAppIni(const QString &extra = QString())
{
    return QStringLiteral(
               "[Map]\nmapNum=2\nselectMapNo=0\n"
               "[Map_0]\nname=Local/Test\nmapPath=tiles/test\ntileExt=.png\ndefZoomLevel=3\nminZoomLevel=2\n"
               "maxZoomLevel=5\nmapType=3857\nisWeb=false\n"
               "[Map_1]\nname=Web/Test\nmapPath=http://127.0.0.1:9/xyz\ntileExt=.png\ndefZoomLevel=4\n"
               "minZoomLevel=0\nmaxZoomLevel=18\nmapType=3857\nisWeb=true\n"
               "[Common]\nsaveBaseDir=library\ntlkParameterPath=tlkParameter\n"
               "instructionManualPath=manual.pdf\nT1passMapFilePath=t1.pdf\nT2passMapFilePath=t2.pdf\n")
               .toUtf8()
        + extra.toUtf8();
}

// Lays out a base directory at dir: the shipped config files, the given
// userApp.ini, the storage base directory and the local tile folder; then
// makes dir the current directory and forgets the settings read before.
inline bool makeBaseDir(const QString &dir, const QByteArray &userApp = testUserAppIni())
{
    QDir(dir).removeRecursively();
    if (!QDir().mkpath(dir + QStringLiteral("/library")) || !QDir().mkpath(dir + QStringLiteral("/tiles/test")))
        return false;
    copyTree(QStringLiteral(PROJECT_SOURCE_DIR "/base/config"), dir + QStringLiteral("/config"));
    if (!writeText(dir + QStringLiteral("/config/userApp.ini"), userApp))
        return false;
    resetSettings();
    return QDir::setCurrent(dir);
}

// Lays out at dir the ready base directory that the build lays out at
// ready (its settings and default colours, its offline tiles linked)
// without a state file or user colour files, as a first start finds it;
// then makes dir the current directory and forgets the settings read
// before. False when the build has not laid it out.
inline bool makeReadyBaseDir(const QString &dir, const QString &ready)
{
    if (!QFileInfo(ready + QStringLiteral("/tiles/mercator")).isDir())
        return false;
    QDir(dir).removeRecursively();
    if (!QDir().mkpath(dir + QStringLiteral("/library")))
        return false;
    copyTree(ready + QStringLiteral("/config"), dir + QStringLiteral("/config"));
    for (const char *name : {"appStat.ini", "mapColorSetting.ini", "viewerColorSetting.ini"})
        QFile::remove(dir + QStringLiteral("/config/") + QLatin1String(name));
    if (!QFile::link(ready + QStringLiteral("/tiles"), dir + QStringLiteral("/tiles")))
        return false;
    resetSettings();
    return QDir::setCurrent(dir);
}

// A main window initialised on the settings of the current directory, not
// shown; null when its initialisation failed.
inline std::unique_ptr<MainWindow> startInitialised()
{
    std::unique_ptr<MainWindow> w(new MainWindow());
    if (!w->init())
        return nullptr;
    return w;
}

// The same, shown.
inline std::unique_ptr<MainWindow> startShown()
{
    std::unique_ptr<MainWindow> w = startInitialised();
    if (w)
        w->show();
    return w;
}

// Prepares the application as the program does, in the IPA Gothic font of
// a Japanese desktop; false when that font is not installed.
inline bool prepareJapaneseDesktop()
{
    AppEntry::prepareApplication();
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("IPAGothic"));
    QApplication::setFont(font);
    return QFontInfo(font).family() == QStringLiteral("IPAGothic");
}

// Waits until a window is on screen and pauseMs longer, as a person does
// before looking at it or clicking into it.
inline void settle(QWidget *w, int pauseMs = 200)
{
    if (!QTest::qWaitForWindowExposed(w))
        qWarning() << "not exposed:" << w;
    QTest::qWait(pauseMs);
}

// Turns the map to zoom level zoom with notches of the mouse wheel over its
// middle.
inline void wheelToZoom(TalirMap::TileGrid *grid, int zoom)
{
    while (grid->getZoomLevel() != zoom) {
        const QPoint mid(grid->width() / 2, grid->height() / 2);
        QWheelEvent wheel(QPointF(mid), QPointF(grid->mapToGlobal(mid)), QPoint(),
                          QPoint(0, grid->getZoomLevel() < zoom ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid, &wheel);
    }
}

// Saves a picture of w, or of the whole screen when w is null, as
// dir/name.png.
inline bool savePicture(QWidget *w, const QString &dir, const QString &name)
{
    QCoreApplication::processEvents();
    const QPixmap picture = w ? w->grab() : QGuiApplication::primaryScreen()->grabWindow(0);
    return picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// With PLUMAR_SCREENSHOT_DIR set, saves the widget as name.png there (run
// under Xvfb to see what a person sees).
inline void saveScreenshot(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("PLUMAR_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QCoreApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// What a box shown through MessageBoxRunner meets while no BoxRecorder
// lives: the modal exec by default (the tests that click boxes on a real
// screen need it); see failOnUnexpectedBoxes.
inline MessageBoxRunner::Handler &idleBoxHandler()
{
    static MessageBoxRunner::Handler handler;
    return handler;
}

// From now on a box that no BoxRecorder expects fails the test function
// that runs, with the box's text, and is closed at once: a test never waits
// on a box nobody will click (until its time limit) but says why it failed.
inline void failOnUnexpectedBoxes()
{
    idleBoxHandler() = [](QMessageBox &box) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected message box \"%1\": %2").arg(box.windowTitle(), box.text())),
                     __FILE__, __LINE__);
        QAbstractButton *escape = box.escapeButton();
        return int(escape ? box.standardButton(escape) : QMessageBox::Ok);
    };
    MessageBoxRunner::setHandler(idleBoxHandler());
}

// Records every box shown through MessageBoxRunner and answers questions
// with the scripted buttons (No when the script is empty); a scripted
// answer may also tick the box's check box.
class BoxRecorder
{
public:
    struct Box {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QString informative;
        QString detailed;
        // Whether the details area opens with the box.
        bool detailsOpen;
    };
    struct Answer {
        QMessageBox::StandardButton button;
        bool tickCheckBox;
    };

    BoxRecorder()
    {
        MessageBoxRunner::setHandler([this](QMessageBox &box) {
            const QTextEdit *details = box.findChild<QTextEdit *>();
            boxes.append(Box{box.icon(), box.windowTitle(), box.text(), box.informativeText(), box.detailedText(),
                             details && !details->isHidden()});
            if (box.icon() != QMessageBox::Question)
                return int(QMessageBox::Ok);
            const Answer a = answers.isEmpty() ? Answer{QMessageBox::No, false} : answers.dequeue();
            if (a.tickCheckBox && box.checkBox())
                box.checkBox()->setChecked(true);
            hadCheckBox.append(box.checkBox() != nullptr);
            return int(a.button);
        });
    }
    ~BoxRecorder() { MessageBoxRunner::setHandler(idleBoxHandler()); }
    BoxRecorder(const BoxRecorder &) = delete;
    BoxRecorder &operator=(const BoxRecorder &) = delete;

    void answer(QMessageBox::StandardButton b, bool tick = false) { answers.enqueue(Answer{b, tick}); }
    QStringList texts() const
    {
        QStringList out;
        for (const Box &b : boxes)
            out << b.text;
        return out;
    }
    QStringList textsOf(QMessageBox::Icon icon) const
    {
        QStringList out;
        for (const Box &b : boxes)
            if (b.icon == icon)
                out << b.text;
        return out;
    }

    QVector<Box> boxes;
    QQueue<Answer> answers;
    QVector<bool> hadCheckBox;
};

// Records every message box that is shown (those that a BoxRecorder
// answers are never shown) and closes it at once with no button, so that a
// question is answered No.
class ShownBoxes : public QObject
{
public:
    ShownBoxes() { qApp->installEventFilter(this); }
    ShownBoxes(const ShownBoxes &) = delete;
    ShownBoxes &operator=(const ShownBoxes &) = delete;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                texts << box->text();
                QMetaObject::invokeMethod(box, [box]() { box->done(0); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

    QStringList texts;
};

// Input as the window system delivers it: a click at `at` in w (its centre
// by default) through w's window, so that a window which a modal window
// blocks does not get it.
inline void windowClick(QWidget *w, QPoint at = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton)
{
    // Pending layouts first (a table places its row widgets late), so that w
    // is where a person sees it.
    QCoreApplication::processEvents();
    QWidget *top = w->window();
    const QPoint pos = w->mapTo(top, at.x() < 0 ? w->rect().center() : at);
    QTest::mouseClick(top->windowHandle(), button, Qt::NoModifier, pos);
}

// The window system's close of w's window, as its window receives it (Qt
// drops the close of a window that a modal window blocks before this
// point); true when the window accepted it.
inline bool windowClose(QWidget *w)
{
    QCloseEvent close;
    QCoreApplication::sendEvent(w->window()->windowHandle(), &close);
    return close.isAccepted();
}

template <typename T>
T *visibleTopLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    }
    return nullptr;
}

// Runs f once a visible top-level widget of type T exists (polling on the
// GUI thread, inside whatever modal loop is running then).
template <typename T>
void whenShown(std::function<void(T *)> f)
{
    auto *timer = new QTimer();
    QObject::connect(timer, &QTimer::timeout, [timer, f]() {
        if (T *t = visibleTopLevel<T>()) {
            timer->stop();
            timer->deleteLater();
            f(t);
        }
    });
    timer->start(5);
}

// Clicks into part `part` (0 year, 1 month, 2 day, 3 hour, 4 minute, 5
// second) of a date field shown as "yyyy/MM/dd H:mm:ss" and types text, as
// a person does with mouse and keyboard; the characters in shifted are
// typed with Shift held, which the keyboard sends first as a key of its own
// without text (":" on a US layout).
inline void typeIntoDatePart(QDateTimeEdit *edit, int part, const QString &text, const QString &shifted = QString())
{
    auto *line = edit->findChild<QLineEdit *>();
    const QString shown = line->text();
    const QStringList pieces = shown.split(QRegularExpression(QStringLiteral("[/ :]")));
    int start = 0;
    for (int i = 0; i < part; ++i)
        start += pieces.at(i).size() + 1;
    // The middle of the part, behind the line edit's margin of 2 pixels.
    const QFontMetrics fm(line->font());
    const int x = 2 + fm.horizontalAdvance(shown.left(start)) + fm.horizontalAdvance(pieces.at(part)) / 2;
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(x, line->height() / 2));
    QCoreApplication::processEvents();
    // Keys go where the keyboard sends them: to the widget with the focus.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : edit;
    for (const QChar c : text) {
        QTest::keyClick(target, c.toLatin1(), shifted.contains(c) ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
    }
}

// The texts of a menu's entries, a checked one marked by "*".
inline QStringList menuTexts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            out << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
    }
    return out;
}

inline QStringList libraryNames(MainWindow &w)
{
    QStringList out;
    for (auto *p : *w.library().GetProductList())
        out << p->fileName;
    return out;
}

// Registers through the menu action and the registration dialog: one file
// on the file tab, or a directory read on the directory tab. The dialog's
// own question is answered Yes; further answers come from boxes. onDialog
// sees the filled dialog before its register button is pressed.
inline void registerThroughDialog(MainWindow &w, BoxRecorder &boxes, const QString &path, bool copy,
                                  std::function<void(DialogNewProduct *)> onDialog = {})
{
    const bool dir = QFileInfo(path).isDir();
    boxes.answers.prepend(BoxRecorder::Answer{QMessageBox::Yes, false});
    whenShown<DialogNewProduct>([path, dir, copy, onDialog](DialogNewProduct *d) {
        d->findChild<QTabWidget *>(QStringLiteral("tabFileDirectory"))->setCurrentIndex(dir ? 1 : 0);
        const QString tab = dir ? QStringLiteral("DirTab") : QStringLiteral("FileTab");
        d->findChild<QRadioButton *>((copy ? QStringLiteral("rdCopy_") : QStringLiteral("rdLink_")) + tab)
            ->setChecked(true);
        if (dir) {
            d->findChild<QLineEdit *>(QStringLiteral("txtDirePath"))->setText(path);
            d->findChild<QPushButton *>(QStringLiteral("btnRead"))->click();
        } else {
            d->findChild<QLineEdit *>(QStringLiteral("txtFilePath"))->setText(path);
        }
        if (onDialog)
            onDialog(d);
        d->findChild<QPushButton *>(QStringLiteral("btnRegist"))->click();
    });
    w.findChild<QAction *>(QStringLiteral("actionNewProduct"))->trigger();
}

} // namespace AppTest

#endif // APPTESTSUPPORT_H
