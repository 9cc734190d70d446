// zorva-test: both engines
// Seasonal reservations without widgets: the stay a day falls in, the checks
// of a save, the overlap rule, numbering, the save from two workstations at
// once, deletion, the contract fields; and the calendar's reservations,
// printing period and printed lists.
#include "SeasonalSeed.h"
#include "TestSupport.h"

#include "common/ListLayout.h"
#include "common/PagePrinter.h"
#include "seasonal/ConsTempStore.h"
#include "seasonal/ReservaStore.h"

#include <QProcess>
#include <QThread>
#include <QtTest>

using namespace zorva;
using namespace seasonal_test;

namespace {

// Builds a day of December 2026, the month most of these tests work in, so dez(21) is 21/12/2026.
QDate dez(int day) { return QDate(2026, 12, day); }

// Builds the values of a stay at a flat 600 per day, with days and total derived from the dates:
// dez(21) to dez(25) gives 4 days and a total of 2400. The state defaults to 1 and the client to
// 9.
ReservaStore::ReservaValues values(const QDate& inicio, const QDate& fim, int st = 1, int cliente = 9)
{
    ReservaStore::ReservaValues v;
    v.st = st;
    v.cdCliente = cliente;
    v.inicio = inicio;
    v.fim = fim;
    // daysTo counts nights, not calendar days: 21 to 25 is 4, and equal dates give 0.
    v.dias = int(inicio.daysTo(fim));
    v.diaria = Money::fromInt(600);
    v.total = Money::fromInt(600 * v.dias);
    return v;
}

// Each test builds its own Fixture, so every test gets a freshly seeded database. seams is
// declared first, so it is built before the database and destroyed after it.
struct Fixture {
    test::SeamGuard seams;
    test::TempDb t;
    // A failed seed is recorded as a failure of the test that is running.
    Fixture() { QVERIFY(seed(t.db)); }
};

// Child mode: one workstation saving 21-25/12/2026 on property 1.
int reserveMain(const QString& path)
{
    Database db;
    if (!db.open(path).ok())
        return 3;
    // Property 1, sq 0 (a new stay), rate type 0, and entry date 12/12/2026. The same call shape
    // in newNumberOverWholeTable stores these as a new row.
    const ReservaStore::SaveResult r = ReservaStore::save(db, 1, 0, values(dez(21), dez(25)), 0, dez(12));
    if (r.outcome == ReservaStore::SaveResult::Outcome::Saved)
        return 0;
    if (r.outcome == ReservaStore::SaveResult::Outcome::Overlap)
        return r.conflict && r.conflict->inicio == dez(22) && r.conflict->fim == dez(24) ? 1 : 4;
    fprintf(stderr, "save: %s\n", qPrintable(r.error));
    return 2;
}

} // namespace

// QtTest runs each private slot as a test. A slot named X_data supplies the rows that slot X runs
// once per row.
class TstReservaStore : public QObject {
    Q_OBJECT
private slots:
    void overlapRule_data();
    void overlapRule();
    void ownDaysNeverConflict();
    void stayForDay_data();
    void stayForDay();
    void checksInOrder_data();
    void checksInOrder();
    void totals();
    void newNumberOverWholeTable();
    void changeKeepsEntryDate();
    void refusedSaveWritesNothing();
    void twoWorkstationsCannotBothSave();
    void deleteRemovesOnlyThatStay();
    void propertyInfo();
    void contractFields();
    void staysInOrder();
    void periodChecks_data();
    void periodChecks();
    void propertyListPrint();
    void occupationListPrint();
    void occupationListPages();
};

// Property 2's stay 7 spans 28/11 to 03/12. A new stay may begin on the day another ends, or end
// on the day another begins, without conflict. Any longer shared span conflicts.
void TstReservaStore::overlapRule_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    QTest::addColumn<int>("conflict"); // sq of the first conflicting stay, 0 none
    // Property 2 holds 28/11 - 03/12 only.
    QTest::newRow("begins the day the other ends") << dez(3) << dez(8) << 0;
    QTest::newRow("ends the day the other begins") << QDate(2026, 11, 20) << QDate(2026, 11, 28) << 0;
    QTest::newRow("one day over at the end") << dez(2) << dez(6) << 7;
    QTest::newRow("one day over at the start") << QDate(2026, 11, 20) << QDate(2026, 11, 29) << 7;
    QTest::newRow("contains the other") << QDate(2026, 11, 27) << dez(4) << 7;
    QTest::newRow("inside the other") << QDate(2026, 11, 29) << dez(1) << 7;
    QTest::newRow("same days") << QDate(2026, 11, 28) << dez(3) << 7;
    // A zero-night request on stay 7's last day is free. The same request on its first day
    // conflicts, because that day is taken.
    QTest::newRow("one day on its last day") << dez(3) << dez(3) << 0;
    QTest::newRow("one day on its first day") << QDate(2026, 11, 28) << QDate(2026, 11, 28) << 7;
    QTest::newRow("far away") << dez(20) << dez(25) << 0;
}

