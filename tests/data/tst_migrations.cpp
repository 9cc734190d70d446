// zorva-test: both engines
// Databases made by an earlier version: brought to this version's tables on
// opening without losing a row, a database newer than the program refused,
// a failing step leaving the database as it was; and the file kept a plain
// database that other tools (the sqlite3 shell, psql) can check and write,
// whose rows the program's searches then find.
#include "TestSupport.h"

#include "clients/ClienteStore.h"
#include "data/Database.h"
#include "data/Migrations.h"
#include "data/Schema.h"
#include "data/SharedSettings.h"
#include "data/TextFold.h"
#include "properties/ImovelStore.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace zorva;

namespace {

// A demonstration database made by the version before schema versions (its
// search indexes are built on a function of its own).
const QString kFixture = QStringLiteral(ZORVA_SOURCE_DIR "/tests/data/fixtures/DorvelNew-v1.mdb");

// The tables of the earlier version, with their rows as text in key order.
using Contents = QMap<QString, QStringList>;

// Columns that later steps add to tables the earlier version had: the late
// charges of the instalments, the lease's interest rate and the receipt's
// late-charge lines.
const QMap<QString, QStringList>& laterColumns()
{
    // Built once on first call and shared by reference. earlierColumns leaves these columns out,
    // the PostgreSQL rebuild drops them and earlierRowsReadNoLateCharges checks their defaults, so
    // a step that adds a column to an existing table needs its column listed here.
    static const QMap<QString, QStringList> m = {
        {QStringLiteral("ALUGUEL"), {QStringLiteral("vl_Multa"), QStringLiteral("vl_Juros"), QStringLiteral("vl_MultaProp"),
                                     QStringLiteral("vl_JurosProp"), QStringLiteral("cd_UsuarioDispensa")}},
        {QStringLiteral("MOV_LOCACAO"), {QStringLiteral("tx_Juros"), QStringLiteral("cd_IndiceReajuste"), QStringLiteral("tx_Reajuste")}},
        {QStringLiteral("LOCACAO"), {QStringLiteral("cd_Indice"), QStringLiteral("nu_Defasagem"), QStringLiteral("op_Reducao")}},
        {QStringLiteral("RPT_RECIBOINQUILINO"), {QStringLiteral("vl_Multa"), QStringLiteral("vl_Juros"), QStringLiteral("de_Juros")}},
        {QStringLiteral("CLIENTE"), {QStringLiteral("de_Email")}}};
    return m;
}

// Tables that later steps create.
const QStringList kLaterTables = {QStringLiteral("VERSAO_ESQUEMA"), QStringLiteral("CONFIGURACAO"), QStringLiteral("FERIADO"),
                                  QStringLiteral("INDICE_REAJUSTE"), QStringLiteral("EMAIL_SAIDA")};

// The columns the earlier version had: all but the search copies and the
// columns of later steps.
QStringList earlierColumns(const TableDef& t)
{
    // Columns come in the TableDef's own order. The same list serves the SELECT in contents and
    // the INSERT in earlierDatabase, so both read and write the columns in one order.
    QStringList out;
    for (const ColumnDef& c : t.columns)
        if (!c.bytewise && !laterColumns().value(t.name).contains(c.name))
            out << c.name;
    return out;
}

// Computed once: every table of the current Schema except those in kLaterTables, in
// Schema::tables() order, which is also the order the PostgreSQL rebuild copies rows in.
const QStringList& earlierTables()
{
    static const QStringList names = [] {
        QStringList out;
        for (const TableDef& t : Schema::tables())
            if (!kLaterTables.contains(t.name))
                out << t.name;
        return out;
    }();
    return names;
}

// Snapshot used for every before/after comparison. Only the earlier columns are selected, so
// columns a migration adds cannot change the result, while any lost, doubled or altered row can.
// QMap equality needs the same table keys and identical row lists.
Contents contents(Database& db)
{
    Contents out;
    for (const QString& name : earlierTables()) {
        const TableDef* t = Schema::table(name);
        // The column list is taken from the current Schema, so the query fails if a migration
        // renames or drops one of the earlier columns.
        const RecordSet rs = db.query(Sql(QStringLiteral("SELECT %1 FROM %2").arg(earlierColumns(*t).join(", "), t->name)));
        QStringList rows;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c) {
                const QVariant v = rs.valueAt(r, c);
                // One text per value whatever the engine hands back.
                cells << (v.isNull()                             ? QStringLiteral("<null>")
                          : v.typeId() == QMetaType::QDate       ? v.toDate().toString(Qt::ISODate)
                          : v.typeId() == QMetaType::Bool        ? QString::number(v.toBool() ? 1 : 0)
                          : v.typeId() == QMetaType::Double      ? QString::number(v.toDouble(), 'f', 4)
                                                                 : v.toString());
            }
            // A row becomes one text, e.g. a date, a true flag and 1200.5 read
            // "2024-03-05|1|1200.5000". An engine handing the same date back as text reads the
            // same.
            rows << cells.join(QLatin1Char('|'));
        }
        // Sorting removes any dependence on the order the engine returns rows in. The sort is
        // textual on the first cell, so "10|…" comes before "9|…".
        rows.sort();
        out.insert(name, rows);
    }
    return out;
}

