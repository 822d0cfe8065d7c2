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

signals:
    void sigDetailExecMsgDialog(QMessageBox::Icon icon, QString text);

private slots:
    void on_btnMap1_clicked();
    void on_btnMap2_clicked();

private:
    Ui_FormDetailFilter *ui;
};

#endif // FORMDETAILFILTER_H
