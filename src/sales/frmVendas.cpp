/*
 * A sale screen that browses the recorded sales in m_sales and, when opened with a property code
 * in gCdImovel, records the sale of that property and writes the sale contract from a chosen
 * template. Construction opens the sales, shows the property and its owner through loadProperty,
 * and fills the broker and template lists. The one client model behind the buyer and guarantor
 * combos is filled partly by showClients and fully by ensureClients when the user turns to either
 * combo. onGrava gathers the controls into a Venda, runs VendaStore::check, asks about a running
 * lease before a new sale, calls VendaStore::save, and reopens m_sales on the stored row.
 * onImprime checks the template and buyer, then merges contractValues into the template.
 */
#include "sales/frmVendas.h"

#include "ui_frmVendas.h"

#include "common/Context.h"
#include "common/ContractWriter.h"
#include "common/Dates.h"
#include "common/Formats.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "leases/LocacaoStore.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"
#include "shell/StandardIcons.h"

#include <QAbstractListModel>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QListView>
#include <QStyle>

namespace zorva {

// The brokers of their drop-down list.
class PeopleModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The model is a flat list: children of any valid index have no rows.
        return parent.isValid() ? 0 : int(m_entries.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_entries.size())
            return {};
        const VendaStore::Entry& e = m_entries[index.row()];
        // Combos show the name; chosenCode reads the code from Qt::UserRole.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return e.name;
        if (role == Qt::UserRole)
            return e.code;
        return {};
    }
    void setEntries(QVector<VendaStore::Entry> entries)
    {
        // The reset makes every view on the model read its rows again.
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
    }
    // A linear search returning the first row with the code, or -1, which clears the combo.
    int rowOf(int code) const
    {
        for (int i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].code == code)
                return i;
        return -1;
    }

private:
    QVector<VendaStore::Entry> m_entries;
};

namespace {
QString& folderOverride()
{
    // A function-local static, so setTemplateFolder can set the folder before any screen exists.
    // Empty means no override.
    static QString folder;
    return folder;
}
} // namespace

// The override wins. Otherwise the program's folder is used when it holds at least one "*.doc",
// and the sources' contract folder when it holds none.
QString frmVendas::templateFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    const QString program = QCoreApplication::applicationDirPath();
    // A build run from its build tree offers the templates shipped with the sources.
    if (VendaStore::templates(program).isEmpty())
        return QStringLiteral(ZORVA_SOURCE_DIR "/resources/contracts");
    return program;
}

void frmVendas::setTemplateFolder(const QString& folder) { folderOverride() = folder; }

