/*
 * Lists open instalments due in a date range, lets the user mark which ones get a charge notice,
 * then prints them, writes them to PDF or queues them by e-mail. showRange reads the first page
 * and hands a Rows source to the grid, which fetches further pages as it draws them and runs the
 * full count later. Marks are kept in Rows by notice index, carried in the hidden ColIndex column,
 * so marked() and updateTotal() read notices from pages already loaded. markAll(true) loads every
 * row before marking, and each successful showRange replaces m_rows with a new Rows whose marks
 * start empty.
 */
#include "charges/frmAvisos.h"

#include "ui_frmAvisos.h"
#include "mail/MailSendUi.h"

#include "common/Context.h"
#include "common/Formats.h"
#include "common/GridWidget.h"
#include "common/ListExportUi.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QSet>
#include <algorithm>

namespace zorva {

namespace {
// The text shown in ColMarca; the marks themselves live in Rows::marks.
const QString kMarca = QStringLiteral("x");
// ColIndex carries each row's notice index, which toggleCurrent reads back to find its mark.
enum Col { ColIndex, ColMarca, ColVenc, ColInq, ColImovel, ColValor, ColCount };
} // namespace

frmAvisos::frmAvisos(QWidget* parent) : Screen(parent), ui(new Ui::frmAvisos)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmAvisos"));
    setPlacedTopLeft(true);
    // Enter in either date box clicks cmdMostra.
    for (QLineEdit* box : {ui->txtDe, ui->txtAte}) {
        Inputs::selectOnFocus(box);
        Inputs::enterClicks(box, ui->cmdMostra);
    }
    Inputs::hint(ui->txtDe, QStringLiteral(" primeiro dia de vencimento (dd/mm/aaaa) "));
    Inputs::hint(ui->txtAte, QStringLiteral(" último dia de vencimento (dd/mm/aaaa) "));
    Inputs::hint(ui->cmdMostra, QStringLiteral(" mostra as parcelas em aberto do período "));
    Inputs::hint(ui->grdAvisos, QStringLiteral(" parcelas em aberto; \"x\" marca as que terão aviso "));
    Inputs::hint(ui->cmdMarca, QStringLiteral(" marca ou desmarca a parcela selecionada "));
    Inputs::hint(ui->cmdMarcaTodos, QStringLiteral(" marca todas as parcelas "));
    Inputs::hint(ui->cmdDesmarca, QStringLiteral(" desfaz as marcas "));
    Inputs::hint(ui->cmdImprime, QStringLiteral(" imprime os avisos marcados "));
    Inputs::hint(ui->cmdPdf, QStringLiteral(" grava os avisos marcados num arquivo PDF "));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));

    // Passing true reports an empty range; the constructor's own call passes false, so opening the
    // screen shows no message.
    connect(ui->cmdMostra, &QPushButton::clicked, this, [this]() { showRange(true); });
    connect(ui->cmdMarca, &QPushButton::clicked, this, &frmAvisos::toggleCurrent);
    connect(ui->grdAvisos, &GridWidget::rowDoubleClicked, this, [this]() { toggleCurrent(); });
    connect(ui->cmdMarcaTodos, &QPushButton::clicked, this, [this]() { markAll(true); });
    connect(ui->cmdDesmarca, &QPushButton::clicked, this, [this]() { markAll(false); });
    connect(ui->cmdImprime, &QPushButton::clicked, this, [this]() { print(false); });
    addExportButton(ui->cmdImprime, ui->grdAvisos, QStringLiteral("Avisos de cobrança"));
    connect(ui->cmdPdf, &QPushButton::clicked, this, [this]() { print(true); });
    connect(ui->cmdEmail, &QPushButton::clicked, this, &frmAvisos::sendByEmail);
    Inputs::hint(ui->cmdEmail, QStringLiteral(" envia a cada inquilino os avisos marcados, em PDF "));
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });

    // The next fifteen days.
    const QDate from = today();
    ui->txtDe->setText(formatDate(from));
    ui->txtAte->setText(formatDate(from.addDays(15)));
    showRange(false);
}

frmAvisos::~frmAvisos() = default;

GridWidget* frmAvisos::grid() const { return ui->grdAvisos; }

