/*
 * Walks the dialog through its tables, radio buttons and lists, and saves a PNG at each stop. The
 * single test slot prepares the font, the settings and the output folder, then drives one shown
 * dialog through three loops. Each loop selects a state and hands the dialog to a shared helper,
 * which grabs, checks, saves and counts. The final count proves that no picture was lost.
 */
#include "SettingsFixture.h"

#include "DialogColorSetting.h"

#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace SettingsFixture;

// Grabs the colour setting dialog on every page, with the shipped default
// settings, into TEST_BUILD_DIR/screens: one picture per table row, plus the
// one-band side of the four display-mode pages and the last row of each list.
// Run under Xvfb to look at the pictures with real fonts.
class TstDialogColorSettingScreens : public QObject
{
    Q_OBJECT

private:
    QString m_dir;
    int m_count = 0;

    // A failed check returns from this helper but not from the loop that called it, so the counter
    // grows only for pictures that were saved.
    void shoot(DialogColorSetting &d, const QString &name)
    {
        // Lets pending layout and paint events run, so the grab shows the page just selected.
        QCoreApplication::processEvents();
        const QImage image = d.grab().toImage();
        QCOMPARE(image.size(), QSize(d.width(), 554));
        QVERIFY(image.save(m_dir + "/" + name + ".png"));
        ++m_count;
    }

private slots:
    void everyPage()
    {
        // A pixel size keeps the text height independent of the screen's DPI. It is set before the
        // dialog is built.
        QFont font = QApplication::font();
        font.setPixelSize(11);
        QApplication::setFont(font);
        const QString base = enter("screens", true);
        m_dir = base + "/screens";
        // QImage::save() does not create missing folders.
        QDir().mkpath(m_dir);

        DialogColorSetting d;
        d.init();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));

        auto *outer = d.findChild<QTabWidget *>("tabColorWidget");
        auto *mapTabs = d.findChild<QTabWidget *>("tabMapColor");
        const struct {
            const char *table;
            int outerTab;
            int mapTab;
        } tabs[] = {{"tableWidget", 0, 0}, {"tableFTS", 0, 1}, {"tableViewCAI", 1, 0}};
        for (const auto &t : tabs) {
            outer->setCurrentIndex(t.outerTab);
            mapTabs->setCurrentIndex(t.mapTab);
            auto *table = d.findChild<QTableWidget *>(t.table);
            for (int row = 0; row < table->rowCount(); ++row) {
                table->setCurrentCell(row, 1);
                shoot(d, QString("%1_%2").arg(t.table).arg(row, 2, 10, QChar('0')));
            }
        }

        // The table loop ends on outer tab 1, so return to the map tables first.
        outer->setCurrentIndex(0);
        mapTabs->setCurrentIndex(0);
        const std::pair<int, const char *> modePages[] = {{0, "rdbOneBand"}, {5, "rdbOneBand_5"}, {6, "rdbOneBand_6"},
                                                          {7, "rdbOneBand_7"}};
        for (const auto &p : modePages) {
            d.findChild<QTableWidget *>("tableWidget")->setCurrentCell(p.first, 1);
            d.findChild<QRadioButton *>(p.second)->click();
            shoot(d, QString("tableWidget_%1_oneband").arg(p.first, 2, 10, QChar('0')));
        }
        // The tab number also picks the table: 0 is tableWidget, 1 is tableFTS.
        const struct {
            int tab;
            int row;
            const char *list;
        } lists[] = {{0, 3, "listWidgetTRCF"}, {0, 9, "listWidgetAERP"}, {1, 7, "listWidgetSWPR"},
                     {1, 8, "listWidgetSWFP"}, {1, 10, "listWidgetTTGP"}};
        for (const auto &l : lists) {
            mapTabs->setCurrentIndex(l.tab);
            d.findChild<QTableWidget *>(l.tab == 0 ? "tableWidget" : "tableFTS")->setCurrentCell(l.row, 1);
            auto *list = d.findChild<QListWidget *>(l.list);
            list->setCurrentRow(list->count() - 1);
            shoot(d, QString("%1_last").arg(l.list));
        }
        QCOMPARE(m_count, 25 + 4 + 5);
        resetSingletons();
    }
};

QTEST_MAIN(TstDialogColorSettingScreens)
#include "tst_DialogColorSettingScreens.moc"