frmVendas::frmVendas(QWidget* parent) : Screen(parent), ui(new Ui::frmVendas)
{
    ui->setupUi(this);
    setFixedBorder(true);
    setObjectName(QStringLiteral("frmVendas"));
    setWindowTitle(VendaStore::kCaption);
    ui->cmdFirst->setIcon(standardIcon(QStyle::SP_MediaSkipBackward));
    ui->cmdPrev->setIcon(standardIcon(QStyle::SP_MediaSeekBackward));
    ui->cmdNext->setIcon(standardIcon(QStyle::SP_MediaSeekForward));
    ui->cmdLast->setIcon(standardIcon(QStyle::SP_MediaSkipForward));

    // The buyer and guarantor lists share one list of clients, read when the
    // user first turns to either; until then it holds the people shown.
    m_clients = new ClientChoices(this);
    m_brokers = new PeopleModel(this);
    // Every client may be offered: the lists size themselves by a typical
    // name, not by measuring each entry.
    for (QComboBox* box : {ui->cboComprador, ui->cboFiador, ui->cboCorretor, ui->cmbTpContrato}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(24);
        if (auto* view = qobject_cast<QListView*>(box->view()))
            view->setUniformItemSizes(true);
    }
    ui->cboComprador->setModel(m_clients);
    ui->cboFiador->setModel(m_clients);
    ui->cboCorretor->setModel(m_brokers);
    // The event filter loads the full client list the first time the user turns to either combo.
    ui->cboComprador->installEventFilter(this);
    ui->cboFiador->installEventFilter(this);

    Inputs::selectOnFocus(ui->txtDtVenda);
    Inputs::selectOnFocus(ui->txtVlVenda);
    // The price is reformatted to "#,##0.00" when the focus leaves it.
    Inputs::formatOnLeave(ui->txtVlVenda, QStringLiteral("#,##0.00"));

    const Inputs::NavButtons nav{ui->cmdFirst, ui->cmdPrev, ui->cmdNext, ui->cmdLast};
    auto move = [this, nav](Inputs::NavMove m) {
        // Navigation only redraws when navigate reports a move.
        if (Inputs::navigate(m_sales, m, Inputs::NavVariant::Plain, nav))
            showSale();
    };
    connect(ui->cmdFirst, &QPushButton::clicked, this, [move]() { move(Inputs::NavMove::First); });
    connect(ui->cmdPrev, &QPushButton::clicked, this, [move]() { move(Inputs::NavMove::Previous); });
    connect(ui->cmdNext, &QPushButton::clicked, this, [move]() { move(Inputs::NavMove::Next); });
    connect(ui->cmdLast, &QPushButton::clicked, this, [move]() { move(Inputs::NavMove::Last); });
    connect(ui->cmdAtualizar, &QPushButton::clicked, this, &frmVendas::onGrava);
    connect(ui->cmdImprimir, &QPushButton::clicked, this, &frmVendas::onImprime);
    connect(ui->cmdSair, &QPushButton::clicked, this, &Screen::closeScreen);

    const ScreenContext& c = ctx();
    // m_venda decides on close whether the property list is reopened.
    m_venda = c.gVenda;
    m_cdImovel = c.gCdImovel;
    Shell::WaitCursor wait;
    if (Database* db = c.gBase) {
        m_sales = VendaStore::openSales(*db);
        if (!m_sales.isValid())
            msgBox(VendaStore::kMsgLeitura, MsgIcon::Critical);
    }
    // loadProperty runs before loadLists, which then clears the buyer, guarantor and broker
    // choices; the date defaults to today.
    loadProperty();
    ui->txtDtVenda->setText(formatDate(today()));
    ui->cmdAtualizar->setText(QStringLiteral("&Grava"));
    loadLists();
    setWritingControls({ui->cmdAtualizar});
}

frmVendas::~frmVendas() = default;

void frmVendas::closeEvent(QCloseEvent* e)
{
    Screen::closeEvent(e);
    if (!e->isAccepted() || m_closed)
        return;
    m_closed = true;
    // The list of properties for sale no longer offers a property just sold.
    if (m_venda && Shell::screenExists(QStringLiteral("frmConsImovel")))
        Shell::reopen(QStringLiteral("frmConsImovel"));
}

void frmVendas::loadProperty()
{
    Database* db = ctx().gBase;
    if (!db || m_cdImovel == 0) {
        // Nothing to sell: the screen only browses recorded sales.
        ui->cmdAtualizar->setEnabled(false);
        return;
    }
    bool ok = true;
    const VendaStore::Imovel m = VendaStore::readImovel(*db, m_cdImovel, &ok);
    ui->lblEndereco->setText(m.endereco);
    ui->lblCompl->setText(m.complemento);
    ui->lblBairro->setText(m.bairro);
    ui->lblCidade->setText(m.cidade);
    ui->lblCEP->setText(m.cep);
    ui->lblUF->setText(m.uf);
    ui->lblValor->setText(m.valor);
    // The price box starts from the property's listed value.
    ui->txtVlVenda->setText(ui->lblValor->text());
    ui->lblProp->setText(m.nmProprietario);
    ui->lblFoneRes->setText(m.foneRes);
    ui->lblFoneComl->setText(m.foneComl);
    m_seller = m.cdProprietario;
    // gCdCliente becomes the owner; onImprime takes the seller from it.
    ctx().gCdCliente = m.cdProprietario;
    // A read failure is reported first. Otherwise a missing property and a property without owner
    // get different messages, and each case disables storing.
    if (!ok) {
        msgBox(VendaStore::kMsgLeitura, MsgIcon::Critical);
        ui->cmdAtualizar->setEnabled(false);
    } else if (!m.found || !m.hasOwner) {
        msgBox(m.found ? VendaStore::kMsgSemProprietario : VendaStore::kMsgSemImovel, MsgIcon::Exclamation);
        ui->cmdAtualizar->setEnabled(false);
    }
}

