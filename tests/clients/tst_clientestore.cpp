// zorva-test: both engines
// The client register's rules without widgets: which clients each kind
// browses, the code counter, remarks, deletion checks and ownership links.
#include "ClientFixture.h"
#include "TestSupport.h"

#include "clients/ClienteStore.h"

#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {
// Reads cd_Cliente from each row in record order, so comparing the result with an expected list
// checks both the members and their order. An empty set gives an empty list.
QList<int> codes(const RecordSet& rs)
{
    QList<int> out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.valueAt(r, rs.fieldIndex(QStringLiteral("cd_Cliente"))).toInt();
    return out;
}
} // namespace

// Most slots open a fresh TempDb under a SeamGuard and seed it, so no test sees rows another one
// wrote. The captions, remarks and civil-state tests call pure helpers and need no database.
class TstClienteStore : public QObject {
    Q_OBJECT

private slots:
    void clientSet_data();
    void clientSet();
    void lookupLists_data();
    void lookupLists();
    void captions();
    void counterAndFreeCode();
    void freeCodeSeesAnotherWorkstation();
    void remarks_data();
    void remarks();
    void civilStates();
    void deleteChecks();
    void removeFreeOwnershipsKeepsLeased();
    void makeOwner();
    void locks();
    void oneClientAndNewClientSets();
};

void TstClienteStore::clientSet_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("imovel");
    QTest::addColumn<int>("cliente");
    QTest::addColumn<QList<int>>("expected");

    // Ordered by the name as the engine sorts it.
    QTest::newRow("owners") << 1 << 0 << 0 << QList<int>{1, 4, 2, 3};
    // A client filter with kind 1 narrows the owners to that client. Client 2 owns 12, 13, 15 and
    // 17, so only code 2 is left.
    QTest::newRow("owners of one client") << 1 << 0 << 2 << QList<int>{2};
    // The expected owners of property 17 come in name order, not in link order. "Carla Dias" (4)
    // comes before "bruno Lima" (2): capital letters sort ahead of small ones, and "Álvaro" sorts
    // after every plain letter.
    QTest::newRow("owners of a property (menu kind 6)") << 6 << 17 << 0 << QList<int>{4, 2};
    // Property 14 and client 2 together give only 3, the owner of 14. When a property is given,
    // the client filter has no effect.
    QTest::newRow("property wins over client") << 1 << 14 << 2 << QList<int>{3};
    // Only leases with no dt_Desocup count. That gives 5 (lease of 10) and 8 (lease of 14). Client
    // 7's lease of 15 ended on its vacate date and is left out.
    QTest::newRow("tenants of running leases") << 2 << 0 << 0 << QList<int>{5, 8};
    QTest::newRow("tenant of a property") << 2 << 14 << 0 << QList<int>{8};
    // Client 7's only lease as a tenant has ended, so asking for that tenant gives an empty set
    // rather than the client.
    QTest::newRow("tenant whose lease ended") << 2 << 0 << 7 << QList<int>{};
    // Guarantors come from every lease, ended or not, so 7 from the ended lease of 15 joins 6. The
    // lease of 14 names guarantor 0, which matches no client.
    QTest::newRow("guarantors of any lease") << 3 << 0 << 0 << QList<int>{6, 7};
    QTest::newRow("guarantor of a property") << 3 << 15 << 0 << QList<int>{7};
    QTest::newRow("all") << 4 << 0 << 0 << QList<int>{1, 4, 5, 6, 7, 8, 2, 3};
    QTest::newRow("all: one client") << 4 << 0 << 4 << QList<int>{4};
    // Kind 4 ignores the property: property 10 still gives all eight clients.
    QTest::newRow("all: the property is not used") << 4 << 10 << 0 << QList<int>{1, 4, 5, 6, 7, 8, 2, 3};
    // For kind 5 the client filter is ignored as well. Client 4 is named, yet all eight come back,
    // unlike kind 4 with the same client above.
    QTest::newRow("buyers: all clients") << 5 << 0 << 4 << QList<int>{1, 4, 5, 6, 7, 8, 2, 3};
}