// Each row runs against a fresh fixture. ok reports that the query ran, which is separate from
// whether a conflict was found.
void TstReservaStore::overlapRule()
{
    QFETCH(QDate, inicio);
    QFETCH(QDate, fim);
    QFETCH(int, conflict);
    Fixture f;
    bool ok = false;
    // The fifth argument is the sq of the stay being edited. 0 excludes nothing, so every stay on
    // property 2 is checked.
    const auto c = ReservaStore::firstConflict(f.t.db, 2, inicio, fim, 0, &ok);
    QVERIFY(ok);
    QCOMPARE(c ? c->sq : 0, conflict);
}

// Excluding sq 1 lets that stay keep its own days when it is edited. It still conflicts with its
// neighbours.
void TstReservaStore::ownDaysNeverConflict()
{
    Fixture f;
    // Property 1: 10-15 (sq 1) and 15-20 (sq 2).
    bool ok = false;
    QVERIFY(!ReservaStore::firstConflict(f.t.db, 1, dez(10), dez(15), 1, &ok));
    QVERIFY(ok);
    // Moving sq 1 into the next stay meets it, named by its own days.
    auto c = ReservaStore::firstConflict(f.t.db, 1, dez(10), dez(18), 1);
    QVERIFY(c);
    QCOMPARE(c->sq, 2);
    // The message names the conflicting stay's own first and last days, in dd/MM/yyyy form.
    QCOMPARE(ReservaStore::overlapMessage(c->inicio, c->fim),
             QStringLiteral("Período selecionado já está reservado/confirmado (15/12/2026 - 20/12/2026)"));
    // The first conflicting stay is the earliest: 9-16 meets 10-15 first.
    c = ReservaStore::firstConflict(f.t.db, 1, dez(9), dez(16), 0);
    QVERIFY(c);
    QCOMPARE(c->sq, 1);
    // Another property's stays do not count.
    QVERIFY(!ReservaStore::firstConflict(f.t.db, 3, dez(1), dez(31), 0));
}

// The day stays 1 and 2 share (15/12) belongs to stay 2, which begins then. A stay's last day
// counts as free unless another stay begins on it.
void TstReservaStore::stayForDay_data()
{
    QTest::addColumn<int>("imovel");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("sq");
    QTest::newRow("inside a stay") << 1 << dez(12) << 1;
    QTest::newRow("first day") << 1 << dez(10) << 1;
    QTest::newRow("shared day: the stay that begins wins") << 1 << dez(15) << 2;
    QTest::newRow("last day with nothing after: free") << 1 << dez(20) << 0;
    QTest::newRow("free day") << 1 << dez(25) << 0;
    QTest::newRow("ends that day on property 2") << 2 << dez(3) << 0;
    QTest::newRow("month-spanning stay") << 2 << dez(1) << 7;
}

// For the sq 2 row, the returned record is checked field by field against the seeded values. Those
// are state 2, client 10, rate type 1, rate 450,50 and entry date 05/11/2026.
void TstReservaStore::stayForDay()
{
    QFETCH(int, imovel);
    QFETCH(QDate, day);
    QFETCH(int, sq);
    Fixture f;
    bool ok = false;
    const auto r = ReservaStore::stayForDay(f.t.db, imovel, day, &ok);
    QVERIFY(ok);
    QCOMPARE(r ? r->sq : 0, sq);
    if (sq == 2) {
        QCOMPARE(r->st, 2);
        QCOMPARE(r->cdCliente, 10);
        QCOMPARE(r->tpDiaria, 1);
        // The rate arrives as a variant and is compared as Money, not as raw data.
        QCOMPARE(Money::fromVariant(r->vlDiaria), Money::fromDouble(450.5));
        QCOMPARE(r->dtMovto, QDate(2026, 11, 5));
    }
}

