// zorva-test: both engines
// The reservation screen opened from the calendar inside the main window:
// a new stay on a free day, confirming it, the stay a clicked day falls in,
// the overlap refusal, bad input, deletion, rights, a property without
// seasonal data, and the seasonal contract.
#include "SeasonalScreens.h"

#include "common/ContractWriter.h"
#include "seasonal/ReservaStore.h"

#include <QFile>

using namespace zorva;
using namespace seasonal_test;

namespace {

// Builds a December 2026 date, the month where the seeded stays fall.
QDate dez(int day) { return QDate(2026, 12, day); }

// Scans from row 1, past the title row, comparing the hidden code column. Returns -1 when the code
// is missing.
int rowOf(GridWidget* g, int code)
{
    for (int r = 1; r < g->rows(); ++r)
        if (g->text(r, 0) == QString::number(code))
            return r;
    return -1;
}

// The calendar on property `code`, then the reservation screen on `day`
// (an invalid day: "&Locar").
frmLocTemp* openEntry(Program& p, int code, const QDate& day, int user = 2, bool realLogin = false)
{
    // user and realLogin are passed through to openCalendar unchanged.
    frmConsTemp* w = p.openCalendar(user, realLogin);
    if (!w)
        return nullptr;
    clickRow(w->grid(), rowOf(w->grid(), code));
    // A valid day clicks that day's cell; an invalid one uses "&Locar" instead.
    if (day.isValid())
        clickDay(w, day);
    else
        click(w, "cmdLocar");
    // The entry screen opens through the event queue, so events are flushed before asking for it.
    // The result is null if no screen opened.
    test::flushEvents();
    return p.entry();
}

void chooseTenant(QWidget* e, const QString& name)
{
    // findText gives -1 for a missing name, and index -1 leaves the combo box with nothing
    // selected.
    auto* box = child<QComboBox>(e, "cboCliente");
    box->setCurrentIndex(box->findText(name));
}

void chooseState(QWidget* e, const QString& state)
{
    auto* box = child<QComboBox>(e, "cboSituacao");
    box->setCurrentIndex(box->findText(state));
}

QStringList items(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class TstFrmLocTemp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void newStayOnAFreeDayThenConfirmed();
    void existingStayIsShownAndChanged();
    void shiftedStayThatTouchesAnotherIsRefused();
    void overlapIsRefused();
    void badInputStoresNothing_data();
    void badInputStoresNothing();
    void datesOnLeaving();
    void rateKinds();
    void deletion();
    void consultaSeesNoWritingButtons();
    void propertyWithoutSeasonalData();
    void locarWithoutDay();
    void contract();
    void contractRefusals();
};

void TstFrmLocTemp::newStayOnAFreeDayThenConfirmed()
{
    Program p;
    // User 2 logs in for real here. The screen shows property 1's address, owner, minimum stay and
    // three rates, with the high rate preselected.
    frmLocTemp* e = openEntry(p, 1, dez(22), 2, true);
    QVERIFY(e);
    QCOMPARE(e->windowTitle(), QStringLiteral("LOCAÇÃO TEMPORADA"));
    QCOMPARE(e->shownReservation(), 0);
    QCOMPARE(labelText(e, "lblEndereco"), QStringLiteral("Rua das Gaivotas  300 "));
    QCOMPARE(labelText(e, "lblProp"), QStringLiteral("Ana Souza"));
    QCOMPARE(labelText(e, "lblMinDias"), QStringLiteral("3"));
    QCOMPARE(labelText(e, "lblAltaTemp"), QStringLiteral("600,00 "));
    QCOMPARE(labelText(e, "lblMediaTemp"), QStringLiteral("450,50 "));
    QCOMPARE(labelText(e, "lblBaixaTemp"), QStringLiteral("300,00 "));
    QCOMPARE(ctx().gCdCliente, 7);
    // Every client but the owner, in alphabetical order.
    QCOMPARE(items(child<QComboBox>(e, "cboCliente")),
             (QStringList{"Bruno Alves", "Carlos Ramos", "Élcio Prates", "Fernanda Lima"}));
    QCOMPARE(child<QComboBox>(e, "cboCliente")->currentIndex(), -1);
    QCOMPARE(items(child<QComboBox>(e, "cboSituacao")), (QStringList{"Livre", "Reservado", "Confirmado"}));
    QCOMPARE(child<QComboBox>(e, "cboSituacao")->currentText(), QStringLiteral("Livre"));
    QCOMPARE(labelText(e, "lblMovto"), QStringLiteral("12/12/2026"));
    QCOMPARE(boxText(e, "txtDtInicio"), QStringLiteral("22/12/2026"));
    QVERIFY(child<QRadioButton>(e, "optDiaria_0")->isChecked());
    QCOMPARE(boxText(e, "txtDiaria"), QStringLiteral("600,00 "));
    QVERIFY(!child<QPushButton>(e, "cmdExclui")->isEnabled());
    QVERIFY(child<QPushButton>(e, "cmdOk")->isVisible());

    chooseTenant(e, QStringLiteral("Fernanda Lima"));
    chooseState(e, QStringLiteral("Reservado"));
    // The day count is the difference between the dates, 22 to 26 giving 4, and the total is 4 x
    // 600,00 = 2.400,00.
    typeInto(e, "txtDtFim", QStringLiteral("26/12/2026"));
    QCOMPARE(boxText(e, "txtDias"), QStringLiteral("4"));
    QCOMPARE(labelText(e, "lblTotal"), QStringLiteral("2.400,00 "));
    click(e, "cmdOk");
    QVERIFY2(p.seams.messages.shown.isEmpty(), qPrintable(p.seams.messages.texts().join('|')));
    // The new stay takes number 8, and tenant "Fernanda Lima" is stored as client 9 with state 1.
    auto stored = ReservaStore::reservaBySq(p.t.db, 8); // one past the table's greatest, 7
    QVERIFY(stored);
    QCOMPARE(stored->cdImovel, 1);
    QCOMPARE(stored->inicio, dez(22));
    QCOMPARE(stored->fim, dez(26));
    QCOMPARE(stored->st, 1);
    QCOMPARE(stored->cdCliente, 9);
    QCOMPARE(stored->dtMovto, dez(12));
    QCOMPARE(stored->tpDiaria, 0);
    QCOMPARE(stored->qtDias.toInt(), 4);
    QCOMPARE(Money::fromVariant(stored->vlTotal), Money::fromInt(2400));
    QCOMPARE(e->shownReservation(), 8);
    QVERIFY(child<QPushButton>(e, "cmdExclui")->isEnabled());

    // Confirmed from the same screen: the same stay, not a second one.
    chooseState(e, QStringLiteral("Confirmado"));
    click(e, "cmdOk");
    QVERIFY(p.seams.messages.shown.isEmpty());
    QCOMPARE(count(p.t.db), 4);
    QCOMPARE(ReservaStore::reservaBySq(p.t.db, 8)->st, 2);
    QCOMPARE(ReservaStore::reservaBySq(p.t.db, 8)->dtMovto, dez(12));
    // And it can never go back to "Livre".
    chooseState(e, QStringLiteral("Livre"));
    click(e, "cmdOk");
    QCOMPARE(p.seams.messages.last(), ReservaStore::kMsgLivre);
    QCOMPARE(ReservaStore::reservaBySq(p.t.db, 8)->st, 2);
}

void TstFrmLocTemp::existingStayIsShownAndChanged()
{
    Program p;
    frmLocTemp* e = openEntry(p, 1, dez(16));
    QVERIFY(e);
    // The 16th falls inside stay 2, from the 15th to the 20th, so the screen loads that stay
    // instead of starting a new one.
    QCOMPARE(e->shownReservation(), 2);
    QCOMPARE(child<QComboBox>(e, "cboSituacao")->currentText(), QStringLiteral("Confirmado"));
    QCOMPARE(child<QComboBox>(e, "cboCliente")->currentText(), QStringLiteral("Bruno Alves"));
    QCOMPARE(labelText(e, "lblMovto"), QStringLiteral("05/11/2026"));
    QCOMPARE(boxText(e, "txtDtInicio"), QStringLiteral("15/12/2026"));
    QCOMPARE(boxText(e, "txtDtFim"), QStringLiteral("20/12/2026"));
    QCOMPARE(boxText(e, "txtDias"), QStringLiteral("5"));
    // The stored kind is shown and the stored rate stays in the box.
    QVERIFY(child<QRadioButton>(e, "optDiaria_1")->isChecked());
    QCOMPARE(boxText(e, "txtDiaria"), QStringLiteral("450,50 "));
    // The stored medium-rate kind gives 5 x 450,50 = 2.252,50.
    QCOMPARE(labelText(e, "lblTotal"), QStringLiteral("2.252,50 "));
    QVERIFY(child<QPushButton>(e, "cmdExclui")->isEnabled());

    // Longer by three days: its own days never conflict, and 10-15 ends on its first day.
    typeInto(e, "txtDtFim", QStringLiteral("23/12/2026"));
    QCOMPARE(boxText(e, "txtDias"), QStringLiteral("8"));
    QCOMPARE(labelText(e, "lblTotal"), QStringLiteral("3.604,00 "));
    chooseState(e, QStringLiteral("Reservado"));
    click(e, "cmdOk");
    QVERIFY2(p.seams.messages.shown.isEmpty(), qPrintable(p.seams.messages.texts().join('|')));
    // The update keeps the rate kind and the original movement date, and it adds no row.
    const auto s = ReservaStore::reservaBySq(p.t.db, 2);
    QCOMPARE(s->fim, dez(23));
    QCOMPARE(s->st, 1);
    QCOMPARE(s->qtDias.toInt(), 8);
    QCOMPARE(s->tpDiaria, 1);
    QCOMPARE(s->dtMovto, QDate(2026, 11, 5));
    QCOMPARE(count(p.t.db), 3);
}

void TstFrmLocTemp::shiftedStayThatTouchesAnotherIsRefused()
{
    Program p;
    frmLocTemp* e = openEntry(p, 1, dez(12));
    QVERIFY(e);
    QCOMPARE(e->shownReservation(), 1);
    // Stay 1 grows from ending on the 15th to ending on the 16th. It would then cover the 15th and
    // 16th of stay 2, which is more than a shared boundary day.
    typeInto(e, "txtDtFim", QStringLiteral("16/12/2026"));
    click(e, "cmdOk");
    QCOMPARE(p.seams.messages.last(),
             QStringLiteral("Período selecionado já está reservado/confirmado (15/12/2026 - 20/12/2026)"));
    // The refusal names the other stay's period and leaves stay 1's stored end unchanged.
    QCOMPARE(ReservaStore::reservaBySq(p.t.db, 1)->fim, dez(15));
}

void TstFrmLocTemp::overlapIsRefused()
{
    Program p;
    // The 8th falls in no stay, so a new one is started.
    frmLocTemp* e = openEntry(p, 1, dez(8));
    QVERIFY(e);
    QCOMPARE(e->shownReservation(), 0);
    chooseTenant(e, QStringLiteral("Élcio Prates"));
    chooseState(e, QStringLiteral("Confirmado"));
    typeInto(e, "txtDtFim", QStringLiteral("11/12/2026"));
    click(e, "cmdOk");
    QCOMPARE(p.seams.messages.last(),
             QStringLiteral("Período selecionado já está reservado/confirmado (10/12/2026 - 15/12/2026)"));
    QCOMPARE(count(p.t.db), 3);
    QCOMPARE(e->shownReservation(), 0);
    // Ending on the day the other begins is allowed.
    typeInto(e, "txtDtFim", QStringLiteral("10/12/2026"));
    click(e, "cmdOk");
    // The only message is the earlier refusal; the second save, ending on the 10th, adds none.
    QCOMPARE(p.seams.messages.shown.size(), 1);
    QCOMPARE(count(p.t.db), 4);
}

void TstFrmLocTemp::badInputStoresNothing_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("tenant");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("dias");
    QTest::addColumn<QString>("diaria");
    QTest::addColumn<QString>("message");
    using namespace ReservaStore;
    // Each row breaks one rule. setText, unlike typeInto, raises no check on leaving the field, so
    // cmdOk's message is the only one expected.
    QTest::newRow("Livre") << "Livre" << "Bruno Alves" << "22/12/2026" << "26/12/2026" << "4" << "600,00" << kMsgLivre;
    QTest::newRow("no tenant") << "Reservado" << "" << "22/12/2026" << "26/12/2026" << "4" << "600,00" << kMsgLocatario;
    QTest::newRow("no last day") << "Reservado" << "Bruno Alves" << "22/12/2026" << "" << "4" << "600,00" << kMsgDatas;
    // April has no 31st, so the first day cannot be read.
    QTest::newRow("31/04/2025") << "Reservado" << "Bruno Alves" << "31/04/2025" << "05/05/2025" << "4" << "600,00"
                                << kMsgInicioInvalido;
    QTest::newRow("first after last") << "Reservado" << "Bruno Alves" << "27/12/2026" << "26/12/2026" << "4" << "600,00"
                                      << kMsgInicioSuperior;
    QTest::newRow("0 days") << "Reservado" << "Bruno Alves" << "22/12/2026" << "22/12/2026" << "0" << "600,00" << kMsgDias;
    QTest::newRow("rate abc") << "Confirmado" << "Bruno Alves" << "22/12/2026" << "26/12/2026" << "4" << "abc" << kMsgDiaria;
    QTest::newRow("no rate") << "Confirmado" << "Bruno Alves" << "22/12/2026" << "26/12/2026" << "4" << "" << kMsgDiaria;
}