// The rows of the list as the grid draws them: a page of notices read with
// the schedules of its leases, the marks kept by row.
class frmAvisos::Rows : public GridRowSource {
public:
    // count() reports known, which starts at zero until showRange sets it.
    Rows(Database* db, const QDate& from, const QDate& to) : pages(db, from, to) {}
    int count() override { return known; }
    // Reads the pages covering rows first to first+n, then builds one row per notice, stopping at
    // the first index with no notice. The mark column comes from marks, so a row fetched again
    // after scrolling keeps its "x".
    bool fetch(int first, int n, std::vector<QStringList>& out) override
    {
        if (!pages.read(first, n, &failure))
            return false;
        for (int i = first; i < first + n; ++i) {
            const ChargeNotice* c = pages.at(i);
            if (!c)
                break;
            out.push_back({QString::number(i), marks.contains(i) ? kMarca : QString(), formatDate(c->due), c->tenant,
                           c->address, formatNumber(c->onTime(), QStringLiteral("#,##0.00 "))});
        }
        return true;
    }

    QString error() const override { return failure; }

    ChargeNotices::RangePages pages;
    QSet<int> marks;
    int known = 0; // rows the grid shows: the first page's, then the count
    QString failure;
};

void frmAvisos::showRange(bool tellWhenEmpty)
{
    // An invalid date moves focus to the box at fault: txtDe when the start is invalid, otherwise
    // txtAte.
    const QDate from = ChargeNotices::parseDate(ui->txtDe->text());
    const QDate to = ChargeNotices::parseDate(ui->txtAte->text());
    if (!from.isValid() || !to.isValid()) {
        msgBox(QStringLiteral("Data inválida: use dd/mm/aaaa."), MsgIcon::Exclamation);
        (from.isValid() ? ui->txtAte : ui->txtDe)->setFocus();
        return;
    }
    if (to < from) {
        msgBox(QStringLiteral("A data final é anterior à inicial."), MsgIcon::Exclamation);
        ui->txtAte->setFocus();
        return;
    }
    Database* db = ctx().gBase;
    if (!db)
        return;
    // The first page only; the rest as the grid draws it, and the count
    // once the first rows are on the screen.
    auto rows = std::make_shared<Rows>(db, from, to);
    {
        Shell::WaitCursor wait;
        QString error;
        // A failed first read returns before m_rows is touched, so the previous list and its marks
        // stay.
        if (!rows->pages.read(0, GridModel::kPageRows, &error)) {
            msgBox(QStringLiteral("Problema na base de dados - ") + error, MsgIcon::Critical);
            return;
        }
    }
    rows->known = rows->pages.readAhead();
    // m_rows is replaced only after the first page was read, and the previous list's marks go with
    // the old Rows.
    m_rows = rows;
    GridWidget* g = ui->grdAvisos;
    g->setSource({QString(), QString(), QStringLiteral("Vencimento"), QStringLiteral("Inquilino"),
                  QStringLiteral("Imóvel"), QStringLiteral("Valor até o vencto.")},
                 rows);
    // One twip hides the index column while its text stays readable for toggleCurrent.
    g->setColWidthTwips(ColIndex, 1);
    g->setColWidthTwips(ColMarca, 300);
    g->setColWidthTwips(ColVenc, 1300);
    g->setColWidthTwips(ColInq, 3600);
    g->setColWidthTwips(ColImovel, 3600);
    g->setColWidthTwips(ColValor, 1700);
    g->setColAlignment(ColMarca, Qt::AlignCenter);
    g->setColAlignment(ColValor, Qt::AlignRight | Qt::AlignVCenter);
    // A negative count means the total is not known yet. The grid later calls the lambda, which
    // counts, sets known, grows the source to n and refreshes the total. It holds rows by shared
    // pointer, keeping this Rows alive.
    if (rows->pages.counted() < 0) {
        // The label stays blank until the count arrives, since listed() would otherwise report
        // only the first page.
        ui->lblTotal->clear();
        g->setPendingCount([this, g, rows]() {
            Shell::WaitCursor wait;
            QString error;
            const int n = rows->pages.count(&error);
            if (n < 0) {
                msgBox(QStringLiteral("Problema na base de dados - ") + error, MsgIcon::Critical);
                return;
            }
            rows->known = n;
            g->growSource(n);
            updateTotal();
        });
    } else {
        updateTotal();
    }
    if (rows->known == 0 && tellWhenEmpty)
        msgBox(ChargeNotices::kMsgNenhum);
}

int frmAvisos::listed() const { return m_rows ? m_rows->known : 0; }

