// The lease store without widgets: loading, the save checks, the save with
// its schedule, same-day corrections, later versions, the property's rent,
// cancelling and ending, and the open-instalment check.
// zorva-test: both engines
#include "LeaseFixture.h"

#include "leases/ContaPendentes.h"

#include <functional>

using namespace zorva;
using namespace leasetest;

namespace {

// Fixed "today" passed to every load, save and cancel, so versions stamped with the save's day
// (dt_Movto) and the checks that compare against the current day give the same results on each
// run.
const QDate kToday(2026, 12, 12);

// Per-test database. ok becomes true only when the temporary database opened and seed filled it.
// Because && short-circuits, seed is never called when t.ok is false. Members are built in
// declaration order, so seams exist before the database is created.
struct Fixture {
    test::SeamGuard seams;
    test::TempDb t;
    bool ok = false;
    Fixture() { ok = t.ok && seed(t.db); }
    Database& db() { return t.db; }
};

// Declares the fixture in the calling test and skips the test when no PostgreSQL is configured.
// Otherwise it fails the test if opening or seeding failed. QSKIP and QVERIFY return from the
// enclosing function, so the macro must sit in the test body itself, after any QFETCH.
#define FIXTURE(f)                                                                                              \
    Fixture f;                                                                                                  \
    if (f.t.unavailable)                                                                                        \
        QSKIP("PostgreSQL not configured");                                                                     \
    QVERIFY(f.ok)

// Saves the form for property 1 with owner 7, the owner loadNew reports for property 1. It prints
// the store's error when the outcome is not Saved, but still returns the result. The caller's
// QCOMPARE on the outcome is what fails the test.
SaveResult saveOk(Database& db, const LeaseForm& form, const QDate& today = kToday)
{
    const SaveResult r = LocacaoStore::save(db, form, 1, 7, today);
    if (r.outcome != SaveOutcome::Saved)
        qWarning("save: %s", qPrintable(r.error));
    return r;
}

// Marks one instalment of property 1 as paid by the tenant on the given date, with code 2 in both
// payment-state columns. If the UPDATE fails, QVERIFY records the failure and returns only from
// this helper. The calling test goes on but is reported failed.
void payTenant(Database& db, int sqPagto, const QDate& when)
{
    QVERIFY(db.exec(Sql("UPDATE ALUGUEL SET dt_DataPgtoRealInq = ?, cd_Pagtoinq = 2, cd_Pagtoprop = 2"
                        " WHERE cd_Imovel = 1 AND sq_Pagto = ?",
                        {when, sqPagto})));
}

} // namespace

// Each slot builds its own fixture, so no test depends on rows another left behind. Each _data
// slot feeds the slot of the same name one row at a time.
class TstLocacaoStore : public QObject {
    Q_OBJECT
private slots:
    void loadNewShowsPropertyOwnerAndRent();
    void loadWithoutOwner();
    void choicesLeaveOutTheOwner();
    void checksInOrder_data();
    void checksInOrder();
    void refusedFormsWriteNothing();
    void contractualRent_data();
    void contractualRent();
    void leavingChecks_data();
    void leavingChecks();
    void newLeaseSchedules_data();
    void newLeaseSchedules();
    void newLeaseRows();
    void thirtyFirstOfJanuary();
    void sameDayExtension();
    void sameDayExtensionWithNewPayDay();
    void sameDayShortening();
    void keptEndAddsNoSecondInstalmentInAMonth();
    void laterDayAddsAVersion();
    void propertyRentFollowsTheVersion();
    void loadActiveShowsTheTermsInForce();
    void loadActiveWithoutLeaseOrVersion();
    void startFixedOnceNothingIsOpen();
    void newLeaseOnALeasedPropertyIsRefused();
    void endedMeanwhileIsRefused();
    void failureHalfWayLeavesNothing();
    void cancelStartedTodayWithOpenScheduleEnds();
    void cancelRemovesOnlyWhenNothingOpenAndNothingPaid();
    void cancelNeverDeletesAPayment();
    void cancelEarlierLeaseEnds();
    void cancelOtherCases();
    void contaPendentes_data();
    void contaPendentes();
};

void TstLocacaoStore::loadNewShowsPropertyOwnerAndRent()
{
    FIXTURE(f);
    // Property 1 carries a rent of 900 with a 10% bonus. The contractual rent shown is 900 / (1 −
    // 0.10) = 1000, and the contract date defaults to today. The trailing spaces on the money
    // texts are part of the expected format.
    const LeaseView v = LocacaoStore::loadNew(f.db(), 1, kToday);
    QVERIFY(v.propertyFound);
    QVERIFY(v.messages.isEmpty());
    QCOMPARE(v.endereco, QStringLiteral("Rua Bocaiúva  1250 "));
    QCOMPARE(v.proprietario, QStringLiteral("Ana Souza"));
    QCOMPARE(v.owner, 7);
    QCOMPARE(v.finalidade, 1);
    QCOMPARE(v.alugBonif, QStringLiteral("900,00 "));
    QCOMPARE(v.bonific, QStringLiteral("10"));
    QCOMPARE(v.aluguel, QStringLiteral("1.000,00 "));
    QCOMPARE(v.dtContrato, QStringLiteral("12/12/2026"));
    // A property without rent shows none, and the save refuses it later.
    const LeaseView none = LocacaoStore::loadNew(f.db(), 3, kToday);
    QVERIFY(none.propertyFound);
    QVERIFY(none.alugBonif.isEmpty() && none.aluguel.isEmpty());
}

void TstLocacaoStore::loadWithoutOwner()
{
    FIXTURE(f);
    for (bool active : {false, true}) {
        // Both loads of property 2 must report the same database message exactly once, as the
        // first message, and leave the address empty.
        const LeaseView v = active ? LocacaoStore::loadActive(f.db(), 2, kToday) : LocacaoStore::loadNew(f.db(), 2, kToday);
        QVERIFY(!v.propertyFound);
        QCOMPARE(v.messages.first(), LocacaoStore::kMsgBaseDados);
        QCOMPARE(v.messages.count(LocacaoStore::kMsgBaseDados), 1);
        QVERIFY(v.endereco.isEmpty());
    }
}