void TstFrmLocTemp::badInputStoresNothing()
{
    QFETCH(QString, state);
    QFETCH(QString, tenant);
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QString, dias);
    QFETCH(QString, diaria);
    QFETCH(QString, message);
    Program p;
    frmLocTemp* e = openEntry(p, 1, dez(22));
    QVERIFY(e);
    if (!tenant.isEmpty())
        chooseTenant(e, tenant);
    chooseState(e, state);
    child<QLineEdit>(e, "txtDtInicio")->setText(inicio);
    child<QLineEdit>(e, "txtDtFim")->setText(fim);
    child<QLineEdit>(e, "txtDias")->setText(dias);
    child<QLineEdit>(e, "txtDiaria")->setText(diaria);
    click(e, "cmdOk");
    // Exactly the one expected message appears, no row is stored, and the screen stays on a new
    // stay.
    QCOMPARE(p.seams.messages.texts(), QStringList{message});
    QCOMPARE(count(p.t.db), 3);
    QCOMPARE(e->shownReservation(), 0);
}

void TstFrmLocTemp::datesOnLeaving()
{
    Program p;
    frmLocTemp* e = openEntry(p, 1, dez(22));
    QVERIFY(e);
    // Leaving a field with an impossible date warns at once and puts focus back in that field.
    typeInto(e, "txtDtInicio", QStringLiteral("31/04/2025"));
    QCOMPARE(p.seams.messages.last(), ReservaStore::kMsgInicioInvalido);
    QCOMPARE(e->window()->focusWidget(), child<QLineEdit>(e, "txtDtInicio"));
    typeInto(e, "txtDtInicio", QStringLiteral("01/03/2027"));
    // The day count is filled only once both dates are present.
    QVERIFY(boxText(e, "txtDias").isEmpty()); // no last day yet
    typeInto(e, "txtDtFim", QStringLiteral("28/02/2027"));
    QCOMPARE(p.seams.messages.last(), ReservaStore::kMsgFimAnterior);
    QCOMPARE(e->window()->focusWidget(), child<QLineEdit>(e, "txtDtFim"));
    // A short date such as 5/3/2027 is rewritten in full, and 1 to 5 March gives 4 days.
    typeInto(e, "txtDtFim", QStringLiteral("5/3/2027"));
    QCOMPARE(boxText(e, "txtDtFim"), QStringLiteral("05/03/2027"));
    QCOMPARE(boxText(e, "txtDias"), QStringLiteral("4"));
    typeInto(e, "txtDiaria", QStringLiteral("150,00"));
    // The total is 4 x 150,00 = 600,00.
    QCOMPARE(labelText(e, "lblTotal"), QStringLiteral("600,00 "));
    // A typed day count overrides the computed one.
    typeInto(e, "txtDias", QStringLiteral("5"));
    QCOMPARE(labelText(e, "lblTotal"), QStringLiteral("750,00 "));
    typeInto(e, "txtDtInicio", QStringLiteral("06/03/2027"));
    QCOMPARE(p.seams.messages.last(), ReservaStore::kMsgInicioSuperior);
    // There are three warnings in all: the impossible first day, the last day before the first,
    // and a first day after the last.
    QCOMPARE(p.seams.messages.shown.size(), 3);
}

