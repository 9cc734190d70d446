/*
 * Screen for the yearly income-tax statement of an owner or a tenant. Choosing the kind loads the
 * client list, choosing a client fills the year box, and choosing a year fills the grid of
 * properties. The properties marked with "x" then go to ImpRendaStore::build for printing, while
 * e-mail queues the chosen year for every selected client. Each step clears whatever depends on
 * it. m_filling keeps the list and year signals quiet while the code resets those widgets itself,
 * so only a real or deliberate selection runs the next step.
 */
#include "payments/frmImpRenda.h"

#include "ui_frmImpRenda.h"
#include "mail/MailSendUi.h"

#include "clients/ClientListModel.h"
#include "common/Context.h"
#include "common/GridWidget.h"
#include "common/ListExportUi.h"
#include "common/Seams.h"
#include "reports/ReportScreens.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QItemSelectionModel>

namespace zorva {

namespace {
// This mark is written in the grid's second column, and onImprime counts a row as marked only when
// the column holds exactly this text.
const QString kMarca = QStringLiteral("x");
}

frmImpRenda::frmImpRenda(QWidget* parent) : Screen(parent), ui(new Ui::frmImpRenda)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmImpRenda"));
    setPlacedTopLeft(true);
    m_clients = new ClientListModel(this);
    ui->List1->setModel(m_clients);
    ui->grdImovel->setFixedRows(0);

    Inputs::hint(ui->opProp, QStringLiteral(" escolher o tipo de recibo "));
    Inputs::hint(ui->OpInq, QStringLiteral(" escolher o tipo de recibo "));
    Inputs::hint(ui->List1, QStringLiteral(" selecionar o nome do cliente "));
    Inputs::hint(ui->cboPeriodo, QStringLiteral(" escolher o ano de referência do recibo "));
    Inputs::hint(ui->grdImovel, QStringLiteral(" relação dos imóveis que podem ser incluídos no recibo "));
    Inputs::hint(ui->Command3D3, QStringLiteral(" seleciona o registro "));
    Inputs::hint(ui->Command3D1, QStringLiteral(" seleciona todos os registros da tabela "));
    Inputs::hint(ui->Command3D2, QStringLiteral(" desfaz a seleção "));
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral(" imprime o recibo de imposto de renda "));
    Inputs::hint(ui->cmdSair, QStringLiteral(" retorna à tela anterior"));

    connect(ui->opProp, &QRadioButton::clicked, this, &frmImpRenda::chooseKind);
    connect(ui->OpInq, &QRadioButton::clicked, this, &frmImpRenda::chooseKind);
    connect(ui->txtNome, &QLineEdit::textEdited, this, &frmImpRenda::search);
    // The selection, not the current row: a mouse press makes the row current
    // before it selects it, the keyboard does both at once.
    connect(ui->List1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this]() {
        if (!m_filling)
            chooseClient();
    });
    // Index -1 comes from clearing the box or from the empty choice made in chooseClient; neither
    // loads properties.
    connect(ui->cboPeriodo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0)
            chooseYear();
    });
    // The three buttons drive mark: the first marks the current property only, the second marks
    // every property, and the third clears every mark.
    connect(ui->Command3D3, &QPushButton::clicked, this, [this]() { mark(false, true); });
    connect(ui->Command3D1, &QPushButton::clicked, this, [this]() { mark(true, true); });
    connect(ui->Command3D2, &QPushButton::clicked, this, [this]() { mark(true, false); });
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmImpRenda::onImprime);
    connect(ui->cmdEmail, &QPushButton::clicked, this, &frmImpRenda::onEmail);
    Inputs::hint(ui->cmdEmail, QStringLiteral(" envia por e-mail o informe do ano a cada cliente selecionado "
                                              "(Ctrl+clique seleciona vários) "));
    addExportButton(ui->cmdImprimeProprietario, ui->grdImovel, QStringLiteral("Imposto de renda"));
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });

    // Starts from an empty grid and loads the client list for the kind currently checked.
    clearGrid();
    chooseKind();
}

frmImpRenda::~frmImpRenda() = default;

ImpRendaStore::Kind frmImpRenda::kind() const
{
    return ui->OpInq->isChecked() ? ImpRendaStore::Tenant : ImpRendaStore::Owner;
}

GridWidget* frmImpRenda::grid() const { return ui->grdImovel; }

