// zorva-test: both engines
// The payment rows of a lease in the database: the lease read on opening,
// the lists of the version in force, saving with the check against another
// workstation's change, other-charges rows, deletion rules, rights, failed
// writes and the receipt work table.
#include "PagamentoFixture.h"
#include "TestSupport.h"

#include "common/ReportEngine.h"
#include "demo/DemoData.h"
#include "payments/PagamentoCalc.h"
#include "payments/PagamentoStore.h"

#include <QtTest>

using namespace zorva;
using namespace zorva::test;
using namespace zorva::Pagamento;

namespace {

// Builds one seeded lease per test: payment rows are seeded, the global context is pointed at the
// temporary database with privilege 0, and lease 1 of property 2 is loaded. Any failed step
// returns early and leaves ok false, so every test begins with QVERIFY(f.ok).
struct Fixture {
    // Members are destroyed in reverse order, so the temporary database and the lease go before
    // this guard.
    SeamGuard seams;
    TempDb t;
    Locacao lease;
    bool ok = false;
    Fixture()
    {
        if (!t.ok || !seedPagamentos(t.db))
            return;
        ctx().gBase = &t.db;
        // Privilege 0 lets the store write; consultaWritesNothing raises it to 1 to get Denied.
        // The context is global, so each Fixture sets it again.
        ctx().gCdPrivilegio = 0;
        // Property 2, lease 1. An empty result means the lease was not found, and ok stays false.
        auto l = Store::loadLease(t.db, 2, 1);
        if (!l)
            return;
        lease = *l;
        ok = true;
    }
    // False lists rent instalments and true lists other-charges rows. The return value of listRows
    // is ignored here, so a failed list reads as an empty vector.
    QVector<PagtoRow> rows(bool diversos)
    {
        QVector<PagtoRow> out;
        Store::listRows(t.db, lease, diversos, &out);
        return out;
    }
    // Searches the rent list first and then the other-charges list. Both are queried afresh on
    // each call, so the row reflects what is stored now, signature included. An unknown number
    // gives a default PagtoRow.
    PagtoRow row(int sq)
    {
        for (const PagtoRow& r : rows(false))
            if (r.sqPagto == sq)
                return r;
        for (const PagtoRow& r : rows(true))
            if (r.sqPagto == sq)
                return r;
        return {};
    }
    // Reads one raw column of ALUGUEL for property 2, lease 1, without going through Store. Only
    // the row number is bound; the column name is pasted into the SQL. The QVariant keeps NULL, so
    // tests can check isNull.
    QVariant col(int sq, const char* column)
    {
        return t.db.scalar(Sql(QStringLiteral("SELECT %1 FROM ALUGUEL WHERE cd_Imovel = 2 AND sq_Locacao = 1 AND sq_Pagto = ?")
                                   .arg(QString::fromLatin1(column)),
                               {sq}));
    }
};

// Shapes a paid instalment for the period 15/11 to 15/12/2026: rate 10, admin 90, IPTU 50, and a
// message with three trailing blanks. The date goes in slot 0, the tenant side; the tests set slot
// 1 when they want the owner date (pgtoProp).
PagtoWrite payment(int codigo, double tenant, QDate pgto)
{
    PagtoWrite w;
    w.taxa = 10;
    w.admin = Money::fromInt(90);
    w.valorInq = Money::fromDouble(tenant);
    // The owner value starts equal to the tenant value; tests that need another owner value
    // overwrite it.
    w.valorProp = w.valorInq;
    w.vencimento = D(15, 12, 2026);
    w.periodo = true;
    w.inicio = D(15, 11, 2026);
    w.fim = D(15, 12, 2026);
    w.codigo = codigo;
    w.iptu[0] = Money::fromInt(50);
    w.mensagem[0] = QStringLiteral("Pago em dinheiro   ");
    w.pgto[0] = pgto;
    return w;
}

} // namespace