// The arrears and pass-through lists' indexes, which databases made before
// those lists lacked.
QStringList worklistIndexes()
{
    // Names come from Schema::indexName, so they follow its naming scheme. The PostgreSQL rebuild
    // drops them to mimic the earlier version, and the main migration test expects each one back.
    return {Schema::indexName(QStringLiteral("ALUGUEL"), {QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("dt_Vencimento"),
                                                         QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao"),
                                                         QStringLiteral("dt_Movto")}),
            Schema::indexName(QStringLiteral("ALUGUEL"), {QStringLiteral("dt_DataPgtoRealProp"), QStringLiteral("dt_DataPgtoRealInq")}),
            // The panel's month charts.
            Schema::indexName(QStringLiteral("ALUGUEL"), {QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("vl_aluguelInq"),
                                                         QStringLiteral("vl_Adminprop")}),
            Schema::indexName(QStringLiteral("ALUGUEL"),
                              {QStringLiteral("dt_Vencimento"), QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao"),
                               QStringLiteral("dt_Movto"), QStringLiteral("cd_Pagtoinq"), QStringLiteral("vl_aluguelInq"),
                               QStringLiteral("vl_Iptuinq"), QStringLiteral("vl_Diversoinq")})};
}

// The screens' and lists' indexes of the sixth version, and the indexes
// they replaced.
QStringList screenIndexes()
{
    // The first three names are derived through Schema::indexName and the last four are fixed. All
    // are dropped by the PostgreSQL rebuild and must exist again after bringForward.
    return {Schema::indexName(QStringLiteral("IMOVEL"), {QStringLiteral("de_Logradouro"), QStringLiteral("cd_Imovel")}),
            Schema::indexName(QStringLiteral("ALUGUEL"), {QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("cd_Imovel"),
                                                         QStringLiteral("sq_Locacao"), QStringLiteral("sq_Pagto")}),
            Schema::indexName(QStringLiteral("CLIENTE"), {QStringLiteral("nm_ClienteBusca"), QStringLiteral("nm_Cliente"),
                                                         QStringLiteral("cd_Cliente")}),
            QStringLiteral("ix_aluguel_em_aberto"), QStringLiteral("ix_aluguel_nao_repassado"),
            QStringLiteral("ix_locacao_em_curso"), QStringLiteral("ix_aluguel_em_aberto_versao")};
}
// The PostgreSQL rebuild recreates these two single-column indexes, and the migration test
// requires both to be gone afterwards.
const QStringList kReplacedIndexes = {QStringLiteral("ix_imovel_de_logradouro"), QStringLiteral("ix_aluguel_dt_datapgtorealinq")};

// On PostgreSQL, lists the current schema's indexes, primary-key indexes included. On SQLite,
// lists sqlite_master's indexes. Names are lowercased so one spelling can be checked on either
// engine.
QStringList indexNames(Database& db)
{
    const RecordSet rs = db.query(db.isPostgres()
                                      ? Sql("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()")
                                      : Sql("SELECT name FROM sqlite_master WHERE type = 'index'"));
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.valueAt(r, 0).toString().toLower();
    return out;
}

// Runs a program from the system, as an agency's administrator would.
QString run(const QString& program, const QStringList& args, int* exitCode)
{
    // Standard error is merged into standard output so a tool's error text comes back in the
    // returned string, where the tests print it on failure.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Waits up to 60 seconds. A program that cannot be started also makes waitForFinished return
    // false, so it reads the same as a timeout: exit code -1.
    if (!p.waitForFinished(60000)) {
        *exitCode = -1;
        return QStringLiteral("did not finish");
    }
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // trimmed() drops the trailing newline, so the shell's integrity check compares equal to "ok".
    return QString::fromUtf8(p.readAll()).trimmed();
}

// The codes of the clients whose name starts with `typed`, through the
// search's own condition.
QList<int> clientsNamed(Database& db, const QString& typed)
{
    // The condition comes from TextFold::startsWith on the folded copy, as in the program's
    // search. Its text is spliced into the statement and its binds passed on, so the typed text
    // travels as bound values.
    const Sql cond = TextFold::startsWith(QStringLiteral("nm_ClienteBusca"), typed);
    // Ordering by code makes the result comparable with a fixed list such as {99999}.
    const RecordSet rs = db.query(Sql(QStringLiteral("SELECT cd_Cliente FROM CLIENTE WHERE %1 ORDER BY cd_Cliente").arg(cond.text), cond.binds));
    QList<int> out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.valueAt(r, 0).toInt();
    return out;
}

QList<int> propertiesInDistrict(Database& db, const QString& typed)
{
    // Same as clientsNamed, over the district's folded copy in IMOVEL.
    const Sql cond = TextFold::startsWith(QStringLiteral("de_BairroBusca"), typed);
    const RecordSet rs = db.query(Sql(QStringLiteral("SELECT cd_Imovel FROM IMOVEL WHERE %1 ORDER BY cd_Imovel").arg(cond.text), cond.binds));
    QList<int> out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.valueAt(r, 0).toInt();
    return out;
}

} // namespace

// Each test builds its own TempDb. pg() chooses the expected setup from the ZORVA_TEST_ENGINE
// environment variable, and any value other than "pg" means SQLite; some tests ask the open
// connection with isPostgres() instead.
class TestMigrations : public QObject {
    Q_OBJECT

    bool pg() const { return qgetenv("ZORVA_TEST_ENGINE") == "pg"; }