void TstLocacaoStore::choicesLeaveOutTheOwner()
{
    FIXTURE(f);
    ClientChoices c;
    // Loading with owner 7 leaves code 7 out, so rowOf gives -1 for it. The three remaining
    // clients can be found by code, and each row gives the name under DisplayRole and the code
    // under UserRole.
    QVERIFY(c.load(f.db(), 7));
    QCOMPARE(c.count(), 3);
    QCOMPARE(c.rowOf(7), -1);
    QStringList names;
    for (int i = 0; i < c.count(); ++i)
        names << c.name(i);
    // Ordered by name as the database orders it.
    QVERIFY(names.contains(QStringLiteral("Bruno Lima")) && names.contains(QStringLiteral("Carla Dias")));
    QCOMPARE(c.code(c.rowOf(9)), 9);
    QCOMPARE(c.data(c.index(c.rowOf(8)), Qt::DisplayRole).toString(), QStringLiteral("Bruno Lima"));
    QCOMPARE(c.data(c.index(c.rowOf(8)), Qt::UserRole).toInt(), 8);
}

void TstLocacaoStore::checksInOrder_data()
{
    // Each row applies one or more changes to a valid form and names the single message and field
    // the check must report. Rows with two breaks, such as "rent before tenant", pin the order:
    // the earlier check's message wins. An empty message means the form must pass.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("no rent") << "rent=" << LocacaoStore::kMsgSemAluguel << "";
    QTest::newRow("rent 0") << "rent=0,00" << LocacaoStore::kMsgSemAluguel << "";
    QTest::newRow("bonus 100") << "bonus=100" << LocacaoStore::kMsgSemAluguel << "";
    QTest::newRow("bonus 150") << "bonus=150" << LocacaoStore::kMsgSemAluguel << "";
    QTest::newRow("rent before tenant") << "rent=|tenant=0" << LocacaoStore::kMsgSemAluguel << "";
    QTest::newRow("no tenant") << "tenant=0" << LocacaoStore::kMsgLocador << "cboCliente";
    QTest::newRow("tenant before guarantor") << "tenant=0|guarantor=0" << LocacaoStore::kMsgLocador << "cboCliente";
    QTest::newRow("tenant is guarantor") << "guarantor=8" << LocacaoStore::kMsgMesmaPessoa << "CboFiador";
    QTest::newRow("no start") << "start=" << LocacaoStore::kMsgDatas << "txtDtContrato";
    QTest::newRow("no end") << "end=" << LocacaoStore::kMsgDatas << "txtDtTermino";
    QTest::newRow("dates before day") << "end=|day=" << LocacaoStore::kMsgDatas << "txtDtTermino";
    QTest::newRow("no payment day") << "day=" << LocacaoStore::kMsgInformeDia << "txtDiaPgto";
    // With corrente, a payment day before the start's day (5 against a start on the 10th) is
    // refused. The "seguinte" row below shows the same day passes when the first instalment falls
    // in the next month.
    QTest::newRow("corrente, day before the start's") << "day=5" << LocacaoStore::kMsgCompetencia << "txtDiaPgto";
    // Day 0 reports the invalid-day message, not the competence one, even though 0 is also before
    // the start's day.
    QTest::newRow("payment day 0") << "day=0" << LocacaoStore::kMsgDiaInvalido << "txtDiaPgto";
    QTest::newRow("payment day 32") << "day=32" << LocacaoStore::kMsgDiaInvalido << "txtDiaPgto";
    QTest::newRow("payment day ab") << "day=ab" << LocacaoStore::kMsgDiaInvalido << "txtDiaPgto";
    // 30/02/2024 here and 31/04/2000 below are not calendar dates, so parsing must reject them
    // rather than roll them over.
    QTest::newRow("start 30/02/2024") << "start=30/02/2024" << LocacaoStore::kMsgDtContrato << "txtDtContrato";
    QTest::newRow("end not a date") << "end=31/04/2000" << LocacaoStore::kMsgDtTermino << "txtDtTermino";
    QTest::newRow("end before the start") << "end=01/03/1999" << LocacaoStore::kMsgTerminoAntes << "txtDtTermino";
    // The end must be strictly after the start: an equal date is refused just like an earlier one.
    QTest::newRow("end on the start") << "end=10/03/1999" << LocacaoStore::kMsgTerminoAntes << "txtDtTermino";
    QTest::newRow("deposit abc") << "deposit=abc" << LocacaoStore::kMsgCaucao << "txtCaucao";
    QTest::newRow("late fine abc") << "late=abc" << LocacaoStore::kMsgMultaAtraso << "txtMultaAtraso";
    QTest::newRow("end fine 1,2,3") << "endfine=1,2,3" << LocacaoStore::kMsgMultaResc << "txtMultaResc";
    QTest::newRow("late interest abc") << "interest=abc" << LocacaoStore::kMsgJurosAtraso << "txtJurosAtraso";
    // Interest is accepted only as a number in range: 120 and -1 fail, while 1,5 with a decimal
    // comma passes.
    QTest::newRow("late interest 120") << "interest=120" << LocacaoStore::kMsgJurosAtraso << "txtJurosAtraso";
    QTest::newRow("late interest -1") << "interest=-1" << LocacaoStore::kMsgJurosAtraso << "txtJurosAtraso";
    QTest::newRow("late interest 1,5 passes") << "interest=1,5" << QString() << "";
    QTest::newRow("deposit 1.500,00 passes") << "deposit=1.500,00" << QString() << "";
    QTest::newRow("no guarantor passes") << "guarantor=0" << QString() << "";
    QTest::newRow("seguinte with day 5 passes") << "day=5|seguinte" << QString() << "";
    QTest::newRow("guarantee on lines passes") << "guarantee=Fiança\nImóvel em garantia" << QString() << "";
}

