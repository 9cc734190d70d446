/*
 * Copies and checks the register's database. backup validates the destination and then takes one
 * of two paths: the SQLite online backup, or pg_dump. Both write a ".parcial" file beside the
 * destination and rename it only when the copy is whole. check gathers into a CheckReport the
 * SQLite integrity check, the stored schema version, the rows breaking each rule of kRules, the
 * lookup tables, the administrator count and searchCopyProblems; text() renders that report.
 * searchCopyProblems and refreshSearchCopies share staleKeys, which lists the rows whose folded
 * search copy no longer matches its text; the refresh recreates the triggers and rewrites those
 * rows in one transaction.
 */
#include "data/Maintenance.h"

#include "data/Database.h"
#include "data/Migrations.h"
#include "data/Schema.h"
#include "data/TextFold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <sqlite3.h>

namespace zorva::Maintenance {

namespace {

Result fail(const QString& message) { return {false, message}; }

// Needs the open SQLite handle. Any earlier partial file of the same name is removed first, so the
// engine writes into a fresh file.
Result backupSqlite(Database& db, const QString& destination)
{
    sqlite3* source = db.sqliteHandle();
    if (!source)
        return fail(QStringLiteral("O banco de dados não está aberto."));
    const QString temp = destination + QStringLiteral(".parcial");
    QFile::remove(temp);
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(temp).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr)
        != SQLITE_OK) {
        sqlite3_close(target);
        return fail(QStringLiteral("Não foi possível criar a cópia em %1.").arg(temp));
    }
    sqlite3_backup* b = sqlite3_backup_init(target, "main", source, "main");
    if (!b) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        QFile::remove(temp);
        return fail(QStringLiteral("Não foi possível iniciar a cópia: %1").arg(why));
    }
    // A few hundred pages at a time: between the steps other workstations
    // may write; a page they change makes the engine copy it again, so the
    // copy ends consistent.
    int rc = SQLITE_OK;
    // Busy or locked steps are retried every 20 ms. waits counts every such retry over the whole
    // copy, and past kBusyTimeoutMs / 20 of them the loop stops with rc still busy; a timeout of
    // 5000 ms would allow 250 waits, about five seconds.
    int waits = 0;
    while (true) {
        rc = sqlite3_backup_step(b, 256);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++waits > Database::kBusyTimeoutMs / 20)
                break;
            QThread::msleep(20);
            continue;
        }
        // Any other error ends the copy. SQLITE_OK means pages remain, so the loop steps again.
        if (rc != SQLITE_OK)
            break;
    }
    sqlite3_backup_finish(b);
    // Finishing the backup leaves its outcome as the destination connection's error code, so this
    // tells whether the last writes of the copy succeeded.
    const int finalRc = sqlite3_errcode(target);
    // The engine copies pages as they are, damage included: the copy is
    // checked, so that a damaged database is not reported as safely copied.
    QStringList damage;
    if (rc == SQLITE_DONE && (finalRc == SQLITE_OK || finalRc == SQLITE_DONE)) {
        sqlite3_stmt* st = nullptr;
        // quick_check(5) yields the single row "ok" on a sound file, or at most five lines
        // describing damage; only those lines are kept.
        int step = sqlite3_prepare_v2(target, "PRAGMA quick_check(5)", -1, &st, nullptr);
        if (step == SQLITE_OK) {
            while ((step = sqlite3_step(st)) == SQLITE_ROW) {
                const QString line = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                if (line != QLatin1String("ok"))
                    damage << line;
            }
        }
        // Ending on anything but SQLITE_DONE means the check itself did not finish, and that
        // counts as damage. This includes a failed prepare, whose code is still in step.
        if (step != SQLITE_DONE)
            damage << QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_finalize(st);
    }
    sqlite3_close(target);
    // A failed or abandoned copy leaves nothing behind: the partial file is removed. A database
    // that stayed busy gets its own message, giving the timeout in seconds.
    if (rc != SQLITE_DONE || (finalRc != SQLITE_OK && finalRc != SQLITE_DONE)) {
        QFile::remove(temp);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            return fail(QStringLiteral("O banco de dados ficou ocupado por outra estação por mais de %1 segundos;"
                                       " tente a cópia de novo.")
                            .arg(Database::kBusyTimeoutMs / 1000));
        return fail(QStringLiteral("A cópia falhou: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
    }
    // QFile::rename does not overwrite, so a destination that appeared meanwhile makes this fail
    // rather than be replaced.
    if (!QFile::rename(temp, destination)) {
        QFile::remove(temp);
        return fail(QStringLiteral("Não foi possível gravar a cópia em %1.").arg(destination));
    }
    // A damaged copy is kept (it may be the best there is) but is no success.
    if (!damage.isEmpty())
        return fail(QStringLiteral("A cópia foi gravada em %1, mas o banco de dados copiado está danificado (%2)."
                                   " Verifique-o com zorva --check-database e guarde as cópias anteriores.")
                        .arg(destination, damage.join(QLatin1String("; "))));
    return {true, QStringLiteral("Cópia de segurança gravada em %1.").arg(destination)};
}

// Runs pg_dump synchronously into a temporary file and renames it as the SQLite path does. Its
// custom format is read back with pg_restore.
Result backupPostgres(Database& db, const QString& destination)
{
    const QString pgDump = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (pgDump.isEmpty())
        return fail(QStringLiteral("O programa pg_dump não está instalado nesta estação (pacote postgresql-client);"
                                   " instale-o para copiar um banco PostgreSQL."));
    // The address carries no password: pg_dump reads ~/.pgpass, as the program does.
    QUrl url(db.path());
    url.setPassword(QString());
    const QString temp = destination + QStringLiteral(".parcial");
    QFile::remove(temp);
    QProcess p;
    // --no-password makes pg_dump fail instead of prompting when no stored password fits.
    // waitForFinished(-1) waits with no time limit, however large the database.
    p.start(pgDump, {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file"),
                     temp, QStringLiteral("--dbname"), url.toString()});
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0) {
        QFile::remove(temp);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        // pg_dump's own error text is preferred. When it wrote nothing, as when it could not be
        // started, QProcess's error string is shown instead.
        return fail(QStringLiteral("pg_dump falhou: %1").arg(err.isEmpty() ? p.errorString() : err));
    }
    if (!QFile::rename(temp, destination)) {
        QFile::remove(temp);
        return fail(QStringLiteral("Não foi possível gravar a cópia em %1.").arg(destination));
    }
    return {true, QStringLiteral("Cópia de segurança (pg_dump) gravada em %1.").arg(destination)};
}