// Each row leaves the earlier checks satisfied and breaks one thing, so the message and the field
// name show which check runs first. The order is: state, tenant, presence of both dates, days,
// rate, start date validity, end date validity, start after end, then the values of days and rate.
void TstReservaStore::checksInOrder_data()
{
    QTest::addColumn<int>("situacao");
    QTest::addColumn<int>("cliente");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("dias");
    QTest::addColumn<QString>("diaria");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    using namespace ReservaStore;
    // A state of 0 fails first even though every other field is also empty.
    QTest::newRow("Livre") << 0 << 0 << "" << "" << "" << "" << kMsgLivre << "cboSituacao";
    QTest::newRow("no state") << -1 << 9 << "01/03/2027" << "05/03/2027" << "4" << "150,00" << kMsgLivre << "cboSituacao";
    QTest::newRow("no tenant") << 1 << 0 << "" << "" << "" << "" << kMsgLocatario << "cboCliente";
    // A single space counts as a missing date, giving the missing-dates message rather than the
    // invalid-date one.
    QTest::newRow("no first day") << 1 << 9 << " " << "05/03/2027" << "4" << "150" << kMsgDatas << "txtDtInicio";
    // Days and rate are also empty here, so the dates are checked before either of them.
    QTest::newRow("no last day") << 2 << 9 << "01/03/2027" << "" << "" << "" << kMsgDatas << "txtDtFim";
    QTest::newRow("no days") << 1 << 9 << "01/03/2027" << "05/03/2027" << "" << "" << kMsgDias << "txtDias";
    QTest::newRow("no rate") << 1 << 9 << "01/03/2027" << "05/03/2027" << "4" << "" << kMsgDiaria << "txtDiaria";
    // 31/04 does not exist. It passes the presence checks and then fails as an invalid start.
    QTest::newRow("31/04") << 1 << 9 << "31/04/2025" << "05/05/2025" << "4" << "150" << kMsgInicioInvalido << "txtDtInicio";
    QTest::newRow("bad last day") << 1 << 9 << "01/04/2025" << "32/04/2025" << "4" << "150" << kMsgFimInvalido << "txtDtFim";
    QTest::newRow("first after last") << 1 << 9 << "06/03/2027" << "05/03/2027" << "4" << "150" << kMsgInicioSuperior << "txtDtInicio";
    // Equal dates pass the order check, but 0 days is refused. The days must be a positive whole
    // number: -4, 4,5 and abc all fail the same way.
    QTest::newRow("0 days") << 1 << 9 << "05/03/2027" << "05/03/2027" << "0" << "150" << kMsgDias << "txtDias";
    QTest::newRow("negative days") << 1 << 9 << "01/03/2027" << "05/03/2027" << "-4" << "150" << kMsgDias << "txtDias";
    QTest::newRow("part days") << 1 << 9 << "01/03/2027" << "05/03/2027" << "4,5" << "150" << kMsgDias << "txtDias";
    QTest::newRow("days abc") << 1 << 9 << "01/03/2027" << "05/03/2027" << "abc" << "150" << kMsgDias << "txtDias";
    QTest::newRow("rate abc") << 1 << 9 << "01/03/2027" << "05/03/2027" << "4" << "abc" << kMsgDiaria << "txtDiaria";
    QTest::newRow("negative rate") << 1 << 9 << "01/03/2027" << "05/03/2027" << "4" << "-1,00" << kMsgDiaria << "txtDiaria";
    // Brazilian formatting is accepted. The dot groups thousands, the comma marks decimals, and a
    // trailing space is allowed, so the rate reads as 1150.
    QTest::newRow("all good") << 2 << 9 << "01/03/2027" << "05/03/2027" << "4" << "1.150,00 " << "" << "";
}

// check returns a problem naming the widget field to focus, or nothing. Only when nothing is
// returned are the parsed values in v checked.
void TstReservaStore::checksInOrder()
{
    ReservaStore::ReservaForm f;
    QFETCH(int, situacao);
    QFETCH(int, cliente);
    f.situacao = situacao;
    f.cdCliente = cliente;
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QString, dias);
    QFETCH(QString, diaria);
    f.inicio = inicio;
    f.fim = fim;
    f.dias = dias;
    f.diaria = diaria;
    QFETCH(QString, message);
    QFETCH(QString, field);
    ReservaStore::ReservaValues v;
    const auto p = ReservaStore::check(f, &v);
    QCOMPARE(p ? p->message : QString(), message);
    QCOMPARE(p ? p->field : QString(), field);
    if (!p) {
        QCOMPARE(v.inicio, QDate(2027, 3, 1));
        QCOMPARE(v.fim, QDate(2027, 3, 5));
        QCOMPARE(v.dias, 4);
        QCOMPARE(v.diaria, Money::fromInt(1150));
        // The total is days times rate: 4 × 1150 = 4600.
        QCOMPARE(v.total, Money::fromInt(4600));
    }
}