void TstLocacaoStore::checksInOrder()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(QString, field);
    LeaseForm form = newForm();
    // Changes are split on '|', then each on its first '=', so section(1) keeps any later '=' in
    // the value. "seguinte" has no '=' and only clears compet. Unknown keys change nothing.
    for (const QString& c : change.split(QLatin1Char('|'))) {
        const QString key = c.section(QLatin1Char('='), 0, 0);
        const QString value = c.section(QLatin1Char('='), 1);
        if (key == QLatin1String("rent")) form.alugBonif = value;
        else if (key == QLatin1String("bonus")) form.bonific = value;
        else if (key == QLatin1String("tenant")) form.tenant = value.toInt();
        else if (key == QLatin1String("guarantor")) form.guarantor = value.toInt();
        else if (key == QLatin1String("start")) form.dtContrato = value;
        else if (key == QLatin1String("end")) form.dtTermino = value;
        else if (key == QLatin1String("day")) form.diaPgto = value;
        else if (key == QLatin1String("deposit")) form.caucao = value;
        else if (key == QLatin1String("late")) form.multaAtraso = value;
        else if (key == QLatin1String("endfine")) form.multaResc = value;
        else if (key == QLatin1String("interest")) form.jurosAtraso = value;
        else if (key == QLatin1String("guarantee")) form.garantia = value;
        else if (key == QLatin1String("seguinte")) form.compet = false;
    }
    // check yields something that tests false when the form passes. Otherwise it yields the first
    // problem's message, the field to focus and the icon.
    const auto p = LocacaoStore::check(form);
    if (message.isEmpty()) {
        QVERIFY2(!p, p ? qPrintable(p->message) : "");
        return;
    }
    QVERIFY(p);
    QCOMPARE(p->message, message);
    QCOMPARE(p->field, field);
    // Only these three messages must carry the exclamation icon; the icon is not checked for other
    // rows.
    if (message == LocacaoStore::kMsgSemAluguel || message == LocacaoStore::kMsgTerminoAntes
        || message == LocacaoStore::kMsgDtTermino)
        QCOMPARE(p->icon, MsgIcon::Exclamation);
}

void TstLocacaoStore::refusedFormsWriteNothing()
{
    FIXTURE(f);
    // A text snapshot of the whole database, taken before any save and compared after each refused
    // one.
    const QString before = snapshot(f.db());
    // Even handed to the save, a form the checks refuse writes nothing.
    const std::function<void(LeaseForm&)> changes[] = {
        [](LeaseForm& x) { x.bonific = QStringLiteral("100"); },
        [](LeaseForm& x) { x.tenant = 0; },
        [](LeaseForm& x) { x.guarantor = x.tenant; },
        [](LeaseForm& x) { x.diaPgto = QStringLiteral("32"); },
        [](LeaseForm& x) { x.dtContrato = QStringLiteral("30/02/2024"); },
        [](LeaseForm& x) { x.dtTermino = QStringLiteral("01/01/1999"); },
        [](LeaseForm& x) { x.diaPgto = QStringLiteral("5"); },
        [](LeaseForm& x) { x.caucao = QStringLiteral("abc"); },
    };
    // Each change breaks one rule also covered by checksInOrder. check must refuse it, save must
    // still return Failed, and the snapshot must stay equal, so the save refuses before writing
    // anything.
    for (const auto& change : changes) {
        LeaseForm form = newForm();
        change(form);
        QVERIFY(LocacaoStore::check(form));
        QCOMPARE(LocacaoStore::save(f.db(), form, 1, 7, kToday).outcome, SaveOutcome::Failed);
        QCOMPARE(snapshot(f.db()), before);
    }
}

void TstLocacaoStore::contractualRent_data()
{
    // The expected figures fit rent / (1 − bonus/100) rounded to cents: 1000 / 0.97 = 1030.927…
    // gives 1.030,93, and 950 / 0.975 = 974.358… gives 974,36. A bonus of 100 would divide by zero
    // and, like unreadable input or an empty rent, yields an empty text. An empty bonus counts as
    // 0.
    QTest::addColumn<QString>("rent");
    QTest::addColumn<QString>("bonus");
    QTest::addColumn<QString>("shown");
    QTest::newRow("10%") << "900,00 " << "10" << "1.000,00 ";
    QTest::newRow("no bonus") << "1.600,00" << "0" << "1.600,00 ";
    QTest::newRow("empty bonus counts as 0") << "1.600,00" << "" << "1.600,00 ";
    QTest::newRow("rounded to cents") << "1.000,00" << "3" << "1.030,93 ";
    QTest::newRow("decimal rate") << "950,00" << "2,5" << "974,36 ";
    QTest::newRow("bonus 100") << "900,00" << "100" << "";
    QTest::newRow("rent unreadable") << "abc" << "10" << "";
    QTest::newRow("rate unreadable") << "900,00" << "x" << "";
    QTest::newRow("no rent") << "" << "10" << "";
}

void TstLocacaoStore::contractualRent()
{
    QFETCH(QString, rent);
    QFETCH(QString, bonus);
    QFETCH(QString, shown);
    QCOMPARE(LocacaoStore::contractualText(rent, bonus), shown);
}

void TstLocacaoStore::leavingChecks_data()
{
    // Each row names the single-field check to run (day, start or end), the start the end check
    // compares against, the typed text, and the expected message, which is empty when the text is
    // accepted.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // An empty day passes this check even though the full form check refuses it. An empty start
    // does not pass.
    QTest::newRow("day empty passes") << "day" << "" << "" << "";
    QTest::newRow("day 31") << "day" << "" << "31" << "";
    QTest::newRow("day 1") << "day" << "" << "1" << "";
    QTest::newRow("day 0") << "day" << "" << "0" << LocacaoStore::kMsgDiaInvalido;
    QTest::newRow("day 32") << "day" << "" << "32" << LocacaoStore::kMsgDiaInvalido;
    QTest::newRow("day ab") << "day" << "" << "ab" << LocacaoStore::kMsgDiaInvalido;
    QTest::newRow("start ok") << "start" << "" << "10/03/1999" << "";
    QTest::newRow("start 30/02/2024") << "start" << "" << "30/02/2024" << LocacaoStore::kMsgDtContrato;
    QTest::newRow("start empty") << "start" << "" << "" << LocacaoStore::kMsgDtContrato;
    QTest::newRow("end later") << "end" << "10/03/1999" << "10/03/2000" << "";
    QTest::newRow("end not a date") << "end" << "10/03/1999" << "abc" << LocacaoStore::kMsgDtTermino;
    QTest::newRow("end on the start") << "end" << "10/03/1999" << "10/03/1999" << LocacaoStore::kMsgTerminoAntes;
    QTest::newRow("end before") << "end" << "10/03/1999" << "09/03/1999" << LocacaoStore::kMsgTerminoAntes;
    // When the start cannot be read, the end check has nothing to compare with and returns no
    // message.
    QTest::newRow("end with a bad start") << "end" << "xx" << "09/03/1999" << "";
}

void TstLocacaoStore::leavingChecks()
{
    QFETCH(QString, box);
    QFETCH(QString, start);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const QString got = box == QLatin1String("day") ? LocacaoStore::checkDiaPgto(text)
        : box == QLatin1String("start")             ? LocacaoStore::checkDtContrato(text)
                                                    : LocacaoStore::checkDtTermino(start, text);
    QCOMPARE(got, message);
}