void TstFrmLocTemp::rateKinds()
{
    Program p;
    frmLocTemp* e = openEntry(p, 1, dez(22));
    QVERIFY(e);
    // The stay runs from 22 to 24 December, 2 days. The rates give 2 x 600,00 = 1.200,00, 2 x
    // 450,50 = 901,00 and 2 x 300,00 = 600,00.
    typeInto(e, "txtDtFim", QStringLiteral("24/12/2026"));
    QCOMPARE(labelText(e, "lblTotal"), QStringLiteral("1.200,00 "));
    QTest::mouseClick(child<QRadioButton>(e, "optDiaria_1"), Qt::LeftButton);
    QCOMPARE(boxText(e, "txtDiaria"), QStringLiteral("450,50 "));
    QCOMPARE(labelText(e, "lblTotal"), QStringLiteral("901,00 "));
    QTest::mouseClick(child<QRadioButton>(e, "optDiaria_2"), Qt::LeftButton);
    QCOMPARE(labelText(e, "lblTotal"), QStringLiteral("600,00 "));
    chooseTenant(e, QStringLiteral("Carlos Ramos"));
    chooseState(e, QStringLiteral("Reservado"));
    click(e, "cmdOk");
    const auto s = ReservaStore::reservaBySq(p.t.db, 8);
    QVERIFY(s);
    // The stored kind and rate follow the option chosen last, the low rate.
    QCOMPARE(s->tpDiaria, 2);
    QCOMPARE(Money::fromVariant(s->vlDiaria), Money::fromInt(300));
}