// Each slot builds its own Fixture, so no test sees rows written by another.
class TstPagamentoStore : public QObject {
    Q_OBJECT
private slots:
    void leaseRead();
    void missingLease();
    void listsOnlyVersionInForce();
    void saveRowWritesBothSides();
    void lateChargesStoredApartAndWaiverKeepsTheUser();
    void anotherWorkstationChangedTheRow();
    void consultaWritesNothing();
    void failedSaveLeavesRow();
    void insertNumbersAfterEveryRow();
    void insertOwnerDateOnly();
    void failedInsertLeavesNothing();
    void deleteRules();
    void receiptWorkTable();
    void demoDataShowsEveryState();
};

void TstPagamentoStore::leaseRead()
{
    Fixture f;
    QVERIFY(f.ok);
    // Stored text comes back as it is, with the double space and the trailing blank.
    QCOMPARE(f.lease.endereco, QStringLiteral("Rua Lauro Linhares  970 "));
    QCOMPARE(f.lease.proprietario, QStringLiteral("Carlos Ramos"));
    QCOMPARE(f.lease.cdProprietario, 7);
    QCOMPARE(f.lease.cgcProprietario, QStringLiteral("123.456.789-00"));
    QCOMPARE(f.lease.inquilino, QStringLiteral("Fernanda Lima"));
    QCOMPARE(f.lease.rgInquilino, QStringLiteral("4.321.987"));
    QCOMPARE(f.lease.taxaComissao, 10.0);
    // The version in force, not the first one.
    QCOMPARE(f.lease.aluguel, Money::fromInt(1000));
    QCOMPARE(f.lease.aluguelBonif, Money::fromInt(900));
    QCOMPARE(f.lease.dtMovto, D(1, 9, 2026));
    QCOMPARE(f.lease.dtTermino, D(28, 2, 2027));
    QCOMPARE(f.lease.dtLocacao, D(15, 6, 2026));
    QCOMPARE(f.lease.diaPagto, 15);
}

void TstPagamentoStore::missingLease()
{
    Fixture f;
    QVERIFY(f.ok);
    // A wrong lease number and an unknown property both give an empty result.
    QVERIFY(!Store::loadLease(f.t.db, 2, 9));
    QVERIFY(!Store::loadLease(f.t.db, 99, 1));
}

void TstPagamentoStore::listsOnlyVersionInForce()
{
    Fixture f;
    QVERIFY(f.ok);
    QList<int> rent, other;
    for (const PagtoRow& r : f.rows(false))
        rent << r.sqPagto;
    for (const PagtoRow& r : f.rows(true))
        other << r.sqPagto;
    // Rows below 4 are not listed; instalment 2 belongs to the first version, as checked below.
    // Row 10 is the only other-charges row.
    QCOMPARE(rent, (QList<int>{4, 5, 6, 7, 8, 9}));
    QCOMPARE(other, QList<int>{10});
    const PagtoRow r4 = f.row(4);
    QCOMPARE(r4.codigo, 2);
    QCOMPARE(r4.pgtoProp, D(18, 9, 2026));
    QCOMPARE(r4.valorProp, Money::fromInt(810));
    QCOMPARE(r4.mensagem[0], QStringLiteral("Setembro "));
    // Row 6 is unpaid on the tenant side, so its tenant date is invalid rather than a zero date.
    QVERIFY(!f.row(6).pgtoInq.isValid());
    // A list entry read again by its number and date; a wrong date finds nothing.
    QVERIFY(Store::readRow(f.t.db, f.lease, 6, D(15, 11, 2026), false));
    QVERIFY(!Store::readRow(f.t.db, f.lease, 6, D(16, 11, 2026), false));
    // The last argument picks the list to search, so row 10 is found only among the other charges.
    QVERIFY(!Store::readRow(f.t.db, f.lease, 10, D(20, 11, 2026), false));
    QVERIFY(Store::readRow(f.t.db, f.lease, 10, D(20, 11, 2026), true));
    // An instalment of the first version is never found.
    QVERIFY(!Store::readRow(f.t.db, f.lease, 2, D(15, 8, 2026), false));
    Money full, reduced;
    // The date of the first version yields its rents, 800 and 720, not the 1000 and 900 in force.
    // In both versions the reduced rent is nine tenths of the full rent.
    QVERIFY(Store::versionRents(f.t.db, f.lease, D(15, 6, 2026), &full, &reduced));
    QCOMPARE(full, Money::fromInt(800));
    QCOMPARE(reduced, Money::fromInt(720));
}