void TstLocacaoStore::newLeaseSchedules_data()
{
    // With the start on 10/03/1999, corrente puts the first instalment in the start's month and
    // seguinte in the following month, on the payment day.
    QTest::addColumn<int>("payDay");
    QTest::addColumn<bool>("corrente");
    QTest::addColumn<QDate>("first");
    QTest::newRow("day 10, corrente") << 10 << true << d("10/03/1999");
    QTest::newRow("day 10, seguinte") << 10 << false << d("10/04/1999");
    QTest::newRow("day 5, seguinte") << 5 << false << d("05/04/1999");
    QTest::newRow("day 15, seguinte") << 15 << false << d("15/04/1999");
    QTest::newRow("day 15, corrente") << 15 << true << d("15/03/1999");
}

void TstLocacaoStore::newLeaseSchedules()
{
    QFETCH(int, payDay);
    QFETCH(bool, corrente);
    QFETCH(QDate, first);
    FIXTURE(f);
    LeaseForm form = newForm();
    form.diaPgto = QString::number(payDay);
    form.compet = corrente;
    const SaveResult r = saveOk(f.db(), form);
    QCOMPARE(r.outcome, SaveOutcome::Saved);
    // A first save creates lease 1 and its first version, and schedules 12 instalments numbered 1
    // to 12 under the version dated today.
    QVERIFY(r.created && r.newVersion);
    QCOMPARE(r.sqLocacao, 1);
    QCOMPARE(r.added, 12);
    QCOMPARE(dues(f.db(), 1, 1), monthly(first, 12, payDay));
    QCOMPARE(seqs(f.db(), 1, 1, kToday), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

void TstLocacaoStore::newLeaseRows()
{
    FIXTURE(f);
    LeaseForm form = newForm();
    // guarantor 0 means no guarantor; the version row below stores it as 0.
    form.guarantor = 0;
    form.caucao = QStringLiteral("1.500,00");
    form.garantia = QStringLiteral("Caução de dois aluguéis\nDepositada em conta");
    QCOMPARE(saveOk(f.db(), form).outcome, SaveOutcome::Saved);

    // The lease row takes start and tenant from the form and the owner from the save's argument.
    // It stays open, with dt_Desocup null.
    RecordSet l = f.db().query(Sql("SELECT * FROM LOCACAO"));
    QCOMPARE(l.recordCount(), 1);
    QCOMPARE(l.intValue("cd_Imovel"), 1);
    QCOMPARE(l.intValue("sq_Locacao"), 1);
    QCOMPARE(l.date("dt_Locacao"), d("10/03/1999"));
    QCOMPARE(l.intValue("cd_Inquilino"), 8);
    QCOMPARE(l.intValue("cd_Prop"), 7);
    QVERIFY(l.isNull("dt_Desocup"));

    // The version is dated with the save's day. It holds the contractual 1000 derived from 900 at
    // 10%, the property's 900, the rates, the day, the competence flag, the end and the guarantee
    // text with its line break kept.
    RecordSet m = f.db().query(Sql("SELECT * FROM MOV_LOCACAO"));
    QCOMPARE(m.recordCount(), 1);
    QCOMPARE(m.date("dt_Movto"), kToday);
    QCOMPARE(m.intValue("cd_Fiador"), 0); // no guarantor is stored as 0
    QCOMPARE(m.money("vl_Locacao"), Money::fromInt(1000));
    QCOMPARE(m.money("vl_Imovel"), Money::fromInt(900));
    QCOMPARE(m.doubleValue("tx_Bonificacao"), 10.0);
    QCOMPARE(m.money("vl_Caucao"), Money::fromInt(1500));
    QCOMPARE(m.doubleValue("tx_Atraso"), 10.0);
    QCOMPARE(m.doubleValue("tx_Rescisao"), 20.0);
    QCOMPARE(m.intValue("dt_DiaPagto"), 10);
    QVERIFY(m.flag("op_Compet"));
    QCOMPARE(m.date("dt_Termino"), d("10/03/2000"));
    QCOMPARE(m.text("de_Garantia"), QStringLiteral("Caução de dois aluguéis\nDepositada em conta"));

    // Each instalment: the version, state 0, every other column empty.
    RecordSet a = f.db().query(Sql("SELECT * FROM ALUGUEL ORDER BY sq_Pagto"));
    QCOMPARE(a.recordCount(), 12);
    for (; a.hasCurrent(); a.moveNext()) {
        QCOMPARE(a.date("dt_Movto"), kToday);
        QCOMPARE(a.intValue("cd_Pagtoinq"), 0);
        // The state must be stored as a real 0, not null.
        QCOMPARE(a.value("cd_Pagtoinq").isNull(), false);
        for (const char* c : {"cd_Pagtoprop", "dt_DataPgtoRealInq", "dt_DataPgtoRealProp", "dt_InicioPeriodo",
                              "dt_FimPeriodo", "vl_aluguelInq", "vl_aluguelprop", "tx_Comissao", "vl_Adminprop",
                              "vl_Admininq", "vl_Iptuinq", "vl_Iptu_prop", "vl_Diversoinq", "vl_Diversoprop",
                              "de_Mensageminq", "de_Mensagemprop"})
            QVERIFY2(a.isNull(QString::fromLatin1(c)), c);
    }
    // The property's rent equals the version's: no history row.
    QCOMPARE(f.t.count("VALOR_IMOVEL"), 0);
}

void TstLocacaoStore::thirtyFirstOfJanuary()
{
    FIXTURE(f);
    LeaseForm form = newForm();
    // With a start on 31 January and day 31, the first instalment is the start day itself.
    // February has no 31st, so the next falls on 28/02/1999 and later ones stay on the 28th: 1 +
    // 12 = 13 dates in all.
    form.dtContrato = QStringLiteral("31/01/1999");
    form.dtTermino = QStringLiteral("31/01/2000");
    form.diaPgto = QStringLiteral("31");
    QCOMPARE(saveOk(f.db(), form).outcome, SaveOutcome::Saved);
    QList<QDate> expected{d("31/01/1999")};
    expected += monthly(d("28/02/1999"), 12, 28); // 28/01/2000 is before the end
    QCOMPARE(dues(f.db(), 1, 1), expected);
}

void TstLocacaoStore::sameDayExtension()
{
    FIXTURE(f);
    QCOMPARE(saveOk(f.db(), newForm()).outcome, SaveOutcome::Saved);
    // Paying instalment 1 first shows that the extension leaves existing rows and their payments
    // untouched.
    payTenant(f.db(), 1, d("08/03/1999"));
    LeaseForm form = newForm();
    form.sqLocacao = 1; // the screen stays on the lease it stored
    form.dtTermino = QStringLiteral("10/03/2001");
    const SaveResult r = saveOk(f.db(), form);
    QCOMPARE(r.outcome, SaveOutcome::Saved);
    // Same day as the version and the same lease, so the save corrects the version in place: no
    // new lease, no new version, one MOV_LOCACAO row. It adds the 12 instalments between the old
    // end and the new one.
    QVERIFY(!r.created && !r.newVersion && !r.shortened);
    QCOMPARE(r.added, 12);
    QCOMPARE(f.t.count("MOV_LOCACAO"), 1);
    // The date is read as text and cut to its first ten characters, the yyyy-mm-dd part, so any
    // time part the driver returns is ignored.
    QCOMPARE(f.db().scalar(Sql("SELECT dt_Termino FROM MOV_LOCACAO")).toString().left(10), QStringLiteral("2001-03-10"));
    // 10/03/1999 .. 10/02/2000, then 10/03/2000 .. 10/02/2001, numbered on.
    QCOMPARE(dues(f.db(), 1, 1), monthly(d("10/03/1999"), 24, 10));
    QCOMPARE(seqs(f.db(), 1, 1, kToday).last(), 24);
}

void TstLocacaoStore::sameDayExtensionWithNewPayDay()
{
    FIXTURE(f);
    QCOMPARE(saveOk(f.db(), newForm()).outcome, SaveOutcome::Saved);
    payTenant(f.db(), 1, d("08/03/1999"));
    // A row of another kind keeps its payment date.
    QVERIFY(f.db().exec(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento, cd_Pagtoinq,"
                            " dt_DataPgtoRealProp) VALUES (1, 1, 13, ?, ?, 3, ?)",
                            {kToday, d("03/05/1999"), d("03/05/1999")})));
    LeaseForm form = newForm();
    form.sqLocacao = 1;
    form.dtTermino = QStringLiteral("10/03/2001");
    // The payment day changes from 10 to 31. The 11 unpaid instalments move (moved = 11) and the
    // paid first row stays.
    form.diaPgto = QStringLiteral("31");
    const SaveResult r = saveOk(f.db(), form);
    QCOMPARE(r.outcome, SaveOutcome::Saved);
    QCOMPARE(r.moved, 11);
    RecordSet a = f.db().query(Sql("SELECT sq_Pagto, dt_Vencimento FROM ALUGUEL ORDER BY sq_Pagto"));
    QList<QDate> got;
    for (; a.hasCurrent(); a.moveNext())
        got << a.date("dt_Vencimento");
    // The paid row stays on the 10th, the unpaid ones move to the last day
    // of their own month (computed on the date), the other-charges row stays.
    QList<QDate> expected{d("10/03/1999")};
    // Index 11 of got is the February 2000 instalment. The last day of that month is 29/02/2000
    // because 2000 is a leap year, which the final check pins.
    expected += monthly(d("30/04/1999"), 11, 31);
    expected << d("03/05/1999");
    // The continuation from the old end's month: 31/03/2000, then by month
    // addition the 30th, and 28/02/2001.
    expected << d("31/03/2000");
    // 31/03/2000, ten rows on the 30th (April 2000 to January 2001) and 28/02/2001 make the 12
    // instalments added up to the new end.
    expected += monthly(d("30/04/2000"), 10, 30);
    expected << d("28/02/2001");
    QCOMPARE(got, expected);
    QCOMPARE(got.at(11), d("29/02/2000"));
}

void TstLocacaoStore::sameDayShortening()
{
    FIXTURE(f);
    QCOMPARE(saveOk(f.db(), newForm()).outcome, SaveOutcome::Saved);
    // A payment recorded on a row after the new end stays (payments are never deleted).
    payTenant(f.db(), 10, d("09/12/1999"));
    LeaseForm form = newForm();
    form.sqLocacao = 1;
    // The new end keeps March to September 1999 (7 rows). Of the five rows after it, row 10
    // (10/12/1999) is paid and stays, so 4 are removed and none added.
    form.dtTermino = QStringLiteral("10/09/1999");
    const SaveResult r = saveOk(f.db(), form);
    QCOMPARE(r.outcome, SaveOutcome::Saved);
    QVERIFY(r.shortened);
    QCOMPARE(r.added, 0);
    QCOMPARE(r.removed, 4);
    QList<QDate> expected = monthly(d("10/03/1999"), 7, 10);
    expected << d("10/12/1999");
    QCOMPARE(dues(f.db(), 1, 1), expected);
    // The end of the version follows.
    QCOMPARE(LocacaoStore::loadActive(f.db(), 1, kToday).dtTermino, QStringLiteral("10/09/1999"));
}

void TstLocacaoStore::keptEndAddsNoSecondInstalmentInAMonth()
{
    FIXTURE(f);
    // End 20/03/2000, day 15: the last instalment falls in the end's month.
    LeaseForm form = newForm();
    form.dtTermino = QStringLiteral("20/03/2000");
    form.diaPgto = QStringLiteral("15");
    QCOMPARE(saveOk(f.db(), form).outcome, SaveOutcome::Saved);
    // 13 instalments from 15/03/1999 to 15/03/2000, since the 15th is before the 20 March end.
    QCOMPARE(dues(f.db(), 1, 1), monthly(d("15/03/1999"), 13, 15));
    form.sqLocacao = 1;
    form.multaAtraso = QStringLiteral("2,00"); // a correction that keeps the end
    const SaveResult r = saveOk(f.db(), form);
    QCOMPARE(r.outcome, SaveOutcome::Saved);
    // Re-saving with the end unchanged adds nothing, so March 2000 does not get a second
    // instalment.
    QCOMPARE(r.added, 0);
    QCOMPARE(dues(f.db(), 1, 1), monthly(d("15/03/1999"), 13, 15));
    // Extending it then continues with April.
    form.dtTermino = QStringLiteral("20/05/2000");
    // The new end 20/05/2000 adds the 15 April and 15 May instalments: 2 rows, 15 in all.
    QCOMPARE(saveOk(f.db(), form).added, 2);
    QCOMPARE(dues(f.db(), 1, 1), monthly(d("15/03/1999"), 15, 15));
}

void TstLocacaoStore::laterDayAddsAVersion()
{
    FIXTURE(f);
    const QDate first = d("01/03/1999");
    // The first version is dated 01/03/1999, and the two payments go on its rows 1 and 2.
    QCOMPARE(saveOk(f.db(), newForm(), first).outcome, SaveOutcome::Saved);
    payTenant(f.db(), 1, d("10/03/1999"));
    payTenant(f.db(), 2, d("10/04/1999"));

    const QDate later = d("20/04/1999");
    // Loading and saving changed terms on a later day creates a second version dated that day
    // instead of correcting the first. The lease row stays single.
    LeaseView v = LocacaoStore::loadActive(f.db(), 1, later);
    QVERIFY(v.leaseFound && v.versionFound);
    LeaseForm form = activeForm(v);
    // 990 at the unchanged 10% bonus gives a contractual 990 / 0.9 = 1100, checked at the end.
    form.alugBonif = QStringLiteral("990,00");
    form.dtTermino = QStringLiteral("10/03/2001");
    const SaveResult r = saveOk(f.db(), form, later);
    QCOMPARE(r.outcome, SaveOutcome::Saved);
    QVERIFY(r.newVersion && !r.created);
    // The new version gets its whole schedule from the start to the new end, 24 instalments,
    // numbered 13 to 36 after the first version's 12.
    QCOMPARE(r.added, 24);
    QCOMPARE(f.t.count("MOV_LOCACAO"), 2);
    QCOMPARE(f.t.count("LOCACAO"), 1);
    // The new version's whole schedule from the start, numbered after the first version's.
    QCOMPARE(dues(f.db(), 1, 1, later), monthly(d("10/03/1999"), 24, 10));
    QCOMPARE(seqs(f.db(), 1, 1, later).first(), 13);
    QCOMPARE(seqs(f.db(), 1, 1, later).last(), 36);
    // The first version keeps its rows and payments.
    QCOMPARE(dues(f.db(), 1, 1, first), monthly(d("10/03/1999"), 12, 10));
    // Only the two payments made on the first version exist; the new version's rows start unpaid.
    QCOMPARE(f.t.count("ALUGUEL", Sql("dt_DataPgtoRealInq IS NOT NULL")), 2);
    // The terms in force are the new version's.
    v = LocacaoStore::loadActive(f.db(), 1, later);
    QCOMPARE(v.dtMovto, later);
    QCOMPARE(v.alugBonif, QStringLiteral("990,00"));
    QCOMPARE(v.aluguel, QStringLiteral("1.100,00"));
}

void TstLocacaoStore::propertyRentFollowsTheVersion()
{
    FIXTURE(f);
    QCOMPARE(saveOk(f.db(), newForm()).outcome, SaveOutcome::Saved);
    QCOMPARE(f.t.count("VALOR_IMOVEL"), 0);

    LeaseView v = LocacaoStore::loadActive(f.db(), 1, kToday);
    LeaseForm form = activeForm(v);
    // 950 at 5% still gives 950 / 0.95 = 1000, so the version's contractual rent stays 1000. The
    // property's rent and rate change to 950 and 5, with a history row dated today.
    form.alugBonif = QStringLiteral("950,00");
    form.bonific = QStringLiteral("5");
    SaveResult r = saveOk(f.db(), form);
    QVERIFY(r.propertySynced);
    RecordSet p = f.db().query(Sql("SELECT vl_Imovel, tx_Bonific FROM IMOVEL WHERE cd_Imovel = 1"));
    QCOMPARE(p.money("vl_Imovel"), Money::fromInt(950));
    QCOMPARE(p.doubleValue("tx_Bonific"), 5.0);
    RecordSet h = f.db().query(Sql("SELECT * FROM VALOR_IMOVEL"));
    QCOMPARE(h.recordCount(), 1);
    QCOMPARE(h.date("dt_Atual"), kToday);
    QCOMPARE(h.money("vl_Locacao"), Money::fromInt(950));
    QCOMPARE(h.doubleValue("tx_Bonific"), 5.0);
    QCOMPARE(f.db().query(Sql("SELECT vl_Locacao FROM MOV_LOCACAO")).money("vl_Locacao"), Money::fromInt(1000));

    // A second change the same day overwrites the day's history row.
    form.alugBonif = QStringLiteral("960,00");
    QVERIFY(saveOk(f.db(), form).propertySynced);
    QCOMPARE(f.t.count("VALOR_IMOVEL"), 1);
    QCOMPARE(f.db().query(Sql("SELECT vl_Locacao FROM VALOR_IMOVEL")).money("vl_Locacao"), Money::fromInt(960));
    // Nothing changed: nothing written.
    QVERIFY(!saveOk(f.db(), form).propertySynced);
}

void TstLocacaoStore::loadActiveShowsTheTermsInForce()
{
    FIXTURE(f);
    LeaseForm form = newForm();
    form.caucao = QStringLiteral("2.700,00");
    form.diaPgto = QStringLiteral("5");
    form.compet = false;
    form.jurosAtraso = QStringLiteral("1,5");
    // The version is dated 02/03/1999, with seguinte on day 5, 1,5 interest and a 2.700,00
    // deposit.
    QCOMPARE(saveOk(f.db(), form, d("02/03/1999")).outcome, SaveOutcome::Saved);
    const LeaseView v = LocacaoStore::loadActive(f.db(), 1, kToday);
    // The lease's own interest rate on late payment.
    QCOMPARE(v.jurosAtraso, QStringLiteral("1,50"));
    QCOMPARE(f.db().scalar(Sql("SELECT tx_Juros FROM MOV_LOCACAO WHERE cd_Imovel = 1")).toDouble(), 1.5);
    QVERIFY(v.messages.isEmpty());
    QVERIFY(v.leaseFound && v.versionFound);
    QCOMPARE(v.sqLocacao, 1);
    QCOMPARE(v.tenant, 8);
    QCOMPARE(v.guarantor, 9);
    QCOMPARE(v.dtContrato, QStringLiteral("10/03/1999"));
    QCOMPARE(v.dtTermino, QStringLiteral("10/03/2000"));
    QCOMPARE(v.aluguel, QStringLiteral("1.000,00"));
    QCOMPARE(v.alugBonif, QStringLiteral("900,00"));
    QCOMPARE(v.caucao, QStringLiteral("2.700,00"));
    QCOMPARE(v.bonific, QStringLiteral("10,00"));
    QCOMPARE(v.multaAtraso, QStringLiteral("10,00"));
    QCOMPARE(v.multaResc, QStringLiteral("20,00"));
    QCOMPARE(v.diaPgto, QStringLiteral("05"));
    QVERIFY(!v.compet);
    QCOMPARE(v.garantia, QStringLiteral("Fiança"));
    QCOMPARE(v.dtMovto, d("02/03/1999"));
    // startEditable is true because instalments are still open; startFixedOnceNothingIsOpen covers
    // the opposite case.
    QVERIFY(v.startEditable);
    QCOMPARE(v.proprietario, QStringLiteral("Ana Souza"));
}

void TstLocacaoStore::loadActiveWithoutLeaseOrVersion()
{
    FIXTURE(f);
    // Property 1 has no lease yet, so only the lease message appears. After a lease row is
    // inserted without a version, only the version message appears, while tenant and start come
    // from the lease row.
    LeaseView v = LocacaoStore::loadActive(f.db(), 1, kToday);
    QVERIFY(v.propertyFound && !v.leaseFound);
    QCOMPARE(v.messages, QStringList{LocacaoStore::kMsgBaseLocacao});
    QVERIFY(f.db().exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop)"
                            " VALUES (1, 1, ?, 8, 7)",
                            {d("01/02/2026")})));
    v = LocacaoStore::loadActive(f.db(), 1, kToday);
    QVERIFY(v.leaseFound && !v.versionFound);
    QCOMPARE(v.messages, QStringList{LocacaoStore::kMsgBaseMovLocacao});
    QCOMPARE(v.tenant, 8);
    QCOMPARE(v.dtContrato, QStringLiteral("01/02/2026"));
}