// Each rule: what it says when broken, and a statement that lists the
// offending rows as text (one column, at most a few rows are shown).
struct Rule {
    const char* broken;
    const char* sql;
};

// Each statement is fixed text run as it stands, and no rows returned means the rule holds; a NULL
// dt_Desocup marks an active lease. The fifth rule takes the terms in force as the MOV_LOCACAO
// version with the latest dt_Movto, and instalments whose cd_Pagtoinq is 3 do not count there. The
// overlap rule lists each pair once (lower sq_LocTemp first) and counts two stays as overlapping
// only when each starts before the other ends, so a stay ending on the day the next begins passes.
const Rule kRules[] = {
    {"Imóvel com mais de uma locação ativa",
     "SELECT cd_Imovel FROM LOCACAO WHERE dt_Desocup IS NULL GROUP BY cd_Imovel HAVING COUNT(*) > 1"},
    {"Locação sem nenhuma versão de condições (MOV_LOCACAO)",
     "SELECT L.cd_Imovel, L.sq_Locacao FROM LOCACAO L WHERE NOT EXISTS (SELECT 1 FROM MOV_LOCACAO M"
     " WHERE M.cd_Imovel = L.cd_Imovel AND M.sq_Locacao = L.sq_Locacao)"},
    {"Parcela de uma locação que não existe",
     "SELECT A.cd_Imovel, A.sq_Locacao, A.sq_Pagto FROM ALUGUEL A WHERE NOT EXISTS (SELECT 1 FROM LOCACAO L"
     " WHERE L.cd_Imovel = A.cd_Imovel AND L.sq_Locacao = A.sq_Locacao)"},
    {"Parcela de uma versão de condições que não existe",
     "SELECT A.cd_Imovel, A.sq_Locacao, A.sq_Pagto FROM ALUGUEL A WHERE NOT EXISTS (SELECT 1 FROM MOV_LOCACAO M"
     " WHERE M.cd_Imovel = A.cd_Imovel AND M.sq_Locacao = A.sq_Locacao AND M.dt_Movto = A.dt_Movto)"},
    {"Locação ativa cujas condições em vigor não têm parcelas",
     "SELECT L.cd_Imovel, L.sq_Locacao FROM LOCACAO L WHERE L.dt_Desocup IS NULL AND NOT EXISTS"
     " (SELECT 1 FROM ALUGUEL A WHERE A.cd_Imovel = L.cd_Imovel AND A.sq_Locacao = L.sq_Locacao"
     " AND A.cd_Pagtoinq <> 3 AND A.dt_Movto = (SELECT MAX(M.dt_Movto) FROM MOV_LOCACAO M"
     " WHERE M.cd_Imovel = L.cd_Imovel AND M.sq_Locacao = L.sq_Locacao))"},
    {"Parcela com código de pagamento desconhecido",
     "SELECT cd_Imovel, sq_Locacao, sq_Pagto FROM ALUGUEL WHERE cd_Pagtoinq NOT IN (0, 1, 2, 3)"
     " OR cd_Pagtoprop NOT IN (0, 1, 2, 3)"},
    {"Proprietário de imóvel que não existe no cadastro",
     "SELECT P.cd_Cliente, P.cd_Imovel FROM PROPRIETARIO_IMOVEL P WHERE NOT EXISTS (SELECT 1 FROM CLIENTE C"
     " WHERE C.cd_Cliente = P.cd_Cliente) OR NOT EXISTS (SELECT 1 FROM IMOVEL I WHERE I.cd_Imovel = P.cd_Imovel)"},
    // A former tenant or lessor may be deleted once the lease has ended; a
    // running lease needs its property, tenant and lessor.
    {"Locação ativa de um imóvel, inquilino ou locador que não existe",
     "SELECT L.cd_Imovel, L.sq_Locacao FROM LOCACAO L WHERE L.dt_Desocup IS NULL AND (NOT EXISTS (SELECT 1"
     " FROM IMOVEL I WHERE I.cd_Imovel = L.cd_Imovel) OR NOT EXISTS (SELECT 1 FROM CLIENTE C"
     " WHERE C.cd_Cliente = L.cd_Inquilino) OR (L.cd_Prop IS NOT NULL AND L.cd_Prop <> 0 AND NOT EXISTS"
     " (SELECT 1 FROM CLIENTE C WHERE C.cd_Cliente = L.cd_Prop)))"},
    {"Reservas de temporada sobrepostas no mesmo imóvel",
     "SELECT A.sq_LocTemp, B.sq_LocTemp FROM RES_TEMPORADA A, RES_TEMPORADA B WHERE A.cd_Imovel = B.cd_Imovel"
     " AND A.sq_LocTemp < B.sq_LocTemp AND A.dt_Inicio < B.dt_Fim AND B.dt_Inicio < A.dt_Fim"},
    {"Reserva que termina antes de começar",
     "SELECT sq_LocTemp FROM RES_TEMPORADA WHERE dt_Fim < dt_Inicio"},
};

