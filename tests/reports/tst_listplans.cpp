// zorva-test: both engines
// The plans the engines choose for the statements of the lists read a page
// at a time: each finds its rows of the instalments' table through the index
// meant for it, never by reading the whole table. A change that loses one of
// those indexes (or writes a statement no index serves) fails here instead
// of slowing every office on a large register.
#include "TestSupport.h"

#include "charges/ChargeNotice.h"
#include "data/PagedQuery.h"
#include "data/Schema.h"
#include "reports/AtrasoStore.h"
#include "payments/ImpRendaStore.h"
#include "reports/PgtoNaoRepasStore.h"
#include "leases/HistLocStore.h"
#include "leases/LeasedListStore.h"
#include "reports/PgtoPeriodoStore.h"
#include "reports/RenewListStore.h"
#include "reports/VencLocStore.h"
#include "sales/InteressadoList.h"
#include "search/PropertyListStore.h"
#include "search/SearchResults.h"
#include "search/SearchStatement.h"

#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

const QString kArrears = Schema::indexName(QStringLiteral("ALUGUEL"),
                                           {QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("dt_Vencimento"),
                                            QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao"), QStringLiteral("dt_Movto")});
const QString kNotPassedTotals = Schema::indexName(
    QStringLiteral("ALUGUEL"), {QStringLiteral("dt_DataPgtoRealProp"), QStringLiteral("dt_DataPgtoRealInq"),
                                QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao"), QStringLiteral("dt_Movto"),
                                QStringLiteral("vl_aluguelInq")});
const QString kNotPassed =
    Schema::indexName(QStringLiteral("ALUGUEL"), {QStringLiteral("dt_DataPgtoRealProp"), QStringLiteral("dt_DataPgtoRealInq")});
const QString kReceivedTotals = Schema::indexName(
    QStringLiteral("ALUGUEL"), {QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("cd_Pagtoinq"),
                                QStringLiteral("vl_aluguelInq"), QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao")});
const QString kLeased = Schema::indexName(QStringLiteral("LOCACAO"), {QStringLiteral("dt_Desocup"), QStringLiteral("dt_Locacao")});
const QString kVacated = Schema::indexName(QStringLiteral("LOCACAO"), {QStringLiteral("dt_Desocup")});
const QString kReceived = Schema::indexName(QStringLiteral("ALUGUEL"), {QStringLiteral("dt_DataPgtoRealInq")});

// The partial and keyed indexes of the instalments and leases, which the
// engines take for these lists where they exist beside the ones above.
const QString kOpenRows = QStringLiteral("ix_aluguel_em_aberto");
// The unpaid instalments by lease version, which the panel reads too.
const QString kOpenVersionRows = QStringLiteral("ix_aluguel_em_aberto_versao");
const QString kNotPassedRows = QStringLiteral("ix_aluguel_nao_repassado");
const QString kReceivedKeyed = Schema::indexName(
    QStringLiteral("ALUGUEL"), {QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("cd_Imovel"),
                                QStringLiteral("sq_Locacao"), QStringLiteral("sq_Pagto")});
const QString kRunning = QStringLiteral("ix_locacao_em_curso");
// A lease's instalments.
const QString kLeaseRows = Schema::indexName(
    QStringLiteral("ALUGUEL"), {QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao"), QStringLiteral("dt_Movto")});
// A property's own leases, by the lease key.
const QString kLeaseKey = QStringLiteral("sqlite_autoindex_LOCACAO_1");
const QString kLeaseKeyServer = QStringLiteral("locacao_pkey");
const QString kLeaseKeyServerRows = QStringLiteral("aluguel_pkey");
// The lease versions: by their key, and by their end date.
const QString kVersionKey = QStringLiteral("sqlite_autoindex_MOV_LOCACAO_1");
const QString kVersionKeyServer = QStringLiteral("mov_locacao_pkey");
const QString kVersionEnd = Schema::indexName(QStringLiteral("MOV_LOCACAO"), {QStringLiteral("dt_Termino")});

// The engine's plan of a statement, one line a step.
QStringList plan(Database& db, const Sql& sql)
{
    Sql explain = sql;
    if (db.isPostgres()) {
        // The server does not prepare an EXPLAIN: the test's own values are
        // written into the text (dates, yes/no and numbers only).
        QString text;
        int next = 0;
        for (QChar c : sql.text) {
            if (c != QLatin1Char('?')) {
                text += c;
                continue;
            }
            const QVariant v = sql.binds.value(next++);
            text += v.typeId() == QMetaType::QDate   ? QStringLiteral("DATE '%1'").arg(v.toDate().toString(Qt::ISODate))
                    : v.typeId() == QMetaType::Bool ? (v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                                                    : QString::number(v.toLongLong());
        }
        explain = Sql(text);
    }
    explain.text.prepend(db.isPostgres() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN "));
    const RecordSet rs = db.query(explain);
    QStringList lines;
    if (!rs.isValid())
        return {QStringLiteral("error: ") + rs.error() + db.lastError()};
    // SQLite's plan has its text in the last column ("detail").
    const int col = rs.fieldCount() - 1;
    for (int r = 0; r < rs.recordCount(); ++r)
        lines << rs.valueAt(r, col).toString();
    return lines;
}

// The steps of `lines` that read the table `table` under `alias`.
QStringList tableSteps(const QStringList& lines, bool postgres, const QString& table, const QString& alias)
{
    QStringList out;
    for (const QString& l : lines) {
        const QString t = l.trimmed();
        if (postgres ? t.contains(QStringLiteral(" on %1").arg(table.toLower()), Qt::CaseInsensitive)
                     : (t.startsWith(QStringLiteral("SCAN %1").arg(alias)) || t.startsWith(QStringLiteral("SEARCH %1 ").arg(alias))))
            out << t;
    }
    return out;
}

} // namespace

class TstListPlans : public QObject {
    Q_OBJECT

private slots:
    void listStatementsUseTheirIndexes_data();
    void listStatementsUseTheirIndexes();
    void leaseHistoryFirstPageReadInKeyOrder();
    void firstPagesReadInIndexOrder_data();
    void firstPagesReadInIndexOrder();
};

void TstListPlans::listStatementsUseTheirIndexes_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QStringList>("indexes");
    // The server, knowing nothing of the rows of an empty table, may take
    // any index that leads with the column the statement filters on.
    QTest::addColumn<QStringList>("serverAlso");
    const QStringList unpaid{kReceivedTotals, kReceived};
    QTest::newRow("arrears: count and total") << 0 << "B" << QStringList{kArrears, kOpenRows, kOpenVersionRows} << unpaid;
    QTest::newRow("arrears: first page") << 1 << "B" << QStringList{kArrears, kOpenRows, kOpenVersionRows} << unpaid;
    QTest::newRow("arrears: page sorted by tenant") << 2 << "B" << QStringList{kArrears, kOpenRows, kOpenVersionRows} << unpaid;
    QTest::newRow("not passed on: count and total")
        << 3 << "A" << QStringList{kNotPassedTotals, kNotPassedRows} << QStringList{kNotPassed};
    QTest::newRow("not passed on: first page")
        << 4 << "A" << QStringList{kNotPassedTotals, kNotPassed, kNotPassedRows} << QStringList{};
    QTest::newRow("not passed on: page by owner")
        << 5 << "A" << QStringList{kNotPassedTotals, kNotPassed, kNotPassedRows} << QStringList{};
    QTest::newRow("received: count and total") << 6 << "A" << QStringList{kReceivedTotals} << QStringList{kReceived, kReceivedKeyed, kArrears};
    QTest::newRow("received: first page")
        << 7 << "A" << QStringList{kReceivedTotals, kReceived, kReceivedKeyed, kArrears} << QStringList{};
    QTest::newRow("received, other charges: count and total")
        << 8 << "A" << QStringList{kReceivedTotals} << QStringList{kReceived, kReceivedKeyed, kArrears};
    QTest::newRow("leased properties: count") << 9 << "A" << QStringList{kVacated, kLeased, kRunning} << QStringList{};
    QTest::newRow("leased properties: first page") << 10 << "A" << QStringList{kLeased, kRunning} << QStringList{kVacated};
    // Each property's running lease looked up by the property's key, not
    // among every running lease of the register.
    QTest::newRow("properties to rent: running lease") << 11 << "L" << QStringList{kLeaseKey, kLeaseKeyServer}
                                                        << QStringList{kRunning, kVacated, kLeased};
    // Rents receivable: whether a lease was paid on its due date is looked
    // up by that day and the lease, never over every payment.
    QTest::newRow("rents receivable: first page") << 12 << "P" << QStringList{kReceivedTotals, kReceivedKeyed, kLeaseRows}
                                                  << QStringList{};
    // The income-tax screen: a client's years and properties read from the
    // client's leases, never from every payment of the register. (The
    // server plans by its statistics, which an empty test register does not
    // have: there the payments are only required to be read by an index.)
    const QStringList serverByIndex{kLeaseKeyServerRows, kReceivedTotals, kReceivedKeyed, kReceived};
    QTest::newRow("income tax: years of an owner") << 13 << "A" << QStringList{kLeaseRows} << serverByIndex;
    QTest::newRow("income tax: properties of a tenant") << 14 << "A" << QStringList{kLeaseRows} << serverByIndex;
    // Contracts to renew: the versions read by their end date or by the
    // lease, never the whole table; their count by the lease.
    QTest::newRow("contracts to renew: first page") << 15 << "B" << QStringList{kVersionEnd, kVersionKey}
                                                    << QStringList{kVersionKeyServer};
    QTest::newRow("contracts to renew: count") << 16 << "B" << QStringList{kVersionKey, kVersionKeyServer}
                                               << QStringList{kVersionEnd};
    // Charge notices: the open instalments of a fortnight, by due date.
    QTest::newRow("charge notices: first page") << 17 << "B" << QStringList{kOpenRows, kArrears, kOpenVersionRows} << unpaid;
    QTest::newRow("charge notices: count") << 18 << "B" << QStringList{kOpenRows, kArrears, kOpenVersionRows} << unpaid;
}

void TstListPlans::listStatementsUseTheirIndexes()
{
    QFETCH(int, which);
    QFETCH(QString, alias);
    QFETCH(QStringList, indexes);
    QFETCH(QStringList, serverAlso);
    TempDb t;
    QVERIFY(t.ok);
    Database& db = t.db;
    const bool pg = db.isPostgres();
    if (pg)
        indexes += serverAlso;
    // On a table of a few rows the server would rather read it all; with
    // that way closed it still reads it all when no index serves.
    if (pg)
        QVERIFY(db.exec(Sql("SET enable_seqscan = off")));
    const QDate today(2026, 4, 20), start(2026, 4, 1);
    Sql sql;
    switch (which) {
    case 0: sql = AtrasoStore::totalsSql(today); break;
    case 1: sql = AtrasoStore::pagedQuery(today).page(pg, 0, GridModel::kPageRows); break;
    case 2: {
        PagedQuery q = AtrasoStore::pagedQuery(today);
        q.sortBy({QStringLiteral("A.nm_Cliente"), false, true, true});
        sql = q.page(pg, 0, GridModel::kPageRows);
        break;
    }
    case 3: sql = PgtoNaoRepasStore::totalsSql(); break;
    case 4: sql = PgtoNaoRepasStore::pagedQuery().page(pg, 0, GridModel::kPageRows); break;
    case 5: {
        PagedQuery q = PgtoNaoRepasStore::pagedQuery();
        q.sortBy({QStringLiteral("D.nm_Cliente"), true, true, true});
        sql = q.page(pg, 200, GridModel::kPageRows);
        break;
    }
    case 6: sql = PgtoPeriodoStore::totalsSql(start, today, PgtoPeriodoStore::Todos); break;
    case 7: sql = PgtoPeriodoStore::pagedQuery(start, today, PgtoPeriodoStore::Todos).page(pg, 0, GridModel::kPageRows); break;
    case 8: sql = PgtoPeriodoStore::totalsSql(start, today, PgtoPeriodoStore::Diversos); break;
    case 9: sql = LeasedListStore::countSql(); break;
    case 10: sql = LeasedListStore::pagedQuery().page(pg, 0, GridModel::kPageRows); break;
    case 11: sql = PropertyListStore::statement(PropertyListStore::Mode::Rent, {}, pg); break;
    case 12: sql = VencLocStore::pagedQuery(today, pg).page(pg, 0, GridModel::kPageRows); break;
    case 13: sql = ImpRendaStore::yearsSql(ImpRendaStore::Owner, 7); break;
    case 14: sql = ImpRendaStore::propertiesSql(ImpRendaStore::Tenant, 7, 2026); break;
    case 15: sql = RenewListStore::pagedQuery(today, pg).page(pg, 0, GridModel::kPageRows); break;
    case 16: sql = RenewListStore::countSql(today); break;
    case 17: sql = ChargeNotices::RangePages::keys(today, today.addDays(15)).page(pg, 0, GridModel::kPageRows); break;
    case 18: sql = ChargeNotices::RangePages::keys(today, today.addDays(15)).countStatement(); break;
    }
    const QStringList lines = plan(db, sql);
    const QString table = which == 15 || which == 16 ? QStringLiteral("MOV_LOCACAO")
                          : which >= 9 && which <= 11 ? QStringLiteral("LOCACAO")
                                                      : QStringLiteral("ALUGUEL");
    const QStringList steps = tableSteps(lines, pg, table, alias);
    QVERIFY2(!steps.isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
    for (const QString& step : steps) {
        bool intended = false;
        // A bitmap scan names its index on the step below it.
        const bool bitmap = pg && step.contains(QLatin1String("Bitmap Heap Scan"));
        for (const QString& ix : indexes)
            intended = intended || step.contains(QLatin1Char(' ') + ix + QLatin1Char(' '), Qt::CaseInsensitive)
                       || step.endsWith(QLatin1Char(' ') + ix, Qt::CaseInsensitive)
                       || (bitmap && lines.join(QLatin1Char('\n')).contains(QStringLiteral("Bitmap Index Scan on ") + ix + QLatin1Char(' '), Qt::CaseInsensitive));
        const bool search = pg ? !step.startsWith(QLatin1String("Seq Scan")) && !step.contains(QLatin1String("Seq Scan"))
                               : step.startsWith(QLatin1String("SEARCH "));
        QVERIFY2(intended && search, qPrintable(QStringLiteral("%1\n%2").arg(step, lines.join(QLatin1Char('\n')))));
    }
}

// The lease history lists nearly every lease: its first page is read in the
// order of the leases' key and stops after a page, with no sort of every
// ended lease before it; its count reads no row of the other tables.
void TstListPlans::leaseHistoryFirstPageReadInKeyOrder()
{
    TempDb t;
    QVERIFY(t.ok);
    Database& db = t.db;
    const bool pg = db.isPostgres();
    if (pg) {
        QVERIFY(db.exec(Sql("SET enable_seqscan = off")));
        QVERIFY(db.exec(Sql("SET enable_sort = off")));
    }
    const PagedQuery q = HistLocStore::pagedQuery();
    const QStringList lines = plan(db, q.page(pg, 0, GridModel::kPageRows));
    const QString all = lines.join(QLatin1Char('\n'));
    QVERIFY2(!lines.isEmpty() && !all.startsWith(QLatin1String("error")), qPrintable(all));
    if (pg) {
        QVERIFY2(!all.contains(QLatin1String("Sort")), qPrintable(all));
        QVERIFY2(all.contains(QLatin1String("using locacao_pkey on locacao a"), Qt::CaseInsensitive), qPrintable(all));
    } else {
        QVERIFY2(!all.contains(QLatin1String("TEMP B-TREE")), qPrintable(all));
        // The other tables are looked up by their key, row by row.
        for (const QString& alias : {QStringLiteral("E"), QStringLiteral("C")}) {
            const QStringList steps = tableSteps(lines, pg, QString(), alias);
            QVERIFY2(!steps.isEmpty() && steps.first().startsWith(QLatin1String("SEARCH ")), qPrintable(all));
        }
    }
}

// Lists whose first page is read in an index's order, stopping after a page:
// the interested buyers by number (the table's key, on both engines), the
// contracts to renew by end date on SQLite (ties among the few rows of one
// day sorted apart; the server chooses its own join order).
void TstListPlans::firstPagesReadInIndexOrder_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("server");
    QTest::newRow("interested buyers") << 0 << "SCAN B" << "using interesse_compra_pkey on interesse_compra b";
    QTest::newRow("contracts to renew") << 1 << QStringLiteral("SEARCH B USING INDEX %1 ").arg(kVersionEnd) << QString();
}

void TstListPlans::firstPagesReadInIndexOrder()
{
    QFETCH(int, which);
    QFETCH(QString, first);
    QFETCH(QString, server);
    TempDb t;
    QVERIFY(t.ok);
    Database& db = t.db;
    const bool pg = db.isPostgres();
    if (pg) {
        QVERIFY(db.exec(Sql("SET enable_seqscan = off")));
        if (!server.isEmpty())
            QVERIFY(db.exec(Sql("SET enable_sort = off")));
    }
    const PagedQuery q = which == 0 ? InteressadoList::pagedQuery() : RenewListStore::pagedQuery(QDate(2026, 4, 20), pg);
    const QStringList lines = plan(db, q.page(pg, 0, GridModel::kPageRows));
    const QString all = lines.join(QLatin1Char('\n'));
    if (pg && server.isEmpty()) {
        // The server's join order is its own: its versions are still never
        // read whole.
        QVERIFY2(!all.contains(QLatin1String("Seq Scan on mov_locacao"), Qt::CaseInsensitive), qPrintable(all));
        return;
    }
    if (pg) {
        QVERIFY2(all.contains(server, Qt::CaseInsensitive) && !all.contains(QLatin1String("Sort")), qPrintable(all));
        return;
    }
    QVERIFY2(!lines.isEmpty() && lines.first().startsWith(first), qPrintable(all));
    // At most the ties of the last key of the index are sorted.
    for (const QString& l : lines)
        QVERIFY2(!l.contains(QLatin1String("TEMP B-TREE FOR ORDER BY")), qPrintable(all));
}

QTEST_MAIN(TstListPlans)
#include "tst_listplans.moc"