void TstLocacaoStore::startFixedOnceNothingIsOpen()
{
    FIXTURE(f);
    QCOMPARE(saveOk(f.db(), newForm()).outcome, SaveOutcome::Saved);
    QVERIFY(LocacaoStore::loadActive(f.db(), 1, kToday).startEditable);
    // Every row paid by the tenant or passed on to the owner.
    QVERIFY(f.db().exec(Sql("UPDATE ALUGUEL SET dt_DataPgtoRealInq = ? WHERE sq_Pagto <= 6", {d("01/01/2000")})));
    QVERIFY(f.db().exec(Sql("UPDATE ALUGUEL SET dt_DataPgtoRealProp = ? WHERE sq_Pagto > 6", {d("01/01/2000")})));
    QVERIFY(!LocacaoStore::loadActive(f.db(), 1, kToday).startEditable);
}

void TstLocacaoStore::newLeaseOnALeasedPropertyIsRefused()
{
    FIXTURE(f);
    QCOMPARE(saveOk(f.db(), newForm()).outcome, SaveOutcome::Saved);
    const QString before = snapshot(f.db());
    // A second workstation that opened the property before the first saved.
    LeaseForm other = newForm();
    other.tenant = 10;
    // save is called directly rather than through saveOk, which would warn. Taken means the
    // property already has an active lease, and the snapshot shows nothing was written.
    const SaveResult r = LocacaoStore::save(f.db(), other, 1, 7, kToday);
    QCOMPARE(r.outcome, SaveOutcome::Taken);
    QCOMPARE(snapshot(f.db()), before);
}