    // Puts the earlier version's database in `t`: on SQLite a copy of the
    // fixture file; on PostgreSQL the tables as that version made them (the
    // same, less the version and settings tables and the two worklist
    // indexes that databases of that time lacked) with the fixture's rows.
    bool earlierDatabase(test::TempDb& t, Contents* expected)
    {
        // The fresh TempDb holds the current schema. The fixture is copied into its directory and
        // made readable and writable by the owner, then opened so its rows give the first reading
        // of expected.
        if (!t.ok)
            return false;
        Database fixture;
        const QString copy = t.dir.filePath(QStringLiteral("v1.mdb"));
        if (!QFile::copy(kFixture, copy) || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner)
            || !fixture.open(copy).ok())
            return false;
        *expected = contents(fixture);
        // On SQLite the copy becomes the test database. Both connections close first so no handle
        // holds the files, and the fresh file is removed because QFile::rename will not overwrite
        // an existing file.
        if (!pg()) {
            fixture.close();
            t.db.close();
            QFile::remove(t.path);
            return QFile::rename(copy, t.path) && t.db.open(t.path).ok();
        }
        // On PostgreSQL the current schema is walked back statement by statement: later tables and
        // columns dropped, worklist and screen indexes dropped, and the replaced indexes
        // recreated.
        QStringList drops;
        for (const QString& name : kLaterTables)
            drops << QStringLiteral("DROP TABLE ") + name;
        for (auto it = laterColumns().cbegin(); it != laterColumns().cend(); ++it)
            for (const QString& c : it.value())
                drops << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(it.key(), c);
        for (const QString& name : worklistIndexes())
            drops << QStringLiteral("DROP INDEX ") + name;
        // The composite client name index gives way to the single-column one, which the migration
        // must remove again.
        drops << QStringLiteral("DROP INDEX ix_cliente_nm_cliente_cd_cliente")
              << QStringLiteral("CREATE INDEX ix_cliente_nm_cliente ON CLIENTE (nm_Cliente)");
        for (const QString& name : screenIndexes())
            drops << QStringLiteral("DROP INDEX ") + name;
        drops << QStringLiteral("CREATE INDEX ix_imovel_de_logradouro ON IMOVEL (de_Logradouro)")
              << QStringLiteral("CREATE INDEX ix_aluguel_dt_datapgtorealinq ON ALUGUEL (dt_DataPgtoRealInq)");
        // For each table with search copies, the trigger goes before its function, since
        // PostgreSQL will not drop a function a trigger still uses. The copy columns are then
        // dropped and an expression index with C collation is built over TextFold::postgresExpr of
        // the source, giving names like ix_cliente_nm_cliente_fold.
        for (const TableDef& def : Schema::tables()) {
            if (def.searchCopies.isEmpty())
                continue;
            drops << QStringLiteral("DROP TRIGGER %1 ON %2").arg(Schema::searchTriggerNames(def, true).first(), def.name)
                  << QStringLiteral("DROP FUNCTION busca_%1()").arg(def.name.toLower());
            for (const SearchCopy& c : def.searchCopies)
                drops << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(def.name, c.copy)
                      << QStringLiteral("CREATE INDEX ix_%1_%2_fold ON %3 ((%4) COLLATE \"C\")")
                             .arg(def.name.toLower(), c.source.toLower(), def.name, TextFold::postgresExpr(c.source));
        }
        // Statements run in list order. The first failure logs the server's error and returns
        // false, so the calling QVERIFY fails there.
        for (const QString& s : drops)
            if (!t.db.exec(Sql(s))) {
                qWarning("%s", qPrintable(t.db.lastError()));
                return false;
            }
        // Lookup rows come from the fixture like everything else.
        t.db.exec(Sql("DELETE FROM TIPO_IMOVEL"));
        t.db.exec(Sql("DELETE FROM FIM_IMOVEL"));
        // Rows are copied table by table with one "?" per earlier column, so each value is bound
        // rather than written into the statement text.
        for (const QString& name : earlierTables()) {
            const TableDef* def = Schema::table(name);
            const QStringList cols = earlierColumns(*def);
            const RecordSet rs = fixture.query(Sql(QStringLiteral("SELECT %1 FROM %2").arg(cols.join(", "), def->name)));
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            const QString ins = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(def->name, cols.join(", "), marks.join(", "));
            for (int r = 0; r < rs.recordCount(); ++r) {
                QVariantList values;
                for (int c = 0; c < cols.size(); ++c) {
                    QVariant v = rs.valueAt(r, c);
                    // A non-null date is read from its first ten characters as ISO, so "2019-04-01
                    // 00:00:00" becomes 2019-04-01. A non-null flag becomes a real bool for the
                    // server's column; nulls pass through untouched.
                    if (!v.isNull() && def->columns[c].type == ColType::Date)
                        v = QDate::fromString(v.toString().left(10), Qt::ISODate);
                    else if (!v.isNull() && def->columns[c].type == ColType::Bool)
                        v = v.toBool();
                    values << v;
                }
                if (!t.db.exec(Sql(ins, values))) {
                    qWarning("%s", qPrintable(t.db.lastError()));
                    return false;
                }
            }
        }
        // The rows as the server holds them, which every later reading must find.
        *expected = contents(t.db);
        return true;
    }