// daysBetween counts nights even across a month end. In 2027 February has 28 days, so 27/02 to
// 02/03 is 3.
void TstReservaStore::totals()
{
    QCOMPARE(ReservaStore::daysBetween(QDate(2027, 3, 1), QDate(2027, 3, 5)), 4);
    QCOMPARE(ReservaStore::daysBetween(QDate(2027, 2, 27), QDate(2027, 3, 2)), 3);
    const auto t = ReservaStore::total(QStringLiteral("4"), QStringLiteral("150,00"));
    QVERIFY(t);
    // moneyText writes dot thousands, comma decimals and a trailing space.
    QCOMPARE(ReservaStore::moneyText(*t), QStringLiteral("600,00 "));
    // 7 × 1.250,50 = 8.753,50. The rate text is parsed in the same form that moneyText writes.
    QCOMPARE(ReservaStore::moneyText(*ReservaStore::total(QStringLiteral("7"), QStringLiteral("1.250,50 "))),
             QStringLiteral("8.753,50 "));
    // If either text does not parse, there is no total.
    QVERIFY(!ReservaStore::total(QStringLiteral("abc"), QStringLiteral("150")));
    QVERIFY(!ReservaStore::total(QStringLiteral("4"), QStringLiteral("abc")));
}

// A new stay's number is one above the greatest in the whole table, not the greatest for its
// property. Property 1 tops out at 2, but the table holds 7, so the new stay is 8.
void TstReservaStore::newNumberOverWholeTable()
{
    Fixture f;
    // Property 1's greatest is 2, the table's is 7.
    auto r = ReservaStore::save(f.t.db, 1, 0, values(dez(21), dez(25), 1, 9), 0, dez(12));
    QCOMPARE(r.outcome, ReservaStore::SaveResult::Outcome::Saved);
    QCOMPARE(r.sq, 8);
    // The row is read back so that every column save wrote can be checked.
    const auto stored = ReservaStore::reservaBySq(f.t.db, 8);
    QVERIFY(stored);
    QCOMPARE(stored->cdImovel, 1);
    QCOMPARE(stored->inicio, dez(21));
    QCOMPARE(stored->fim, dez(25));
    QCOMPARE(stored->st, 1);
    QCOMPARE(stored->cdCliente, 9);
    QCOMPARE(stored->dtMovto, dez(12));
    QCOMPARE(stored->tpDiaria, 0);
    QCOMPARE(stored->qtDias.toInt(), 4);
    QCOMPARE(Money::fromVariant(stored->vlDiaria), Money::fromInt(600));
    // The total from values() is 600 × 4 nights = 2400.
    QCOMPARE(Money::fromVariant(stored->vlTotal), Money::fromInt(2400));

    // On an empty table the first number is 1.
    QVERIFY(f.t.db.exec(Sql("DELETE FROM RES_TEMPORADA")));
    // With the table empty, numbering starts at 1.
    r = ReservaStore::save(f.t.db, 2, 0, values(dez(1), dez(2)), 2, dez(12));
    QCOMPARE(r.sq, 1);
}

// Saving with an existing sq rewrites that row in place. State, last day, client and rate type
// change, but the entry date keeps its seeded 02/11/2026 instead of the 12/12/2026 passed in.
void TstReservaStore::changeKeepsEntryDate()
{
    Fixture f;
    // 10-15 becomes 10-14, confirmed, low season; its entry date stays.
    auto r = ReservaStore::save(f.t.db, 1, 1, values(dez(10), dez(14), 2, 11), 2, dez(12));
    QCOMPARE(r.outcome, ReservaStore::SaveResult::Outcome::Saved);
    QCOMPARE(r.sq, 1);
    const auto s = ReservaStore::reservaBySq(f.t.db, 1);
    QCOMPARE(s->st, 2);
    QCOMPARE(s->fim, dez(14));
    QCOMPARE(s->cdCliente, 11);
    QCOMPARE(s->tpDiaria, 2);
    QCOMPARE(s->dtMovto, QDate(2026, 11, 2));
    // Three rows before and after shows this was an update, not an insert.
    QCOMPARE(count(f.t.db), 3);
    // Back to reserved.
    r = ReservaStore::save(f.t.db, 1, 1, values(dez(10), dez(14), 1, 11), 2, dez(12));
    QCOMPARE(ReservaStore::reservaBySq(f.t.db, 1)->st, 1);
    // A stay deleted meanwhile by another workstation is not written back.
    QVERIFY(f.t.db.exec(Sql("DELETE FROM RES_TEMPORADA WHERE sq_LocTemp = 1")));
    // Saving to a number whose row is gone fails. The row count stays at 2, which shows the stay
    // is not inserted again.
    r = ReservaStore::save(f.t.db, 1, 1, values(dez(10), dez(14), 1, 11), 2, dez(12));
    QCOMPARE(r.outcome, ReservaStore::SaveResult::Outcome::Failed);
    QCOMPARE(count(f.t.db), 2);
}

