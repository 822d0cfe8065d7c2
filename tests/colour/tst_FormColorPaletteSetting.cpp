/*
 * Tests the palette form, which holds a list of colour stops, shows its two ends as labels and can
 * stretch it to a new range, and also the single-colour form. A test loads a current and a default
 * palette with SetParam(), works the buttons, then reads the outcome from the labels and
 * GetParamFromForm(). The edit and colour buttons open modal dialogs, so a ModalDriver is set up
 * before those clicks. Two helpers convert between plain number lists and palettes, which keeps
 * the expected data short.
 */
#include "ModalDriver.h"

#include "widgets/FormColor.h"
#include "widgets/FormColorPaletteSetting.h"
#include "widgets/FormPaletteImage.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using CstmForm::FormColor;
using CstmForm::FormColorPaletteSetting;
using CstmForm::FormPaletteImage;

Q_DECLARE_METATYPE(QVector<double>)

namespace {
QLabel *label(QWidget &f, const char *name) { return f.findChild<QLabel *>(name); }
QPushButton *button(QWidget &f, const char *name) { return f.findChild<QPushButton *>(name); }

// Builds a palette with one stop per value, in the given order. Colours repeat after five stops,
// so the sixth is blue again. An empty list gives a palette without stops.
tag_ColorPalette palette(const QVector<double> &values, int band = 0)
{
    static const QColor colors[] = {Qt::blue, Qt::cyan, Qt::green, Qt::yellow, Qt::red};
    tag_ColorPalette p{band, {}};
    for (int i = 0; i < values.size(); ++i)
        p.colorCodes.append({colors[i % 5], values[i]});
    return p;
}

// Drops colours and band, so tests that care about those compare them separately.
QVector<double> values(const tag_ColorPalette &p)
{
    QVector<double> v;
    for (const tag_ColorCode &c : p.colorCodes)
        v << c.value;
    return v;
}
} // namespace

