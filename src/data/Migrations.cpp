/*
 * Brings a database's schema forward one numbered step at a time and provides the helpers those
 * steps use. storedVersion reads VERSAO_ESQUEMA and takes a missing or empty table as version 1.
 * bringForward refuses a database newer than the last step, then runs each later step in its own
 * transaction; it rechecks the version once the transaction has started and writes the new version
 * inside it. The helpers take table and column definitions from Schema: addColumns skips columns
 * already there, and createTable skips an existing table but runs its index statements in every
 * case.
 */
#include "data/Migrations.h"

#include "data/Database.h"
#include "data/Schema.h"

#include <functional>
#include <QVector>

namespace zorva::Migrations {

namespace {

// Steps must stay in ascending order of to: currentVersion takes the last one as the newest, and
// bringForward runs them in list order.
struct Step {
    int to; // the version the step brings the database to
    QString description;
    std::function<bool(Database&, QString*)> run;
};

// Stops at the first failing statement, after the earlier ones have run; the error is the
// database's last error.
bool execAll(Database& db, const QStringList& statements, QString* error)
{
    for (const QString& s : statements) {
        if (!db.exec(Sql(s))) {
            if (error)
                *error = db.lastError();
            return false;
        }
    }
    return true;
}

// The table's missing indexes, then, on the server, fresh statistics for
// its planner (SQLite files plan without statistics).
bool createIndexesAndAnalyze(Database& db, const QString& table, QString* error)
{
    if (!createIndexes(db, table, error))
        return false;
    return !db.isPostgres() || execAll(db, {QStringLiteral("ANALYZE ") + table}, error);
}

// Version 1 is every database made before versions were stored.
const QVector<Step>& steps()
{
    // Built once, on first use. Each run only changes the schema; bringForward writes the version
    // and commits, so no step writes a version itself.
    static const QVector<Step> all = {
        {2, QStringLiteral("cópias de busca sem funções próprias do programa e índices das listas de trabalho"),
         [](Database& db, QString* error) {
             // The searches' indexes of SQLite files were built on a function
             // that only this program knew, which locked every other tool out
             // of the file (PostgreSQL's were on its own functions). Both
             // give way to folded copies kept by triggers.
             for (const TableDef& t : Schema::tables())
                 for (const SearchCopy& c : t.searchCopies)
                     if (!db.exec(Sql(QStringLiteral("DROP INDEX IF EXISTS ix_%1_%2_fold")
                                          .arg(t.name.toLower(), c.source.toLower())))) {
                         if (error)
                             *error = db.lastError();
                         return false;
                     }
             // For each table with search copies: add the copy columns, then create the triggers,
             // then rewrite every text so that the new triggers fill the copies of rows already
             // there.
             for (const TableDef& t : Schema::tables()) {
                 if (t.searchCopies.isEmpty())
                     continue;
                 QStringList copies, sources;
                 for (const SearchCopy& c : t.searchCopies) {
                     copies << c.copy;
                     sources << QStringLiteral("%1 = %1").arg(c.source);
                 }
                 if (!addColumns(db, t.name, copies, error)
                     || !execAll(db, Schema::searchCopyStatements(t, db.isPostgres(), true), error)
                     // Writing each text again makes its trigger fill the copy.
                     || !execAll(db, {QStringLiteral("UPDATE %1 SET %2").arg(t.name, sources.join(QLatin1String(", ")))},
                                 error))
                     return false;
             }
             // Every index of the definitions, the worklists' among them.
             for (const TableDef& t : Schema::tables())
                 if (tableExists(db, t.name) && !createIndexes(db, t.name, error))
                     return false;
             return true;
         }},
        {3, QStringLiteral("configurações compartilhadas da imobiliária"),
         [](Database& db, QString* error) { return createTable(db, QStringLiteral("CONFIGURACAO"), error); }},
        {4, QStringLiteral("índice dos nomes de clientes com o código"),
         [](Database& db, QString* error) {
             // The client lists by name are read from the index alone on the
             // server (on a large register it sorted every client for each).
             if (!createIndexes(db, QStringLiteral("CLIENTE"), error))
                 return false;
             // The wider index is created before the index on nm_Cliente alone is dropped, and
             // both happen inside the step's transaction.
             if (!db.exec(Sql(QStringLiteral("DROP INDEX IF EXISTS ")
                              + Schema::indexName(QStringLiteral("CLIENTE"), {QStringLiteral("nm_Cliente")})))) {
                 if (error)
                     *error = db.lastError();
                 return false;
             }
             return true;
         }},
        {5, QStringLiteral("multa e juros por atraso e feriados municipais"),
         [](Database& db, QString* error) {
             return addColumns(db, QStringLiteral("ALUGUEL"),
                               {QStringLiteral("vl_Multa"), QStringLiteral("vl_Juros"), QStringLiteral("vl_MultaProp"),
                                QStringLiteral("vl_JurosProp"), QStringLiteral("cd_UsuarioDispensa")},
                               error)
                 && addColumns(db, QStringLiteral("MOV_LOCACAO"), {QStringLiteral("tx_Juros")}, error)
                 && addColumns(db, QStringLiteral("RPT_RECIBOINQUILINO"),
                               {QStringLiteral("vl_Multa"), QStringLiteral("vl_Juros"), QStringLiteral("de_Juros")}, error)
                 && createTable(db, QStringLiteral("FERIADO"), error);
         }},
        {6, QStringLiteral("índices das telas e listas de trabalho, parciais onde só poucas linhas interessam"),
         [](Database& db, QString* error) {
             // The property screen reads its ordered codes from the street
             // index, the client lookup its names in their folded order, the
             // payment lists read in their own order, and the
             // arrears, not-passed-on and leased lists read partial indexes
             // of only their rows. Each replaced index is a prefix of its
             // replacement.
             for (const QString& table : {QStringLiteral("CLIENTE"), QStringLiteral("IMOVEL"), QStringLiteral("LOCACAO"),
                                          QStringLiteral("ALUGUEL")})
                 if (!createIndexes(db, table, error))
                     return false;
             const QStringList replaced = {
                 Schema::indexName(QStringLiteral("IMOVEL"), {QStringLiteral("de_Logradouro")}),
                 Schema::indexName(QStringLiteral("ALUGUEL"), {QStringLiteral("dt_DataPgtoRealInq")})};
             for (const QString& ix : replaced)
                 if (!db.exec(Sql(QStringLiteral("DROP INDEX IF EXISTS ") + ix))) {
                     if (error)
                         *error = db.lastError();
                     return false;
                 }
             // The server's planner gets fresh statistics for the new
             // indexes at once. SQLite files keep planning without
             // statistics, as every file made by this program does.
             if (db.isPostgres() && !db.exec(Sql("ANALYZE CLIENTE, IMOVEL, LOCACAO, ALUGUEL"))) {
                 if (error)
                     *error = db.lastError();
                 return false;
             }
             return true;
         }},
        {7, QStringLiteral("índices das listas lidas por páginas"),
         [](Database& db, QString* error) {
             return createIndexes(db, QStringLiteral("ALUGUEL"), error) && createIndexes(db, QStringLiteral("LOCACAO"), error);
         }},
        {8, QStringLiteral("reajuste anual dos aluguéis por índice de preços"),
         [](Database& db, QString* error) {
             // The leases already there take the usual index (IGP-M), a lag
             // of one month and no reduction, through the columns' defaults.
             return addColumns(db, QStringLiteral("LOCACAO"),
                               {QStringLiteral("cd_Indice"), QStringLiteral("nu_Defasagem"), QStringLiteral("op_Reducao")},
                               error)
                 && addColumns(db, QStringLiteral("MOV_LOCACAO"),
                               {QStringLiteral("cd_IndiceReajuste"), QStringLiteral("tx_Reajuste")}, error)
                 && createTable(db, QStringLiteral("INDICE_REAJUSTE"), error);
         }},
        {9, QStringLiteral("endereço de e-mail dos clientes e fila de mensagens a enviar"),
         [](Database& db, QString* error) {
             return addColumns(db, QStringLiteral("CLIENTE"), {QStringLiteral("de_Email")}, error)
                 && createTable(db, QStringLiteral("EMAIL_SAIDA"), error);
         }},
        {10, QStringLiteral("índices dos gráficos do painel do mês"),
         [](Database& db, QString* error) { return createIndexes(db, QStringLiteral("ALUGUEL"), error); }},
        {11, QStringLiteral("índice das parcelas em aberto de cada versão do contrato"),
         [](Database& db, QString* error) { return createIndexesAndAnalyze(db, QStringLiteral("ALUGUEL"), error); }},
        {12, QStringLiteral("índice das parcelas sem valor cobrado, para o gráfico do painel"),
         [](Database& db, QString* error) { return createIndexesAndAnalyze(db, QStringLiteral("ALUGUEL"), error); }},
    };
    return all;
}

// Creates the table when needed and deletes before inserting, so after success the table holds one
// row and MAX(nu_Versao) in storedVersion reads this version.
bool writeVersion(Database& db, int version, QString* error)
{
    if (!createTable(db, QStringLiteral("VERSAO_ESQUEMA"), error))
        return false;
    if (!db.exec(Sql("DELETE FROM VERSAO_ESQUEMA")) || !db.exec(Sql("INSERT INTO VERSAO_ESQUEMA (nu_Versao) VALUES (?)", {version}))) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return true;
}

} // namespace

// With the steps as listed, this is 12.
int currentVersion() { return steps().last().to; }

// Names are matched case-insensitively on both engines. On the server only base tables of the
// current schema count, so a view, or a table of the same name in another schema, does not.
bool tableExists(Database& db, const QString& table)
{
    const Sql sql = db.isPostgres()
                      ? Sql("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema()"
                            " AND table_type = 'BASE TABLE' AND LOWER(table_name) = LOWER(?)",
                            {table})
                      : Sql("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND LOWER(name) = LOWER(?)", {table});
    return db.scalar(sql).toInt() > 0;
}

bool columnExists(Database& db, const QString& table, const QString& column)
{
    if (db.isPostgres())
        return db.scalar(Sql("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = current_schema()"
                             " AND LOWER(table_name) = LOWER(?) AND LOWER(column_name) = LOWER(?)",
                             {table, column}))
                   .toInt()
             > 0;
    const TableDef* def = Schema::table(table);
    if (!def)
        return false; // only known tables reach the statement text
    const RecordSet rs = db.query(Sql(QStringLiteral("PRAGMA table_info(%1)").arg(def->name)));
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.valueAt(r, 1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// -1 means closed or unreadable. 1 means there is no VERSAO_ESQUEMA table or it is empty (MAX is
// NULL). Any other value is the largest version stored.
int storedVersion(Database& db)
{
    if (!db.isOpen())
        return -1;
    if (!tableExists(db, QStringLiteral("VERSAO_ESQUEMA")))
        return 1;
    bool ok = false;
    const QVariant v = db.scalar(Sql("SELECT MAX(nu_Versao) FROM VERSAO_ESQUEMA"), &ok);
    if (!ok)
        return -1;
    return v.isNull() ? 1 : v.toInt();
}

// Each column must be defined in Schema for the table; an unknown one stops the loop with an
// error, after the columns before it have been added. Columns already present are skipped, so a
// second run changes nothing. Each column's SQL comes from Schema::columnSql for this engine.
bool addColumns(Database& db, const QString& table, const QStringList& columns, QString* error)
{
    const TableDef* def = Schema::table(table);
    for (const QString& name : columns) {
        const ColumnDef* c = def ? def->column(name) : nullptr;
        if (!c) {
            if (error)
                *error = QStringLiteral("coluna %1.%2 não definida").arg(table, name);
            return false;
        }
        if (columnExists(db, def->name, c->name))
            continue;
        if (!db.exec(Sql(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(def->name, Schema::columnSql(*c, db.isPostgres()))))) {
            if (error)
                *error = db.lastError();
            return false;
        }
    }
    return true;
}

// An undefined table is an error. Otherwise every index statement of its definition for this
// engine runs, stopping at the first failure.
bool createIndexes(Database& db, const QString& table, QString* error)
{
    const TableDef* def = Schema::table(table);
    if (!def) {
        if (error)
            *error = QStringLiteral("tabela %1 não definida").arg(table);
        return false;
    }
    return execAll(db, Schema::createIndexStatements(*def, db.isPostgres(), true), error);
}

// An existing table is kept as it is, but its index statements run either way.
bool createTable(Database& db, const QString& table, QString* error)
{
    const TableDef* def = Schema::table(table);
    if (!def) {
        if (error)
            *error = QStringLiteral("tabela %1 não definida").arg(table);
        return false;
    }
    if (!tableExists(db, def->name) && !execAll(db, {Schema::createTableStatement(*def, db.isPostgres())}, error))
        return false;
    return createIndexes(db, def->name, error);
}

// A database at version 5 gets steps 6 to 12 in order, each committed separately. If step 9 fails,
// steps 6 to 8 stay committed and the database reads as version 8.
bool bringForward(Database& db, QString* error)
{
    auto fail = [error](const QString& m) {
        if (error)
            *error = m;
        return false;
    };
    const int found = storedVersion(db);
    if (found < 0)
        return fail(QStringLiteral("Não foi possível ler a versão do banco de dados: %1").arg(db.lastError()));
    // A newer database is refused before anything is written, so an older program never runs its
    // steps over it.
    if (found > currentVersion())
        return fail(QStringLiteral("O banco de dados foi atualizado por uma versão mais nova do programa (versão %1 do "
                                   "banco; este programa conhece até a %2). Atualize o programa nesta estação; o "
                                   "banco de dados não foi alterado.")
                        .arg(found)
                        .arg(currentVersion()));
    for (const Step& step : steps()) {
        if (step.to <= found)
            continue;
        // One transaction per step, so a failing step leaves the database at the previous version,
        // as the message says.
        Transaction tx(db);
        if (!tx.started())
            return fail(QStringLiteral("Não foi possível atualizar o banco de dados: %1").arg(db.lastError()));
        // Another workstation may have run the step while this one waited
        // for the write lock.
        const int now = storedVersion(db);
        if (now >= step.to)
            continue;
        QString why;
        // The three calls run in order and stop at the first failure. The step's own explanation
        // is shown when it gave one, otherwise the database's last error.
        if (!step.run(db, &why) || !writeVersion(db, step.to, &why) || !tx.commit())
            return fail(QStringLiteral("Não foi possível atualizar o banco de dados para a versão %1 (%2): %3. "
                                       "O banco de dados ficou como estava antes desta etapa.")
                            .arg(step.to)
                            .arg(step.description, why.isEmpty() ? db.lastError() : why));
    }
    return true;
}

} // namespace zorva::Migrations