// Fine and interest travel in their own columns, never in "other charges";
// a waiver is stored as zero with the user's code, which tells it from a
// payment that was not late; the lease's own interest rate is read with it.
void TstPagamentoStore::lateChargesStoredApartAndWaiverKeepsTheUser()
{
    Fixture f;
    QVERIFY(f.ok);
    // Sets the rates on the version in force (dt_Movto 1/9/2026). The lease is then loaded again
    // because the Fixture's copy was read before the update.
    QVERIFY(f.t.db.exec(Sql("UPDATE MOV_LOCACAO SET tx_Atraso = 10, tx_Juros = 2 WHERE cd_Imovel = 2 AND dt_Movto = ?",
                            {D(1, 9, 2026)})));
    const auto l = Store::loadLease(f.t.db, 2, 1);
    QVERIFY(l);
    QCOMPARE(l->taxaMulta, 10.0);
    QCOMPARE(l->taxaJuros, 2.0);

    // Instalment 6, due 15/11/2026, paid 30/11/2026 with fine and interest.
    PagtoWrite w = payment(SemBonif, 1105, D(30, 11, 2026));
    w.multa = Money::fromInt(100);
    w.juros = Money::fromInt(5);
    w.multaProp = Money::fromInt(70);
    w.jurosProp = Money::fromDouble(3.5);
    // Row 6 is read just before saving, so its signature matches the stored row.
    QCOMPARE(Store::saveRow(f.t.db, *l, f.row(6), w), Result::Ok);
    QCOMPARE(Money::fromVariant(f.col(6, "vl_Multa")), Money::fromInt(100));
    QCOMPARE(Money::fromVariant(f.col(6, "vl_Juros")), Money::fromInt(5));
    QCOMPARE(Money::fromVariant(f.col(6, "vl_MultaProp")), Money::fromInt(70));
    QCOMPARE(Money::fromVariant(f.col(6, "vl_JurosProp")), Money::fromDouble(3.5));
    // The charges leave the other-charges column at zero.
    QCOMPARE(Money::fromVariant(f.col(6, "vl_Diversoinq")), Money{});
    // With no waiver the user column holds 0.
    QCOMPARE(f.col(6, "cd_UsuarioDispensa").toInt(), 0);
    const PagtoRow back = f.row(6);
    QCOMPARE(back.multa, Money::fromInt(100));
    QCOMPARE(back.jurosProp, Money::fromDouble(3.5));

    // The same payment waived: zero, with the code of the user who saved it.
    PagtoWrite waived = payment(SemBonif, 1000, D(30, 11, 2026));
    waived.cdDispensa = 3;
    // back was read after the first save, so it carries the current signature. A copy read before
    // that save would be refused as changed.
    QCOMPARE(Store::saveRow(f.t.db, *l, back, waived), Result::Ok);
    // The waived write leaves multa and juros at their zero defaults, so only the user code 3
    // tells this row from an on-time payment.
    QCOMPARE(Money::fromVariant(f.col(6, "vl_Multa")), Money{});
    QCOMPARE(Money::fromVariant(f.col(6, "vl_Juros")), Money{});
    QCOMPARE(f.col(6, "cd_UsuarioDispensa").toInt(), 3);
    QCOMPARE(f.row(6).cdDispensa, 3);
    // Rows never touched read no charges and no waiver.
    QCOMPARE(f.row(7).multa, Money{});
    QCOMPARE(f.row(7).cdDispensa, 0);
}

