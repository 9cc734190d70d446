// zorva-test: both engines
// The reservation calendar inside the main window: the list from the menu
// and from a search, the three months and their colours, the month buttons,
// the sorts, the reservation screen on a clicked day, the property record,
// and the two printed lists.
#include "SeasonalScreens.h"

#include "common/ListLayout.h"
#include "seasonal/ConsTempStore.h"
#include "seasonal/ReservaStore.h"

#include <QScrollBar>

using namespace zorva;
using namespace seasonal_test;
using Mark = CalendarMonths::DayMark;

namespace {

// Builds a December 2026 date, the month that the seeded stays and the screen's current day fall
// in.
QDate dez(int day) { return QDate(2026, 12, day); }

// Scans from row 1 because row 0 holds the column titles, and reads the property code from the
// hidden column 0. Returns -1 when the code is not listed.
int rowOf(GridWidget* g, int code)
{
    for (int r = 1; r < g->rows(); ++r)
        if (g->text(r, 0) == QString::number(code))
            return r;
    return -1;
}

// Reads codes from row 1 down to the first blank code. The grid keeps at least 17 rows, so the
// rows after the list are blank.
QList<int> codes(GridWidget* g)
{
    QList<int> out;
    for (int r = 1; r < g->rows() && !g->text(r, 0).isEmpty(); ++r)
        out << g->text(r, 0).toInt();
    return out;
}

// `n` more seasonal properties from code 1001 on: addresses that repeat in
// both cases, rooms and capacities that tie, a third without seasonal data.
bool seedMany(Database& db, int n)
{
    // All the inserts are committed together at the end; an early false return skips the commit.
    Transaction tx(db);
    const char* ins = "INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, de_Cidade, cd_Uf,"
                      " tp_Imovel, tp_Finalidade, qt_Quarto, cd_SitImovel) VALUES (?,?,?,?,?,?,?,?,?,?)";
    for (int i = 0; i < n; ++i) {
        // The codes start at 1001, clear of the seeded properties 1 to 5.
        const int code = 1001 + i;
        // The street alternates "Rua" and "rua" by parity and takes a letter from (i*7) % 11. For
        // example, i = 0 gives "rua A" and i = 11 gives "Rua A", so some addresses differ only in
        // case.
        const QString street = QStringLiteral("%1 %2").arg(i % 2 ? QStringLiteral("Rua") : QStringLiteral("rua"))
                                   .arg(QChar(u'A' + (i * 7) % 11));
        // qt_Quarto = i % 5 makes many properties tie on rooms. tp_Finalidade 2 is the purpose
        // value that the search test below filters on.
        if (!db.exec(Sql(ins, {code, street, QString::number(i), "Ingleses ", "Florianópolis ", "SC ", 2, 2, i % 5, true})))
            return false;
        // Every index divisible by 3 gets no ITEM_TEMPORADA row. The others get capacity 2 + i % 4
        // and high rate 100 * (i % 9), so these values also tie: i = 1 and i = 10 both get rate
        // 100.
        if (i % 3 != 0
            && !db.exec(Sql("INSERT INTO ITEM_TEMPORADA (cd_Imovel, qt_Capacidade, qt_DiasMin, vl_DiariaAlta,"
                            " vl_DiariaMedia, vl_DiariaBaixa) VALUES (?, ?, 2, ?, 300, 200)",
                            {code, 2 + i % 4, 100 * (i % 9)})))
            return false;
    }
    return tx.commit();
}

} // namespace

// Each slot builds its own Program, so the seeded properties and stays start fresh in every case.
class TstFrmConsTemp : public QObject {
    Q_OBJECT
private slots:
    // The screens are opened and closed many times, so the test application must not quit when its
    // last window closes.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void opensFromMenuWithTheSeasonalList();
    void monthsShowTheStaysInColour();
    void monthButtonsKeepTheProperty();
    void anotherPropertyResetsTheMonths();
    void sorts();
    void dayClickOpensTheReservationScreen();
    void comingBackRedrawsTheStays();
    void acessaDeletedRemovesTheRow();
    void acessaChangedReloadsTheFullList();
    void listFromSearch();
    void printsThePropertyList();
    void printsTheOccupationList();
    void emptyList();
    void longListReadAsShown();
};