void TstFrmLocTemp::deletion()
{
    Program p;
    frmLocTemp* e = openEntry(p, 1, dez(12));
    QVERIFY(e);
    QCOMPARE(e->shownReservation(), 1);
    // The queued answer replies to the confirmation box. With "No", the stay and the screen stay
    // as they are.
    p.seams.messages.answers.enqueue(MsgAnswer::No);
    click(e, "cmdExclui");
    QCOMPARE(p.seams.messages.shown.last().text, ReservaStore::kMsgConfirmaExclusao);
    QCOMPARE(p.seams.messages.shown.last().icon, MsgIcon::Critical);
    QCOMPARE(p.seams.messages.shown.last().buttons, MsgButtons::YesNo);
    QCOMPARE(count(p.t.db), 3);
    QVERIFY(p.entry());
    p.seams.messages.answers.enqueue(MsgAnswer::Yes);
    // With "Yes", the stay is deleted, a confirmation message is shown, and the screen closes.
    click(e, "cmdExclui");
    test::flushEvents();
    QCOMPARE(p.seams.messages.last(), ReservaStore::kMsgExclusaoOk);
    QCOMPARE(count(p.t.db), 2);
    QVERIFY(!ReservaStore::reservaBySq(p.t.db, 1));
    QVERIFY(!p.entry());
    // The calendar, active again, shows the day free.
    auto* w = qobject_cast<frmConsTemp*>(Shell::find(QStringLiteral("frmConsTemp")));
    QTRY_COMPARE(markOn(w, dez(12)), CalendarMonths::DayMark::Free);
    // The 15th stays Confirmed because stay 2 still covers it.
    QCOMPARE(markOn(w, dez(15)), CalendarMonths::DayMark::Confirmed);
}