// 14-16 overlaps stay 1 (10-15). Save reports that stay's days, adds no row, and leaves no
// transaction open.
void TstReservaStore::refusedSaveWritesNothing()
{
    Fixture f;
    const auto r = ReservaStore::save(f.t.db, 1, 0, values(dez(14), dez(16)), 0, dez(12));
    QCOMPARE(r.outcome, ReservaStore::SaveResult::Outcome::Overlap);
    QVERIFY(r.conflict);
    QCOMPARE(r.conflict->inicio, dez(10));
    QCOMPARE(r.conflict->fim, dez(15));
    QCOMPARE(count(f.t.db), 3);
    QVERIFY(!f.t.db.inTransaction());
}

// The child process is this same test binary started with --reserve, which main sends to
// reserveMain. Both processes use one database file.
void TstReservaStore::twoWorkstationsCannotBothSave()
{
    Fixture f;
    QProcess other;
    // The child's stderr, including its "save:" message, appears in the test output.
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.setProgram(QCoreApplication::applicationFilePath());
    other.setArguments({QStringLiteral("--reserve"), f.t.path});
    // This workstation has checked 22-24/12 and not yet written it when the
    // other one saves 21-25/12: the other must wait and then meet this stay.
    const auto r = ReservaStore::save(f.t.db, 1, 0, values(dez(22), dez(24)), 0, dez(12), [&other]() {
        other.start();
        QVERIFY(other.waitForStarted());
        QThread::msleep(1500);
    });
    QCOMPARE(r.outcome, ReservaStore::SaveResult::Outcome::Saved);
    QVERIFY(other.waitForFinished(60000));
    // Exit code 1 means the child was refused, and named 22-24/12 as the conflict.
    QCOMPARE(other.exitCode(), 1); // refused with this stay's days
    // Seeded stays on property 1 end on 15 and 20/12, so only 22-24 ends on or after 21/12. A
    // second saved stay would make the count 2.
    QCOMPARE(count(f.t.db, Sql("cd_Imovel = ? AND dt_Fim >= ?", {1, dez(21)})), 1);
}

// remove deletes only the given sq. The table drops from 3 rows to 2, and stay 1 is untouched.
void TstReservaStore::deleteRemovesOnlyThatStay()
{
    Fixture f;
    QVERIFY(ReservaStore::remove(f.t.db, 2));
    QCOMPARE(count(f.t.db), 2);
    QVERIFY(!ReservaStore::reservaBySq(f.t.db, 2));
    QVERIFY(ReservaStore::reservaBySq(f.t.db, 1));
}

// ok stays true when no property is found, so an empty result here means "not found" rather than a
// failed query.
void TstReservaStore::propertyInfo()
{
    Fixture f;
    bool ok = false;
    const auto p = ReservaStore::propertyInfo(f.t.db, 1, &ok);
    QVERIFY(ok);
    QVERIFY(p);
    QCOMPARE(p->endereco, QStringLiteral("Rua das Gaivotas  300 "));
    QCOMPARE(p->proprietario, QStringLiteral("Ana Souza"));
    QCOMPARE(p->cdProprietario, 7);
    QCOMPARE(p->diasMin, QStringLiteral("3"));
    QCOMPARE(ReservaStore::moneyText(p->media), QStringLiteral("450,50 "));
    // No seasonal data, no owner, no property.
    QVERIFY(!ReservaStore::propertyInfo(f.t.db, 3, &ok));
    QVERIFY(ok);
    QVERIFY(f.t.db.exec(Sql("DELETE FROM PROPRIETARIO_IMOVEL WHERE cd_Imovel = 2")));
    QVERIFY(!ReservaStore::propertyInfo(f.t.db, 2));
    QVERIFY(!ReservaStore::propertyInfo(f.t.db, 0));
}