void TstFrmConsTemp::opensFromMenuWithTheSeasonalList()
{
    Program p;
    // gSQL is set before opening from the menu, so the check that only seasonal properties are
    // listed shows that this statement was not used.
    ctx().gSQL = Sql("SELECT * FROM IMOVEL"); // left over: the menu empties it
    frmConsTemp* w = p.openCalendar(2, true);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Locação de Temporada"));
    QVERIFY(ctx().gDeConsTemp);
    GridWidget* g = w->grid();
    // There are 17 rows, a title row plus 16 lines, however few properties are listed.
    QCOMPARE(g->rows(), 17);
    QCOMPARE(g->cols(), 9);
    QStringList titles;
    for (int c = 1; c < 9; ++c)
        titles << g->text(0, c);
    QCOMPARE(titles, (QStringList{"Endereço", "Bairro", "Qts.", "Cap.", "Min.", "Diária A", "Diária M", "Diária B"}));
    QVERIFY(g->isColHidden(0));
    // The widths are kept in twips: the address column is 3650.
    QCOMPARE(g->colWidthTwips(1), 3650);
    // Every column in sight: no sideways scroll.
    QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
    QList<int> listed = codes(g);
    std::sort(listed.begin(), listed.end());
    // The list is sorted before comparing, because only membership is checked here, not the grid's
    // order.
    QCOMPARE(listed, (QList<int>{1, 2, 3})); // not the annual 4 nor the withdrawn 5
    const int r1 = rowOf(g, 1);
    QStringList cells;
    for (int c = 1; c < 9; ++c)
        cells << g->text(r1, c);
    // Addresses carry their number, and amounts use the dot for thousands, the comma for decimals
    // and a trailing space.
    QCOMPARE(cells, (QStringList{"Rua das Gaivotas  300 ", "Ingleses ", "3", "8", "3", "600,00 ", "450,50 ", "300,00 "}));
    const int r3 = rowOf(g, 3);
    // Property 3 has no seasonal row, so its capacity and high-rate cells are blank rather than
    // zero.
    QCOMPARE(g->text(r3, 4), QString());
    QCOMPARE(g->text(r3, 6), QString());
    // Row 1 is selected as soon as the list opens.
    QCOMPARE(g->selectedRows(), QList<int>{1});
    QVERIFY(p.seams.messages.shown.isEmpty());
}

