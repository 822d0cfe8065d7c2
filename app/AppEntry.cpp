/*
 * Starts the program in a fixed order: font and modal guard come first, so that even the error box
 * for a bad base directory has them, then the directory, the translator and the main window, whose
 * event loop gives the exit code.
 */
#include "AppEntry.h"

#include "MainWindow.h"
#include "MessageBoxRunner.h"
#include "ModalHideGuard.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTranslator>

bool AppEntry::setBaseDirectory(const QStringList &arguments, QString *error)
{
    if (arguments.size() != 2)
        return true;
    const QString dir = QFileInfo(arguments.at(1)).absoluteFilePath();
    if (!QFileInfo(dir).isDir() || !QDir::setCurrent(dir)) {
        if (error)
            *error = QApplication::translate("AppEntry", "指定したベースディレクトリが存在しません。\n") + dir;
        return false;
    }
    return true;
}

void AppEntry::prepareApplication()
{
    QFont font = QApplication::font();
    font.setPixelSize(11);
    QApplication::setFont(font);
    ModalHideGuard::install();
}

int AppEntry::run(const QStringList &arguments)
{
    prepareApplication();

    QString error;
    if (!setBaseDirectory(arguments, &error)) {
        qCritical().noquote() << error;
        QMessageBox box(QMessageBox::Warning, QApplication::translate("AppEntry", "警告"), error);
        MessageBoxRunner::exec(box);
        return 1;
    }

    // The base directory is current by now, and a file name without a path is looked up from
    // there. The translator must live until the event loop ends.
    QTranslator translator;
    translator.load(QStringLiteral("qt_en_US"));
    QApplication::installTranslator(&translator);

    MainWindow window(nullptr);
    if (!window.init())
        return 1;
    window.show();
    return QApplication::exec();
}