void frmVendas::loadLists()
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    bool okBrokers = true;
    m_brokers->setEntries(VendaStore::brokers(*db, &okBrokers));
    if (!okBrokers)
        msgBox(VendaStore::kMsgLeitura, MsgIcon::Critical);
    // No preselection: chosenCode gives 0, and check then reports the missing buyer.
    for (QComboBox* box : {ui->cboComprador, ui->cboFiador, ui->cboCorretor})
        box->setCurrentIndex(-1);
    // addItems appends, so the template list is built once, here.
    ui->cmbTpContrato->addItems(VendaStore::templates(templateFolder()));
    ui->cmbTpContrato->setCurrentIndex(-1);
}

int frmVendas::chosenCode(const QComboBox* box)
{
    // No selection gives 0, the value Venda uses for "none".
    return box->currentIndex() < 0 ? 0 : box->currentData(Qt::UserRole).toInt();
}

void frmVendas::chooseCode(QComboBox* box, int code)
{
    int row = -1;
    // Code 0 clears the combo. The client model and the broker model are searched by their own
    // rowOf.
    if (code != 0)
        row = box->model() == m_clients ? m_clients->rowOf(code) : static_cast<const PeopleModel*>(box->model())->rowOf(code);
    box->setCurrentIndex(row);
}

void frmVendas::showClients(int buyer, int guarantor)
{
    Database* db = ctx().gBase;
    // Until the full list is read, only the buyer and guarantor of the shown sale are loaded, so a
    // sale can be shown without reading every client.
    if (db && !m_clients->complete()) {
        QList<int> codes;
        for (int c : {buyer, guarantor})
            if (c != 0)
                codes << c;
        if (!m_clients->loadSome(*db, 0, codes))
            msgBox(VendaStore::kMsgLeitura, MsgIcon::Critical);
    }
    chooseCode(ui->cboComprador, buyer);
    chooseCode(ui->cboFiador, guarantor);
}

void frmVendas::ensureClients()
{
    Database* db = ctx().gBase;
    if (!db || m_clients->complete())
        return;
    Shell::WaitCursor wait;
    // The selections are kept and chosen again afterwards, because the model's rows change with
    // the load.
    const int buyer = chosenCode(ui->cboComprador);
    const int guarantor = chosenCode(ui->cboFiador);
    if (!m_clients->load(*db, 0))
        msgBox(VendaStore::kMsgLeitura, MsgIcon::Critical);
    chooseCode(ui->cboComprador, buyer);
    chooseCode(ui->cboFiador, guarantor);
}

bool frmVendas::eventFilter(QObject* o, QEvent* e)
{
    if ((o == ui->cboComprador || o == ui->cboFiador) && Inputs::userTurnsTo(e))
        ensureClients();
    return Screen::eventFilter(o, e);
}