void TstFrmConsTemp::monthsShowTheStaysInColour()
{
    Program p;
    // The screen's current day is in December 2026, so clicking a row shows November, December and
    // January, which crosses into 2027.
    frmConsTemp* w = p.openCalendar();
    QVERIFY(w);
    clickRow(w->grid(), rowOf(w->grid(), 1));
    QCOMPARE(w->currentCode(), 1);
    QCOMPARE(labelText(w, "mes_0"), QStringLiteral("Novembro"));
    QCOMPARE(labelText(w, "mes_1"), QStringLiteral("Dezembro"));
    QCOMPARE(labelText(w, "mes_2"), QStringLiteral("Janeiro"));
    QCOMPARE(labelText(w, "ano1"), QStringLiteral("2026"));
    QCOMPARE(labelText(w, "ano2"), QStringLiteral("2027"));
    QVERIFY(child<QLabel>(w, "ano2")->isVisible());
    // December 2026 begins on a Tuesday.
    MonthGridWidget* d2 = w->month(1);
    // December 2026 begins on a Tuesday, so day 1 sits in cell 2, cell 1 is blank, and day 31 sits
    // in cell 2 + 30 = 32.
    QCOMPARE(d2->cellText(2), QStringLiteral("1"));
    QCOMPARE(d2->cellText(1), QString());
    QCOMPARE(d2->cellText(32), QStringLiteral("31"));
    // Property 1 has a reserved stay from the 10th to the 15th and a confirmed stay from the 15th
    // to the 20th, so the 15th, which both stays cover, is red.
    QCOMPARE(markOn(w, dez(9)), Mark::Free);
    QCOMPARE(markOn(w, dez(10)), Mark::Reserved);
    QCOMPARE(d2->cellColor(d2->month().cellOf(dez(10))), QColor(255, 255, 192));
    QCOMPARE(markOn(w, dez(15)), Mark::Shared);
    QCOMPARE(d2->cellColor(d2->month().cellOf(dez(15))), QColor(255, 128, 128));
    QCOMPARE(markOn(w, dez(16)), Mark::Confirmed);
    QCOMPARE(d2->cellColor(d2->month().cellOf(dez(20))), QColor(128, 255, 128));
    QCOMPARE(markOn(w, dez(21)), Mark::Free);
    // Blank cells are painted with the window's button colour, which is the face colour that
    // markColor returns for Free.
    QCOMPARE(d2->cellColor(0), w->palette().color(QPalette::Button));
    // The legend.
    QCOMPARE(labelText(w, "lblLivre"), QStringLiteral("livre"));
    QCOMPARE(child<QLabel>(w, "shpLivre")->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(child<QLabel>(w, "shpReservado")->palette().color(QPalette::Window), QColor(255, 255, 192));
    QCOMPARE(child<QLabel>(w, "shpConfirmado")->palette().color(QPalette::Window), QColor(128, 255, 128));
}

void TstFrmConsTemp::monthButtonsKeepTheProperty()
{
    Program p;
    frmConsTemp* w = p.openCalendar();
    QVERIFY(w);
    clickRow(w->grid(), rowOf(w->grid(), 1));
    // Three months forward gives February to April 2027, all in one year, so ano2 hides.
    click(w, "add3mes");
    QCOMPARE(w->months().first(0), QDate(2027, 2, 1));
    QCOMPARE(labelText(w, "mes_0"), QStringLiteral("Fevereiro"));
    QCOMPARE(labelText(w, "ano1"), QStringLiteral("2027"));
    QVERIFY(!child<QLabel>(w, "ano2")->isVisible());
    click(w, "sub3mes");
    QCOMPARE(w->months().first(0), QDate(2026, 11, 1));
    QCOMPARE(w->currentCode(), 1);
    QCOMPARE(markOn(w, dez(12)), Mark::Reserved);
    // After one month forward the months are December, January and February, the same stay still
    // shows, and ano1 covers December alone.
    click(w, "add1mes");
    QCOMPARE(w->months().first(0), QDate(2026, 12, 1));
    QCOMPARE(markOn(w, dez(12)), Mark::Reserved);
    QCOMPARE(labelText(w, "ano1"), QStringLiteral("2026")); // over December alone
    click(w, "sub1mes");
    click(w, "sub1mes");
    // Two months back gives October, November and December. cmdMesAtual then puts the current
    // month back in the middle.
    QCOMPARE(w->months().first(2), QDate(2026, 12, 1));
    click(w, "cmdMesAtual");
    QCOMPARE(w->months().first(1), QDate(2026, 12, 1));
}

void TstFrmConsTemp::anotherPropertyResetsTheMonths()
{
    Program p;
    frmConsTemp* w = p.openCalendar();
    QVERIFY(w);
    clickRow(w->grid(), rowOf(w->grid(), 1));
    click(w, "add3mes");
    // Choosing another property returns the months to November to January, discarding the earlier
    // three-month shift.
    clickRow(w->grid(), rowOf(w->grid(), 2));
    QCOMPARE(w->currentCode(), 2);
    QCOMPARE(w->months().first(0), QDate(2026, 11, 1));
    // Property 2's stay runs from 28 November into December.
    QCOMPARE(markOn(w, QDate(2026, 11, 27)), Mark::Free);
    QCOMPARE(markOn(w, QDate(2026, 11, 28)), Mark::Confirmed);
    QCOMPARE(markOn(w, dez(3)), Mark::Confirmed);
    QCOMPARE(markOn(w, dez(12)), Mark::Free);
}

void TstFrmConsTemp::sorts()
{
    Program p;
    frmConsTemp* w = p.openCalendar();
    QVERIFY(w);
    GridWidget* g = w->grid();
    // Each click on the same button flips the direction. Property 1 has 3 rooms, property 2 has 2
    // and property 3 has 4, so ascending order is 2, 1, 3 and descending is 3, 1, 2.
    click(w, "Command2"); // rooms: 1 has 3, 2 has 2, 3 has 4
    QCOMPARE(codes(g), (QList<int>{2, 1, 3}));
    click(w, "Command2");
    QCOMPARE(codes(g), (QList<int>{3, 1, 2}));
    click(w, "Command2");
    QCOMPARE(codes(g), (QList<int>{2, 1, 3}));
    // After a sort, row 1 is selected, and the current property follows that row.
    QCOMPARE(g->selectedRows(), QList<int>{1});
    QCOMPARE(w->currentCode(), 2);
    // A different button starts again at ascending.
    click(w, "Command1"); // address
    QCOMPARE(codes(g), (QList<int>{2, 3, 1}));
    // Property 3 has no capacity, so its position is not compared; only the two properties with
    // values are checked.
    click(w, "Command4"); // capacity ascending: property 3 has none
    QCOMPARE(codes(g).mid(1), (QList<int>{2, 1}));
    // Command3 continues from Command4's ascending direction, so its first click sorts descending:
    // property 2 at 1.250,00 comes before property 1 at 600,00. The second click turns it to
    // ascending.
    click(w, "Command3"); // shares the direction: daily rate descending
    QCOMPARE(codes(g).mid(0, 2), (QList<int>{2, 1}));
    click(w, "Command3");
    QCOMPARE(codes(g).mid(1), (QList<int>{1, 2}));
}

void TstFrmConsTemp::dayClickOpensTheReservationScreen()
{
    Program p;
    frmConsTemp* w = p.openCalendar();
    QVERIFY(w);
    clickRow(w->grid(), rowOf(w->grid(), 1));
    // clickDay stores the property and the clicked day in the shared context before the
    // reservation screen opens. The 12th falls inside stay 1, so that stay is shown.
    QVERIFY(clickDay(w, dez(12)));
    QCOMPARE(ctx().gCdImovel, 1);
    QCOMPARE(ctx().gDtInicio, dez(12));
    frmLocTemp* e = p.entry();
    QVERIFY(e);
    QCOMPARE(e->shownReservation(), 1);
    // A single window: another click brings it forward as it is.
    QVERIFY(clickDay(w, dez(25)));
    QCOMPARE(p.entry(), e);
    QCOMPARE(e->shownReservation(), 1);
    // An empty cell opens nothing.
    Shell::close(e);
    test::flushEvents();
    MonthGridWidget* d2 = w->month(1);
    // Cell 0 of December 2026 is blank, so clicking it opens no screen.
    QTest::mouseClick(d2, Qt::LeftButton, {}, d2->cellRect(0).center());
    test::flushEvents();
    QVERIFY(!p.entry());
    // "&Locar" opens it without a day.
    click(w, "cmdLocar");
    test::flushEvents();
    QVERIFY(p.entry());
    // cmdLocar leaves gDtInicio invalid, so the screen opens on a new stay with no first day.
    QVERIFY(!ctx().gDtInicio.isValid());
    QCOMPARE(p.entry()->shownReservation(), 0);
}

void TstFrmConsTemp::comingBackRedrawsTheStays()
{
    Program p;
    frmConsTemp* w = p.openCalendar();
    QVERIFY(w);
    clickRow(w->grid(), rowOf(w->grid(), 1));
    // After one month forward the months start in December, and the check at the end shows they
    // are not reset on return.
    click(w, "add1mes"); // the months shown stay as they are
    QVERIFY(clickDay(w, dez(24)));
    frmLocTemp* e = p.entry();
    QVERIFY(e);
    auto* tenant = child<QComboBox>(e, "cboCliente");
    tenant->setCurrentIndex(tenant->findText(QStringLiteral("Élcio Prates")));
    auto* state = child<QComboBox>(e, "cboSituacao");
    // Index 2 of the state box is "Confirmado", as the item list in the reservation tests shows.
    state->setCurrentIndex(2);
    typeInto(e, "txtDtFim", QStringLiteral("27/12/2026"));
    click(e, "cmdOk");
    QVERIFY2(p.seams.messages.shown.isEmpty(), qPrintable(p.seams.messages.texts().join('|')));
    QCOMPARE(count(p.t.db), 4);
    // The calendar does not redraw while the reservation screen is open, so the new stay does not
    // appear yet.
    QCOMPARE(markOn(w, dez(25)), Mark::Free); // not redrawn while the entry is open
    click(e, "Command3D3");
    test::flushEvents();
    // The redraw comes only after the event queue runs, so QTRY waits for it.
    QTRY_COMPARE(markOn(w, dez(25)), Mark::Confirmed);
    QCOMPARE(markOn(w, dez(27)), Mark::Confirmed);
    QCOMPARE(w->months().first(0), QDate(2026, 12, 1));
}

void TstFrmConsTemp::acessaDeletedRemovesTheRow()
{
    Program p;
    frmConsTemp* w = p.openCalendar();
    QVERIFY(w);
    const int row = rowOf(w->grid(), 2);
    clickRow(w->grid(), row);
    ScreenContext seen;
    // The script runs when the property record opens as a modal screen. It copies the context the
    // record was given, then reports deletion by setting gEstado to 9.
    Shell::pushModalScript([&seen](QWidget* screen) {
        seen = ctx();
        QCOMPARE(screen->objectName(), QStringLiteral("frmImovel"));
        ctx().gEstado = 9; // the property record deleted it
        screen->close();
    });
    click(w, "Command3D2");
    test::flushEvents();
    QCOMPARE(seen.gCdImovel, 2);
    // The record is opened for property 2 with gEstado 3, no client, and gTpCliente 1.
    QCOMPARE(seen.gEstado, 3);
    QCOMPARE(seen.gCdCliente, 0);
    QCOMPARE(seen.gTpCliente, 1);
    // The calendar resets gEstado to 0 after reading it, and removes the deleted row instead of
    // reloading the list.
    QCOMPARE(ctx().gEstado, 0);
    QCOMPARE(rowOf(w->grid(), 2), -1);
    QCOMPARE(codes(w->grid()).size(), 2);
}

void TstFrmConsTemp::acessaChangedReloadsTheFullList()
{
    Program p;
    QVERIFY(p.loggedInAs(2));
    // The list is opened from a search for property 2 alone.
    ctx().gSQL = Sql("SELECT A.*, B.* FROM IMOVEL A LEFT JOIN ITEM_TEMPORADA B ON A.cd_Imovel = B.cd_Imovel"
                     " WHERE A.cd_Imovel = ?",
                     {2});
    auto* w = qobject_cast<frmConsTemp*>(Shell::open(QStringLiteral("frmConsTemp")));
    QVERIFY(w);
    QCOMPARE(codes(w->grid()), QList<int>{2});
    Shell::pushModalScript([&p](QWidget* screen) {
        QVERIFY(p.t.db.exec(Sql("UPDATE ITEM_TEMPORADA SET vl_DiariaAlta = 1300 WHERE cd_Imovel = 2")));
        // gEstado 5 reports a change. The calendar then reloads its default full list, not the
        // search, and shows the new rate.
        ctx().gEstado = 5;
        screen->close();
    });
    click(w, "Command3D2");
    test::flushEvents();
    QCOMPARE(codes(w->grid()).size(), 3);
    QCOMPARE(w->grid()->text(rowOf(w->grid(), 2), 6), QStringLiteral("1.300,00 "));
    QCOMPARE(ctx().gEstado, 0);
    // An empty row opens nothing.
    w->grid()->setCurrentRow(10);
    click(w, "Command3D2");
    QVERIFY(!Shell::find(QStringLiteral("frmImovel")));
}

void TstFrmConsTemp::listFromSearch()
{
    Program p;
    QVERIFY(p.loggedInAs(2));
    // The search statement in gSQL is used as it is, so it picks properties with 3 or more rooms
    // whatever their state.
    ctx().gSQL = Sql("SELECT A.*, B.* FROM IMOVEL A LEFT JOIN ITEM_TEMPORADA B ON A.cd_Imovel = B.cd_Imovel"
                     " WHERE A.tp_Finalidade = ? AND A.qt_Quarto >= ?",
                     {2, 3});
    auto* w = qobject_cast<frmConsTemp*>(Shell::open(QStringLiteral("frmConsTemp")));
    QVERIFY(w);
    QList<int> listed = codes(w->grid());
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, (QList<int>{1, 3})); // 5 too is withdrawn but the search asked for it: it has 1 room
}