void TstLocacaoStore::endedMeanwhileIsRefused()
{
    FIXTURE(f);
    QCOMPARE(saveOk(f.db(), newForm(), d("01/03/1999")).outcome, SaveOutcome::Saved);
    // The view is loaded before cancel ends the lease, as if another screen still showed it.
    // Saving that form then returns Gone and writes nothing.
    const LeaseView v = LocacaoStore::loadActive(f.db(), 1, kToday);
    QCOMPARE(LocacaoStore::cancel(f.db(), 1, 1, kToday), CancelOutcome::Ended);
    const QString before = snapshot(f.db());
    QCOMPARE(LocacaoStore::save(f.db(), activeForm(v), 1, 7, kToday).outcome, SaveOutcome::Gone);
    QCOMPARE(snapshot(f.db()), before);
    // A new lease on the property now takes the next number.
    QCOMPARE(saveOk(f.db(), newForm()).sqLocacao, 2);
}

void TstLocacaoStore::failureHalfWayLeavesNothing()
{
    FIXTURE(f);
    // An index that the sixth instalment will break, after the lease, the
    // version, the property's rent and five instalments were written.
    QVERIFY(f.db().exec(Sql("CREATE UNIQUE INDEX ix_teste_vencimento ON ALUGUEL (cd_Imovel, dt_Vencimento)")));
    // This row belongs to lease 9 and falls on 10/08/1999, the sixth monthly date from 10/03/1999,
    // so the sixth insert breaks the unique index. The snapshot is taken after this setup, so
    // equality shows that every earlier write of the save was rolled back.
    QVERIFY(f.db().exec(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento, cd_Pagtoinq)"
                            " VALUES (1, 9, 1, ?, ?, 0)",
                            {kToday, d("10/08/1999")})));
    LeaseForm form = newForm();
    form.alugBonif = QStringLiteral("990,00"); // so that the property's rent is written too
    const QString before = snapshot(f.db());
    const SaveResult r = LocacaoStore::save(f.db(), form, 1, 7, kToday);
    QCOMPARE(r.outcome, SaveOutcome::Failed);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(snapshot(f.db()), before);
}

