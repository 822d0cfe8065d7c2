#ifndef FORMDETAILFILTER_H
#define FORMDETAILFILTER_H

#include <QMessageBox>
#include <QString>
#include <QVector>
#include <QWidget>

class Ui_FormDetailFilter;

// The detailed condition of the library table: levels, observation period
// and path numbers of each satellite.
struct DetailCondition {
    bool levelOn = false;
    bool L1 = false;
    bool L2 = false;
    bool L3 = false;
    bool periodOn = false;
    QString periodStart;
    QString periodEnd;
    QVector<int> T1paths;
    QVector<int> T2paths;
};

// The pop-up form with the detailed filter of the library table; two buttons
// open the pass-map reference documents of the satellites.
class FormDetailFilter : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(FormDetailFilter)

public:
    explicit FormDetailFilter(QWidget *parent = nullptr);
    ~FormDetailFilter() override;

    DetailCondition getCondition() const;
    void openMapFile(QString path);

    // Shows the form as a pop-up at the button that opens it: below the
    // button where it fits on the button's screen, above it otherwise, and
    // never past the screen's available edges.
    void popupAt(QWidget *button);
    // The pop-up's place for a button at anchor (screen coordinates).
    static QRect popupGeometry(const QRect &anchor, QSize size, const QRect &available);

signals:
    void sigDetailExecMsgDialog(QMessageBox::Icon icon, QString text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_btnMap1_clicked();
    void on_btnMap2_clicked();

private:
    Ui_FormDetailFilter *ui;
};

#endif // FORMDETAILFILTER_H