// Joins every column of one row with '/', so a row for property 12, lease 3 reads "12/3".
QString rowText(const RecordSet& rs, int row)
{
    QStringList cells;
    for (int c = 0; c < rs.fieldCount(); ++c)
        cells << rs.valueAt(row, c).toString();
    return cells.join(QLatin1Char('/'));
}

} // namespace

// Refuses a closed database, an empty name, an existing file and a missing folder before any
// copying starts. The chosen routine is given the destination's absolute path.
Result backup(Database& db, const QString& destination)
{
    if (!db.isOpen())
        return fail(QStringLiteral("O banco de dados não está aberto."));
    if (destination.isEmpty())
        return fail(QStringLiteral("Informe o arquivo de destino da cópia."));
    const QFileInfo fi(destination);
    if (fi.exists())
        return fail(QStringLiteral("O arquivo %1 já existe; escolha outro nome para a cópia.").arg(destination));
    if (!fi.absoluteDir().exists())
        return fail(QStringLiteral("A pasta %1 não existe.").arg(fi.absolutePath()));
    if (!db.isPostgres() && QFileInfo(db.path()).canonicalFilePath() == fi.absoluteFilePath())
        return fail(QStringLiteral("A cópia não pode ser gravada sobre o próprio banco de dados."));
    return db.isPostgres() ? backupPostgres(db, fi.absoluteFilePath()) : backupSqlite(db, fi.absoluteFilePath());
}