void TstFrmConsTemp::printsThePropertyList()
{
    Program p;
    frmConsTemp* w = p.openCalendar();
    QVERIFY(w);
    click(w, "Command2");
    // The print panel opens while the list and period frames are disabled. The whole list is
    // preselected, and the dates default to the shown period, 1 November to 31 January.
    click(w, "cmdImprimeProprietario");
    QVERIFY(child<QWidget>(w, "frame3")->isVisible());
    QVERIFY(!child<QWidget>(w, "fraPrincipal")->isEnabled());
    QVERIFY(!child<QWidget>(w, "fraPeriodo")->isEnabled());
    QVERIFY(child<QRadioButton>(w, "optImprime_0")->isChecked());
    QCOMPARE(boxText(w, "txInicio"), QStringLiteral("01/11/2026"));
    QCOMPARE(boxText(w, "txFim"), QStringLiteral("31/01/2027"));
    click(w, "Command6");
    QCOMPARE(p.printers.created(), 1);
    const auto log = p.printers.last();
    QVERIFY(log->find(QStringLiteral("LOCAÇÃO DE TEMPORADA")));
    QVERIFY(log->find(ListHeaders::Temporada));
    const QStringList s = log->strings();
    // Rows in the grid's order, the minimum stay not printed.
    QVERIFY(s.indexOf(QStringLiteral("Av. das Rendeiras  1200 ")) < s.indexOf(QStringLiteral("Rua das Gaivotas  300 ")));
    QVERIFY(s.contains(QStringLiteral("1.250,00 ")));
    // Printed positions are in twips; the neighbourhood column starts at 6500.
    QCOMPARE(log->find(QStringLiteral("Ingleses "))->x, 6500.0);
    QVERIFY(child<QWidget>(w, "frame3")->isVisible()); // the panel stays open
    // Printing leaves the panel open, and Command5 closes it and re-enables the list.
    click(w, "Command5");
    QVERIFY(!child<QWidget>(w, "frame3")->isVisible());
    QVERIFY(child<QWidget>(w, "fraPrincipal")->isEnabled());
}