void TstFrmLocTemp::consultaSeesNoWritingButtons()
{
    Program p;
    // User 3 logs in with privilege 1: the save and delete buttons are hidden, but the contract
    // button stays visible.
    frmLocTemp* e = openEntry(p, 1, dez(12), 3, true);
    QVERIFY(e);
    QCOMPARE(ctx().gCdPrivilegio, 1);
    QVERIFY(child<QPushButton>(e, "cmdOk")->isHidden());
    QVERIFY(child<QPushButton>(e, "cmdExclui")->isHidden());
    QVERIFY(!child<QPushButton>(e, "Command3D2")->isHidden());
    Shell::close(e);
    test::flushEvents();
    // However it is opened.
    auto* w = qobject_cast<frmConsTemp*>(Shell::find(QStringLiteral("frmConsTemp")));
    // The same rule applies when the screen opens through "&Locar".
    click(w, "cmdLocar");
    test::flushEvents();
    QVERIFY(p.entry());
    QVERIFY(child<QPushButton>(p.entry(), "cmdOk")->isHidden());
    QVERIFY(child<QPushButton>(p.entry(), "cmdExclui")->isHidden());
}

void TstFrmLocTemp::propertyWithoutSeasonalData()
{
    Program p;
    // Property 3 has no seasonal row, so only the warning appears, the fields stay empty, every
    // action button is disabled, and nothing is stored.
    frmLocTemp* e = openEntry(p, 3, dez(22));
    QVERIFY(e);
    QCOMPARE(p.seams.messages.texts(), QStringList{ReservaStore::kMsgSemTemporada});
    QVERIFY(labelText(e, "lblEndereco").isEmpty());
    QVERIFY(labelText(e, "lblAltaTemp").isEmpty());
    QCOMPARE(child<QComboBox>(e, "cboSituacao")->currentIndex(), -1);
    QVERIFY(!child<QPushButton>(e, "cmdOk")->isEnabled());
    QVERIFY(!child<QPushButton>(e, "cmdExclui")->isEnabled());
    QVERIFY(!child<QPushButton>(e, "Command3D2")->isEnabled());
    QCOMPARE(count(p.t.db), 3);
}