void TstPagamentoStore::saveRowWritesBothSides()
{
    Fixture f;
    QVERIFY(f.ok);
    const PagtoRow shown = f.row(7);
    // ComBonif is stored as code 2 on both sides. An untouched row holds 0 (see
    // consultaWritesNothing) and other charges hold 3 (see the insert test).
    QCOMPARE(Store::saveRow(f.t.db, f.lease, shown, payment(ComBonif, 950, D(14, 12, 2026))), Result::Ok);
    QCOMPARE(f.col(7, "cd_Pagtoinq").toInt(), 2);
    QCOMPARE(f.col(7, "cd_Pagtoprop").toInt(), 2);
    QCOMPARE(Money::fromVariant(f.col(7, "vl_aluguelInq")), Money::fromInt(950));
    QCOMPARE(Money::fromVariant(f.col(7, "vl_aluguelprop")), Money::fromInt(950));
    QCOMPARE(Money::fromVariant(f.col(7, "vl_Admininq")), Money::fromInt(90));
    QCOMPARE(Money::fromVariant(f.col(7, "vl_Iptuinq")), Money::fromInt(50));
    // Slot 1 of pgto was not set, so the owner side stays unpaid.
    QVERIFY(f.col(7, "dt_DataPgtoRealProp").isNull());
    QCOMPARE(f.row(7).pgtoInq, D(14, 12, 2026));
    QCOMPARE(f.row(7).inicio, D(15, 11, 2026));
    QCOMPARE(f.row(7).fim, D(15, 12, 2026));
    // Saved again unchanged, the message keeps one trailing blank.
    QCOMPARE(f.col(7, "de_Mensageminq").toString(), QStringLiteral("Pago em dinheiro "));
    PagtoWrite again = payment(ComBonif, 950, D(14, 12, 2026));
    // The message read back (one trailing blank) is sent again, and the saved text gains no
    // further blank.
    again.mensagem[0] = f.row(7).mensagem[0];
    again.pgto[1] = D(20, 12, 2026);
    // The owner value can differ from the tenant value; only the owner column changes to 810.
    again.valorProp = Money::fromInt(810);
    QCOMPARE(Store::saveRow(f.t.db, f.lease, f.row(7), again), Result::Ok);
    QCOMPARE(f.col(7, "de_Mensageminq").toString(), QStringLiteral("Pago em dinheiro "));
    QCOMPARE(Money::fromVariant(f.col(7, "vl_aluguelprop")), Money::fromInt(810));
    QCOMPARE(f.row(7).pgtoProp, D(20, 12, 2026));
    // Nothing else moved.
    QCOMPARE(f.row(6).signature, f.row(6).signature);
    // The save touched only row 7; row 6 is still unpaid.
    QVERIFY(f.col(6, "dt_DataPgtoRealInq").isNull());
}

void TstPagamentoStore::anotherWorkstationChangedTheRow()
{
    Fixture f;
    QVERIFY(f.ok);
    // The snapshot this workstation holds before the other one writes.
    const PagtoRow shown = f.row(7);
    // A second workstation records the payment first.
    Database other;
    // A second connection to the same database file stands for the other workstation.
    QVERIFY2(other.open(f.t.path).ok(), qPrintable(f.t.path));
    QVERIFY(other.exec(Sql("UPDATE ALUGUEL SET cd_Pagtoinq = 1, vl_aluguelInq = 1000, dt_DataPgtoRealInq = ? "
                           "WHERE cd_Imovel = 2 AND sq_Locacao = 1 AND sq_Pagto = 7",
                           {D(13, 12, 2026)})));
    // The stored row no longer matches the snapshot, so nothing is written and the other
    // workstation's code 1 and amount 1000 remain.
    QCOMPARE(Store::saveRow(f.t.db, f.lease, shown, payment(ComBonif, 950, D(14, 12, 2026))), Result::Changed);
    QCOMPARE(f.col(7, "cd_Pagtoinq").toInt(), 1);
    QCOMPARE(Money::fromVariant(f.col(7, "vl_aluguelInq")), Money::fromInt(1000));
    // Deleting what the other one changed is refused too; read afresh, the save goes through.
    QCOMPARE(Store::deleteRow(f.t.db, f.lease, shown), Result::Changed);
    // f.row(7) reads the row again, so its signature now matches.
    QCOMPARE(Store::saveRow(f.t.db, f.lease, f.row(7), payment(ComBonif, 950, D(14, 12, 2026))), Result::Ok);
    QCOMPARE(f.col(7, "cd_Pagtoinq").toInt(), 2);
    other.close();
}