// Problems that keep a check from running, or that the engine reports, go to engineProblems.
// Broken rules, lookups, the administrator and search copies go to registerProblems. notes records
// what was looked at, so the report lists it even when all is well.
CheckReport check(Database& db)
{
    CheckReport r;
    if (!db.isOpen()) {
        r.engineProblems << QStringLiteral("O banco de dados não está aberto.");
        return r;
    }
    if (!db.isPostgres()) {
        // integrity_check answers a single "ok" row on a sound file; any other row is a problem
        // line and is kept as written.
        const RecordSet ic = db.query(Sql("PRAGMA integrity_check"));
        if (!ic.isValid()) {
            r.engineProblems << QStringLiteral("A verificação do SQLite não pôde ser feita: %1").arg(ic.error());
        } else {
            for (int i = 0; i < ic.recordCount(); ++i) {
                const QString line = ic.valueAt(i, 0).toString();
                if (line != QLatin1String("ok"))
                    r.engineProblems << line;
            }
        }
        r.notes << QStringLiteral("Verificação de integridade do arquivo (SQLite)");
    } else {
        r.notes << QStringLiteral("Servidor PostgreSQL: a integridade física é do servidor; verificadas as tabelas");
    }
    // A stored version newer than this program's, or one that cannot be read (negative), is an
    // engine problem; otherwise the version is only noted.
    const int version = Migrations::storedVersion(db);
    if (version > Migrations::currentVersion())
        r.engineProblems << QStringLiteral("O banco de dados é da versão %1, mais nova que a deste programa (%2).")
                                .arg(version)
                                .arg(Migrations::currentVersion());
    else if (version < 0)
        r.engineProblems << QStringLiteral("A versão do banco de dados não pôde ser lida: %1").arg(db.lastError());
    else
        r.notes << QStringLiteral("Versão do banco de dados: %1").arg(version);
    for (const Rule& rule : kRules) {
        const RecordSet rs = db.query(Sql(rule.sql));
        // A rule whose statement fails is reported as not checkable, and the remaining rules still
        // run.
        if (!rs.isValid()) {
            r.engineProblems << QStringLiteral("Não foi possível verificar \"%1\": %2")
                                    .arg(QString::fromUtf8(rule.broken), rs.error());
            continue;
        }
        if (rs.isEmpty())
            continue;
        QStringList rows;
        // At most five offending rows are shown, followed by ", ..." when there are more. A rule
        // broken by 7 properties gives "...: 7 caso(s) (12, 15, 18, 20, 31, ...)".
        for (int i = 0; i < qMin(rs.recordCount(), 5); ++i)
            rows << rowText(rs, i);
        QString line = QStringLiteral("%1: %2 caso(s) (%3%4)")
                           .arg(QString::fromUtf8(rule.broken))
                           .arg(rs.recordCount())
                           .arg(rows.join(QStringLiteral(", ")),
                                rs.recordCount() > 5 ? QStringLiteral(", ...") : QString());
        r.registerProblems << line;
    }
    r.notes << QStringLiteral("%1 regras do cadastro").arg(int(std::size(kRules)));

    // The lookups the screens pick by position, and someone who can add users.
    for (const auto& [table, column, expected] :
         {std::tuple{"TIPO_IMOVEL", "cd_TipoImovel", 0}, std::tuple{"FIM_IMOVEL", "cd_FimImovel", 4}}) {
        // Codes 1 to n are taken as present when the table has n rows, the smallest code is 1 and
        // the largest is n. With four FIM_IMOVEL rows coded 1, 2, 3 and 5, the largest is 5, not
        // 4, and the table is reported. expected is a minimum row count; 0 means no minimum.
        const RecordSet rs = db.query(Sql(QStringLiteral("SELECT COUNT(*), MIN(%2), MAX(%2) FROM %1")
                                              .arg(QString::fromLatin1(table), QString::fromLatin1(column))));
        const int n = rs.valueAt(0, 0).toInt();
        if (!rs.isValid() || n == 0 || rs.valueAt(0, 1).toInt() != 1 || rs.valueAt(0, 2).toInt() != n
            || (expected && n < expected))
            r.registerProblems << QStringLiteral("Tabela %1 sem os códigos 1, 2, 3... em sequência")
                                      .arg(QString::fromLatin1(table));
    }
    bool ok = false;
    // Administrators are users with tp_Usuario 4 and cd_Privilegio 0. A count that cannot be read
    // is reported like a count of zero.
    const int admins = db.scalar(Sql("SELECT COUNT(*) FROM USUARIO WHERE tp_Usuario = 4 AND cd_Privilegio = 0"), &ok)
                           .toInt();
    if (!ok || admins == 0)
        r.registerProblems << QStringLiteral("Nenhum administrador do sistema (tipo 4, privilégio 0) cadastrado");
    r.registerProblems << searchCopyProblems(db);
    r.notes << QStringLiteral("Cópias de busca dos nomes e endereços");
    return r;
}