void TstFrmLocTemp::locarWithoutDay()
{
    Program p;
    frmLocTemp* e = openEntry(p, 2, QDate());
    QVERIFY(e);
    QCOMPARE(e->shownReservation(), 0);
    QVERIFY(boxText(e, "txtDtInicio").isEmpty());
    // Even without a first day, the movement date is the current day and the high rate of property
    // 2 is filled in.
    QCOMPARE(labelText(e, "lblMovto"), QStringLiteral("12/12/2026"));
    QCOMPARE(boxText(e, "txtDiaria"), QStringLiteral("1.250,00 "));
    QCOMPARE(labelText(e, "lblProp"), QStringLiteral("Carlos Ramos"));
    // The owner of property 2 is left out of the tenant list.
    QVERIFY(!items(child<QComboBox>(e, "cboCliente")).contains(QStringLiteral("Carlos Ramos")));
}

void TstFrmLocTemp::contract()
{
    Program p;
    ctx().gCaminhoWord = QStringLiteral("/usr/bin/lowriter");
    frmLocTemp* e = openEntry(p, 1, dez(22));
    QVERIFY(e);
    // The writer path is set again after the screen opens, so the contract is launched with this
    // path.
    ctx().gCaminhoWord = QStringLiteral("/usr/bin/lowriter");
    chooseTenant(e, QStringLiteral("Fernanda Lima"));
    typeInto(e, "txtDtFim", QStringLiteral("26/12/2026"));
    // Printed from the screen's values, saved or not.
    click(e, "Command3D2");
    QVERIFY2(p.seams.messages.shown.isEmpty(), qPrintable(p.seams.messages.texts().join('|')));
    QFile f(mergeFilePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    // The merge file is read as Latin-1 and split on CRLF. It holds the field-name header, one
    // data row, and an empty piece after the final CRLF, giving 3.
    const QStringList lines = QString::fromLatin1(data).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], ReservaStore::kContractFields.join(QLatin1Char('|')));
    // The data row follows kContractFields and spells out the total in words beside the figure.
    QCOMPARE(lines[1].split(QLatin1Char('|')),
             (QStringList{"2.400,00 ", "Fernanda Lima", "Brasileira", "viúvo", "Analista", "Rua Delfino Conti", "120",
                          "Florianópolis", "SC", "9911", "2.468.135", "111.222.333-44", "dois mil quatrocentos reais ",
                          "Rua das Gaivotas ", "300 ", "Ana Souza", "4", "22/12/2026", "26/12/2026"}));
    QCOMPARE(p.seams.launcher.started.size(), 1);
    QCOMPARE(p.seams.launcher.started[0].first, QStringLiteral("/usr/bin/lowriter"));
    // Our template comes out filled.
    QFile filled(p.seams.launcher.started[0].second.value(0));
    QVERIFY(filled.open(QIODevice::ReadOnly));
    const QByteArray rtf = filled.readAll();
    QVERIFY(rtf.contains("Fernanda Lima"));
    QVERIFY(rtf.contains("22/12/2026"));
    QVERIFY(!rtf.contains("\\'abnm_Inq\\'bb"));
    // Printing the contract stores no stay.
    QCOMPARE(count(p.t.db), 3);
}

void TstFrmLocTemp::contractRefusals()
{
    Program p;
    frmLocTemp* e = openEntry(p, 1, dez(22));
    QVERIFY(e);
    ctx().gCaminhoWord = QStringLiteral("/usr/bin/lowriter");
    // With no tenant, the contract is refused before any file is written.
    click(e, "Command3D2");
    QCOMPARE(p.seams.messages.last(), ReservaStore::kMsgSemLocatario);
    chooseTenant(e, QStringLiteral("Fernanda Lima"));
    click(e, "Command3D2"); // no last day, so no total yet
    QCOMPARE(p.seams.messages.last(), ReservaStore::kMsgSemTotal);
    // No program is launched and no merge file is left behind.
    QVERIFY(p.seams.launcher.started.isEmpty());
    QVERIFY(!QFile::exists(mergeFilePath()));
}

QTEST_MAIN(TstFrmLocTemp)
#include "tst_frmloctemp.moc"