void TstFrmConsTemp::printsTheOccupationList()
{
    Program p;
    frmConsTemp* w = p.openCalendar();
    QVERIFY(w);
    clickRow(w->grid(), rowOf(w->grid(), 1));
    click(w, "cmdImprimeProprietario");
    // Choosing the occupation list enables the period fields.
    QTest::mouseClick(child<QRadioButton>(w, "optImprime_1"), Qt::LeftButton);
    QVERIFY(child<QWidget>(w, "fraPeriodo")->isEnabled());
    const struct {
        QString inicio, fim, message;
        const char* focus;
    } bad[] = {
        {QStringLiteral("31/04/2026"), QStringLiteral("31/01/2027"), ConsTempStore::kMsgInicioInvalido, "txInicio"},
        {QStringLiteral("01/11/2026"), QStringLiteral("abc"), ConsTempStore::kMsgFimInvalido, "txFim"},
        {QStringLiteral("01/12/2026"), QStringLiteral("30/11/2026"), ConsTempStore::kMsgFimMenor, "txInicio"},
    };
    for (const auto& b : bad) {
        child<QLineEdit>(w, "txInicio")->setText(b.inicio);
        child<QLineEdit>(w, "txFim")->setText(b.fim);
        click(w, "Command6");
        QCOMPARE(p.seams.messages.last(), b.message);
        QCOMPARE(w->window()->focusWidget(), child<QLineEdit>(w, b.focus));
    }
    QCOMPARE(p.printers.created(), 0);
    child<QLineEdit>(w, "txInicio")->setText(QStringLiteral("01/12/2026"));
    child<QLineEdit>(w, "txFim")->setText(QStringLiteral("31/12/2026"));
    click(w, "Command6");
    QCOMPARE(p.printers.created(), 1);
    const QStringList s = p.printers.last()->strings();
    // The occupation list names the selected property's owner and its stays in the period, along
    // with their states and tenants.
    QVERIFY(s.contains(QStringLiteral("PROPRIETÁRIO Ana Souza")));
    QVERIFY(s.contains(QStringLiteral("Reservado")));
    QVERIFY(s.contains(QStringLiteral("CONFIRMADO")));
    QVERIFY(s.contains(QStringLiteral("Bruno Alves")));
    // Back to the whole list: the period is closed again.
    QTest::mouseClick(child<QRadioButton>(w, "optImprime_0"), Qt::LeftButton);
    QVERIFY(!child<QWidget>(w, "fraPeriodo")->isEnabled());
}