void frmVendas::showSale()
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    // Past the last row means a new sale, so the button reads "&Grava"; no row is current there,
    // and the fields keep what they held.
    m_showingSale = !m_sales.eof();
    ui->cmdAtualizar->setText(m_showingSale ? QStringLiteral("&Altera") : QStringLiteral("&Grava"));
    if (!m_sales.hasCurrent())
        return;
    // The screen switches to the sale's property, and gCdImovel and gCdCliente follow, so printing
    // and storing act on this sale.
    m_cdImovel = m_sales.intValue(QStringLiteral("cd_imovel"));
    const VendaStore::Imovel m = VendaStore::readImovel(*db, m_cdImovel);
    ui->lblEndereco->setText(m.endereco);
    ui->lblCompl->setText(m.complemento);
    ui->lblBairro->setText(m.bairro);
    ui->lblCidade->setText(m.cidade);
    ui->lblCEP->setText(m.cep);
    ui->lblUF->setText(m.uf);
    ui->lblValor->setText(m.valor);
    ui->txtDtVenda->setText(m_sales.text(QStringLiteral("dt_venda")));
    // A null price shows as an empty box.
    ui->txtVlVenda->setText(m_sales.isNull(QStringLiteral("vl_venda"))
                                ? QString()
                                : formatNumber(m_sales.money(QStringLiteral("vl_venda")), QStringLiteral("#,##0.00")));
    ctx().gCdImovel = m_cdImovel;
    // The seller is the one stored in the sale row, not read from the property.
    m_seller = m_sales.intValue(QStringLiteral("cd_proprietario"));
    const VendaStore::Pessoa seller = VendaStore::pessoa(*db, m_seller);
    ui->lblProp->setText(seller.nome);
    ui->lblFoneRes->setText(seller.foneRes);
    ui->lblFoneComl->setText(seller.foneComl);
    ctx().gCdCliente = m_seller;
    showClients(m_sales.intValue(QStringLiteral("cd_comprador")), m_sales.intValue(QStringLiteral("cd_fiador")));
    chooseCode(ui->cboCorretor, m_sales.intValue(QStringLiteral("cd_corretor")));
    // A recorded sale can always be corrected.
    ui->cmdAtualizar->setEnabled(mayWrite());
}

VendaStore::Venda frmVendas::gathered() const
{
    VendaStore::Venda v;
    v.cdImovel = m_cdImovel;
    v.seller = m_seller;
    v.buyer = chosenCode(ui->cboComprador);
    v.guarantor = chosenCode(ui->cboFiador);
    v.broker = chosenCode(ui->cboCorretor);
    // The template is empty when none is chosen, so check reports it.
    v.modelo = ui->cmbTpContrato->currentIndex() < 0 ? QString() : ui->cmbTpContrato->currentText();
    v.data = ui->txtDtVenda->text();
    v.valor = ui->txtVlVenda->text();
    return v;
}

void frmVendas::problem(const VendaStore::Problem& p)
{
    msgBox(p.message, MsgIcon::Exclamation);
    // A problem with no field name moves no focus.
    if (!p.field.isEmpty())
        if (QWidget* w = findChild<QWidget*>(p.field))
            w->setFocus();
}

void frmVendas::reopenSales(int keepRow)
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    m_sales = VendaStore::openSales(*db);
    // A row in range is shown again; otherwise the last sale is shown.
    if (keepRow >= 0 && keepRow < m_sales.recordCount())
        m_sales.setAbsolutePosition(keepRow);
    else
        m_sales.moveLast();
}