void frmAvisos::toggleCurrent()
{
    GridWidget* g = ui->grdAvisos;
    const int row = g->currentRow();
    // Does nothing when there is no list, no current row, or no index text in that row.
    if (!m_rows || row < 0 || g->text(row, ColIndex).isEmpty())
        return;
    // The index from ColIndex, not the grid row, keys the mark; markAll maps an index back to grid
    // row index + fixedRows().
    const int i = g->text(row, ColIndex).toInt();
    if (m_rows->marks.contains(i))
        m_rows->marks.remove(i);
    else
        m_rows->marks.insert(i);
    g->setText(row, ColMarca, m_rows->marks.contains(i) ? kMarca : QString());
    g->setCurrentRow(row);
    updateTotal();
}

void frmAvisos::markAll(bool on)
{
    if (!m_rows)
        return;
    GridWidget* g = ui->grdAvisos;
    if (on) {
        // Every notice, read in one statement rather than page by page: the
        // total marked needs each amount.
        g->finishCount();
        Shell::WaitCursor wait;
        QString error;
        // All known rows are read in one call. On failure the message shows and no mark changes.
        if (!m_rows->pages.read(0, m_rows->known, &error)) {
            msgBox(QStringLiteral("Problema na base de dados - ") + error, MsgIcon::Critical);
            return;
        }
        for (int i = 0; i < m_rows->known; ++i)
            if (m_rows->pages.at(i))
                m_rows->marks.insert(i);
    }
    // The rows whose mark changes (unmarking reads no page it has not shown).
    QList<int> changed = m_rows->marks.values();
    if (!on)
        m_rows->marks.clear();
    const int current = g->currentRow();
    for (int i : changed)
        g->setText(i + g->fixedRows(), ColMarca, on ? kMarca : QString());
    if (current >= 0)
        g->setCurrentRow(current);
    updateTotal();
}

// Example: 3 notices marked out of 40 listed read "40 parcela(s), 3 marcada(s), total marcado R$
// …", summing each notice's onTime() amount.
void frmAvisos::updateTotal()
{
    Money sum;
    const QVector<ChargeNotice> chosen = marked();
    for (const ChargeNotice& n : chosen)
        sum += n.onTime();
    ui->lblTotal->setText(QStringLiteral("%1 parcela(s), %2 marcada(s), total marcado R$ %3")
                              .arg(listed())
                              .arg(chosen.size())
                              .arg(formatNumber(sum, QStringLiteral("#,##0.00"))));
}

QVector<ChargeNotice> frmAvisos::marked() const
{
    QVector<ChargeNotice> chosen;
    if (!m_rows)
        return chosen;
    // In the order of the list; a row is marked only once it was read.
    QList<int> rows = m_rows->marks.values();
    // Sorted because QSet gives its values in no set order, while the notices must follow the
    // list.
    std::sort(rows.begin(), rows.end());
    for (int i : rows)
        if (const ChargeNotice* n = m_rows->pages.at(i))
            chosen << *n;
    return chosen;
}

void frmAvisos::sendByEmail()
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    const QVector<ChargeNotice> chosen = marked();
    if (chosen.isEmpty()) {
        msgBox(QStringLiteral("Marque com \"x\" as parcelas que terão aviso."));
        return;
    }
    // When no mail settings come back, nothing is queued.
    const auto settings = MailSendUi::settingsOrTell();
    if (!settings)
        return;
    Mail::QueueResult r;
    {
        Shell::WaitCursor wait;
        // The notices are queued under the current user's code; finishAndSend then deals with the
        // queue result.
        r = Mail::queueChargeNotices(*db, *settings, chosen, ctx().gCdUsuario);
    }
    MailSendUi::finishAndSend(r);
}

void frmAvisos::print(bool pdf)
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    const QVector<ChargeNotice> chosen = marked();
    if (chosen.isEmpty()) {
        msgBox(QStringLiteral("Marque com \"x\" as parcelas que terão aviso."));
        return;
    }
    QString error;
    QString written;
    bool ok = false;
    {
        Shell::WaitCursor wait;
        // Either the PDF target or the target returned by choosePrintTarget; written receives the
        // file name, if any.
        ok = ChargeNotices::printFor(*db, chosen, pdf ? ChargeNotices::pdfTarget() : choosePrintTarget(), &written,
                                     &error);
    }
    if (!ok) {
        msgBox(error, MsgIcon::Exclamation);
        return;
    }
    // The message appears only when a file was written, and m_lastFile keeps its path.
    m_lastFile = written;
    if (!written.isEmpty())
        msgBox(QStringLiteral("Avisos gravados em %1").arg(written), MsgIcon::Information);
}

ZORVA_REGISTER_SCREEN(frmAvisos)

} // namespace zorva
