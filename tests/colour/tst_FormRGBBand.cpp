/*
 * Checks the form that holds a band, a minimum and a maximum for red, green and blue. Tests fill
 * the band list first, load a record with setBand or SetBandIni, change things through the child
 * widgets, and compare what GetBandFromForm returns. The range labels are the form's working
 * state: they are shown, edited, validated by CheckVal and read back as numbers.
 */
#include "ModalDriver.h"

#include "widgets/FormRGBBand.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using CstmForm::FormRGBBand;


namespace {
// The three lookups go by object name, so the strings in the tests have to match the names in the
// form.
QComboBox *combo(FormRGBBand &f, const char *name) { return f.findChild<QComboBox *>(name); }
QLabel *label(FormRGBBand &f, const char *name) { return f.findChild<QLabel *>(name); }
QPushButton *button(FormRGBBand &f, const char *name) { return f.findChild<QPushButton *>(name); }

// Flattens the record into one fixed order, channel by channel, so that a single comparison covers
// all nine numbers.
QVector<int> ints(const tag_RGBColor &c)
{
    return {c.R.band, c.R.min, c.R.max, c.G.band, c.G.min, c.G.max, c.B.band, c.B.min, c.B.max};
}

const QStringList kBands{"band1", "band2", "band3", "band4"};
} // namespace