int frmImpRenda::selectedClientRow() const
{
    // Several clients may be selected for sending: the years and properties
    // shown are those of the current one.
    const QItemSelectionModel* m = ui->List1->selectionModel();
    // The current row wins when it is also selected. Otherwise the first entry of the selection
    // list is used, and -1 when nothing is selected.
    const QModelIndex current = m->currentIndex();
    if (current.isValid() && m->isSelected(current))
        return current.row();
    const QModelIndexList sel = m->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void frmImpRenda::onEmail()
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    QVector<int> clients;
    // Every selected client is queued, not only the one whose years are shown; the marks in the
    // property grid are not passed on.
    for (const QModelIndex& i : ui->List1->selectionModel()->selectedIndexes())
        clients << m_clients->code(i.row());
    // Year 0 means no year is chosen. With no client or no year, a message asks for both and
    // nothing is queued.
    const int year = ui->cboPeriodo->currentIndex() >= 0 ? ui->cboPeriodo->currentData().toInt() : 0;
    if (clients.isEmpty() || year == 0) {
        msgBox(QStringLiteral("Selecione na lista os clientes e escolha o ano do informe."));
        return;
    }
    const auto settings = MailSendUi::settingsOrTell();
    if (!settings)
        return;
    Mail::QueueResult r;
    {
        Shell::WaitCursor wait;
        r = Mail::queueIncomeTax(*db, *settings, kind(), clients, year,
                                 readSetting(ImpRendaStore::kSettingSection, ImpRendaStore::kSettingKey, QString()),
                                 ctx().gCdUsuario);
    }
    MailSendUi::finishAndSend(r);
}

void frmImpRenda::clearGrid()
{
    GridWidget* g = ui->grdImovel;
    // The grid gets three untitled columns and no data, kept 16 rows tall. The 1-twip first column
    // hides the property code that onImprime reads back.
    g->setData({QString(), QString(), QString()}, {}, 16);
    g->setColWidthTwips(0, 1);
    g->setColWidthTwips(1, 180);
    g->setColWidthTwips(2, 4205);
    g->setColAlignment(1, Qt::AlignCenter);
    // This frame is enabled again only when chooseYear has properties to show.
    ui->Frame3D3->setEnabled(false);
}

void frmImpRenda::chooseKind()
{
    Shell::WaitCursor wait;
    // Frame3D1 stays disabled until a client with at least one year is chosen.
    ui->Frame3D1->setEnabled(false);
    Database* db = ctx().gBase;
    if (!db)
        return;
    // The list's reset selects nothing yet: no client is chosen while it fills.
    m_filling = true;
    if (!ImpRendaStore::loadClients(*db, kind(), *m_clients)) {
        m_filling = false;
        msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
        return;
    }
    clearGrid();
    // These are cleared while the flag is still up, so the year signal stays quiet. A programmatic
    // clear of the name does not emit textEdited, so search is not run.
    ui->cboPeriodo->clear();
    ui->txtNome->clear();
    m_filling = false;
    if (m_clients->count() == 0) {
        msgBox(kind() == ImpRendaStore::Owner ? ImpRendaStore::kMsgSemProprietario : ImpRendaStore::kMsgSemInquilino);
        return;
    }
    // The first client is selected after the flag is lowered, so selectionChanged runs
    // chooseClient and fills that client's years.
    ui->List1->selectionModel()->setCurrentIndex(m_clients->index(0), QItemSelectionModel::ClearAndSelect);
}

void frmImpRenda::search(const QString& typed)
{
    if (typed.isEmpty())
        return;
    // The first entry that begins with the text; none leaves the selection.
    int row = m_clients->count() > 0 && m_clients->text(0).startsWith(typed, Qt::CaseInsensitive)
        ? 0
        : m_clients->find(typed);
    if (row < 0)
        return;
    const QModelIndex i = m_clients->index(row);
    // Selecting the entry fires selectionChanged, so the found client's years load just as they
    // would on a click.
    ui->List1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    ui->List1->scrollTo(i, QAbstractItemView::PositionAtTop);
}