class TstFormColorPaletteSetting : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        FormColorPaletteSetting f;
        QCOMPARE(f.findChild<QGroupBox *>("groupBox")->title(), QString::fromUtf8("カラ\u2015テーブルの設定"));
        // These are the label texts before any SetParam() call.
        QCOMPARE(label(f, "lblMin")->text(), QString("0"));
        QCOMPARE(label(f, "lblMax")->text(), QString("200"));
        auto *legend = f.findChild<FormPaletteImage *>("widgetPalett");
        QVERIFY(legend);
        QCOMPARE(legend->geometry(), QRect(0, 90, 320, 70));
        QCOMPARE(button(f, "pushButton")->text(), QString::fromUtf8("デフォルト値"));
        f.setDefButn(false);
        // The form is never shown, so isVisible() would be false in both cases. isHidden() tells
        // whether the button itself was hidden.
        QVERIFY(button(f, "pushButton")->isHidden());
        f.setDefButn(true);
        QVERIFY(!button(f, "pushButton")->isHidden());
    }

    void roundTripKeepsStopsAndGivesBandZero()
    {
        FormColorPaletteSetting f;
        // Band 4 goes in and band 0 must come out: the form does not carry the band through.
        tag_ColorPalette current = palette({-2.5, 0, 7.25}, 4);
        // A colour outside the helper's set, with partial alpha, shows that all four channels
        // survive.
        current.colorCodes[1].color = QColor(1, 2, 3, 40);
        f.SetParam(current, palette({0, 1}));
        const tag_ColorPalette out = f.GetParamFromForm();
        QCOMPARE(out.band, 0);
        QCOMPARE(values(out), values(current));
        QCOMPARE(out.colorCodes[1].color, QColor(1, 2, 3, 40));
    }

    // Labels show the ends without losing digits.
    void labelsShowEnds_data()
    {
        QTest::addColumn<QVector<double>>("stops");
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QString>("maxText");
        // Six significant digits would show 1.23457e+06 here.
        QTest::newRow("seven digits") << QVector<double>{0.5, 1234567} << "0.5" << "1234567";
        QTest::newRow("aerosol") << QVector<double>{0.05, 0.5, 1.25} << "0.05" << "1.25";
        QTest::newRow("negative") << QVector<double>{-40, 40} << "-40" << "40";
    }

    void labelsShowEnds()
    {
        QFETCH(QVector<double>, stops);
        QFETCH(QString, minText);
        QFETCH(QString, maxText);
        FormColorPaletteSetting f;
        f.SetParam(palette(stops), palette({0, 1}));
        QCOMPARE(label(f, "lblMin")->text(), minText);
        QCOMPARE(label(f, "lblMax")->text(), maxText);
    }

    // Each stop keeps its relative place between the ends. In the first row 200 lies a quarter of
    // the way from 100 to 500, so in the range 0 to 1000 it becomes 250.
    void editRange_data()
    {
        QTest::addColumn<QVector<double>>("stops");
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<QVector<double>>("expected");
        QTest::newRow("wider") << QVector<double>{100, 200, 300, 400, 500} << "0" << "1000"
                               << QVector<double>{0, 250, 500, 750, 1000};
        // A range wholly above or below the current one moves both ends.
        QTest::newRow("wholly above") << QVector<double>{100, 300, 500} << "600" << "1000"
                                      << QVector<double>{600, 800, 1000};
        // Here the new maximum 0 lies under the old minimum 100. In the row above, the new minimum
        // 600 lies over the old maximum 500. Checking one new end against an old one would wrongly
        // see a reversed range.
        QTest::newRow("wholly below") << QVector<double>{100, 300, 500} << "-100" << "0"
                                      << QVector<double>{-100, -50, 0};
        QTest::newRow("hundredths") << QVector<double>{0, 0.5, 1} << "0.05" << "0.95"
                                    << QVector<double>{0.05, 0.5, 0.95};
    }

    void editRange()
    {
        QFETCH(QVector<double>, stops);
        QFETCH(QString, minText);
        QFETCH(QString, maxText);
        QFETCH(QVector<double>, expected);
        FormColorPaletteSetting f;
        f.SetParam(palette(stops), palette({0, 1}));
        // Fills in and confirms the range dialog that the edit button opens, so it must be in
        // place before the click.
        ModalDriver driver(ModalDriver::typeRange(minText, maxText));
        button(f, "btnEdit")->click();
        QCOMPARE(driver.count(), 1);
        QCOMPARE(label(f, "lblMin")->text(), minText);
        QCOMPARE(label(f, "lblMax")->text(), maxText);
        const QVector<double> got = values(f.GetParamFromForm());
        // Checked before the loop, which uses the same index for both lists.
        QCOMPARE(got.size(), expected.size());
        // qFuzzyCompare() is relative and does not work against 0, which is an expected stop in
        // some rows. Adding 1 to both sides avoids that.
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(qFuzzyCompare(1.0 + got[i], 1.0 + expected[i]),
                     qPrintable(QString("stop %1: %2").arg(i).arg(got[i])));
    }

    void cancelledEditChangesNothing()
    {
        FormColorPaletteSetting f;
        f.SetParam(palette({10, 20, 30}), palette({0, 1}));
        ModalDriver driver(ModalDriver::pressButton("btnCancel"));
        button(f, "btnEdit")->click();
        QCOMPARE(driver.count(), 1);
        // The label and the stops are both checked, since a cancelled edit must leave the display
        // and the data as they were.
        QCOMPARE(label(f, "lblMin")->text(), QString("10"));
        QCOMPARE(values(f.GetParamFromForm()), (QVector<double>{10, 20, 30}));
    }

    void defaultButtonRestoresDefaultPalette()
    {
        FormColorPaletteSetting f;
        tag_ColorPalette def = palette({0, 50, 100, 150});
        // Replaces the helper's green, so the later check can tell the given default colours from
        // a regenerated set.
        def.colorCodes[2].color = QColor(9, 8, 7);
        f.SetParam(palette({1, 2}), def);
        {
            // The edit moves the current palette away from what was loaded. The button must still
            // bring back the default, with four stops in place of two.
            ModalDriver driver(ModalDriver::typeRange("-5", "5"));
            button(f, "btnEdit")->click();
        }
        button(f, "pushButton")->click();
        const tag_ColorPalette out = f.GetParamFromForm();
        QCOMPARE(values(out), values(def));
        QCOMPARE(out.colorCodes[2].color, QColor(9, 8, 7));
        QCOMPARE(label(f, "lblMin")->text(), QString("0"));
        QCOMPARE(label(f, "lblMax")->text(), QString("150"));
    }

    // A palette of fewer than two stops (a settings group without keys)
    // shows the two-stop fallback instead of reading past its end.
    void shortPalettesFallBack_data()
    {
        QTest::addColumn<QVector<double>>("current");
        QTest::addColumn<QVector<double>>("defaults");
        QTest::newRow("both empty") << QVector<double>{} << QVector<double>{};
        // A single stop spans no range, so the value 42 is dropped and the result is the same as
        // for an empty palette.
        QTest::newRow("one stop") << QVector<double>{42} << QVector<double>{};
    }

    void shortPalettesFallBack()
    {
        QFETCH(QVector<double>, current);
        QFETCH(QVector<double>, defaults);
        FormColorPaletteSetting f;
        f.SetParam(palette(current), palette(defaults));
        QCOMPARE(values(f.GetParamFromForm()), (QVector<double>{0, 100}));
        QCOMPARE(label(f, "lblMin")->text(), QString("0"));
        QCOMPARE(label(f, "lblMax")->text(), QString("100"));
        // The default palette is empty too, so the button must also arrive at the fallback, blue
        // at 0 and red at 100.
        button(f, "pushButton")->click();
        const tag_ColorPalette out = f.GetParamFromForm();
        QCOMPARE(values(out), (QVector<double>{0, 100}));
        QCOMPARE(out.colorCodes[0].color, QColor(0, 0, 255));
        QCOMPARE(out.colorCodes[1].color, QColor(255, 0, 0));
        // Renders the form and its children without showing it, so the painting code runs on the
        // fallback palette. The picture itself is not checked.
        f.grab();
    }

    void colourFormSwatch()
    {
        FormColor f;
        QCOMPARE(button(f, "btnColorEdit")->text(), QString::fromUtf8("変更"));
        f.SetColor(QColor(10, 200, 30, 128));
        QCOMPARE(f.Getcolor(), QColor(10, 200, 30, 128));
        // Without this flag a QLabel does not fill its background with the palette colour.
        QVERIFY(label(f, "lblColor")->autoFillBackground());
        {
            // The block ends this driver before the next one is created, so each answers one
            // colour dialog.
            ModalDriver cancel(ModalDriver::cancelColor());
            button(f, "btnColorEdit")->click();
            QCOMPARE(cancel.count(), 1);
        }
        QCOMPARE(f.Getcolor(), QColor(10, 200, 30, 128));
        QColor offered;
        // Records the colour the dialog starts with before choosing another one. The variable is
        // captured by reference, so it is declared ahead of the driver.
        ModalDriver pick([&offered](QWidget *w) {
            offered = static_cast<QColorDialog *>(w)->currentColor();
            ModalDriver::pickColor(QColor(255, 128, 0))(w);
        });
        button(f, "btnColorEdit")->click();
        QCOMPARE(pick.count(), 1);
        // rgb() leaves out the alpha, so the 128 set above plays no part in this comparison.
        QCOMPARE(offered.rgb(), QColor(10, 200, 30).rgb());
        QCOMPARE(f.Getcolor(), QColor(255, 128, 0));
    }
};

QTEST_MAIN(TstFormColorPaletteSetting)
#include "tst_FormColorPaletteSetting.moc"
