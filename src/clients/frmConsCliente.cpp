/*
 * Lists the clients of one kind in a ClientListModel shown by List1, and selects the first
 * matching name as the user types in txtNome. The command button or a double-click does one of two
 * things. It opens the client screen on the selection, or, in association mode, makes the selected
 * client owner of the property. The mode is read from the shared screen context when the screen is
 * built, and selections and outcomes go back through that context (gCdCliente, gTpCliente,
 * gEstado, gNovoProp, gVenda). replaceSelected and removeSelected let another screen keep the list
 * in step after it changes or deletes the client.
 */
#include "clients/frmConsCliente.h"

#include "ui_frmConsCliente.h"

#include "clients/ClientListModel.h"
#include "clients/ClienteStore.h"
#include "common/Context.h"
#include "common/ListExportUi.h"
#include "common/ListLayout.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QItemSelectionModel>

namespace zorva {

frmConsCliente::frmConsCliente(QWidget* parent) : Screen(parent), ui(new Ui::frmConsCliente)
{
    ui->setupUi(this);
    setPlacedTopLeft(true);
    setObjectName(QStringLiteral("frmConsCliente"));
    // The model is parented to this screen, so it lives exactly as long as the list that shows it.
    m_model = new ClientListModel(this);
    ui->List1->setModel(m_model);

    Inputs::hint(ui->Command3D1, QStringLiteral(" Acessa aos dados do cliente"));
    Inputs::hint(ui->cmdNovo, QStringLiteral("Cadastra novo cliente"));
    Inputs::hint(ui->cmdImprimeProprietario, QStringLiteral("Imprime os dados do cliente"));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    Inputs::hintBackground(ui->List1->viewport());
    Inputs::hintBackground(ui->fraConsulta);

    connect(ui->Command3D1, &QPushButton::clicked, this, &frmConsCliente::onCommand);
    connect(ui->List1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { onCommand(); });
    connect(ui->cmdNovo, &QPushButton::clicked, this, &frmConsCliente::onNovo);
    connect(ui->cmdImprimeProprietario, &QPushButton::clicked, this, &frmConsCliente::onImprime);
    addExportButton(ui->cmdImprimeProprietario, m_model, QString(),
                    {{QStringLiteral("Nome")}, {QStringLiteral("Código"), Qt::UserRole, ListExport::Kind::Number}});
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });

    // The search box starts as one blank, selected, so that typing replaces it.
    ui->txtNome->setText(QStringLiteral(" "));
    load();
    // Connected after loading: the starting blank is not a search.
    connect(ui->txtNome, &QLineEdit::textChanged, this, &frmConsCliente::search);
}

frmConsCliente::~frmConsCliente() = default;


// The defaults set here are lookup mode, and association mode overrides them. The context is read
// only here, so a change to gTpCliente or gCdImovel after construction does not reach this screen.
void frmConsCliente::load()
{
    Shell::WaitCursor wait;
    // Lookup mode first; association mode only for all clients of a property.
    ui->lblaviso->setVisible(false);
    ui->cmdNovo->setVisible(false);
    ui->cmdImprimeProprietario->setVisible(true);
    ui->Command3D1->setText(QStringLiteral("&Acessar"));

    const ScreenContext& c = ctx();
    m_kind = c.gTpCliente;
    m_imovel = c.gCdImovel;
    setWindowTitle(ClienteStore::lookupCaption(m_kind));
    // Any kind other than Owners, Tenants and Guarantors lists every client. Only such a list
    // opened with a property (gCdImovel != 0) associates. With kind All and property 12 the button
    // reads "&Associar", cmdNovo shows and printing hides; with Owners and property 12 it stays
    // "&Acessar".
    const bool listsAll = m_kind != ClienteStore::Owners && m_kind != ClienteStore::Tenants
        && m_kind != ClienteStore::Guarantors;
    if (listsAll && m_imovel != 0) {
        m_association = true;
        ui->lblaviso->setVisible(true);
        ui->cmdNovo->setVisible(true);
        ui->cmdImprimeProprietario->setVisible(false);
        ui->Command3D1->setText(QStringLiteral("&Associar"));
        // Associating writes to the database, so the command button joins cmdNovo among the
        // writing controls in this mode.
        setWritingControls({ui->cmdNovo, ui->Command3D1});
    } else {
        setWritingControls({ui->cmdNovo});
    }

    // With no open database the model is filled from an empty record set. A failed query shows the
    // read message and still hands its result to the model, so the list can come up empty.
    RecordSet rs;
    if (Database* db = c.gBase) {
        rs = db->query(ClienteStore::lookupSql(m_kind, true));
        if (!rs.isValid())
            msgBox(ClienteStore::kMsgLeitura, MsgIcon::Critical);
    }
    m_model->setRows(rs, rs.fieldIndex(QStringLiteral("cd_Cliente")), rs.fieldIndex(QStringLiteral("nm_Cliente")));
    // Focus and the selected search text are set only when there is a row to find.
    if (m_model->count() > 0) {
        selectRow(0);
        ui->txtNome->setFocus();
        ui->txtNome->selectAll();
    }
}