namespace {

// The keys of the rows whose copy differs from the folded text; false when
// the table cannot be read.
bool staleKeys(Database& db, const TableDef& t, const SearchCopy& c, QVariantList* keys)
{
    // Only the first key column identifies a row, both in the keys listed here and in the update
    // that later rewrites them. Keys are appended to *keys and never cleared, so a caller can
    // gather them over several copies.
    const QString key = t.key.first();
    if (db.isPostgres()) {
        // The server folds with its own expression (its LOWER also lowers
        // letters the program keeps), so it is the one to compare with.
        const RecordSet rs = db.query(Sql(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS DISTINCT FROM %4 ORDER BY %1")
                                              .arg(key, t.name, c.copy, TextFold::postgresExpr(c.source))));
        // The query already keeps only the differing rows. IS DISTINCT FROM treats two NULLs as
        // equal, so a NULL text with a NULL copy counts as matching.
        for (int r = 0; r < rs.recordCount(); ++r)
            *keys << rs.valueAt(r, 0);
        return rs.isValid();
    }
    // On SQLite every row is read and the program folds each text itself.
    const RecordSet rs = db.query(Sql(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1").arg(key, c.source, c.copy, t.name)));
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVariant text = rs.valueAt(r, 1);
        const QVariant copy = rs.valueAt(r, 2);
        // A NULL text needs a NULL copy. Otherwise the copy must be non-NULL and equal
        // TextFold::fold of the text.
        const bool same = text.isNull() ? copy.isNull() : !copy.isNull() && copy.toString() == TextFold::fold(text.toString());
        if (!same)
            *keys << rs.valueAt(r, 0);
    }
    // A table that cannot be read yields false, so the caller reports it rather than treating it
    // as up to date.
    return rs.isValid();
}

// Names are lowercased, so the case-sensitive contains() in searchCopyProblems matches only
// expected names written in lower case. On the server, internal triggers are left out.
QStringList presentTriggers(Database& db)
{
    const RecordSet rs = db.query(db.isPostgres() ? Sql("SELECT tgname FROM pg_trigger WHERE NOT tgisinternal")
                                                  : Sql("SELECT name FROM sqlite_master WHERE type = 'trigger'"));
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.valueAt(r, 0).toString().toLower();
    return out;
}

} // namespace

// For each table, every trigger that Schema expects for this engine and the database lacks gives
// one line. Each search copy with stale rows then gives one line with the count and up to five
// keys, and a copy that cannot be read gives a line of its own.
QStringList searchCopyProblems(Database& db)
{
    QStringList out;
    const QStringList triggers = presentTriggers(db);
    for (const TableDef& t : Schema::tables()) {
        for (const QString& name : Schema::searchTriggerNames(t, db.isPostgres()))
            if (!triggers.contains(name))
                out << QStringLiteral("Falta o gatilho %1, que mantém as cópias de busca de %2; corrija com "
                                      "zorva --check-database --repair")
                           .arg(name, t.name);
        for (const SearchCopy& c : t.searchCopies) {
            QVariantList keys;
            if (!staleKeys(db, t, c, &keys)) {
                out << QStringLiteral("Não foi possível verificar as cópias de busca de %1.%2: %3").arg(t.name, c.source, db.lastError());
                continue;
            }
            if (keys.isEmpty())
                continue;
            QStringList shown;
            for (int i = 0; i < qMin(int(keys.size()), 5); ++i)
                shown << keys[i].toString();
            out << QStringLiteral("Cópias de busca desatualizadas em %1.%2: %3 linha(s) (%4 %5%6); corrija com "
                                  "zorva --check-database --repair")
                       .arg(t.name, c.source)
                       .arg(keys.size())
                       .arg(t.key.first(), shown.join(QStringLiteral(", ")), keys.size() > 5 ? QStringLiteral(", ...") : QString());
        }
    }
    return out;
}

// Works inside one transaction. Any failure returns with ok false before commit is called, with a
// message naming the table and, for a row, its key.
Result refreshSearchCopies(Database& db)
{
    Result r;
    Transaction tx(db);
    if (!tx.started()) {
        r.message = QStringLiteral("Não foi possível atualizar as cópias de busca: %1").arg(db.lastError());
        return r;
    }
    int rows = 0;
    for (const TableDef& t : Schema::tables()) {
        if (t.searchCopies.isEmpty())
            continue;
        // The triggers are recreated before the stale rows are looked up and rewritten, because
        // the rewrite below relies on them to write the copies.
        for (const QString& s : Schema::searchCopyStatements(t, db.isPostgres(), true))
            if (!db.exec(Sql(s))) {
                r.message = QStringLiteral("Não foi possível recriar os gatilhos de %1: %2").arg(t.name, db.lastError());
                return r;
            }
        QVariantList keys;
        // The keys of all the table's copies go into one list, so a row that is stale in two
        // copies appears twice.
        for (const SearchCopy& c : t.searchCopies)
            if (!staleKeys(db, t, c, &keys)) {
                r.message = QStringLiteral("Não foi possível ler %1: %2").arg(t.name, db.lastError());
                return r;
            }
        QStringList sources;
        for (const SearchCopy& c : t.searchCopies)
            sources << QStringLiteral("%1 = %1").arg(c.source);
        // Writing the text again makes the trigger write its copy.
        const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(t.name, sources.join(QLatin1String(", ")), t.key.first());
        QSet<QString> done;
        // done skips a key already rewritten, since one update rewrites all of the table's copies.
        // rows therefore counts distinct rows: a row stale in two copies counts once.
        for (const QVariant& k : keys) {
            if (done.contains(k.toString()))
                continue;
            done.insert(k.toString());
            if (!db.exec(Sql(update, {k}))) {
                r.message = QStringLiteral("Não foi possível atualizar %1 %2: %3").arg(t.name, k.toString(), db.lastError());
                return r;
            }
            ++rows;
        }
    }
    if (!tx.commit()) {
        r.message = QStringLiteral("Não foi possível atualizar as cópias de busca: %1").arg(db.lastError());
        return r;
    }
    r.ok = true;
    r.message = QStringLiteral("Cópias de busca atualizadas: %1 linha(s).").arg(rows);
    return r;
}

// Notes always come first. With no problems a single success line follows; otherwise file problems
// and register problems follow, each indented under its heading, then a total. The text ends with
// a newline.
QString CheckReport::text() const
{
    QStringList out;
    out << QStringLiteral("Verificação do banco de dados");
    for (const QString& n : notes)
        out << QStringLiteral("  verificado: ") + n;
    if (ok()) {
        out << QStringLiteral("Nenhum problema encontrado.");
        return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    if (!engineProblems.isEmpty()) {
        out << QStringLiteral("Problemas no arquivo:");
        for (const QString& p : engineProblems)
            out << QStringLiteral("  - ") + p;
    }
    if (!registerProblems.isEmpty()) {
        out << QStringLiteral("Problemas no cadastro:");
        for (const QString& p : registerProblems)
            out << QStringLiteral("  - ") + p;
    }
    out << QStringLiteral("%1 problema(s) encontrado(s).").arg(engineProblems.size() + registerProblems.size());
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace zorva::Maintenance
