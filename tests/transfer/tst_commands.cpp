#include <QtTest>
class TestCommands : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
