/*
 * Tests the small minimum and maximum dialog: how numbers become text, what the fields accept, and
 * when OK or a cancel closes it. Direct calls cover SetVal(), the getters and checkVal(), while
 * simulated keys and clicks cover the path a user takes. Where a modal window opens, a ModalDriver
 * is created beforehand to answer it, and its count shows how many windows it handled.
 */
#include "ModalDriver.h"

#include "widgets/DialogColorValSetting.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using CstmForm::DialogColorValSetting;

namespace {
QLineEdit *field(DialogColorValSetting &d, const char *name) { return d.findChild<QLineEdit *>(name); }
QPushButton *button(DialogColorValSetting &d, const char *name) { return d.findChild<QPushButton *>(name); }

// Compared character for character, so the run of spaces and the closing newline are part of the
// expected text.
const QString kWarning = QString::fromUtf8(
    "設定値が空白または値が不正です。     \n切り捨て最小値 < 切り捨て最大値で入力してください。\n");
} // namespace

class TstDialogColorValSetting : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        DialogColorValSetting d;
        QCOMPARE(d.windowTitle(), QString::fromUtf8("切り捨て値設定"));
        QVERIFY(!(d.windowFlags() & Qt::WindowContextHelpButtonHint));
        // Equal minimum and maximum sizes mean the user cannot resize the dialog.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QCOMPARE(button(d, "btnOK")->text(), QString("OK"));
        QCOMPARE(button(d, "btnCancel")->text(), QString::fromUtf8("キャンセル"));
        QVERIFY(field(d, "txtMin")->text().isEmpty());
    }

    // Values reach the fields without losing a digit (a large maximum is not
    // cut to six significant digits).
    void setValKeepsEveryDigit_data()
    {
        QTest::addColumn<double>("minVal");
        QTest::addColumn<double>("maxVal");
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QString>("maxText");
        QTest::newRow("fraction and large") << 0.25 << 1500000.0 << "0.25" << "1500000";
        // Six significant digits would turn 1234567 into 1.23457e+06, which reads back as 1234570.
        QTest::newRow("seven digits") << 0.05 << 1234567.0 << "0.05" << "1234567";
        QTest::newRow("negative and huge") << -5.0 << 1e20 << "-5" << "1e+20";
    }

    void setValKeepsEveryDigit()
    {
        QFETCH(double, minVal);
        QFETCH(double, maxVal);
        QFETCH(QString, minText);
        QFETCH(QString, maxText);
        DialogColorValSetting d;
        d.SetVal(minVal, maxVal);
        QCOMPARE(d.GetMinVal(), minText);
        QCOMPARE(d.GetMaxVal(), maxText);
        // Exponent text such as 1e+20 is allowed as long as it reads back as the same number.
        QCOMPARE(d.GetMaxVal().toDouble(), maxVal);
    }

    // Qt Test runs this slot first, then calls checkVal() once for each row. The rule is a strict
    // minimum < maximum with neither field empty.
    void checkVal_data()
    {
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<bool>("ok");
        QTest::newRow("equal") << "100" << "100" << false;
        // The ends differ only in the fraction, so a comparison cut to whole numbers would see 100
        // and 100 and refuse.
        QTest::newRow("max above") << "100" << "100.5" << true;
        QTest::newRow("max below") << "5" << "-5" << false;
        QTest::newRow("empty min") << "" << "5" << false;
        QTest::newRow("empty max") << "1" << "" << false;
        // A lone minus sign is not empty and does not parse as a number, so it counts as 0, and 0
        // < 5 passes.
        QTest::newRow("intermediate min reads 0") << "-" << "5" << true;
        QTest::newRow("hundredths") << "0.05" << "0.1" << true;
    }

    void checkVal()
    {
        QFETCH(QString, minText);
        QFETCH(QString, maxText);
        QFETCH(bool, ok);
        DialogColorValSetting d;
        // setText() is not held back by a validator, so unfinished text like a lone minus sign
        // reaches checkVal() as given.
        field(d, "txtMin")->setText(minText);
        field(d, "txtMax")->setText(maxText);
        QCOMPARE(d.checkVal(), ok);
    }

    // Typed keys pass the validators: hundredths and long values stay as
    // typed, letters are refused.
    void typingKeepsPrecision_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("hundredths") << "0.05" << "0.05";
        QTest::newRow("thousandths") << "1.125" << "1.125";
        QTest::newRow("large") << "1234567" << "1234567";
        QTest::newRow("negative") << "-2.5" << "-2.5";
        QTest::newRow("letters") << "ab" << "";
    }

    void typingKeepsPrecision()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        DialogColorValSetting d;
        // Sends one key event per character, so the validator judges each intermediate text, such
        // as "0." on the way to "0.05".
        QTest::keyClicks(field(d, "txtMin"), typed);
        QCOMPARE(d.GetMinVal(), kept);
    }

    void okRefusesUntilRangeIsValid()
    {
        DialogColorValSetting d;
        // Equal ends break the strict rule, so the first OK must be refused.
        d.SetVal(100, 100);
        d.show();
        {
            // The driver has to exist before the click, because the message box opens during it
            // and waits for an answer. The block ends its life before the second click, which is
            // expected to open no box.
            ModalDriver driver(ModalDriver::press(QMessageBox::Ok));
            button(d, "btnOK")->click();
            QCOMPARE(driver.count(), 1);
            QCOMPARE(driver.lastTitle(), QString::fromUtf8("警告"));
            QCOMPARE(driver.lastText(), kWarning);
            QCOMPARE(driver.lastIcon(), QMessageBox::Warning);
        }
        // After the refusal the dialog stays open with the entered values, so the user can correct
        // them.
        QVERIFY(d.isVisible());
        QCOMPARE(d.GetMaxVal(), QString("100"));

        field(d, "txtMax")->clear();
        QTest::keyClicks(field(d, "txtMax"), "100.5");
        button(d, "btnOK")->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.GetMaxVal(), QString("100.5"));
    }

    void emptyMinimumIsRefused()
    {
        DialogColorValSetting d;
        // An empty minimum read as 0 would be below 1e9 and pass, so the refusal must come from
        // the check for empty text.
        d.SetVal(0, 1e9);
        field(d, "txtMin")->clear();
        d.show();
        ModalDriver driver(ModalDriver::press(QMessageBox::Ok));
        button(d, "btnOK")->click();
        QCOMPARE(driver.count(), 1);
        QVERIFY(d.isVisible());
    }

    void cancelRejects_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("cancel button") << 0;
        QTest::newRow("window close") << 1;
        QTest::newRow("escape") << 2;
    }

    void cancelRejects()
    {
        QFETCH(int, how);
        DialogColorValSetting d;
        d.SetVal(1, 2);
        // Runs while exec() is waiting. It edits a field first, so each way out is tried with a
        // changed value, then leaves by the route chosen in the data row. The cast relies on the
        // dialog itself being the window handed over.
        ModalDriver driver([how](QWidget *w) {
            auto *dialog = static_cast<DialogColorValSetting *>(w);
            dialog->findChild<QLineEdit *>("txtMin")->setText("-7");
            if (how == 0)
                dialog->findChild<QPushButton *>("btnCancel")->click();
            else if (how == 1)
                dialog->close();
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // QDialog turns both a window close and Escape into reject(), so all three routes give the
        // same result.
        QCOMPARE(d.exec(), int(QDialog::Rejected));
        QCOMPARE(driver.count(), 1);
    }
};

QTEST_MAIN(TstDialogColorValSetting)
#include "tst_DialogColorValSetting.moc"