// kContractFields names the 19 placeholders in order. contractValues returns 19 texts, where each
// position fills the placeholder at the same index.
void TstReservaStore::contractFields()
{
    Fixture f;
    QCOMPARE(ReservaStore::kContractFields.join(QLatin1Char('|')),
             QStringLiteral("vl_Contrato|nm_Inq|de_NacInq|de_EstCivInq|de_ProfInq|de_LogInq|nu_LogInq|de_CidadeResInq|"
                            "cd_UfResInq|nu_FoneResInq|de_RgInq|de_CgcInq|valor_Extenso|de_LogImv|nu_LogImv|nm_Locador|"
                            "nu_Dias|dt_Contrato|dt_Termino"));
    ReservaStore::ContractScreen s;
    s.cdImovel = 1;
    s.cdCliente = 9;
    s.total = QStringLiteral("600,00 ");
    s.proprietario = QStringLiteral("Ana Souza");
    s.dias = QStringLiteral("4");
    s.inicio = QStringLiteral("01/03/2027");
    s.fim = QStringLiteral("05/03/2027");
    const auto v = ReservaStore::contractValues(f.t.db, s);
    QVERIFY(v);
    QCOMPARE(v->size(), 19);
    QCOMPARE(*v, (QStringList{"600,00 ", "Fernanda Lima", "Brasileira", "viúvo", "Analista", "Rua Delfino Conti", "120",
                              "Florianópolis", "SC", "9911", "2.468.135", "111.222.333-44", "seiscentos reais ",
                              "Rua das Gaivotas ", "300 ", "Ana Souza", "4", "01/03/2027", "05/03/2027"}));
    // A marital status outside 1..5 is empty.
    s.cdCliente = 10;
    // Index 3 is the marital status, left empty for client 10.
    QCOMPARE(ReservaStore::contractValues(f.t.db, s)->at(3), QString());
    // No seasonal data, or a tenant that does not exist: nothing.
    s.cdImovel = 3;
    QVERIFY(!ReservaStore::contractValues(f.t.db, s));
    s.cdImovel = 1;
    s.cdCliente = 99;
    QVERIFY(!ReservaStore::contractValues(f.t.db, s));
}

// staysOf lists a property's stays by first day. The added November row comes first even though
// its number, 20, is the highest.
void TstReservaStore::staysInOrder()
{
    Fixture f;
    QVERIFY(f.t.db.exec(Sql("INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto) VALUES (20, 1, ?, ?, 1)",
                            {QDate(2026, 11, 1), QDate(2026, 11, 3)})));
    bool ok = false;
    const auto stays = ConsTempStore::staysOf(f.t.db, 1, &ok);
    QVERIFY(ok);
    QCOMPARE(stays.size(), 3);
    QCOMPARE(stays[0].inicio, QDate(2026, 11, 1));
    QCOMPARE(stays[1].inicio, dez(10));
    // The third stay is the seeded 15-20, in state 2.
    QCOMPARE(stays[2].st, 2);
    QVERIFY(ConsTempStore::staysOf(f.t.db, 3).isEmpty());
}

// Both dates must be valid. Equal dates are accepted. An end before the start is reported on the
// start field.
void TstReservaStore::periodChecks_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("ok") << "01/11/2026" << "31/01/2027" << "" << "";
    QTest::newRow("same day") << "01/11/2026" << "01/11/2026" << "" << "";
    QTest::newRow("bad start") << "31/04/2025" << "31/01/2027" << ConsTempStore::kMsgInicioInvalido << "txInicio";
    QTest::newRow("empty start") << "" << "31/01/2027" << ConsTempStore::kMsgInicioInvalido << "txInicio";
    QTest::newRow("bad end") << "01/11/2026" << "abc" << ConsTempStore::kMsgFimInvalido << "txFim";
    QTest::newRow("end before start") << "02/11/2026" << "01/11/2026" << ConsTempStore::kMsgFimMenor << "txInicio";
}

// QTEST compares the value with the current row's column of that name.
void TstReservaStore::periodChecks()
{
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    const auto p = ConsTempStore::checkPeriod(inicio, fim);
    QTEST(p ? p->message : QString(), "message");
    QTEST(p ? p->field : QString(), "field");
}