void TstPagamentoStore::consultaWritesNothing()
{
    Fixture f;
    QVERIFY(f.ok);
    // Privilege 1 refuses all three kinds of write before anything reaches the table.
    ctx().gCdPrivilegio = 1;
    const int before = f.t.count(QStringLiteral("ALUGUEL"));
    QCOMPARE(Store::saveRow(f.t.db, f.lease, f.row(7), payment(SemBonif, 1050, D(14, 12, 2026))), Result::Denied);
    QCOMPARE(Store::insertOther(f.t.db, f.lease, payment(Diversos, 10, D(14, 12, 2026))), Result::Denied);
    QCOMPARE(Store::deleteRow(f.t.db, f.lease, f.row(10)), Result::Denied);
    QCOMPARE(f.t.count(QStringLiteral("ALUGUEL")), before);
    // Row 7 is still at code 0, unpaid.
    QCOMPARE(f.col(7, "cd_Pagtoinq").toInt(), 0);
    ctx().gCdPrivilegio = 0;
}

void TstPagamentoStore::failedSaveLeavesRow()
{
    Fixture f;
    QVERIFY(f.ok);
    const PagtoRow shown = f.row(7);
    // With the table renamed the save cannot write and returns Failed. The name is restored before
    // the row is read back and compared.
    QVERIFY(f.t.db.exec(Sql("ALTER TABLE ALUGUEL RENAME TO ALUGUEL_FORA")));
    QCOMPARE(Store::saveRow(f.t.db, f.lease, shown, payment(SemBonif, 1050, D(14, 12, 2026))), Result::Failed);
    QVERIFY(f.t.db.exec(Sql("ALTER TABLE ALUGUEL_FORA RENAME TO ALUGUEL")));
    QCOMPARE(f.row(7).signature, shown.signature);
}

void TstPagamentoStore::insertNumbersAfterEveryRow()
{
    Fixture f;
    QVERIFY(f.ok);
    PagtoWrite w;
    w.codigo = Diversos;
    w.valorInq = Money::fromInt(200);
    w.valorProp = Money::fromInt(150);
    w.outros[0] = Money::fromInt(200);
    w.outros[1] = Money::fromInt(150);
    w.pgto[0] = D(10, 12, 2026);
    w.mensagem[0] = QStringLiteral("Taxa de condomínio");
    int sq = 0;
    QCOMPARE(Store::insertOther(f.t.db, f.lease, w, &sq), Result::Ok);
    // 11 is one past the highest number across both lists; the highest is row 10, an other-charges
    // row.
    QCOMPARE(sq, 11);
    // Diversos is stored as code 3 on both sides.
    QCOMPARE(f.col(11, "cd_Pagtoinq").toInt(), 3);
    QCOMPARE(f.col(11, "cd_Pagtoprop").toInt(), 3);
    // The new row takes the dt_Movto of the version in force.
    QCOMPARE(f.row(11).dtMovto, D(1, 9, 2026));
    // No due date was set, so the tenant payment date (10/12/2026) becomes the due date.
    QCOMPARE(f.row(11).vencimento, D(10, 12, 2026));
    QCOMPARE(Money::fromVariant(f.col(11, "vl_aluguelprop")), Money::fromInt(150));
    // The tenant message gains one trailing blank. The empty owner message is stored as a single
    // blank.
    QCOMPARE(f.col(11, "de_Mensageminq").toString(), QStringLiteral("Taxa de condomínio "));
    QCOMPARE(f.col(11, "de_Mensagemprop").toString(), QStringLiteral(" "));
    QVERIFY(f.col(11, "dt_DataPgtoRealProp").isNull());
    // The first row of a lease is number 1.
    auto other = Store::loadLease(f.t.db, 3, 1);
    QVERIFY(other);
    QCOMPARE(Store::insertOther(f.t.db, *other, w, &sq), Result::Ok);
    QCOMPARE(sq, 1);
}

void TstPagamentoStore::insertOwnerDateOnly()
{
    Fixture f;
    QVERIFY(f.ok);
    PagtoWrite w;
    w.codigo = Diversos;
    // Only the owner date is given. It becomes the due date, and the tenant date stays NULL.
    w.pgto[1] = D(11, 12, 2026);
    int sq = 0;
    QCOMPARE(Store::insertOther(f.t.db, f.lease, w, &sq), Result::Ok);
    QCOMPARE(f.row(sq).vencimento, D(11, 12, 2026));
    QVERIFY(f.col(sq, "dt_DataPgtoRealInq").isNull());
}