// Checks the code-only query and the full statement against one expected list, so the two filters
// for each kind must stay in step.
void TstClienteStore::clientSet()
{
    QFETCH(int, kind);
    QFETCH(int, imovel);
    QFETCH(int, cliente);
    QFETCH(QList<int>, expected);
    SeamGuard seams;
    TempDb db;
    QVERIFY(seedClients(db.db));
    bool ok = false;
    QCOMPARE(ClienteStore::clientCodes(db.db, kind, imovel, cliente, &ok).toList(), expected);
    // clientCodes reports success through the out flag; an empty result such as the ended-lease
    // row still has to set it.
    QVERIFY(ok);
    // The full statement gives the same clients with every column.
    const RecordSet rs = db.db.query(ClienteStore::clientSetSql(kind, imovel, cliente));
    QCOMPARE(codes(rs), expected);
    QCOMPARE(rs.fieldCount(), 28); // the search copy of the name and the e-mail address among them
}

// The lookup lists take only the kind, so the rows match the unfiltered clientSet rows for kinds 1
// to 4.
void TstClienteStore::lookupLists_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("owners") << 1 << QList<int>{1, 4, 2, 3};
    QTest::newRow("tenants") << 2 << QList<int>{5, 8};
    QTest::newRow("guarantors") << 3 << QList<int>{6, 7};
    QTest::newRow("all") << 4 << QList<int>{1, 4, 5, 6, 7, 8, 2, 3};
}

void TstClienteStore::lookupLists()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, expected);
    SeamGuard seams;
    TempDb db;
    QVERIFY(seedClients(db.db));
    const RecordSet rs = db.db.query(ClienteStore::lookupSql(kind));
    QVERIFY(rs.isValid());
    QCOMPARE(codes(rs), expected);
}

// Kind 6 shares the owner caption. Kinds 4 and 5 give an empty screen caption, while the lookup
// caption for 4 is "CLIENTES ". The trailing blank is part of every expected caption.
void TstClienteStore::captions()
{
    QCOMPARE(ClienteStore::screenCaption(1), QStringLiteral("CLIENTE PROPRIETÁRIO "));
    QCOMPARE(ClienteStore::screenCaption(6), QStringLiteral("CLIENTE PROPRIETÁRIO "));
    QCOMPARE(ClienteStore::screenCaption(2), QStringLiteral("CLIENTE INQUILINO "));
    QCOMPARE(ClienteStore::screenCaption(3), QStringLiteral("CLIENTE FIADOR "));
    QVERIFY(ClienteStore::screenCaption(4).isEmpty());
    QVERIFY(ClienteStore::screenCaption(5).isEmpty());
    QCOMPARE(ClienteStore::lookupCaption(1), QStringLiteral("CLIENTE PROPRIETÁRIO "));
    QCOMPARE(ClienteStore::lookupCaption(2), QStringLiteral("CLIENTE INQUILINO "));
    QCOMPARE(ClienteStore::lookupCaption(3), QStringLiteral("CLIENTE FIADOR "));
    QCOMPARE(ClienteStore::lookupCaption(4), QStringLiteral("CLIENTES "));
}

// readCounter gives 0 on an empty table and 8 once the highest stored code is 8. A free proposal,
// 9 or the gap at 20, comes back unchanged. A taken one, 8 or 3, comes back as 9.
void TstClienteStore::counterAndFreeCode()
{
    SeamGuard seams;
    TempDb db;
    QCOMPARE(ClienteStore::readCounter(db.db), 0);
    QCOMPARE(ClienteStore::freeCode(db.db, 1), 1);
    QVERIFY(seedClients(db.db));
    QCOMPARE(ClienteStore::readCounter(db.db), 8);
    QCOMPARE(ClienteStore::freeCode(db.db, 9), 9);
    QCOMPARE(ClienteStore::freeCode(db.db, 20), 20);
    QCOMPARE(ClienteStore::freeCode(db.db, 8), 9);
    QCOMPARE(ClienteStore::freeCode(db.db, 3), 9);
}

// A second connection to the same file stands in for another workstation. Both read counter 8 and
// propose 9. After the other one stores 9, freeCode on the first connection must see that row and
// move on to 10.
void TstClienteStore::freeCodeSeesAnotherWorkstation()
{
    SeamGuard seams;
    TempDb db;
    QVERIFY(seedClients(db.db));
    Database other;
    QVERIFY(other.open(db.path).ok());
    const int counted = ClienteStore::readCounter(db.db) + 1; // both workstations count 9
    QCOMPARE(ClienteStore::readCounter(other) + 1, counted);
    QVERIFY(other.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)", {counted, "Outra estação"})));
    QCOMPARE(ClienteStore::freeCode(db.db, counted), counted + 1);
    // The key refuses a second row with the same code outright.
    QVERIFY(!db.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)", {counted, "Esta"})));
    // The refused insert leaves exactly the other workstation's row under that code.
    QCOMPARE(db.count("CLIENTE", Sql("cd_Cliente = ?", {counted})), 1);
}