// The grid's first row holds headings and its last row is blank. printPropertyList returns the
// number of pages printed, here 1. Positions are in the printer's x units.
void TstReservaStore::propertyListPrint()
{
    QCOMPARE(ListHeaders::Temporada,
             QStringLiteral("ENDEREÇO                                                                           BAIRRO  "
                            "                     QTS.         CAPAC.  $ALTA      $MÉDIA      $BAIXA"));
    TableSource grid;
    grid.append({"", "Endereço", "Bairro", "Qts.", "Cap.", "Min.", "Diária A", "Diária M", "Diária B"});
    grid.append({"1", "Rua das Gaivotas  300 ", "Ingleses ", "3", "8", "3", "600,00 ", "450,50 ", "300,00 "});
    grid.append({"", "", "", "", "", "", "", "", ""});
    RecordingPagePrinter p;
    QCOMPARE(ConsTempStore::printPropertyList(p, grid), 1);
    const auto log = p.log();
    QCOMPARE(log->orientation(), PagePrinter::kLandscape);
    const PrintedText* title = log->find(QStringLiteral("LOCAÇÃO DE TEMPORADA"));
    QVERIFY(title);
    QCOMPARE(title->x, 5000.0);
    QCOMPARE(title->fontSize, 22.0);
    QVERIFY(log->find(QStringLiteral("Ingleses ")));
    QCOMPARE(log->find(QStringLiteral("Ingleses "))->x, 6500.0);
    QCOMPARE(log->find(QStringLiteral("300,00 "))->x, 13500.0);
    // "3" is both the room count and the minimum days. The check accepts either no "3" at all, or
    // a first "3" at x 9000.
    QVERIFY(!log->strings().contains(QStringLiteral("3")) || log->find(QStringLiteral("3"))->x == 9000.0);
    const PrintedText* footer = log->find(kTitulo + QStringLiteral(" página 1"));
    QVERIFY(footer);
    QVERIFY(footer->x <= 12000.0); // at 12000, or earlier when it would run past the edge
}

// The added rows, on property 1, are 30 (no client, so name, phone and total come from the row
// itself) and 31 (client 55, who does not exist). Row 32 is on property 2. The period printed runs
// from 12/12/2026 to 10/01/2027.
void TstReservaStore::occupationListPrint()
{
    Fixture f;
    // An old row that names its guest itself, one whose client is gone, and
    // a stay running from before the period to after it.
    QVERIFY(f.t.db.exec(Sql("INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto, nm_Cliente,"
                            " nu_Fone, qt_Dias, vl_Total) VALUES (30, 1, ?, ?, 1, 'Hóspede Antigo', '(48) 3333', 2, 1234.5)",
                            {QDate(2027, 1, 2), QDate(2027, 1, 4)})));
    QVERIFY(f.t.db.exec(Sql("INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto, cd_Cliente)"
                            " VALUES (31, 1, ?, ?, 2, 55)",
                            {QDate(2027, 1, 10), QDate(2027, 1, 12)})));
    QVERIFY(f.t.db.exec(Sql("INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto, cd_Cliente)"
                            " VALUES (32, 2, ?, ?, 2, 9)",
                            {QDate(2027, 1, 20), QDate(2027, 3, 12)})));
    RecordingPagePrinter p;
    // Stay 1 began on 10/12, before the period, and is still listed. Row 31 begins on 10/01, the
    // period's last day, and is listed as well.
    QVERIFY(ConsTempStore::printOccupation(p, f.t.db, 1, dez(12), QDate(2027, 1, 10)));
    const auto log = p.log();
    QCOMPARE(log->orientation(), PagePrinter::kPortrait);
    const PrintedText* title = log->find(QStringLiteral("LOCAÇÃO DE TEMPORADA"));
    QVERIFY(title);
    QCOMPARE(title->x, 3300.0);
    QCOMPARE(title->fontSize, 20.0);
    QCOMPARE(title->y, 800.0);
    QVERIFY(log->find(QStringLiteral("ENDEREÇO Rua das Gaivotas , 300 ")));
    QVERIFY(log->find(QStringLiteral("BAIRRO Ingleses , Florianópolis , SC ")));
    QVERIFY(log->find(QStringLiteral("PROPRIETÁRIO Ana Souza")));
    QVERIFY(log->find(ConsTempStore::kOccupationHeader));
    const QStringList s = log->strings();
    const int h = int(s.indexOf(ConsTempStore::kOccupationHeader));
    // After the column heading, the first row reads: dates, state text, tenant, 5 days and total
    // 3.000,00. The next row begins with stay 2's dates.
    QCOMPARE(s.mid(h + 1, 8), (QStringList{"10/12/2026", "15/12/2026", "Reservado", "Fernanda Lima", "5", "3.000,00", "15/12/2026",
                                            "20/12/2026"}));
    QVERIFY(s.contains(QStringLiteral("Hóspede Antigo")));
    QVERIFY(s.contains(QStringLiteral("(48) 3333")));
    QVERIFY(s.contains(QStringLiteral("1.234,50")));
    // A missing client prints "Não encontrado" in the name column, at x 4000.
    QVERIFY(s.contains(QStringLiteral("Não encontrado")));
    QVERIFY(s.contains(QStringLiteral("CONFIRMADO")));
    // Stays in state 2 print "CONFIRMADO", and stays in state 1 print "Reservado".
    QCOMPARE(log->find(QStringLiteral("CONFIRMADO"))->x, 2500.0);
    QCOMPARE(log->find(QStringLiteral("Não encontrado"))->x, 4000.0);
    QCOMPARE(log->find(QStringLiteral("1.234,50"))->x, 10600.0);
    QVERIFY(!s.contains(QStringLiteral("20/01/2027"))); // another property's stay
    const PrintedText* footer = log->find(kTitulo + QStringLiteral(" página 1"));
    QVERIFY(footer);
    QCOMPARE(footer->x, 6000.0);
    // ended shows the print job was finished after the footer.
    QVERIFY(log->ended());

    // A stay that begins before the period and ends after it is listed too.
    RecordingPagePrinter q;
    // Row 32 runs from 20/01 to 12/03/2027, covering the whole of February, so it is listed.
    QVERIFY(ConsTempStore::printOccupation(q, f.t.db, 2, QDate(2027, 2, 1), QDate(2027, 2, 28)));
    QVERIFY(q.log()->strings().contains(QStringLiteral("20/01/2027")));
    // Nothing in the period: heading and footer only.
    RecordingPagePrinter e;
    // The call still returns true, and prints the heading and page-1 footer with no rows.
    QVERIFY(ConsTempStore::printOccupation(e, f.t.db, 1, QDate(2030, 1, 1), QDate(2030, 1, 31)));
    QVERIFY(!e.log()->strings().contains(QStringLiteral("Reservado")));
    QVERIFY(e.log()->find(kTitulo + QStringLiteral(" página 1")));
}

