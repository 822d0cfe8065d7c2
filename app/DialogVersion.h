#ifndef DIALOGVERSION_H
#define DIALOGVERSION_H

#include <QDialog>

class QGraphicsScene;
class Ui_DialogVersion;

// The about dialog: the application picture, the version line, the copyright
// line and a close button. Fixed in size.
class DialogVersion : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(DialogVersion)

public:
    explicit DialogVersion(QWidget *parent = nullptr);
    ~DialogVersion() override;

    void init();

private:
    Ui_DialogVersion *ui;
    QGraphicsScene *m_scene;
};

#endif // DIALOGVERSION_H