void TstFrmConsTemp::emptyList()
{
    // Program(false) seeds no properties, so the list is empty but the months are still drawn.
    Program p(false);
    frmConsTemp* w = p.openCalendar();
    QVERIFY(w);
    QCOMPARE(w->listCount(), 0);
    QCOMPARE(codes(w->grid()), QList<int>{});
    QCOMPARE(labelText(w, "mes_1"), QStringLiteral("Dezembro")); // the months are drawn
    click(w, "Command2"); // nothing to sort
    QCOMPARE(w->grid()->rows(), 17);
    click(w, "cmdImprimeProprietario");
    QTest::mouseClick(child<QRadioButton>(w, "optImprime_1"), Qt::LeftButton);
    // The occupation list needs a property: it is refused, and the choice falls back to the whole
    // list with the period disabled.
    QCOMPARE(p.seams.messages.last(), ConsTempStore::kMsgNenhumImovel);
    QVERIFY(child<QRadioButton>(w, "optImprime_0")->isChecked());
    QVERIFY(!child<QWidget>(w, "fraPeriodo")->isEnabled());
    click(w, "Command6"); // the list: heading and footer only
    // The empty list still prints its heading with the page number.
    QVERIFY(p.printers.last()->find(kTitulo + QStringLiteral(" página 1")));
    click(w, "Command5");
    // A day click with no property stores code 0, warns that there is no seasonal data, and opens
    // the reservation screen with its saving and contract buttons disabled.
    QVERIFY(clickDay(w, dez(12)));
    QCOMPARE(ctx().gCdImovel, 0);
    QCOMPARE(p.seams.messages.last(), ReservaStore::kMsgSemTemporada);
    frmLocTemp* e = p.entry();
    QVERIFY(e);
    QVERIFY(!child<QPushButton>(e, "cmdOk")->isEnabled());
    QVERIFY(!child<QPushButton>(e, "Command3D2")->isEnabled());
}


