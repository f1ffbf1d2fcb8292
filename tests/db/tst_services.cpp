#include <QTest>
class TstServices : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TstServices)
#include "tst_services.moc"