class TstFormRGBBand : public QObject
{
    Q_OBJECT

private slots:
    void bandListIsFilledOnce()
    {
        FormRGBBand f;
        f.SetBandList(kBands);
        // The first list wins. Later calls are ignored through either overload, so four entries
        // remain.
        f.SetBandList(QStringList{"band9"});
        f.SetBandList(QVector<int>{6, 7});
        for (const char *name : {"cmbBandR", "cmbBandG", "cmbBandB"}) {
            QCOMPARE(combo(f, name)->count(), 4);
            QCOMPARE(combo(f, name)->itemText(3), QString("band4"));
        }
        FormRGBBand numbers;
        numbers.SetBandList(QVector<int>{6, 7, 10});
        QCOMPARE(combo(numbers, "cmbBandB")->itemText(2), QString("band10"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<tag_RGBColor>("color");
        // No two channels share a band, a minimum or a maximum, so a swap between them would show.
        QTest::newRow("distinct") << tag_RGBColor{{3, 1, 2}, {2, 30, 40}, {1, 500, 600}};
        QTest::newRow("negative and large") << tag_RGBColor{{4, -100, 1000000}, {1, -5, -1}, {2, 0, 65535}};
    }

    // Nine ints in, the same nine out; R, G and B never swap.
    void roundTrip()
    {
        QFETCH(tag_RGBColor, color);
        FormRGBBand f;
        f.SetBandList(kBands);
        f.setBand(color);
        QCOMPARE(ints(f.GetBandFromForm()), ints(color));
    }

    void bandOutsideListKeepsSelection()
    {
        FormRGBBand f;
        f.SetBandList(QVector<int>{6, 7, 8, 9});
        // Band 2 is not among 6 to 9, so red stays on the first entry, yet its range labels still
        // take 10 and 20.
        f.SetBandIni({{2, 10, 20}, {7, 30, 40}, {9, 50, 60}}, {{6, 0, 1}, {6, 0, 1}, {6, 0, 1}});
        QCOMPARE(combo(f, "cmbBandR")->currentText(), QString("band6"));
        QCOMPARE(label(f, "lblMinR")->text(), QString("10"));
        QCOMPARE(label(f, "lblMaxR")->text(), QString("20"));
        QCOMPARE(combo(f, "cmbBandG")->currentText(), QString("band7"));
        QCOMPARE(combo(f, "cmbBandB")->currentText(), QString("band9"));
    }

    void defaultButtonRestoresAllNine()
    {
        FormRGBBand f;
        f.SetBandList(kBands);
        const tag_RGBColor def{{3, 0, 255}, {2, 1, 254}, {1, 2, 253}};
        f.SetBandIni({{1, 10, 20}, {1, 30, 40}, {1, 50, 60}}, def);
        {
            ModalDriver driver(ModalDriver::typeRange("-3", "7"));
            button(f, "btnEditB")->click();
            QCOMPARE(driver.count(), 1);
        }
        combo(f, "cmbBandG")->setCurrentIndex(3);
        // Proves that the edit arrived, so the restored values below cannot simply be untouched
        // ones.
        QCOMPARE(f.GetBandFromForm().B.min, -3);
        button(f, "btnDefault")->click();
        QCOMPARE(ints(f.GetBandFromForm()), ints(def));
    }

    void checkVal_data()
    {
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<bool>("ok");
        QTest::newRow("in order") << "0" << "255" << true;
        QTest::newRow("equal") << "100" << "100" << false;
        QTest::newRow("reversed") << "200" << "100" << false;
        QTest::newRow("empty min") << "" << "100" << false;
        QTest::newRow("empty max") << "0" << "" << false;
        QTest::newRow("decimal in order") << "10.5" << "200" << true;
        // The comparison uses whole numbers: 10.2 and 10.4 both become 10, and equal limits are
        // refused.
        QTest::newRow("equal once rounded") << "10.2" << "10.4" << false;
    }

    // Each row is tried on each channel in turn, the others staying valid.
    void checkVal()
    {
        QFETCH(QString, minText);
        QFETCH(QString, maxText);
        QFETCH(bool, ok);
        for (const auto &names : {std::make_pair("lblMinR", "lblMaxR"), std::make_pair("lblMinG", "lblMaxG"),
                                  std::make_pair("lblMinB", "lblMaxB")}) {
            // A new form for each channel keeps the texts of the previous one from influencing the
            // result.
            FormRGBBand f;
            f.SetBandList(kBands);
            f.setBand({{1, 0, 10}, {2, 0, 10}, {3, 0, 10}});
            QVERIFY(f.CheckVal());
            label(f, names.first)->setText(minText);
            label(f, names.second)->setText(maxText);
            QCOMPARE(f.CheckVal(), ok);
        }
    }

    // A range typed with decimals or beyond six digits reaches the labels as
    // typed and the record as the nearest whole numbers, never as 0.
    void editedRangeKeepsTypedValues_data()
    {
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<int>("minVal");
        QTest::addColumn<int>("maxVal");
        // Rounds to the nearest whole number, with the half in 12.5 going up to 13.
        QTest::newRow("decimals") << "12.5" << "255.4" << 13 << 255;
        QTest::newRow("large") << "0" << "1234567" << 0 << 1234567;
        QTest::newRow("negative decimal") << "-2.6" << "3" << -3 << 3;
    }

    void editedRangeKeepsTypedValues()
    {
        QFETCH(QString, minText);
        QFETCH(QString, maxText);
        QFETCH(int, minVal);
        QFETCH(int, maxVal);
        FormRGBBand f;
        f.SetBandList(kBands);
        f.SetBandIni({{1, 0, 1500000}, {2, 0, 100}, {3, 0, 100}}, {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}});
        QString offeredMax;
        ModalDriver driver([&](QWidget *w) {
            // Read before typeRange fills in and closes the dialog. The start value must be
            // offered as 1500000; a default conversion with six significant digits would give
            // 1.5e+06.
            offeredMax = w->findChild<QLineEdit *>("txtMax")->text();
            ModalDriver::typeRange(minText, maxText)(w);
        });
        button(f, "btnEditR")->click();
        QCOMPARE(driver.count(), 1);
        QCOMPARE(offeredMax, QString("1500000"));
        QCOMPARE(label(f, "lblMinR")->text(), minText);
        QCOMPARE(label(f, "lblMaxR")->text(), maxText);
        const tag_RGBColor out = f.GetBandFromForm();
        QCOMPARE(out.R.min, minVal);
        QCOMPARE(out.R.max, maxVal);
        // Editing red must leave the other channels alone.
        QCOMPARE(out.G.max, 100);
    }

    void exponentLabelReadsAsNumber()
    {
        FormRGBBand f;
        f.SetBandList(kBands);
        f.setBand({{1, 0, 10}, {2, 0, 10}, {3, 0, 10}});
        label(f, "lblMaxG")->setText("1.5e+06");
        label(f, "lblMinG")->setText("abc");
        // Label text is parsed as a floating-point number, so the exponent form counts in full,
        // while text that is no number reads as 0.
        QCOMPARE(f.GetBandFromForm().G.max, 1500000);
        QCOMPARE(f.GetBandFromForm().G.min, 0);
    }

    void cancelledEditKeepsLabels()
    {
        FormRGBBand f;
        f.SetBandList(kBands);
        f.setBand({{1, 5, 10}, {2, 0, 10}, {3, 0, 10}});
        ModalDriver driver([](QWidget *w) {
            // Typing before cancelling matters: the test would pass trivially if the dialog held
            // nothing to discard.
            w->findChild<QLineEdit *>("txtMin")->setText("-50");
            w->findChild<QPushButton *>("btnCancel")->click();
        });
        button(f, "btnEditG")->click();
        QCOMPARE(driver.count(), 1);
        QCOMPARE(label(f, "lblMinG")->text(), QString("0"));
        QCOMPARE(ints(f.GetBandFromForm()), (QVector<int>{1, 5, 10, 2, 0, 10, 3, 0, 10}));
    }
};

QTEST_MAIN(TstFormRGBBand)
#include "tst_FormRGBBand.moc"