void TstLocacaoStore::cancelStartedTodayWithOpenScheduleEnds()
{
    FIXTURE(f);
    LeaseForm form = newForm();
    // The lease starts today with instalments open, so cancel ends it (dt_Desocup set to today)
    // instead of removing it. Its 12 rows and its version stay.
    form.dtContrato = QStringLiteral("12/12/2026");
    form.dtTermino = QStringLiteral("12/12/2027");
    form.diaPgto = QStringLiteral("12");
    QCOMPARE(saveOk(f.db(), form).outcome, SaveOutcome::Saved);
    QCOMPARE(LocacaoStore::cancel(f.db(), 1, 1, kToday), CancelOutcome::Ended);
    QCOMPARE(f.db().query(Sql("SELECT dt_Desocup FROM LOCACAO")).date("dt_Desocup"), kToday);
    QCOMPARE(f.t.count("ALUGUEL"), 12);
    QCOMPARE(f.t.count("MOV_LOCACAO"), 1);
}

void TstLocacaoStore::cancelRemovesOnlyWhenNothingOpenAndNothingPaid()
{
    FIXTURE(f);
    LeaseForm form = newForm();
    form.dtContrato = QStringLiteral("12/12/2026");
    form.dtTermino = QStringLiteral("12/12/2027");
    form.diaPgto = QStringLiteral("12");
    // seguinte puts the first instalment in January 2027. The correction's end on 13/12/2026 comes
    // before it, so all 12 rows are removed and the schedule is empty.
    form.compet = false;
    QCOMPARE(saveOk(f.db(), form).outcome, SaveOutcome::Saved);
    // A schedule with nothing left of it: a correction took every row away.
    form.sqLocacao = 1;
    form.dtTermino = QStringLiteral("13/12/2026");
    QCOMPARE(saveOk(f.db(), form).removed, 12);
    QCOMPARE(f.t.count("ALUGUEL"), 0);
    // With nothing open and nothing paid, cancel deletes the lease row, while the version row
    // stays.
    QCOMPARE(LocacaoStore::cancel(f.db(), 1, 1, kToday), CancelOutcome::Removed);
    QCOMPARE(f.t.count("LOCACAO"), 0);
    QCOMPARE(f.t.count("MOV_LOCACAO"), 1); // the version stays
    // The removed lease's number is not given again.
    QCOMPARE(saveOk(f.db(), newForm()).sqLocacao, 2);
    QCOMPARE(f.t.count("MOV_LOCACAO", Sql("sq_Locacao = 2")), 1);
}

