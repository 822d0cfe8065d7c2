#include <QtTest>
class TstTlkReaders : public QObject { Q_OBJECT private slots: void placeholder() { QVERIFY(true); } };
QTEST_GUILESS_MAIN(TstTlkReaders)
#include "tst_tlk_readers.moc"
