// Record sets, statements, transactions and the dialect mapping on a real database.
// zorva-test: both engines
#include "TestSupport.h"

#include "data/Database.h"
#include "data/Schema.h"

#include <QtTest>

using namespace zorva;

class TestRecordSet : public QObject {
    Q_OBJECT

    void addClient(test::TempDb& t, int code, const QString& name, const QVariant& birth = QVariant())
    {
        // QVERIFY2 inside a helper returns from the helper only, so a failed insert is recorded
        // but the calling test keeps running. The birth date defaults to an invalid QVariant,
        // which later reads back as a null date.
        QVERIFY2(t.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, dt_Nascimento) VALUES (?, ?, ?)",
                               {code, name, birth})),
                 qPrintable(t.db.lastError()));
    }

private slots:
    void fieldsByNameAnyCaseQualifiedAndPosition()
    {
        // Each test builds its own test::TempDb, so no rows carry over between tests.
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        // A leap day is used as a valid date.
        addClient(t, 1, QStringLiteral("Ana"), QDate(1980, 2, 29));
        t.db.exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, cd_Inquilino, dt_Locacao) VALUES (5, 1, 1, ?)",
                      {QDate(2026, 1, 10)}));
        // The aliases are quoted names containing a dot, and the query mixes the case of table and
        // column names. The reads below therefore exercise case-insensitive, qualified and plain
        // lookups against the same fields.
        RecordSet rs = t.db.query(Sql("SELECT a.cd_Imovel AS \"A.cd_Imovel\", C.cd_Cliente AS \"C.cd_Cliente\", "
                                      "C.nm_Cliente AS \"C.nm_Cliente\", a.dt_Locacao FROM locacao a, Cliente C "
                                      "WHERE a.cd_inquilino = c.CD_CLIENTE"));
        QVERIFY2(rs.isValid(), qPrintable(rs.error()));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text("c.NM_CLIENTE"), QStringLiteral("Ana"));
        QCOMPARE(rs.text("nm_cliente"), QStringLiteral("Ana"));        // plain name reaches the qualified field
        QCOMPARE(rs.intValue("A.cd_Imovel"), 5);
        // Position 1 is the column aliased "C.cd_Cliente", so it reads the client code 1, not the
        // property code 5.
        QCOMPARE(rs.value(1).toInt(), 1);                              // by position
        QCOMPARE(rs.date("DT_LOCACAO"), QDate(2026, 1, 10));
        QCOMPARE(rs.text("dt_Locacao"), QStringLiteral("10/01/2026")); // a date read as text is dd/mm/yyyy
        // An unknown field name gives a null value and index -1 rather than an error.
        QVERIFY(rs.value("nao_existe").isNull());
        QCOMPARE(rs.fieldIndex("nao_existe"), -1);
    }

    void navigationBeginEndAndBookmarks()
    {
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        for (int i = 1; i <= 3; ++i)
            addClient(t, i, QStringLiteral("C%1").arg(i));
        RecordSet rs = t.db.query(Sql("SELECT * FROM CLIENTE ORDER BY cd_Cliente"));
        // A set with rows opens positioned on its first record.
        QVERIFY(!rs.bof() && !rs.eof());
        QCOMPARE(rs.intValue("cd_Cliente"), 1);
        // Moving back from the first record lands on BOF, where every field reads as null.
        rs.movePrevious();
        QVERIFY(rs.bof());
        QVERIFY(rs.value("cd_Cliente").isNull());
        rs.moveLast();
        QCOMPARE(rs.intValue("cd_Cliente"), 3);
        // The bookmark taken on the last row survives moving past the end and back to the first
        // row.
        const auto mark = rs.bookmark();
        rs.moveNext();
        QVERIFY(rs.eof());
        rs.moveFirst();
        QVERIFY(rs.gotoBookmark(mark));
        QCOMPARE(rs.intValue("cd_Cliente"), 3);

        // A query matching nothing is still valid. It is both BOF and EOF with a count of 0.
        RecordSet empty = t.db.query(Sql("SELECT * FROM CLIENTE WHERE cd_Cliente < 0"));
        QVERIFY(empty.isValid());
        QVERIFY(empty.bof() && empty.eof());
        QCOMPARE(empty.recordCount(), 0);
    }

    void stableResortByColumnAndDirection()
    {
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        // Pairs of names that differ only in case check the case-insensitive comparison.
        // "ana"/"Ana" are codes 2/4 and "Bia"/"bia" are codes 1/5.
        const QStringList names = {"Bia", "ana", "Caio", "Ana", "bia"};
        for (int i = 0; i < names.size(); ++i)
            addClient(t, i + 1, names[i]);
        RecordSet rs = t.db.query(Sql("SELECT cd_Cliente, nm_Cliente FROM CLIENTE ORDER BY cd_Cliente"));
        // Code 5 ("bia") is current before the sort and must still be current afterwards.
        rs.moveLast(); // the current record survives a re-sort
        // Ascending, case-insensitive: ana(2), Ana(4), Bia(1), bia(5), Caio(3). Equal names keep
        // the order they had before the sort.
        QVERIFY(rs.sort("nm_Cliente asc"));
        QCOMPARE(rs.intValue("cd_Cliente"), 5);
        QStringList order;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            order << rs.text("cd_Cliente");
        // Case-insensitive, equal names keep their former order.
        QCOMPARE(order, QStringList({"2", "4", "1", "5", "3"}));
        // Descending gives Caio(3), then Bia(1) and bia(5), then ana(2) and Ana(4). Equal names
        // keep their former order here too; they are not reversed.
        QVERIFY(rs.sort("NM_CLIENTE desc"));
        order.clear();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            order << rs.text("cd_Cliente");
        QCOMPARE(order, QStringList({"3", "1", "5", "2", "4"}));
        // An unknown column makes sort return false.
        QVERIFY(!rs.sort("coluna_inexistente asc"));
    }

    void addEditDeleteThroughTheKey()
    {
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        addClient(t, 1, QStringLiteral("Ana"));
        addClient(t, 2, QStringLiteral("Bruno"));
        // openTable ties the set to one table so it can write back; query() sets are read-only
        // (see below).
        RecordSet rs = t.db.openTable("CLIENTE", Sql("SELECT * FROM CLIENTE ORDER BY cd_Cliente"));
        QVERIFY(rs.isUpdatable());
        rs.moveLast();
        // Editing the last row (code 2) must change only that row, which the two scalar reads
        // below confirm.
        rs.edit();
        // The value contains an apostrophe and an accented letter and must be stored and read back
        // unchanged.
        rs.setValue("nm_cliente", QStringLiteral("Bruno D'Ávila"));
        rs.setValue("dt_Nascimento", QDate(1990, 12, 31));
        QVERIFY2(rs.update(), qPrintable(rs.error()));
        QCOMPARE(rs.text("nm_Cliente"), QStringLiteral("Bruno D'Ávila"));
        QCOMPARE(t.db.scalar(Sql("SELECT nm_Cliente FROM CLIENTE WHERE cd_Cliente = 2")).toString(),
                 QStringLiteral("Bruno D'Ávila"));
        QCOMPARE(t.db.scalar(Sql("SELECT nm_Cliente FROM CLIENTE WHERE cd_Cliente = 1")).toString(),
                 QStringLiteral("Ana"));

        // After update the new row is counted and is current.
        rs.addNew();
        rs.setValue("cd_Cliente", 3);
        rs.setValue("nm_Cliente", QStringLiteral("Caio"));
        QVERIFY(rs.update());
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.intValue("cd_Cliente"), 3);

        // A duplicate key fails cleanly and leaves the set as it was.
        rs.addNew();
        // Code 3 already exists, so the insert is refused by the key. update returns false and
        // sets error().
        rs.setValue("cd_Cliente", 3);
        rs.setValue("nm_Cliente", QStringLiteral("Duplicado"));
        QVERIFY(!rs.update());
        QVERIFY(!rs.error().isEmpty());
        // cancelUpdate drops the pending new row; the table still holds 3 clients.
        rs.cancelUpdate();
        QCOMPARE(t.db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE")).toInt(), 3);

        rs.moveFirst();
        QVERIFY(rs.deleteCurrent());
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.intValue("cd_Cliente"), 2); // the next row becomes current
        QCOMPARE(t.db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE WHERE cd_Cliente = 1")).toInt(), 0);

        // A row removed by another workstation is not reported as stored.
        QVERIFY(t.db.exec(Sql("DELETE FROM CLIENTE WHERE cd_Cliente = 2")));
        rs.moveFirst();
        // The set still holds code 2 in memory after the outside delete.
        QCOMPARE(rs.intValue("cd_Cliente"), 2);
        rs.edit();
        rs.setValue("nm_Cliente", QStringLiteral("Fantasma"));
        // The update finds no stored row for the key, so it reports failure instead of success. No
        // "Fantasma" row appears.
        QVERIFY(!rs.update());
        QVERIFY(!rs.error().isEmpty());
        rs.cancelUpdate();
        QCOMPARE(t.count("CLIENTE", Sql("nm_Cliente = ?", {QStringLiteral("Fantasma")})), 0);

        // A set from query() accepts edit and setValue, but update refuses to write.
        RecordSet ro = t.db.query(Sql("SELECT * FROM CLIENTE"));
        ro.edit();
        ro.setValue("nm_Cliente", QStringLiteral("x"));
        QVERIFY(!ro.update());
    }

    // A keyed set holds only the ordered keys: it moves like a set that holds
    // the rows, reads the same values, writes through the key, and reads a
    // row when it gets there (a change made after the opening is seen).
    void keyedSetBrowsesAndWritesLikeTheRows()
    {
        // Each test uses its own temporary database and is skipped when the engine reports
        // unavailable.
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        const QStringList names = {"Bia", "Ana", "Caio", "Ana", "Davi"};
        for (int i = 0; i < names.size(); ++i)
            addClient(t, i + 1, names[i], i % 2 ? QVariant(QDate(1970 + i, 1 + i, 10 + i)) : QVariant());
        // The key order is by name then code: Ana(2), Ana(4), Bia(1), Caio(3), Davi(5).
        const Sql keys("SELECT cd_Cliente FROM CLIENTE ORDER BY nm_Cliente, cd_Cliente");
        // This reference set holds the full rows in the same order. Every keyed read is compared
        // against it.
        const RecordSet rows = t.db.openTable("CLIENTE", Sql("SELECT * FROM CLIENTE ORDER BY nm_Cliente, cd_Cliente"));
        RecordSet rs = t.db.openKeyed("CLIENTE", keys);
        QVERIFY2(rs.isValid(), qPrintable(rs.error()));
        QVERIFY(rs.isKeyed() && rs.isUpdatable());
        QCOMPARE(rs.recordCount(), 5);
        // The key query selects only cd_Cliente, yet the keyed set reports all of the table's
        // columns.
        QCOMPARE(rs.fieldNames(), rows.fieldNames());
        // Every value of every row, read back to front, as the rows hold it.
        for (int r = rows.recordCount() - 1; r >= 0; --r)
            for (int c = 0; c < rows.fieldCount(); ++c)
                QCOMPARE(rs.valueAt(r, c), rows.valueAt(r, c));
        QStringList order;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            order << rs.text("cd_Cliente");
        QCOMPARE(order, QStringList({"2", "4", "1", "3", "5"}));
        QVERIFY(rs.eof());
        // The last key is Davi (5); one step back is Caio (3), whose date was never set.
        rs.moveLast();
        QCOMPARE(rs.intValue("cd_Cliente"), 5);
        rs.movePrevious();
        QCOMPARE(rs.intValue("cd_Cliente"), 3);
        QVERIFY(rs.isNull("dt_Nascimento"));
        // findFirst moves to the matching row; code 4 has the date set at i = 3.
        QVERIFY(rs.findFirst("cd_Cliente", 4));
        QCOMPARE(rs.date("dt_Nascimento"), QDate(1973, 4, 13));
        QVERIFY(rs.findFirst("cd_Cliente", 1));
        // absolutePosition is zero-based: code 1 is third in 2, 4, 1.
        QCOMPARE(rs.absolutePosition(), 2);
        // A failed search leaves the current position where it was.
        QVERIFY(!rs.findFirst("cd_Cliente", 77));
        QCOMPARE(rs.absolutePosition(), 2);
        // findFirst also matches on a non-key column.
        QVERIFY(rs.findFirst("nm_Cliente", QStringLiteral("Caio")));
        QCOMPARE(rs.intValue("cd_Cliente"), 3);
        // A keyed set refuses to re-sort and returns false.
        QVERIFY(!rs.sort("cd_Cliente desc"));

        // Another workstation's change is seen once the set gets to the row.
        QVERIFY(t.db.exec(Sql("UPDATE CLIENTE SET nm_Cliente = 'Bia Nova' WHERE cd_Cliente = 1")));
        // The name changed outside the set is read only when the row is reached, so the new value
        // shows.
        rs.moveFirst();
        QVERIFY(rs.findFirst("cd_Cliente", 1));
        QCOMPARE(rs.text("nm_Cliente"), QStringLiteral("Bia Nova"));

        // Written through the key, and read back as stored.
        rs.edit();
        rs.setValue("nm_Cliente", QStringLiteral("Bia D'Ávila"));
        rs.setValue("dt_Nascimento", QDate(1990, 12, 31));
        // The write goes through the key to the one row with code 1. The two "Ana" rows stay as
        // they were.
        QVERIFY2(rs.update(), qPrintable(rs.error()));
        QCOMPARE(rs.text("nm_Cliente"), QStringLiteral("Bia D'Ávila"));
        QCOMPARE(rs.date("dt_Nascimento"), QDate(1990, 12, 31));
        QCOMPARE(t.count("CLIENTE", Sql("nm_Cliente = ?", {QStringLiteral("Bia D'Ávila")})), 1);
        QCOMPARE(t.count("CLIENTE", Sql("nm_Cliente = 'Ana'")), 2);

        // A new row goes to the end, current.
        rs.addNew();
        // "Abel" would sort first by name, but the new row is appended at position 5 and made
        // current, not placed in order.
        rs.setValue("cd_Cliente", 9);
        rs.setValue("nm_Cliente", QStringLiteral("Abel"));
        QVERIFY2(rs.update(), qPrintable(rs.error()));
        QCOMPARE(rs.recordCount(), 6);
        QCOMPARE(rs.absolutePosition(), 5);
        QCOMPARE(rs.text("nm_Cliente"), QStringLiteral("Abel"));
        rs.moveFirst();
        QCOMPARE(rs.intValue("cd_Cliente"), 2);
        rs.moveLast();
        QCOMPARE(rs.intValue("cd_Cliente"), 9);

        // Deleted through the key; the next row becomes current.
        QVERIFY(rs.findFirst("cd_Cliente", 4));
        QVERIFY(rs.deleteCurrent());
        QCOMPARE(rs.recordCount(), 5);
        QCOMPARE(rs.intValue("cd_Cliente"), 1);
        QCOMPARE(t.count("CLIENTE", Sql("cd_Cliente = 4")), 0);
        QCOMPARE(t.count("CLIENTE"), 5);

        // A row removed by another workstation keeps its key and is not
        // reported as stored.
        QVERIFY(t.db.exec(Sql("DELETE FROM CLIENTE WHERE cd_Cliente = 3")));
        // The key is still in the set after the outside delete, so the search succeeds. The row
        // itself reads as null.
        QVERIFY(rs.findFirst("cd_Cliente", 3));
        QCOMPARE(rs.intValue("cd_Cliente"), 3);
        QVERIFY(rs.value("nm_Cliente").isNull());
        rs.edit();
        rs.setValue("nm_Cliente", QStringLiteral("Fantasma"));
        // No stored row exists for key 3, so the update fails and writes nothing.
        QVERIFY(!rs.update());
        rs.cancelUpdate();
        QCOMPARE(t.count("CLIENTE", Sql("nm_Cliente = ?", {QStringLiteral("Fantasma")})), 0);

        // An empty set still knows its fields; a table without a one-column
        // key is refused.
        RecordSet empty = t.db.openKeyed("CLIENTE", Sql("SELECT cd_Cliente FROM CLIENTE WHERE cd_Cliente < 0"));
        QVERIFY(empty.isValid());
        QVERIFY(empty.isEmpty() && empty.bof() && empty.eof());
        QCOMPARE(empty.fieldNames(), rows.fieldNames());
        // ALUGUEL's key spans three columns (cd_Imovel, sq_Locacao, sq_Pagto), so openKeyed gives
        // an invalid set.
        QVERIFY(!t.db.openKeyed("ALUGUEL", Sql("SELECT cd_Imovel FROM ALUGUEL")).isValid());
    }

    // Opening a file sets the engine's cache, and memory-mapped reads on a
    // disk of this machine; a shared folder gets no memory map.
    void engineSettingsOnOpening()
    {
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        QVERIFY(t.ok);
        // A second connection on the same path shows that the settings come from open() itself,
        // not from how TempDb created the file.
        Database other;
        QVERIFY(other.open(t.path).ok());
        if (other.isPostgres()) {
            QCOMPARE(other.scalar(Sql("SHOW jit")).toString(), QStringLiteral("off"));
            QCOMPARE(other.scalar(Sql("SHOW work_mem")).toString(), QStringLiteral("16MB"));
            return;
        }
        QCOMPARE(other.scalar(Sql("PRAGMA cache_size")).toInt(), -65536);
        QCOMPARE(other.scalar(Sql("PRAGMA journal_mode")).toString().toLower(), QStringLiteral("delete"));
        QCOMPARE(Database::onLocalDisk(t.path), true);
        QVERIFY(other.scalar(Sql("PRAGMA mmap_size")).toLongLong() > 0);
        // Network share paths, written with forward or back slashes, count as not local.
        QVERIFY(!Database::onLocalDisk(QStringLiteral("//servidor/pasta/DorvelNew.mdb")));
        QVERIFY(!Database::onLocalDisk(QStringLiteral("\\\\servidor\\pasta\\DorvelNew.mdb")));
    }

    void tableWithoutKeyChangesOneRowOnly()
    {
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        // Two identical ownership links: changing one must leave the other.
        for (int i = 0; i < 2; ++i)
            t.db.exec(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (4, 9)"));
        RecordSet rs = t.db.openTable("PROPRIETARIO_IMOVEL", Sql("SELECT * FROM PROPRIETARIO_IMOVEL WHERE cd_Imovel = 9"));
        QCOMPARE(rs.fieldName(0).toLower(), QStringLiteral("cd_cliente")); // the owner is the first column
        rs.edit();
        // Changing the owner of one row must leave the other row at 4.
        rs.setValue(rs.fieldName(0), 8);
        QVERIFY2(rs.update(), qPrintable(rs.error()));
        QCOMPARE(t.db.scalar(Sql("SELECT COUNT(*) FROM PROPRIETARIO_IMOVEL WHERE cd_Cliente = 8")).toInt(), 1);
        QCOMPARE(t.db.scalar(Sql("SELECT COUNT(*) FROM PROPRIETARIO_IMOVEL WHERE cd_Cliente = 4")).toInt(), 1);
        rs.moveLast();
        // Deleting one of the two rows leaves exactly one in the table.
        QVERIFY(rs.deleteCurrent());
        QCOMPARE(t.db.scalar(Sql("SELECT COUNT(*) FROM PROPRIETARIO_IMOVEL")).toInt(), 1);
    }

    void nullTestsAndNextCode()
    {
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        // An empty table gives code 1.
        QCOMPARE(t.db.nextCode("CLIENTE", "cd_Cliente"), 1); // empty table
        // The second row leaves dt_Desocup unset, so the IS NULL and IS NOT NULL tests each find
        // exactly one row.
        t.db.exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Desocup) VALUES (1, 1, ?)", {QDate(2025, 5, 1)}));
        t.db.exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao) VALUES (1, 2)"));
        QCOMPARE(t.db.scalar(Sql("SELECT sq_Locacao FROM LOCACAO WHERE dt_Desocup IS NULL")).toInt(), 2);
        QCOMPARE(t.db.scalar(Sql("SELECT sq_Locacao FROM LOCACAO WHERE dt_Desocup IS NOT NULL")).toInt(), 1);
        // The table and column names are matched regardless of case. The highest sq_Locacao is 2,
        // so the next code is 3.
        QCOMPARE(t.db.nextCode("locacao", "SQ_LOCACAO"), 3);
        QCOMPARE(t.db.nextCode("CLIENTE; DROP TABLE CLIENTE", "cd_Cliente"), 1); // names are checked, never pasted
        // CLIENTE still answers a query, so the text after the semicolon was never run.
        QVERIFY(t.db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE")).isValid());
    }

    void likeEscapesWildcardsAndYearRange()
    {
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        addClient(t, 1, QStringLiteral("Loja 50% off"));
        addClient(t, 2, QStringLiteral("Loja 500"));
        addClient(t, 3, QStringLiteral("joão_silva"));
        addClient(t, 4, QStringLiteral("joãoXsilva"));
        // The pattern builds "nm_Cliente <operator> ?" followed by the text of
        // Dialect::kLikeEscape. The operator comes from the database, and the pattern is always a
        // bound value.
        auto count = [&](const QString& pattern) {
            return t.db
                .scalar(Sql(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE nm_Cliente %1 ?%2")
                                .arg(t.db.likeOperator(), QString::fromLatin1(Dialect::kLikeEscape)),
                            {pattern}))
                .toInt();
        };
        // The % is matched literally, so "Loja 500" does not match and only "Loja 50% off" does.
        QCOMPARE(count(Dialect::likeContains("50%")), 1);
        // The _ is matched literally, so "joãoXsilva" is excluded.
        QCOMPARE(count(Dialect::likeContains("_silva")), 1);
        QCOMPARE(count(Dialect::likeContains("loja")), 2); // without regard to case
        QCOMPARE(count(Dialect::likeStartsWith("Loja 5")), 2);
        // The quote-laden text is bound as a parameter and matches nothing.
        QCOMPARE(count(Dialect::likeContains("' OR '1'='1")), 0);

        // The dates sit on both sides of the 2026 boundary: the last day of 2025, and the first
        // and last days of 2026.
        t.db.exec(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Vencimento) VALUES (1,1,1,?)", {QDate(2025, 12, 31)}));
        t.db.exec(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Vencimento) VALUES (1,1,2,?)", {QDate(2026, 1, 1)}));
        t.db.exec(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Vencimento) VALUES (1,1,3,?)", {QDate(2026, 12, 31)}));
        // The range is used half-open (>= from, < to). Only the two 2026 dates fall inside, and
        // 2026-12-31 is included.
        const auto [from, to] = Dialect::yearRange(2026);
        QCOMPARE(t.db.scalar(Sql("SELECT COUNT(*) FROM ALUGUEL WHERE dt_Vencimento >= ? AND dt_Vencimento < ?", {from, to})).toInt(), 2);
    }

    void yesNoAndMoneyRoundTrip()
    {
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        QVERIFY(t.db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, op_Piscina, cd_SitImovel, vl_Imovel, tx_Bonific) VALUES (1, ?, ?, ?, ?)",
                              {true, false, Money::fromDouble(1234.5678).toVariant(), 12.5})));
        // A bool bound in the WHERE clause matches the stored flag.
        QCOMPARE(t.db.scalar(Sql("SELECT COUNT(*) FROM IMOVEL WHERE op_Piscina = ?", {true})).toInt(), 1);
        RecordSet rs = t.db.query(Sql("SELECT * FROM IMOVEL"));
        QCOMPARE(rs.flag("op_Piscina"), true);
        QCOMPARE(rs.flag("cd_SitImovel"), false);
        // 1234.5678 comes back as 12345678 units, so four decimal places survive the round trip.
        QCOMPARE(rs.money("vl_Imovel"), Money::fromUnits(12345678));
        QCOMPARE(rs.doubleValue("tx_Bonific"), 12.5);
        // A column left out of the insert reads as null.
        QVERIFY(rs.value("op_Churrasq").isNull());
    }

    void transactionGuardRollsBackUnlessCommitted()
    {
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        {
            // Leaving this scope without commit rolls the insert back.
            Transaction tx(t.db);
            QVERIFY(tx.started());
            addClient(t, 1, QStringLiteral("Ana"));
            // leaves scope without commit
        }
        QCOMPARE(t.count("CLIENTE"), 0);
        {
            Transaction tx(t.db);
            // A failed statement inside the guard, followed by leaving scope uncommitted, discards
            // the earlier successful insert too.
            addClient(t, 1, QStringLiteral("Ana"));
            // A failing write in the middle: the whole change goes.
            QVERIFY(!t.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (1, 'dup')")));
        }
        QCOMPARE(t.count("CLIENTE"), 0);
        {
            Transaction tx(t.db);
            addClient(t, 2, QStringLiteral("Bia"));
            {
                // The inner guard is never committed, so client 3 is undone while the outer
                // transaction continues.
                Transaction inner(t.db); // nested: a savepoint
                addClient(t, 3, QStringLiteral("Caio"));
            }
            // Committing the outer transaction keeps only client 2, and no transaction remains
            // open afterwards.
            QVERIFY(tx.commit());
        }
        QCOMPARE(t.count("CLIENTE"), 1);
        QCOMPARE(t.count("CLIENTE", Sql("cd_Cliente = ?", {2})), 1);
        QVERIFY(!t.db.inTransaction());
    }

    void wrongNumberOfValuesIsAnError()
    {
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        // The statement has one placeholder and no values, so the set is invalid and carries an
        // error text.
        RecordSet rs = t.db.query(Sql("SELECT * FROM CLIENTE WHERE cd_Cliente = ?"));
        QVERIFY(!rs.isValid());
        QVERIFY(!rs.error().isEmpty());
        QVERIFY(!t.db.exec(Sql("SELECT * FROM TABELA_QUE_NAO_EXISTE")));
        QVERIFY(!t.db.lastError().isEmpty());
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRecordSet)
#include "tst_recordset.moc"
