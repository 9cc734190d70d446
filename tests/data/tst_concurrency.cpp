// zorva-test: both engines
// Two workstations on one database file: real processes writing at once, and
// the edit locks taken from two connections.
#include "TestSupport.h"

#include "data/Database.h"
#include "data/EditLock.h"

#include <QProcess>
#include <QThread>
#include <QtTest>

using namespace zorva;

namespace {
constexpr int kRowsPerWriter = 150;

// Child mode: append rows in short transactions, each holding the write lock
// for a little while, so that the two writers keep colliding.
int writerMain(const QString& path, int writer)
{
    Database db;
    if (!db.open(path).ok())
        return 2;
    for (int i = 0; i < kRowsPerWriter; ++i) {
        Transaction tx(db);
        if (!tx.started()) {
            fprintf(stderr, "begin: %s\n", qPrintable(db.lastError()));
            return 3;
        }
        const int code = writer * 100000 + i;
        if (!db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)", {code, QStringLiteral("w%1").arg(writer)}))) {
            fprintf(stderr, "insert: %s\n", qPrintable(db.lastError()));
            return 4;
        }
        QThread::usleep(2000);
        if (!tx.commit()) {
            fprintf(stderr, "commit: %s\n", qPrintable(db.lastError()));
            return 5;
        }
    }
    return 0;
}
} // namespace

class TestConcurrency : public QObject {
    Q_OBJECT
private slots:
    void twoProcessesWriteWithoutLockErrorsOrLoss()
    {
        test::TempDb t;
        const QString path = t.path;
        t.db.close();
        QProcess a, b;
        for (QProcess* p : {&a, &b}) {
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->setProgram(QCoreApplication::applicationFilePath());
        }
        a.setArguments({QStringLiteral("--writer"), path, QStringLiteral("1")});
        b.setArguments({QStringLiteral("--writer"), path, QStringLiteral("2")});
        a.start();
        b.start();
        QVERIFY(a.waitForFinished(120000));
        QVERIFY(b.waitForFinished(120000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        Database db;
        QVERIFY(db.open(path).ok());
        QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE")).toInt(), 2 * kRowsPerWriter);
        QCOMPARE(db.scalar(Sql("SELECT COUNT(DISTINCT cd_Cliente) FROM CLIENTE")).toInt(), 2 * kRowsPerWriter);
    }

    void locksSeenFromTwoConnections()
    {
        test::TempDb t;
        Database other;
        QVERIFY(other.open(t.path).ok());
        QCOMPARE(EditLock::takeClient(t.db, 7, 1), EditLock::Result::Taken);
        QCOMPARE(EditLock::takeClient(other, 7, 2), EditLock::Result::Refused);
        QCOMPARE(EditLock::takeClient(other, 7, 1), EditLock::Result::Refused); // the same user too
        // Client and property locks with the same code are different locks.
        QCOMPARE(EditLock::takeProperty(other, 7, 2), EditLock::Result::Taken);
        QCOMPARE(EditLock::takeProperty(t.db, 7, 1), EditLock::Result::Refused);
        EditLock::releaseClient(other, 7); // the release does not look at the holder
        QCOMPARE(t.count("LOG_MOVIMENTO", Sql("cd_cliente = ?", {7})), 0);
        QCOMPARE(EditLock::takeClient(other, 7, 2), EditLock::Result::Taken);
        EditLock::releaseClient(other, 7);
        EditLock::releaseProperty(t.db, 7);
        QCOMPARE(t.count("LOG_MOVIMENTO"), 0);
    }

    void simultaneousTakeCannotBothSucceed()
    {
        // The check finds no row on both workstations; the second insert then
        // meets the unique key and the take is refused.
        test::TempDb t;
        Database other;
        QVERIFY(other.open(t.path).ok());
        QVERIFY(t.db.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_cliente, cd_corretor) VALUES (9, 1)")));
        QVERIFY(!other.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_cliente, cd_corretor) VALUES (9, 2)")));
        QVERIFY(t.db.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_imovel, cd_corretor) VALUES (9, 1)")));
        QVERIFY(!other.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_imovel, cd_corretor) VALUES (9, 2)")));
        QCOMPARE(t.count("LOG_MOVIMENTO"), 2);
    }

    void loginCleanUpRemovesOnlyThatUsersLocks()
    {
        test::TempDb t;
        t.db.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_cliente, cd_corretor) VALUES (1, 3)"));
        t.db.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_imovel, cd_corretor) VALUES (2, 3)"));
        t.db.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_cliente, cd_corretor) VALUES (5, 4)"));
        EditLock::clearUser(t.db, 3);
        QCOMPARE(t.count("LOG_MOVIMENTO"), 1);
        QCOMPARE(t.count("LOG_MOVIMENTO", Sql("cd_corretor = ?", {4})), 1);
    }
};

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--writer") == 0) {
        QCoreApplication app(argc, argv);
        return writerMain(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
    }
    QCoreApplication app(argc, argv);
    TestConcurrency t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_concurrency.moc"
