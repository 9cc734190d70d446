/*
 * The screen listing the leases whose anniversary falls in a month, kept in m_list, and applying
 * their adjustment. Grid row 0 holds no lease: list index i is grid row i + 1, both when reading
 * the current row (currentIndex) and when selecting one again (showRows). Each kind of apply (one,
 * marked, all) builds a list of indexes and goes through applyRows, which runs m_list.apply,
 * redraws and reports the outcome. Marks, the letter and the printed list all read the same
 * m_list.
 */
#include "adjustments/frmReajustes.h"

#include "ui_frmReajustes.h"

#include "common/Context.h"
#include "common/ContractWriter.h"
#include "common/GridWidget.h"
#include "common/ListExportUi.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "reports/ListGridUi.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

namespace zorva {

namespace {

const QString kMsgMes = QStringLiteral("Mês inválido: use mm/aaaa");
const QString kMsgNenhumaMarcada = QStringLiteral("Nenhuma locação marcada: marque as linhas com \"Marcar\"");
const QString kMsgNenhumaAReajustar = QStringLiteral("Nenhuma locação deste mês pode ser reajustada");
const QString kMsgSelecione = QStringLiteral("Selecione uma locação da lista");
const QString kMsgSemCarta = QStringLiteral("Esta locação não tem reajuste a comunicar");

} // namespace

frmReajustes::frmReajustes(QWidget* parent) : Screen(parent), ui(new Ui::frmReajustes)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmReajustes"));
    setPlacedTopLeft(true);
    Inputs::selectOnFocus(ui->txtMes);
    Inputs::hint(ui->cmdListar, QStringLiteral(" Lista as locações com aniversário no mês "));
    Inputs::hint(ui->cmdMarca, QStringLiteral(" Marca ou desmarca a locação selecionada "));
    Inputs::hint(ui->cmdReajusta, QStringLiteral(" Reajusta a locação selecionada "));
    Inputs::hint(ui->cmdReajustaMarcadas, QStringLiteral(" Reajusta as locações marcadas "));
    Inputs::hint(ui->cmdReajustaTodos, QStringLiteral(" Reajusta todas as locações do mês que podem ser reajustadas "));
    Inputs::hint(ui->cmdCarta, QStringLiteral(" Carta ao inquilino com o novo aluguel "));
    Inputs::hint(ui->cmdImprime, QStringLiteral("Imprime os dados desta tabela"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hintBackground(ui->grdReajuste->viewport());
    // Every column, the new rent and the reason included, without scrolling
    // sideways.
    ui->grdReajuste->setMinimumSize(1180, 260);
    setWritingControls({ui->cmdReajusta, ui->cmdReajustaMarcadas, ui->cmdReajustaTodos});
    connect(ui->cmdListar, &QPushButton::clicked, this, &frmReajustes::onListar);
    // Pressing Enter in the month field lists, the same as the button.
    connect(ui->txtMes, &QLineEdit::returnPressed, this, &frmReajustes::onListar);
    connect(ui->cmdMarca, &QPushButton::clicked, this, &frmReajustes::onMarca);
    // The clicked row number is ignored: onMarca acts on the grid's current row, which the
    // double-click has selected.
    connect(ui->grdReajuste, &GridWidget::rowDoubleClicked, this, [this](int) { onMarca(); });
    connect(ui->cmdReajusta, &QPushButton::clicked, this, &frmReajustes::onReajusta);
    connect(ui->cmdReajustaMarcadas, &QPushButton::clicked, this, &frmReajustes::onReajustaMarcadas);
    connect(ui->cmdReajustaTodos, &QPushButton::clicked, this, &frmReajustes::onReajustaTodos);
    connect(ui->cmdCarta, &QPushButton::clicked, this, &frmReajustes::onCarta);
    connect(ui->cmdImprime, &QPushButton::clicked, this, &frmReajustes::onImprime);
    addExportButton(ui->cmdImprime, ui->grdReajuste, QStringLiteral("Reajustes do mês"));
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
    // The screen opens on the current month and lists it at once.
    ui->txtMes->setText(PriceIndex::monthText(PriceIndex::monthOf(today())));
    onListar();
}

frmReajustes::~frmReajustes() = default;

GridWidget* frmReajustes::grid() const { return ui->grdReajuste; }

void frmReajustes::onListar()
{
    const QDate month = PriceIndex::parseMonth(ui->txtMes->text());
    if (!month.isValid()) {
        msgBox(kMsgMes, MsgIcon::Exclamation);
        ui->txtMes->setFocus();
        return;
    }
    // The typed month is rewritten in monthText's form before listing.
    ui->txtMes->setText(PriceIndex::monthText(month));
    Shell::WaitCursor wait;
    Database* db = ctx().gBase;
    // Without a database the list is not reloaded, but showRows still redraws what m_list holds.
    if (db && !m_list.load(*db, month))
        msgBox(RentAdjustment::kMsgProblema, MsgIcon::Critical);
    showRows();
}

void frmReajustes::showRows(int keepRow)
{
    showListGrid(ui->grdReajuste, m_list.grid());
    ui->lblResumo->setText(m_list.summary());
    // keepRow is a list index. Out-of-range values, and the default -1, leave the grid's current
    // row alone.
    if (keepRow >= 0 && keepRow < m_list.rows())
        ui->grdReajuste->setCurrentRow(keepRow + 1);
}

int frmReajustes::currentIndex() const
{
    const GridWidget* g = ui->grdReajuste;
    const int row = g->currentRow();
    // Grid row 0, rows with an empty first column and rows past the list's end give -1, so the
    // callers can refuse them.
    if (row < 1 || g->text(row, 0).isEmpty() || row - 1 >= m_list.rows())
        return -1;
    return row - 1;
}

void frmReajustes::onMarca()
{
    const int i = currentIndex();
    if (i < 0)
        return;
    m_list.toggleMark(i);
    showRows(i);
}

void frmReajustes::applyRows(const QList<int>& rows)
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    ReajusteList::Outcome o;
    {
        Shell::WaitCursor wait;
        o = m_list.apply(*db, rows);
    }
    // After a single apply that lease stays selected. After several, no row is reselected.
    showRows(rows.size() == 1 ? rows.first() : -1);
    msgBox(o.message(), o.failed > 0 ? MsgIcon::Exclamation : MsgIcon::Information);
}

void frmReajustes::onReajusta()
{
    const int i = currentIndex();
    if (i < 0) {
        msgBox(kMsgSelecione, MsgIcon::Exclamation);
        return;
    }
    const RentAdjustment::Row& r = m_list.row(i);
    if (!r.adjustable) {
        // A lease applied in this session shows "already adjusted" instead of its reason. applyOne
        // checks adjustability again inside its transaction anyway.
        msgBox(r.applied ? QStringLiteral("Esta locação já foi reajustada") : r.reason, MsgIcon::Exclamation);
        return;
    }
    // The old rent, the new rent and the date in the question are the grid's columns 8 to 10 of
    // row i + 1, the same texts the user sees. The two amounts are trimmed.
    if (msgBox(QStringLiteral("Reajustar o aluguel de %1 (%2) de %3 para %4 a partir de %5?")
                   .arg(r.endereco, r.inquilino, m_list.grid().cell(i + 1, 8).trimmed(),
                        m_list.grid().cell(i + 1, 9).trimmed(), m_list.grid().cell(i + 1, 10)),
               MsgIcon::Question, MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return;
    applyRows({i});
}

void frmReajustes::onReajustaMarcadas()
{
    const QList<int> rows = m_list.marked();
    if (rows.isEmpty()) {
        msgBox(kMsgNenhumaMarcada, MsgIcon::Exclamation);
        return;
    }
    if (msgBox(QStringLiteral("Reajustar as %1 locação(ões) marcada(s)?").arg(rows.size()), MsgIcon::Question,
               MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return;
    applyRows(rows);
}

void frmReajustes::onReajustaTodos()
{
    // Indexes are taken from the rows as loaded on screen, not from applyMany's empty-list form.
    // The count in the question therefore matches what applyRows receives.
    QList<int> rows;
    for (int i = 0; i < m_list.rows(); ++i)
        if (m_list.row(i).adjustable)
            rows << i;
    if (rows.isEmpty()) {
        msgBox(kMsgNenhumaAReajustar, MsgIcon::Exclamation);
        return;
    }
    if (msgBox(QStringLiteral("Reajustar todas as %1 locação(ões) de %2 que podem ser reajustadas?")
                   .arg(rows.size())
                   .arg(PriceIndex::monthText(m_list.month())),
               MsgIcon::Question, MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return;
    applyRows(rows);
}

void frmReajustes::onCarta()
{
    const int i = currentIndex();
    if (i < 0) {
        msgBox(kMsgSelecione, MsgIcon::Exclamation);
        return;
    }
    // This check needs no database, so it comes before the database is fetched.
    if (!m_list.hasLetter(i)) {
        msgBox(kMsgSemCarta, MsgIcon::Exclamation);
        return;
    }
    Database* db = ctx().gBase;
    if (!db)
        return;
    produceContract(m_list.letter(*db, i, today()), RentAdjustment::kLetterTemplate);
}

void frmReajustes::onImprime()
{
    Shell::WaitCursor wait;
    const ListParams params = RentAdjustment::printParams(m_list.month());
    const ListGrid g = m_list.grid();
    // The printout uses the month's header parameters and the same grid texts the screen shows.
    printDocument(params.title, [&](PagePrinter& p) { printStandardList(p, params, g); });
}

ZORVA_REGISTER_SCREEN(frmReajustes)

} // namespace zorva