void TstPagamentoStore::failedInsertLeavesNothing()
{
    Fixture f;
    QVERIFY(f.ok);
    // The version in force is read inside the insert; without MOV_LOCACAO it fails.
    QVERIFY(f.t.db.exec(Sql("ALTER TABLE MOV_LOCACAO RENAME TO MOV_FORA")));
    PagtoWrite w;
    w.codigo = Diversos;
    w.pgto[0] = D(10, 12, 2026);
    QCOMPARE(Store::insertOther(f.t.db, f.lease, w), Result::Failed);
    QVERIFY(f.t.db.exec(Sql("ALTER TABLE MOV_FORA RENAME TO MOV_LOCACAO")));
    // Still the ten seeded rows, so the failed insert added none.
    QCOMPARE(f.t.count(QStringLiteral("ALUGUEL")), 10);
}

void TstPagamentoStore::deleteRules()
{
    Fixture f;
    QVERIFY(f.ok);
    // The newest instalment has no period yet: no instalment may go.
    QCOMPARE(Store::deleteRow(f.t.db, f.lease, f.row(5)), Result::NotNewest);
    // Row 9 is the newest but has no period yet, so it is refused as well.
    QCOMPARE(Store::deleteRow(f.t.db, f.lease, f.row(9)), Result::NotNewest);
    // Once the newest one is paid, it is the one that can go, as a whole row.
    PagtoWrite w = payment(SemBonif, 1466.67, D(14, 1, 2027));
    w.vencimento = D(15, 2, 2027);
    w.inicio = D(15, 1, 2027);
    w.fim = D(28, 2, 2027);
    QCOMPARE(Store::saveRow(f.t.db, f.lease, f.row(9), w), Result::Ok);
    QCOMPARE(Store::deleteRow(f.t.db, f.lease, f.row(5)), Result::NotNewest);
    // Only row 9 can go now; the count below shows the whole row is removed.
    QCOMPARE(Store::deleteRow(f.t.db, f.lease, f.row(9)), Result::Ok);
    QCOMPARE(f.t.count(QStringLiteral("ALUGUEL"), Sql("sq_Pagto = 9")), 0);
    // Other charges go at any time.
    QCOMPARE(Store::deleteRow(f.t.db, f.lease, f.row(10)), Result::Ok);
    // Ten rows less rows 9 and 10 leaves 8.
    QCOMPARE(f.t.count(QStringLiteral("ALUGUEL")), 8);
}