// 35 one-night stays start every two days from 01/01/2027. Stay i begins i × 2 days later, so the
// 35th begins on day 68, 10/03/2027.
void TstReservaStore::occupationListPages()
{
    Fixture f;
    QVERIFY(f.t.db.exec(Sql("DELETE FROM RES_TEMPORADA")));
    for (int i = 0; i < 35; ++i)
        QVERIFY(f.t.db.exec(Sql("INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto, cd_Cliente)"
                                " VALUES (?, 1, ?, ?, 1, 9)",
                                {i + 1, QDate(2027, 1, 1).addDays(2 * i), QDate(2027, 1, 2).addDays(2 * i)})));
    RecordingPagePrinter p;
    QVERIFY(ConsTempStore::printOccupation(p, f.t.db, 1, QDate(2027, 1, 1), QDate(2027, 12, 31)));
    const auto log = p.log();
    // 34 stays on the first page; the 35th after the break, under the
    // shorter title; no footer at the break, the last page's number at the end.
    QVERIFY(!log->find(kTitulo + QStringLiteral(" página 1")));
    // Continuation pages use the shorter title, at x 4000 and size 22.
    const PrintedText* cont = log->find(QStringLiteral("LOCAÇÃO TEMPORADA"));
    QVERIFY(cont);
    QCOMPARE(cont->x, 4000.0);
    QCOMPARE(cont->fontSize, 22.0);
    QCOMPARE(log->textsOnPage(2).size() > 0, true);
    QVERIFY(log->find(QStringLiteral("ENDEREÇO ")));
    // The column headings on every page.
    QVERIFY(log->stringsOnPage(1).contains(ConsTempStore::kOccupationHeader));
    const QStringList second = log->stringsOnPage(2);
    const int heading = int(second.indexOf(ConsTempStore::kOccupationHeader));
    QVERIFY2(heading >= 0, qPrintable(second.join('|')));
    // The first row under page 2's heading is the 35th stay, which shows the break came after 34.
    QCOMPARE(second.value(heading + 1), QDate(2027, 1, 1).addDays(68).toString(QStringLiteral("dd/MM/yyyy")));
    const PrintedText* last = log->find(QDate(2027, 1, 1).addDays(68).toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY(last);
    QCOMPARE(last->page, 2);
    // The footer is printed once, at the end, with the last page's number.
    QVERIFY(log->find(kTitulo + QStringLiteral(" página 2")));
}

// With exactly two arguments, "--reserve" and a path, the binary acts as the second workstation
// and returns reserveMain's code without running any test. Any other command line runs every slot.
int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--reserve") == 0) {
        QCoreApplication app(argc, argv);
        // The path is decoded from the local 8-bit encoding the process received it in.
        return reserveMain(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TstReservaStore t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_reservastore.moc"