void frmVendas::onGrava()
{
    if (!mayWrite())
        return;
    Database* db = ctx().gBase;
    if (!db)
        return;
    const VendaStore::Venda v = gathered();
    if (auto p = VendaStore::check(v)) {
        problem(*p);
        return;
    }
    // Only a shown recorded sale with a current row is rewritten; anything else is a new sale.
    const bool editRow = m_showingSale && m_sales.hasCurrent();
    // Only a new sale asks about a lease. A failed read stops the save, and a tenant's lease needs
    // a Yes to go on.
    if (!editRow) {
        bool ok = true;
        const QString tenant = VendaStore::runningLeaseTenant(*db, v.cdImovel, &ok);
        if (!ok) {
            msgBox(VendaStore::kMsgErro, MsgIcon::Critical);
            return;
        }
        if (!tenant.isEmpty()
            && msgBox(VendaStore::leaseQuestion(tenant), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
            return;
    }
    // The position is taken before save, because a failed save leaves m_sales to be reopened.
    const int shownRow = m_sales.absolutePosition();
    VendaStore::SaveResult result;
    {
        // The block limits the wait cursor to the save itself, so the messages after it show the
        // normal cursor.
        Shell::WaitCursor wait;
        result = VendaStore::save(*db, v, editRow, m_sales);
    }
    if (result != VendaStore::SaveResult::Ok) {
        // A failed correction comes back to the row that was shown; a failed new sale goes to the
        // last row.
        reopenSales(editRow ? shownRow : -1);
        if (result == VendaStore::SaveResult::AlreadySold) {
            msgBox(VendaStore::kMsgJaVendido, MsgIcon::Exclamation);
            // A property sold elsewhere cannot be sold from this screen again.
            ui->cmdAtualizar->setEnabled(false);
        } else {
            msgBox(VendaStore::kMsgErro, MsgIcon::Critical);
        }
        return;
    }
    msgBox(VendaStore::kMsgConcluida, MsgIcon::Information);
    reopenSales(-1);
    // The screen goes on showing the sale just stored, as a recorded sale:
    // a second "&Grava" corrects it instead of selling the property again.
    const int row = VendaStore::findSale(m_sales, v.cdImovel, v.buyer, *parseTypedDate(v.data));
    // With no match, m_sales stays on the last row that reopenSales chose.
    if (row >= 0)
        m_sales.setAbsolutePosition(row);
    m_showingSale = m_sales.hasCurrent();
    ui->cmdAtualizar->setText(m_showingSale ? QStringLiteral("&Altera") : QStringLiteral("&Grava"));
}

void frmVendas::onImprime()
{
    const VendaStore::Venda v = gathered();
    // Only the template and the buyer are checked, so a contract can be printed without storing
    // the sale.
    if (auto p = VendaStore::checkChoices(v)) {
        problem(*p);
        return;
    }
    Database* db = ctx().gBase;
    if (!db)
        return;
    VendaStore::ContractData d;
    // The seller comes from gCdCliente, which loadProperty and showSale keep equal to the shown
    // seller.
    d.seller = ctx().gCdCliente;
    d.buyer = v.buyer;
    d.guarantor = v.guarantor;
    d.endereco = ui->lblEndereco->text();
    d.complemento = ui->lblCompl->text();
    d.bairro = ui->lblBairro->text();
    d.cidade = ui->lblCidade->text();
    d.uf = ui->lblUF->text();
    d.cep = ui->lblCEP->text();
    // The price and date go in as typed in the boxes.
    d.valor = ui->txtVlVenda->text();
    d.data = ui->txtDtVenda->text();
    Shell::WaitCursor wait;
    const QStringList values = VendaStore::contractValues(*db, d);
    writeContract(VendaStore::contractHeader(), values, v.modelo);
}

void frmVendas::writeContract(const QString& header, const QStringList& values, const QString& modelo)
{
    // The header is split on '|' into the field names, each paired with the value at the same
    // place. values.value(i) gives an empty string past the end; for example, the header "a|b|c"
    // with two values leaves c empty.
    const QStringList names = header.split(QLatin1Char('|'));
    ContractRecord record;
    for (int i = 0; i < names.size(); ++i)
        record.append({names[i], values.value(i)});
    ContractOptions options;
    options.window = ContractWindow::Maximised;
    // The options carry the folder set through setTemplateFolder, which is empty when none was
    // set.
    options.templateFolder = folderOverride();
    produceContract(record, modelo, options);
}

ZORVA_REGISTER_SCREEN(frmVendas)

} // namespace zorva