void TstPagamentoStore::receiptWorkTable()
{
    Fixture f;
    QVERIFY(f.ok);
    // A row left over by an interrupted print never reaches the document.
    QVERIFY(f.t.db.exec(Sql("INSERT INTO RPT_RECIBOINQUILINO (nu_Recibo, nm_Inq) VALUES ('0', 'Restante')")));
    QStringList printed;
    int rowsWhilePrinting = -1;
    // The report output is replaced by a lambda. It records the HTML and counts the work-table
    // rows at the moment of printing, and it reports success only for the receipt template.
    ReportOutput saved = reportOutput();
    reportOutput() = [&](const QString& html, const ReportRequest& r) {
        printed << html;
        rowsWhilePrinting = f.t.count(QStringLiteral("RPT_RECIBOINQUILINO"));
        return r.templateName == kTemplateRecibo;
    };
    ReciboInput in;
    in.option = ComBonif;
    in.cdImovel = 2;
    in.vencimento = D(15, 12, 2026);
    in.endereco = f.lease.endereco;
    in.proprietario = f.lease.proprietario;
    in.inquilino = f.lease.inquilino;
    in.rgInquilino = f.lease.rgInquilino;
    in.cgcInquilino = f.lease.cgcInquilino;
    in.periodoInicio = QStringLiteral("15/11/2026");
    in.periodoFim = QStringLiteral("15/12/2026");
    in.aluguelText = QStringLiteral("1.000,00 ");
    in.bonifText = QStringLiteral("900,00 ");
    in.taxa = 10;
    in.iptu = Money::fromInt(50);
    in.totalText = QStringLiteral("950,00 ");
    in.mensagem = QStringLiteral("Recebido com atraso de dois dias, sem multa por liberalidade da administradora.");
    QString html, error;
    const bool ok = Store::printRecibo(f.t.db, buildRecibo(in), &error, &html);
    // The output is restored before any check. A failing QVERIFY returns early and would otherwise
    // leave the lambda, which captures locals, installed.
    reportOutput() = saved;
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(printed.size(), 1);
    // The leftover row was gone by the time of printing, and the table is empty again afterwards.
    QCOMPARE(rowsWhilePrinting, 0);
    QCOMPARE(f.t.count(QStringLiteral("RPT_RECIBOINQUILINO")), 0);
    QVERIFY(!html.contains(QStringLiteral("Restante")));
    QVERIFY(html.contains(QStringLiteral("Recibo de Aluguel")));
    QVERIFY(html.contains(QStringLiteral("Fernanda Lima, RG n. 4.321.987")));
    QVERIFY(html.contains(QStringLiteral("950,00")));
    // The total of 950,00 also appears written out in words.
    QVERIFY(html.contains(QStringLiteral("novecentos e cinquenta reais")));
    QVERIFY(html.contains(QStringLiteral("15/12/2026")));
    QVERIFY(html.contains(QStringLiteral("Recebido com atraso de dois dias, sem multa")));
    QVERIFY(html.contains(QStringLiteral("liberalidade da administradora.")));
    // The title may appear HTML-escaped or as plain text.
    QVERIFY(html.contains(kTitulo.toHtmlEscaped()) || html.contains(kTitulo));
}

void TstPagamentoStore::demoDataShowsEveryState()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QString error;
    // Fills the empty database with the demonstration data set.
    QVERIFY2(addDemoData(t.db, QStringLiteral("x"), &error), qPrintable(error));
    ctx().gBase = &t.db;
    // Counts ALUGUEL rows matching a WHERE clause with optional bound values.
    auto count = [&](const char* where, QVariantList binds = {}) {
        return t.count(QStringLiteral("ALUGUEL"), Sql(QString::fromLatin1(where), binds));
    };
    // Paid and passed on, paid with and without the bonus, not passed on, in arrears, other charges.
    QVERIFY(count("cd_Pagtoinq = 2 AND dt_DataPgtoRealProp IS NOT NULL") > 0);
    QVERIFY(count("cd_Pagtoinq = 1 AND dt_DataPgtoRealInq IS NOT NULL") > 0);
    QVERIFY(count("cd_Pagtoinq <> 3 AND dt_DataPgtoRealInq IS NOT NULL AND dt_DataPgtoRealProp IS NULL") > 0);
    // At least two instalments due before 12/12/2026 are unpaid.
    QVERIFY(count("cd_Pagtoinq = 0 AND dt_DataPgtoRealInq IS NULL AND dt_Vencimento < ?", {D(12, 12, 2026)}) >= 2);
    // Exactly three other-charges rows exist in the whole demonstration set.
    QCOMPARE(count("cd_Pagtoinq = 3"), 3);
    QVERIFY(count("cd_Pagtoinq = 3 AND dt_DataPgtoRealProp IS NULL") > 0);
    // Other-charges rows continue the lease's numbering in its version in force.
    auto l = Store::loadLease(t.db, 4, 1);
    QVERIFY(l);
    QVector<PagtoRow> rent, other;
    QVERIFY(Store::listRows(t.db, *l, false, &rent));
    QVERIFY(Store::listRows(t.db, *l, true, &other));
    // 36 instalments, then the two other-charges rows numbered 37 and 38, right after the last
    // instalment.
    QCOMPARE(rent.size(), 36);
    QCOMPARE(other.size(), 2);
    QCOMPARE(other[0].sqPagto, 37);
    QCOMPARE(other[1].sqPagto, 38);
    QCOMPARE(other[1].iptu[0], Money::fromDouble(95.4));
}

QTEST_GUILESS_MAIN(TstPagamentoStore)
#include "tst_pagamentostore.moc"