void frmImpRenda::chooseClient()
{
    ui->Frame3D1->setEnabled(false);
    clearGrid();
    // The year box is cleared under the flag so that its index change never reaches chooseYear.
    m_filling = true;
    ui->cboPeriodo->clear();
    m_filling = false;
    const int row = selectedClientRow();
    Database* db = ctx().gBase;
    if (row < 0 || !db)
        return;
    const auto years = ImpRendaStore::years(*db, kind(), m_clients->code(row));
    // No value means the database failed. An empty list is a client without years, and the frame
    // is left disabled.
    if (!years) {
        msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
        return;
    }
    if (years->isEmpty())
        return;
    m_filling = true;
    for (int y : *years)
        ui->cboPeriodo->addItem(QString::number(y), y);
    // No year is preselected, so properties load only once the user picks one.
    ui->cboPeriodo->setCurrentIndex(-1);
    m_filling = false;
    ui->Frame3D1->setEnabled(true);
}

void frmImpRenda::chooseYear()
{
    Shell::WaitCursor wait;
    clearGrid();
    const int row = selectedClientRow();
    Database* db = ctx().gBase;
    if (row < 0 || !db || ui->cboPeriodo->currentIndex() < 0)
        return;
    const auto props = ImpRendaStore::properties(*db, kind(), m_clients->code(row), ui->cboPeriodo->currentData().toInt());
    if (!props) {
        msgBox(ReportScreens::kMsgProblema, MsgIcon::Critical);
        return;
    }
    if (props->isEmpty())
        return;
    // The columns are code, mark and address, and the mark column starts empty for every property.
    std::vector<QStringList> cols(3);
    for (const ImpRendaStore::Property& p : *props) {
        cols[0] << QString::number(p.code);
        cols[1] << QString();
        cols[2] << p.address;
    }
    const int n = int(props->size());
    GridWidget* g = ui->grdImovel;
    // The grid has at least 16 rows, or else one spare row: 3 properties give 16 rows, 20 give 21.
    // Padding rows have no address, and mark skips them.
    g->setData({QString(), QString(), QString()}, std::move(cols), n < 16 ? 16 : n + 1);
    g->setColWidthTwips(0, 1);
    g->setColWidthTwips(1, 180);
    g->setColWidthTwips(2, 4205);
    g->setColAlignment(1, Qt::AlignCenter);
    ui->Frame3D3->setEnabled(true);
    g->setCurrentRow(0);
}

void frmImpRenda::mark(bool all, bool on)
{
    GridWidget* g = ui->grdImovel;
    const int current = g->currentRow();
    for (int r = 0; r < g->rows(); ++r) {
        // Unless all is set, only the current row changes. Padding rows with an empty address are
        // never marked.
        if ((!all && r != current) || g->text(r, 2).isEmpty())
            continue;
        g->setText(r, 1, on ? kMarca : QString());
    }
    if (current >= 0)
        g->setCurrentRow(current);
}

void frmImpRenda::onImprime()
{
    Database* db = ctx().gBase;
    const int row = selectedClientRow();
    if (!db || row < 0)
        return;
    QList<int> marked;
    GridWidget* g = ui->grdImovel;
    // Codes come from the hidden first column of each row whose mark column holds exactly kMarca.
    for (int r = 0; r < g->rows(); ++r)
        if (g->text(r, 1) == kMarca)
            marked << g->text(r, 0).toInt();
    const int year = ui->cboPeriodo->currentIndex() >= 0 ? ui->cboPeriodo->currentData().toInt() : 0;
    {
        Shell::WaitCursor wait;
        // build runs even with nothing marked, so a database error is reported before the request
        // to mark properties. The result stays in m_last together with its html and request.
        m_last = ImpRendaStore::build(*db, kind(), m_clients->code(row), year, marked,
                                      readSetting(ImpRendaStore::kSettingSection, ImpRendaStore::kSettingKey, QString()));
    }
    if (!m_last.ok) {
        msgBox(ReportScreens::kMsgProblema + QStringLiteral(" - ") + m_last.error, MsgIcon::Critical);
        return;
    }
    if (marked.isEmpty()) {
        msgBox(QStringLiteral("Marque com \"x\" os imóveis que entram no informe"));
        return;
    }
    // When no rows are built there is nothing to print, and no message is shown.
    if (m_last.rows == 0)
        return;
    // Without a report output set, the document is built but not shown.
    if (reportOutput())
        reportOutput()(m_last.html, m_last.request);
}

ZORVA_REGISTER_SCREEN(frmImpRenda)

} // namespace zorva