int frmConsCliente::selectedRow() const
{
    // Yields the row of the first selected index; with no selection this is -1, which every caller
    // checks before using a row.
    const QModelIndexList sel = ui->List1->selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void frmConsCliente::selectRow(int row)
{
    QItemSelectionModel* sm = ui->List1->selectionModel();
    // Any row outside 0..count-1, -1 included, clears the selection instead of leaving the
    // previous entry selected.
    if (row < 0 || row >= m_model->count()) {
        sm->clear();
        return;
    }
    const QModelIndex idx = m_model->index(row);
    // ClearAndSelect makes the row both current and the only one selected; scrollTo then brings it
    // into view.
    sm->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    ui->List1->scrollTo(idx);
}

// Each keystroke moves the selection to whatever row find gives for the whole typed text; a row
// outside the list leaves nothing selected.
void frmConsCliente::search(const QString& typed) { selectRow(m_model->find(typed)); }

// The old entry is removed first, then the new one is inserted and the row that insertEntry
// returns is selected. With nothing selected, this only inserts.
void frmConsCliente::replaceSelected(const QString& name, int code)
{
    const int row = selectedRow();
    if (row >= 0)
        m_model->removeEntry(row);
    selectRow(m_model->insertEntry(name, code));
}

// Without a selection nothing is removed. After a removal the selection is cleared so that no
// neighbouring client stays selected in its place.
void frmConsCliente::removeSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_model->removeEntry(row);
    ui->List1->selectionModel()->clear();
}

// The button and a double-click on the list both come here, so each follows the current mode.
void frmConsCliente::onCommand()
{
    if (m_association)
        onAssociar();
    else
        onAcessar();
}

// Does nothing without a selection. The code and kind are placed in the context, and gEstado is 9
// while the client screen runs modally. It is put back to 0 when that screen returns, so later
// screens do not see 9.
void frmConsCliente::onAcessar()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    ScreenContext& c = ctx();
    c.gCdCliente = m_model->code(row);
    c.gTpCliente = m_kind;
    c.gEstado = 9;
    Shell::openModal(QStringLiteral("frmCliente"), this);
    ctx().gEstado = 0;
}

// Requires write permission, a selection and an open database. gCdCliente is set before makeOwner,
// so it holds the chosen code even when that fails. A failure shows the problem message and keeps
// the lookup open; success clears gVenda and closes it.
void frmConsCliente::onAssociar()
{
    if (!mayWrite())
        return;
    const int row = selectedRow();
    if (row < 0)
        return;
    Database* db = ctx().gBase;
    if (!db)
        return;
    const int code = m_model->code(row);
    ctx().gCdCliente = code;
    if (!ClienteStore::makeOwner(*db, code, m_imovel)) {
        msgBox(ClienteStore::kMsgProblema, MsgIcon::Critical);
        return;
    }
    ctx().gVenda = false;
    closeScreen();
}

// Prepares the context for a new owner: kind Owners, code 0, gEstado 5.
void frmConsCliente::onNovo()
{
    if (!mayWrite())
        return;
    ScreenContext& c = ctx();
    c.gTpCliente = ClienteStore::Owners;
    c.gCdCliente = 0;
    c.gEstado = 5;
    // gNovoProp 1 marks a client screen waiting on this lookup. It is set to 2, and the lookup
    // closes without opening another client screen.
    if (c.gNovoProp == 1) {
        // The client screen that opened this lookup begins the new client itself.
        c.gNovoProp = 2;
        closeScreen();
        return;
    }
    // The property goes along so the new client can be tied to it. After the modal screen returns,
    // gEstado and gTpCliente are reset to 0 and All, and the lookup closes as well.
    c.gCdImovel = m_imovel;
    Shell::openModal(QStringLiteral("frmCliente"), this);
    ctx().gEstado = 0;
    ctx().gTpCliente = ClienteStore::All;
    closeScreen();
}

void frmConsCliente::onImprime()
{
    Shell::WaitCursor wait;
    // Prints the model's texts under the title for this kind; the wait cursor lasts until printing
    // returns.
    printDocument(clientListTitle(m_kind), [&](PagePrinter& p) { printClientList(p, m_kind, m_model->texts()); });
}

ZORVA_REGISTER_SCREEN(frmConsCliente)

} // namespace zorva