private slots:
    // A fresh database already stores the current version. Running bringForward on it must succeed
    // and still leave exactly one row in VERSAO_ESQUEMA rather than add another.
    void newDatabaseHoldsTheCurrentVersion()
    {
        test::TempDb t;
        QVERIFY(t.ok);
        QCOMPARE(Migrations::storedVersion(t.db), Migrations::currentVersion());
        QString why;
        QVERIFY2(Migrations::bringForward(t.db, &why), qPrintable(why));
        QCOMPARE(t.count(QStringLiteral("VERSAO_ESQUEMA")), 1);
    }

    // Requiring more than ten CLIENTE and ALUGUEL rows keeps the row comparison from passing on an
    // empty fixture. Version 1 is what storedVersion reports for a database without the version
    // table.
    void earlierDatabaseKeepsEveryRowAndSearches()
    {
        test::TempDb t;
        Contents before;
        QVERIFY(earlierDatabase(t, &before));
        QVERIFY(before.value(QStringLiteral("CLIENTE")).size() > 10);
        QVERIFY(before.value(QStringLiteral("ALUGUEL")).size() > 10);
        QCOMPARE(Migrations::storedVersion(t.db), 1);

        QString why;
        QVERIFY2(Migrations::bringForward(t.db, &why), qPrintable(why));
        QCOMPARE(Migrations::storedVersion(t.db), Migrations::currentVersion());
        // Every row of every earlier table, over its earlier columns, must read exactly as before
        // the migration.
        QCOMPARE(contents(t.db), before);

        // The worklists' indexes and the searches' indexes are there.
        const QStringList ix = indexNames(t.db);
        for (const QString& name : worklistIndexes() + QStringList{QStringLiteral("ix_cliente_nm_clientebusca"),
                                                                   QStringLiteral("ix_imovel_de_bairrobusca"),
                                                                   QStringLiteral("ix_imovel_de_logradourobusca"),
                                                                   QStringLiteral("ix_imovel_de_cidadebusca")})
            QVERIFY2(ix.contains(name), qPrintable(name));
        // The composite client name index must exist, while the single-column one it replaced,
        // checked below, must not.
        QVERIFY(ix.contains(QStringLiteral("ix_cliente_nm_cliente_cd_cliente")));
        for (const QString& name : screenIndexes())
            QVERIFY2(ix.contains(name), qPrintable(name));
        // The earlier fold expression indexes, the old client name index and the two replaced
        // indexes must all have been removed by the migration.
        for (const QString& old : QStringList{QStringLiteral("ix_cliente_nm_cliente_fold"),
                                              QStringLiteral("ix_imovel_de_bairro_fold"),
                                              QStringLiteral("ix_cliente_nm_cliente")} + kReplacedIndexes)
            QVERIFY2(!ix.contains(old), qPrintable(old));
        // Every copy was filled from the rows already there.
        QCOMPARE(t.count(QStringLiteral("CLIENTE"), Sql("nm_Cliente IS NOT NULL AND nm_ClienteBusca IS NULL")), 0);
        QCOMPARE(t.count(QStringLiteral("IMOVEL"), Sql("de_Bairro IS NOT NULL AND de_BairroBusca IS NULL")), 0);
        // Takes the second pipe-separated cell of the first sorted CLIENTE row and searches for it
        // in upper case, so the search's case folding is exercised on migrated data.
        const QString someone = before.value(QStringLiteral("CLIENTE")).first().section(QLatin1Char('|'), 1, 1);
        QVERIFY(clientsNamed(t.db, someone.toUpper()).size() >= 1);

        // The migrated database works: a client is written and found by the
        // accent-free search, and the shared settings can be stored.
        QVERIFY(t.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)", {88888, QStringLiteral("ÉDSON Ávila")})));
        // The lower-case, accent-free text "edson av" finds "ÉDSON Ávila", so the folded copy is
        // filled for a row written after the migration.
        QCOMPARE(clientsNamed(t.db, QStringLiteral("edson av")), QList<int>{88888});
        // Saving and loading needs the settings table that a later step creates.
        AgencyData a;
        a.nome = QStringLiteral("Imobiliária Teste");
        QVERIFY2(a.save(t.db, &why), qPrintable(why));
        QCOMPARE(AgencyData::load(t.db).nome, a.nome);

        // Opening it again changes nothing.
        QVERIFY2(Migrations::bringForward(t.db, &why), qPrintable(why));
        // A second bringForward on a current database must succeed and leave the single version
        // row.
        QCOMPARE(t.count(QStringLiteral("VERSAO_ESQUEMA")), 1);
    }

    // First confirms the rebuilt earlier database really lacks every later column and FERIADO, so
    // the values read afterwards can only come from the migration.
    void earlierRowsReadNoLateCharges()
    {
        test::TempDb t;
        Contents before;
        QVERIFY(earlierDatabase(t, &before));
        for (auto it = laterColumns().cbegin(); it != laterColumns().cend(); ++it)
            for (const QString& c : it.value())
                QVERIFY2(!Migrations::columnExists(t.db, it.key(), c), qPrintable(c));
        QVERIFY(!Migrations::tableExists(t.db, QStringLiteral("FERIADO")));
        // Row counts are taken from the snapshot so each check below must hold for every row
        // already there, not just some.
        const int instalments = before.value(QStringLiteral("ALUGUEL")).size();
        const int versions = before.value(QStringLiteral("MOV_LOCACAO")).size();
        QVERIFY(instalments > 10);

        QString why;
        QVERIFY2(Migrations::bringForward(t.db, &why), qPrintable(why));
        QCOMPARE(contents(t.db), before);
        // Every row already there reads no fine, no interest, no waiver and
        // the agency's interest rate.
        QCOMPARE(t.count(QStringLiteral("ALUGUEL"), Sql("vl_Multa = 0 AND vl_Juros = 0 AND vl_MultaProp = 0 AND "
                                                        "vl_JurosProp = 0 AND cd_UsuarioDispensa = 0")),
                 instalments);
        QCOMPARE(t.count(QStringLiteral("MOV_LOCACAO"), Sql("tx_Juros = 0")), versions);
        QCOMPARE(t.count(QStringLiteral("FERIADO")), 0);
        // Every lease already there is adjusted by IGP-M with one month of lag
        // and keeps its rent on a negative rate; no version is an adjustment.
        const int leases = before.value(QStringLiteral("LOCACAO")).size();
        QVERIFY(leases > 0);
        // The flag is passed as a bound false, so one statement serves both engines' boolean
        // storage.
        QCOMPARE(t.count(QStringLiteral("LOCACAO"), Sql("cd_Indice = 'IGPM' AND nu_Defasagem = 1 AND op_Reducao = ?", {false})),
                 leases);
        QCOMPARE(t.count(QStringLiteral("MOV_LOCACAO"), Sql("cd_IndiceReajuste IS NULL AND tx_Reajuste IS NULL")), versions);
        QCOMPARE(t.count(QStringLiteral("INDICE_REAJUSTE")), 0);
        // A row written afterwards without them reads 0 too.
        QVERIFY(t.db.exec(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto) VALUES (99999, 1, 1)")));
        QCOMPARE(t.db.scalar(Sql("SELECT vl_Multa + vl_Juros FROM ALUGUEL WHERE cd_Imovel = 99999")).toDouble(), 0.0);
        // The newly created table takes a row, with an accented description bound as a value.
        QVERIFY(t.db.exec(Sql("INSERT INTO FERIADO (nu_Dia, nu_Mes, nu_Ano, de_Feriado) VALUES (23, 3, 0, ?)",
                              {QStringLiteral("Aniversário da cidade")})));
        // Every client there has no e-mail address yet; the outbox is empty
        // and takes a message.
        const int clients = before.value(QStringLiteral("CLIENTE")).size();
        QVERIFY(clients > 0);
        // All existing clients must have a NULL e-mail, not an empty text.
        QCOMPARE(t.count(QStringLiteral("CLIENTE"), Sql("de_Email IS NULL")), clients);
        QCOMPARE(t.count(QStringLiteral("EMAIL_SAIDA")), 0);
        QVERIFY(t.db.exec(Sql("INSERT INTO EMAIL_SAIDA (cd_Envio, cd_Estado, de_Email) VALUES (1, 0, ?)",
                              {QStringLiteral("a@b.com.br")})));
    }

    // On SQLite the program's connection closes so the sqlite3 shell works on the file alone. The
    // shell runs an integrity check, writes a client and a property, and rewrites the client's
    // name with its own value, so both the insert and the update path run outside the program.
    void rowWrittenByAnotherToolIsFound()
    {
        test::TempDb t;
        QVERIFY(t.ok);
        int code = 0;
        QString out;
        if (!pg()) {
            const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
            QVERIFY2(!shell.isEmpty(), "the sqlite3 shell (Debian package sqlite3) is needed");
            t.db.close();
            out = run(shell, {t.path, QStringLiteral("pragma integrity_check")}, &code);
            QCOMPARE(code, 0);
            QCOMPARE(out, QStringLiteral("ok"));
            out = run(shell, {t.path, QStringLiteral("insert into CLIENTE (cd_Cliente, nm_Cliente) values (99999, 'José Teste');"
                                                     "insert into IMOVEL (cd_Imovel, de_Logradouro, de_Bairro) values (77777, 'Rua A', 'Ária Nova');"
                                                     "update CLIENTE set nm_Cliente = nm_Cliente where cd_Cliente = 99999;")},
                      &code);
            QVERIFY2(code == 0, qPrintable(out));
            // VACUUM rebuilds the whole file, and the integrity check after it must still read
            // "ok" before the connection reopens.
            out = run(shell, {t.path, QStringLiteral("vacuum")}, &code);
            QVERIFY2(code == 0, qPrintable(out));
            out = run(shell, {t.path, QStringLiteral("pragma integrity_check")}, &code);
            QCOMPARE(out, QStringLiteral("ok"));
            QVERIFY(t.db.open(t.path).ok());
        } else {
            const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
            QVERIFY2(!psql.isEmpty(), "psql (Debian package postgresql-client) is needed");
            // t.path serves as psql's connection argument. ON_ERROR_STOP=1 makes psql stop and
            // exit non-zero on a failing statement instead of carrying on with exit code 0.
            out = run(psql, {t.path, QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"),
                             QStringLiteral("insert into CLIENTE (cd_Cliente, nm_Cliente) values (99999, 'José Teste');"
                                            "insert into IMOVEL (cd_Imovel, de_Logradouro, de_Bairro) values (77777, 'Rua A', 'Ária Nova')")},
                      &code);
            QVERIFY2(code == 0, qPrintable(out));
        }
        // Rows written by the other tool must be found by the folded searches whatever case or
        // accents are typed.
        QCOMPARE(clientsNamed(t.db, QStringLiteral("jose")), QList<int>{99999});
        QCOMPARE(clientsNamed(t.db, QStringLiteral("JOSÉ T")), QList<int>{99999});
        QCOMPARE(propertiesInDistrict(t.db, QStringLiteral("aria n")), QList<int>{77777});
        // "josé%" and "jos_" find nothing although "jos" alone would, so % and _ in typed text are
        // matched as themselves and not as LIKE wildcards.
        QCOMPARE(clientsNamed(t.db, QStringLiteral("josé%")), QList<int>{});
        QCOMPARE(clientsNamed(t.db, QStringLiteral("jos_")), QList<int>{});
    }

    // SQLite only, since it checks the file format itself.
    void earlierFileOpensInOtherToolsOnceBroughtForward()
    {
        if (pg())
            QSKIP("the file's own format: SQLite only");
        test::TempDb t;
        Contents before;
        QVERIFY(earlierDatabase(t, &before));
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        QVERIFY(!shell.isEmpty());
        int code = 0;
        t.db.close();
        // As the earlier version left it, the standard tool cannot check it.
        QString out = run(shell, {t.path, QStringLiteral("pragma integrity_check")}, &code);
        // Before the migration the shell's integrity check fails, and its error names zorva_fold,
        // the function the earlier search indexes are built on.
        QVERIFY2(code != 0 && out.contains(QLatin1String("zorva_fold")), qPrintable(out));
        QVERIFY(t.db.open(t.path).ok());
        QString why;
        QVERIFY2(Migrations::bringForward(t.db, &why), qPrintable(why));
        t.db.close();
        // After bringForward the same check reads "ok", and a row the shell then inserts is found
        // by the program's search.
        out = run(shell, {t.path, QStringLiteral("pragma integrity_check")}, &code);
        QCOMPARE(out, QStringLiteral("ok"));
        out = run(shell, {t.path, QStringLiteral("insert into CLIENTE (cd_Cliente, nm_Cliente) values (99999, 'José Teste')")}, &code);
        QVERIFY2(code == 0, qPrintable(out));
        QVERIFY(t.db.open(t.path).ok());
        QCOMPARE(clientsNamed(t.db, QStringLiteral("jose")), QList<int>{99999});
    }

    void searchesReadTheirIndex_data()
    {
        // Each row names a table and its folded search copy; the copy's single-column index name
        // is derived with Schema::indexName.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("client name") << "CLIENTE" << "nm_ClienteBusca";
        QTest::newRow("street") << "IMOVEL" << "de_LogradouroBusca";
        QTest::newRow("district") << "IMOVEL" << "de_BairroBusca";
        QTest::newRow("city") << "IMOVEL" << "de_CidadeBusca";
    }

    void searchesReadTheirIndex()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        test::TempDb t;
        QVERIFY(t.ok);
        const Sql cond = TextFold::startsWith(column, QStringLiteral("São"));
        QString plan;
        // On PostgreSQL, EXPLAIN returns the plan as one text column, one line per row.
        if (t.db.isPostgres()) {
            // An empty table is read whole whatever the indexes: ask for the index.
            QVERIFY(t.db.exec(Sql("SET enable_seqscan = off")));
            // The server prepares no EXPLAIN: the test's own two values go in the text.
            QString text = cond.text;
            // Each bind replaces the first "?" still in the text, so the values land in the order
            // the condition lists them.
            for (const QVariant& v : cond.binds)
                text.replace(text.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
            const RecordSet rs = t.db.query(Sql(QStringLiteral("EXPLAIN SELECT * FROM %1 WHERE %2").arg(table, text)));
            for (int r = 0; r < rs.recordCount(); ++r)
                plan += rs.valueAt(r, 0).toString() + QLatin1Char('\n');
        } else {
            // SQLite's EXPLAIN QUERY PLAN puts each step's text in its fourth column (index 3),
            // which is where index names appear.
            const RecordSet rs = t.db.query(Sql(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE %2").arg(table, cond.text), cond.binds));
            for (int r = 0; r < rs.recordCount(); ++r)
                plan += rs.valueAt(r, 3).toString() + QLatin1Char('\n');
        }
        // The plan must name the copy's index, e.g. Schema::indexName("CLIENTE",
        // {"nm_ClienteBusca"}).
        QVERIFY2(plan.contains(Schema::indexName(table, {column})), qPrintable(plan));
    }

    // The client lists by name (the client screen's keys, the lease screen's
    // choices) are read from the name index alone, without a sort.
    void clientListsReadTheNameIndexAlone()
    {
        test::TempDb t;
        QVERIFY(t.ok);
        const QString statement =
            QStringLiteral("SELECT cd_Cliente, nm_Cliente FROM CLIENTE WHERE cd_Cliente <> 0 ORDER BY nm_Cliente, cd_Cliente");
        QString plan;
        if (t.db.isPostgres()) {
            // An empty table is read whole and sorted whatever the indexes:
            // ask whether an index gives the rows in their order.
            for (const char* off : {"SET enable_seqscan = off", "SET enable_bitmapscan = off", "SET enable_sort = off"})
                QVERIFY(t.db.exec(Sql(off)));
            const RecordSet rs = t.db.query(Sql(QStringLiteral("EXPLAIN ") + statement));
            for (int r = 0; r < rs.recordCount(); ++r)
                plan += rs.valueAt(r, 0).toString() + QLatin1Char('\n');
            // "Index Only Scan" means the rows come from the index without visiting the table.
            QVERIFY2(plan.contains(QStringLiteral("Index Only Scan using ix_cliente_nm_cliente_cd_cliente")), qPrintable(plan));
        } else {
            const RecordSet rs = t.db.query(Sql(QStringLiteral("EXPLAIN QUERY PLAN ") + statement));
            for (int r = 0; r < rs.recordCount(); ++r)
                plan += rs.valueAt(r, 3).toString() + QLatin1Char('\n');
            // "COVERING INDEX" is SQLite's wording for answering from the index alone.
            QVERIFY2(plan.contains(QStringLiteral("COVERING INDEX ix_cliente_nm_cliente_cd_cliente")), qPrintable(plan));
        }
        // A sort would show as "Sort" on PostgreSQL or "TEMP B-TREE" on SQLite, meaning the index
        // did not give the rows in ORDER BY order.
        QVERIFY2(!plan.contains(QStringLiteral("Sort")) && !plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
    }

    // The record screens' statements and the worklists' filters and orders
    // are answered by their indexes, in their order, without a sort: a
    // change that loses an index fails here instead of slowing an office.
    void screensAndListsReadTheirIndexes_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("index");
        QTest::addColumn<bool>("alone"); // answered from the index without the table
        // Each row gives a statement the program or a worklist runs, the index expected to answer
        // it, and whether the index alone must suffice.
        QTest::newRow("property screen, its codes")
            << ImovelStore::propertyKeys(ImovelStore::kKindMenu, 0, 0).text
            << Schema::indexName(QStringLiteral("IMOVEL"), {QStringLiteral("de_Logradouro"), QStringLiteral("cd_Imovel")})
            << true;
        // The "?" is replaced by 7 because the plan is asked without binds. "imovel" names a table
        // rather than an index, meaning its key.
        QTest::newRow("property screen, the row shown")
            << ImovelStore::propertyRow(7).text.replace(QLatin1Char('?'), QLatin1Char('7')) << QStringLiteral("imovel")
            << false;
        QTest::newRow("client screen, its codes")
            << ClienteStore::clientSetSql(ClienteStore::All, 0, 0, QStringLiteral("cd_Cliente")).text
            << QStringLiteral("ix_cliente_nm_cliente_cd_cliente") << true;
        QTest::newRow("client lookup, names in folded order")
            << ClienteStore::lookupSql(ClienteStore::All, true).text
            << Schema::indexName(QStringLiteral("CLIENTE"), {QStringLiteral("nm_ClienteBusca"), QStringLiteral("nm_Cliente"),
                                                            QStringLiteral("cd_Cliente")})
            << true;
        QTest::newRow("client screen, the row shown")
            << QStringLiteral("SELECT * FROM CLIENTE WHERE cd_Cliente = 7") << QStringLiteral("cliente") << false;
        // The dates are fixed constants; only the shape of the plan is checked, not which rows
        // match.
        QTest::newRow("unpaid instalments by due day")
            << QStringLiteral("SELECT cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto FROM ALUGUEL"
                              " WHERE dt_DataPgtoRealInq IS NULL AND dt_Vencimento < '2026-01-01'"
                              " ORDER BY dt_Vencimento, cd_Imovel, sq_Locacao, sq_Pagto")
            << QStringLiteral("ix_aluguel_em_aberto") << true;
        QTest::newRow("payments not passed on, newest first")
            << QStringLiteral("SELECT cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto FROM ALUGUEL"
                              " WHERE dt_DataPgtoRealProp IS NULL AND dt_DataPgtoRealInq IS NOT NULL"
                              " ORDER BY dt_DataPgtoRealInq DESC, cd_Imovel, sq_Locacao, sq_Pagto")
            << QStringLiteral("ix_aluguel_nao_repassado") << true;
        QTest::newRow("payments of a period")
            << QStringLiteral("SELECT cd_Imovel, sq_Locacao, sq_Pagto FROM ALUGUEL"
                              " WHERE dt_DataPgtoRealInq >= '2025-01-01' AND dt_DataPgtoRealInq <= '2025-01-31'"
                              " ORDER BY dt_DataPgtoRealInq, cd_Imovel, sq_Locacao, sq_Pagto")
            << Schema::indexName(QStringLiteral("ALUGUEL"), {QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("cd_Imovel"),
                                                            QStringLiteral("sq_Locacao"), QStringLiteral("sq_Pagto")})
            << true;
        QTest::newRow("running leases, newest first")
            << QStringLiteral("SELECT cd_Imovel, sq_Locacao FROM LOCACAO WHERE dt_Desocup IS NULL"
                              " ORDER BY dt_Locacao DESC, cd_Imovel, sq_Locacao")
            << QStringLiteral("ix_locacao_em_curso") << true;
    }

    void screensAndListsReadTheirIndexes()
    {
        QFETCH(QString, statement);
        QFETCH(QString, index);
        QFETCH(bool, alone);
        test::TempDb t;
        QVERIFY(t.ok);
        QString plan;
        if (t.db.isPostgres()) {
            // An empty table is read whole and sorted whatever the indexes:
            // ask whether an index gives the rows in their order.
            for (const char* off : {"SET enable_seqscan = off", "SET enable_bitmapscan = off", "SET enable_sort = off"})
                QVERIFY(t.db.exec(Sql(off)));
            const RecordSet rs = t.db.query(Sql(QStringLiteral("EXPLAIN ") + statement));
            for (int r = 0; r < rs.recordCount(); ++r)
                plan += rs.valueAt(r, 0).toString() + QLatin1Char('\n');
            // A table's key is its primary key index.
            const QString used = index.startsWith(QLatin1String("ix_")) ? index : index + QStringLiteral("_pkey");
            QVERIFY2(plan.contains((alone ? QStringLiteral("Index Only Scan using ") : QStringLiteral("Index Scan using "))
                                   + used + QLatin1Char(' ')),
                     qPrintable(plan));
            QVERIFY2(!plan.contains(QStringLiteral("Sort")), qPrintable(plan));
        } else {
            const RecordSet rs = t.db.query(Sql(QStringLiteral("EXPLAIN QUERY PLAN ") + statement));
            for (int r = 0; r < rs.recordCount(); ++r)
                plan += rs.valueAt(r, 3).toString() + QLatin1Char('\n');
            // On SQLite a table's key shows as "USING INTEGER PRIMARY KEY". Other indexes must
            // show as "COVERING INDEX" when alone is set and as "USING INDEX" otherwise.
            const QString used = index.startsWith(QLatin1String("ix_"))
                                   ? (alone ? QStringLiteral("COVERING INDEX ") : QStringLiteral("USING INDEX ")) + index
                                   : QStringLiteral("USING INTEGER PRIMARY KEY");
            QVERIFY2(plan.contains(used), qPrintable(plan));
            QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
        }
    }

    void newerDatabaseIsRefusedUntouched()
    {
        test::TempDb t;
        QVERIFY(t.ok);
        // Storing one version above the current one stands for a database written by a newer
        // program.
        const int newer = Migrations::currentVersion() + 1;
        QVERIFY(t.db.exec(Sql("UPDATE VERSAO_ESQUEMA SET nu_Versao = ?", {newer})));
        const QStringList ix = indexNames(t.db);
        QString why;
        // bringForward must refuse it, and its message must say a newer program is needed and that
        // nothing was changed.
        QVERIFY(!Migrations::bringForward(t.db, &why));
        QVERIFY2(why.contains(QStringLiteral("versão mais nova do programa")), qPrintable(why));
        QVERIFY2(why.contains(QStringLiteral("não foi alterado")), qPrintable(why));
        // The stored version and the index list both reading exactly as before show that no step
        // ran.
        QCOMPARE(Migrations::storedVersion(t.db), newer);
        QCOMPARE(indexNames(t.db), ix);
    }

    void failingStepLeavesTheDatabaseAsBeforeIt()
    {
        test::TempDb t;
        Contents before;
        QVERIFY(earlierDatabase(t, &before));
        // Something in the way of the settings table: that step fails, the
        // steps before it stay done.
        QVERIFY(t.db.exec(Sql("CREATE VIEW CONFIGURACAO AS SELECT cd_Cliente FROM CLIENTE")));
        QString why;
        QVERIFY(!Migrations::bringForward(t.db, &why));
        QVERIFY2(why.contains(QStringLiteral("versão 3")), qPrintable(why));
        QVERIFY2(why.contains(QStringLiteral("ficou como estava")), qPrintable(why));
        // Version 2 stored means the steps before the failing one stayed committed while the
        // failing one was undone. No transaction may be left open, and every earlier row must read
        // as before.
        QCOMPARE(Migrations::storedVersion(t.db), 2);
        QVERIFY(!t.db.inTransaction());
        QCOMPARE(contents(t.db), before);
        // Once the obstacle is gone, the next opening finishes the work.
        QVERIFY(t.db.exec(Sql("DROP VIEW CONFIGURACAO")));
        QVERIFY2(Migrations::bringForward(t.db, &why), qPrintable(why));
        QCOMPARE(Migrations::storedVersion(t.db), Migrations::currentVersion());
    }

    void addColumnsIsIdempotentOnBothEngines()
    {
        test::TempDb t;
        QVERIFY(t.ok);
        // Lookups ignore case in both the table and the column name: "cliente" and "NM_CLIENTE"
        // are found.
        QVERIFY(Migrations::columnExists(t.db, QStringLiteral("cliente"), QStringLiteral("NM_CLIENTE")));
        QVERIFY(!Migrations::columnExists(t.db, QStringLiteral("CLIENTE"), QStringLiteral("nm_Inexistente")));
        QString why;
        // Adding de_Observacao must succeed, while nm_Inexistente, just reported absent, must be
        // refused with a reason.
        QVERIFY2(Migrations::addColumns(t.db, QStringLiteral("CLIENTE"), {QStringLiteral("de_Observacao")}, &why), qPrintable(why));
        QVERIFY(!Migrations::addColumns(t.db, QStringLiteral("CLIENTE"), {QStringLiteral("nm_Inexistente")}, &why));
        // Creating CONFIGURACAO on a fresh database, where the table already exists, must still
        // succeed.
        QVERIFY(Migrations::createTable(t.db, QStringLiteral("CONFIGURACAO"), &why));
    }
};

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot in
// declaration order; each _data slot feeds the slot of the same name row by row.
QTEST_MAIN(TestMigrations)
#include "tst_migrations.moc"