void TstLocacaoStore::cancelNeverDeletesAPayment()
{
    FIXTURE(f);
    LeaseForm form = newForm();
    // Start 12/12/2026, end 12/02/2027, day 12, corrente: two instalments, December and January.
    form.dtContrato = QStringLiteral("12/12/2026");
    form.dtTermino = QStringLiteral("12/02/2027");
    form.diaPgto = QStringLiteral("12");
    QCOMPARE(saveOk(f.db(), form).outcome, SaveOutcome::Saved);
    // Nothing open (ContaPendentes false), but payments on the rows.
    QVERIFY(f.db().exec(Sql("UPDATE ALUGUEL SET dt_DataPgtoRealInq = ?", {kToday})));
    QVERIFY(!MODULE1::ContaPendentes(f.db(), 1, 1, kToday));
    QCOMPARE(LocacaoStore::cancel(f.db(), 1, 1, kToday), CancelOutcome::Ended);
    // Both paid rows survive, and the lease is ended today instead of removed.
    QCOMPARE(f.t.count("ALUGUEL"), 2);
    QCOMPARE(f.t.count("LOCACAO", Sql("dt_Desocup = ?", {kToday})), 1);
}

void TstLocacaoStore::cancelEarlierLeaseEnds()
{
    FIXTURE(f);
    // The lease began before today, so cancel ends it and keeps all 12 instalments.
    QCOMPARE(saveOk(f.db(), newForm(), d("01/03/1999")).outcome, SaveOutcome::Saved);
    QCOMPARE(LocacaoStore::cancel(f.db(), 1, 1, kToday), CancelOutcome::Ended);
    QCOMPARE(f.t.count("LOCACAO", Sql("dt_Desocup = ?", {kToday})), 1);
    QCOMPARE(f.t.count("ALUGUEL"), 12);
    // Ended: no active lease to end a second time.
    QCOMPARE(LocacaoStore::cancel(f.db(), 1, 1, kToday), CancelOutcome::NoActive);
}

void TstLocacaoStore::cancelOtherCases()
{
    FIXTURE(f);
    // Property 1 has no lease yet.
    QCOMPARE(LocacaoStore::cancel(f.db(), 1, 1, kToday), CancelOutcome::NoActive);
    // Started today without any version.
    QVERIFY(f.db().exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop)"
                            " VALUES (1, 1, ?, 8, 7)",
                            {kToday})));
    // A lease started today without a version is not cancelled: the outcome is VersionMissing and
    // the lease stays open.
    QCOMPARE(LocacaoStore::cancel(f.db(), 1, 1, kToday), CancelOutcome::VersionMissing);
    QCOMPARE(f.t.count("LOCACAO", Sql("dt_Desocup IS NULL")), 1);
    // Another lease than the one shown is left alone.
    QCOMPARE(LocacaoStore::cancel(f.db(), 1, 2, kToday), CancelOutcome::NoActive);
    QCOMPARE(f.t.count("LOCACAO", Sql("dt_Desocup IS NULL")), 1);
}

void TstLocacaoStore::contaPendentes_data()
{
    // paid names which payment dates are set on the schedule's rows; open is the expected
    // ContaPendentes result.
    QTest::addColumn<QString>("paid");
    QTest::addColumn<bool>("open");
    QTest::newRow("nothing paid") << "" << true;
    QTest::newRow("tenant paid every row") << "inq" << false;
    QTest::newRow("owner received every row") << "prop" << false;
    QTest::newRow("both on every row") << "both" << false;
    // Every row except sq_Pagto 7 is paid by the tenant. That one open row is enough for true.
    QTest::newRow("one row left") << "all but one" << true;
}

void TstLocacaoStore::contaPendentes()
{
    QFETCH(QString, paid);
    QFETCH(bool, open);
    FIXTURE(f);
    QCOMPARE(saveOk(f.db(), newForm()).outcome, SaveOutcome::Saved);
    if (paid == QLatin1String("inq") || paid == QLatin1String("both"))
        QVERIFY(f.db().exec(Sql("UPDATE ALUGUEL SET dt_DataPgtoRealInq = ?", {kToday})));
    if (paid == QLatin1String("prop") || paid == QLatin1String("both"))
        QVERIFY(f.db().exec(Sql("UPDATE ALUGUEL SET dt_DataPgtoRealProp = ?", {kToday})));
    if (paid == QLatin1String("all but one"))
        QVERIFY(f.db().exec(Sql("UPDATE ALUGUEL SET dt_DataPgtoRealInq = ? WHERE sq_Pagto <> 7", {kToday})));
    bool ok = false;
    // ok must come back true. Across the rows, the result is true only while some row of the
    // version has neither a tenant nor an owner payment date.
    QCOMPARE(MODULE1::ContaPendentes(f.db(), 1, 1, kToday, &ok), open);
    QVERIFY(ok);
    // Another version of the lease has nothing.
    QVERIFY(!MODULE1::ContaPendentes(f.db(), 1, 1, kToday.addDays(-1)));
}

// Runs the slots under a core application with no widgets.
QTEST_GUILESS_MAIN(TstLocacaoStore)
#include "tst_locacaostore.moc"