// More properties than a page: the calendar reads the rows it draws, counts
// them once its first screenful is shown, and sorts by asking the database
// again, in the order the whole list sorted in memory gave.
void TstFrmConsTemp::longListReadAsShown()
{
    Program p;
    // There are the 3 seeded seasonal properties plus 330 more, about two-thirds of which have
    // seasonal data.
    const int listed = 3 + 330;
    QVERIFY(seedMany(p.t.db, listed - 3));
    frmConsTemp* w = p.openCalendar();
    QVERIFY(w);
    GridWidget* g = w->grid();
    // Just after opening, fewer rows have been read than are listed; the count reaches the full
    // total only later, so QTRY waits.
    QVERIFY(g->rowsRead() < listed);
    QTRY_COMPARE(w->listCount(), listed);
    // Here the grid grows past its 16 blank lines to one row per property, plus the title row.
    QCOMPARE(g->rows(), listed + 1);

    // The default statement, ordered by code, serves as the in-memory reference that each sort of
    // the grid is checked against.
    Sql whole = ConsTempStore::defaultStatement();
    whole.text += QStringLiteral(" ORDER BY A.cd_Imovel");
    RecordSet all = p.t.db.query(whole);
    QCOMPARE(all.recordCount(), listed);
    auto inMemory = [&all]() {
        QList<int> out;
        for (all.moveFirst(); !all.eof(); all.moveNext())
            out << all.value(QStringLiteral("A.cd_Imovel")).toInt();
        return out;
    };
    // Before any sort, the grid shows the rows in code order.
    QCOMPARE(codes(g), inMemory());
    // Another button starts again at ascending; the capacity and daily-rate
    // buttons share one direction. Each sort keeps the order of the rows it ties.
    const struct {
        const char* button;
        const char* order;
    } sorts[] = {{"Command2", "qt_Quarto asc"},        {"Command1", "de_Logradouro asc"},
                 {"Command1", "de_Logradouro desc"},   {"Command4", "qt_Capacidade asc"},
                 {"Command3", "vl_DiariaAlta desc"},   {"Command2", "qt_Quarto asc"}};
    // Each button's order is applied to the in-memory set with the same key, and the grid must
    // match it row for row. This includes ties, which keep their earlier relative order. The count
    // stays the same and row 1 stays selected.
    for (const auto& sort : sorts) {
        click(w, sort.button);
        QVERIFY(all.sort(QString::fromLatin1(sort.order)));
        QCOMPARE(codes(g), inMemory());
        QCOMPARE(w->listCount(), listed);
        QCOMPARE(g->currentRow(), 1);
    }

    // The last row, scrolled to and clicked where it is drawn, shows its stays.
    const QList<int> order = inMemory();
    const int last = order.last();
    // A confirmed stay from the 20th to the 22nd of December is added for the property in the last
    // row, after the list was read. This shows that stays are read when the row is clicked.
    QVERIFY(p.t.db.exec(Sql("INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto, cd_Cliente,"
                            " dt_Movto, tp_Diaria, qt_Dias, vl_Diaria, vl_Total) VALUES (50, ?, ?, ?, 2, 9, ?, 0, 2, 100, 200)",
                            {last, dez(20), dez(22), dez(1)})));
    // The list is scrolled first, so the click lands on the last row where it is drawn.
    g->scrollTo(g->model()->index(listed - 1, 1));
    clickRow(g, listed);
    QCOMPARE(g->currentRow(), listed);
    QCOMPARE(w->currentCode(), last);
    QCOMPARE(markOn(w, dez(21)), Mark::Confirmed);

    // A property deleted from its record leaves the list; the rest keep their order.
    const int gone = order[1];
    clickRow(g, 2);
    QCOMPARE(w->currentCode(), gone);
    Shell::pushModalScript([](QWidget* screen) {
        ctx().gEstado = 9;
        screen->close();
    });
    click(w, "Command3D2");
    test::flushEvents();
    QList<int> rest = order;
    rest.removeAt(1);
    QTRY_COMPARE(w->listCount(), listed - 1);
    QCOMPARE(codes(g), rest);
    QCOMPARE(g->currentRow(), 2);
    QCOMPARE(w->currentCode(), rest[1]);
}

QTEST_MAIN(TstFrmConsTemp)
#include "tst_frmconstemp.moc"
