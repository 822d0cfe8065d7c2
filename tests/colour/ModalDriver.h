#ifndef TESTS_COLOUR_MODALDRIVER_H
#define TESTS_COLOUR_MODALDRIVER_H

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers modal dialogs from inside their own event loop: while it lives, it
// polls for the active modal widget and hands it to the action whenever it
// becomes the active one (again, after a nested box it opened has closed).
// The action runs from its own zero timer, so a box it opens is answered too.
// Every dialog seen is counted and its texts are kept.
class ModalDriver : public QObject
{
public:
    using Action = std::function<void(QWidget *)>;

    explicit ModalDriver(Action action)
        : m_action(std::move(action))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
        m_timer.start(5);
    }

    int count() const { return m_count; }
    QString lastTitle() const { return m_title; }
    QString lastText() const { return m_text; }
    QMessageBox::Icon lastIcon() const { return m_icon; }
    QStringList titles() const { return m_titles; }
    QStringList texts() const { return m_texts; }

    // Actions for the common cases.
    static Action press(QMessageBox::StandardButton button)
    {
        return [button](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                box->button(button)->click();
        };
    }
    static Action pickColor(const QColor &color)
    {
        return [color](QWidget *w) {
            if (auto *dialog = qobject_cast<QColorDialog *>(w)) {
                dialog->setCurrentColor(color);
                dialog->accept();
            }
        };
    }
    // Types the two texts into the value range dialog, key by key through its
    // validators, and presses OK.
    static Action typeRange(const QString &minText, const QString &maxText)
    {
        return [minText, maxText](QWidget *w) {
            auto *minEdit = w->findChild<QLineEdit *>("txtMin");
            auto *maxEdit = w->findChild<QLineEdit *>("txtMax");
            auto *ok = w->findChild<QPushButton *>("btnOK");
            if (!minEdit || !maxEdit || !ok)
                return;
            minEdit->clear();
            QTest::keyClicks(minEdit, minText);
            maxEdit->clear();
            QTest::keyClicks(maxEdit, maxText);
            ok->click();
        };
    }
    static Action pressButton(const char *objectName)
    {
        return [objectName](QWidget *w) {
            if (auto *button = w->findChild<QPushButton *>(objectName))
                button->click();
        };
    }
    static Action cancelColor()
    {
        return [](QWidget *w) {
            if (auto *dialog = qobject_cast<QColorDialog *>(w))
                dialog->reject();
        };
    }

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            m_current = nullptr;
            return;
        }
        if (w == m_current)
            return;
        m_current = w;
        ++m_count;
        m_title = w->windowTitle();
        m_titles << m_title;
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            m_text = box->text();
            m_icon = box->icon();
        } else {
            m_text.clear();
            m_icon = QMessageBox::NoIcon;
        }
        m_texts << m_text;
        QPointer<QWidget> target(w);
        QTimer::singleShot(0, this, [this, target] {
            if (target)
                m_action(target);
        });
    }

    Action m_action;
    QTimer m_timer;
    QPointer<QWidget> m_current;
    int m_count = 0;
    QString m_title;
    QString m_text;
    QMessageBox::Icon m_icon = QMessageBox::NoIcon;
    QStringList m_titles;
    QStringList m_texts;
};

#endif // TESTS_COLOUR_MODALDRIVER_H