// Showing adds one blank at the end. Storing drops all trailing whitespace, line breaks included,
// and adds one blank back. Leading and inner blanks survive both ways. Example: "abc\n\n" shows as
// "abc\n\n " and stores as "abc ". Null and empty both show as a single blank.
void TstClienteStore::remarks_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("storedAgain");
    QTest::newRow("text") << QVariant(QStringLiteral("abc")) << "abc " << "abc ";
    QTest::newRow("text stored with its blank") << QVariant(QStringLiteral("abc ")) << "abc  " << "abc ";
    QTest::newRow("null") << QVariant() << " " << " ";
    QTest::newRow("empty") << QVariant(QString()) << " " << " ";
    QTest::newRow("trailing lines") << QVariant(QStringLiteral("abc\n\n")) << "abc\n\n " << "abc ";
    QTest::newRow("inner blanks kept") << QVariant(QStringLiteral(" a  b")) << " a  b " << " a  b ";
}

// The last comparison checks that storedAgain is a fixed point of show-then-store, so saving the
// same record repeatedly can never lengthen the remark.
void TstClienteStore::remarks()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QFETCH(QString, storedAgain);
    QCOMPARE(ClienteStore::shownRemarks(stored), shown);
    QCOMPARE(ClienteStore::storedRemarks(shown), storedAgain);
    // However often it is shown and saved again, it stays the same.
    QCOMPARE(ClienteStore::storedRemarks(ClienteStore::shownRemarks(storedAgain)), storedAgain);
}

// civilCode is the combo index plus one, with -1 (nothing chosen) mapping to 0. civilIndex
// reverses this and gives -1 for any code outside 1 to 5, 0 included.
void TstClienteStore::civilStates()
{
    QCOMPARE(ClienteStore::civilStates(),
             (QStringList{"Casado", "Solteiro", "Viúvo", "Separado", "Outros"}));
    QCOMPARE(ClienteStore::civilCode(4), 5);
    QCOMPARE(ClienteStore::civilCode(-1), 0);
    QCOMPARE(ClienteStore::civilIndex(0), -1);
    QCOMPARE(ClienteStore::civilIndex(1), 0);
    QCOMPARE(ClienteStore::civilIndex(5), 4);
    QCOMPARE(ClienteStore::civilIndex(9), -1);
}

// Only running leases block deletion. Tenants 5 and 8 and guarantor 6 are blocked. Client 7 is
// tenant and guarantor only of the ended lease of 15, so nothing blocks it. Owner 1 and client 4,
// who has no role, are free to go.
void TstClienteStore::deleteChecks()
{
    SeamGuard seams;
    TempDb db;
    QVERIFY(seedClients(db.db));
    using B = ClienteStore::DeleteBlock;
    const QList<QPair<int, B>> blocks{{1, B::None}, {4, B::None}, {5, B::Tenant}, {6, B::Guarantor},
                                      {7, B::None}, {8, B::Tenant}};
    for (const auto& b : blocks)
        QCOMPARE(ClienteStore::deleteBlock(db.db, b.first), b.second);
    // Client 4 is the lessor of the running lease of property 10 (owned by
    // 1 since), and of the ended lease of property 15.
    QVERIFY(db.db.exec(Sql("UPDATE LOCACAO SET cd_Prop = 4 WHERE cd_Imovel IN (10, 15)")));
    // With cd_Prop set to 4: client 1 owns 10 and client 3 owns 14, both leased and running.
    // Client 4 counts through cd_Prop alone, since its only link is 17. Client 2 has only 15
    // leased, and that lease has ended. Client 5 owns nothing.
    const QList<QPair<int, bool>> leased{{1, true}, {2, false}, {3, true}, {4, true}, {5, false}};
    for (const auto& l : leased) {
        bool ok = false;
        QCOMPARE(ClienteStore::ownsLeasedProperty(db.db, l.first, &ok), l.second);
        QVERIFY(ok);
    }
    // Ending the lease of 10 leaves client 4 tied only to the ended lease of 15, which no longer
    // counts.
    QVERIFY(db.db.exec(Sql("UPDATE LOCACAO SET dt_Desocup = ? WHERE cd_Imovel = 10", {QDate(2026, 1, 31)})));
    bool ok = false;
    QCOMPARE(ClienteStore::ownsLeasedProperty(db.db, 4, &ok), false);
    QVERIFY(ok);
}

// Client 1 owns 10 (leased) and 11 (free). Only the link to 11 goes, and 11's cd_SitImovel turns
// false; 10 keeps both its link and its true situation. The seeded 8 links drop to 7.
void TstClienteStore::removeFreeOwnershipsKeepsLeased()
{
    SeamGuard seams;
    TempDb db;
    QVERIFY(seedClients(db.db));
    QVERIFY(ClienteStore::removeFreeOwnerships(db.db, 1));
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Cliente = 1 AND cd_Imovel = 10")), 1);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Cliente = 1 AND cd_Imovel = 11")), 0);
    QCOMPARE(db.db.scalar(Sql("SELECT cd_SitImovel FROM IMOVEL WHERE cd_Imovel = 11")).toBool(), false);
    QCOMPARE(db.db.scalar(Sql("SELECT cd_SitImovel FROM IMOVEL WHERE cd_Imovel = 10")).toBool(), true);
    // Nobody else's links are touched.
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL"), 7);
}

// A property with no owner gets a new link. For 17, seeded with owner 4 first and then 2, only the
// first link is rewritten to 7, and the count stays at 2.
void TstClienteStore::makeOwner()
{
    SeamGuard seams;
    TempDb db;
    QVERIFY(seedClients(db.db));
    QVERIFY(ClienteStore::makeOwner(db.db, 5, 16)); // no owner yet: a link is added
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 16")), 1);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 16 AND cd_Cliente = 5")), 1);
    QVERIFY(ClienteStore::makeOwner(db.db, 7, 17)); // two owners: only the first link changes
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 17")), 2);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 17 AND cd_Cliente = 7")), 1);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 17 AND cd_Cliente = 2")), 1);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 17 AND cd_Cliente = 4")), 0);
}

// A LOG_MOVIMENTO row locks a client only through cd_cliente. A row whose cd_imovel happens to
// equal 7 leaves client 7 unlocked.
void TstClienteStore::locks()
{
    SeamGuard seams;
    TempDb db;
    QVERIFY(db.db.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_imovel, cd_corretor) VALUES (7, 1)")));
    QVERIFY(!ClienteStore::isLocked(db.db, 7));
    QVERIFY(db.db.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_cliente, cd_corretor) VALUES (7, 2)")));
    bool ok = false;
    QVERIFY(ClienteStore::isLocked(db.db, 7, &ok));
    QVERIFY(ok);
}

// openClient gives an updatable set positioned on the one client, or a set with no current row for
// an unknown code. openNewClient gives an empty updatable set with all 28 columns. A row added
// there with only code and name is stored with cd_EstadoCivil 0.
void TstClienteStore::oneClientAndNewClientSets()
{
    SeamGuard seams;
    TempDb db;
    QVERIFY(seedClients(db.db));
    RecordSet one = ClienteStore::openClient(db.db, 3);
    QVERIFY(one.isUpdatable());
    QVERIFY(one.hasCurrent());
    QCOMPARE(one.text("nm_Cliente"), QStringLiteral("Álvaro D'Ávila"));
    QCOMPARE(one.fieldCount(), 28); // with the search copy of the name and the e-mail address
    QVERIFY(!ClienteStore::openClient(db.db, 99).hasCurrent());
    RecordSet fresh = ClienteStore::openNewClient(db.db);
    QVERIFY(fresh.isUpdatable());
    QCOMPARE(fresh.recordCount(), 0);
    QCOMPARE(fresh.fieldCount(), 28);
    fresh.addNew();
    fresh.setValue(QStringLiteral("cd_Cliente"), 9);
    fresh.setValue(QStringLiteral("nm_Cliente"), QStringLiteral("Nova"));
    QVERIFY(fresh.update());
    QCOMPARE(db.count("CLIENTE", Sql("cd_Cliente = 9 AND nm_Cliente = 'Nova' AND cd_EstadoCivil = 0")), 1);
}

QTEST_MAIN(TstClienteStore)
#include "tst_clientestore.moc"
