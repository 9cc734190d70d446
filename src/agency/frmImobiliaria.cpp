/*
 * A screen that shows and edits the agency's own data and its table of the Receita's municipality
 * codes. The constructor sets up the grid and wires the buttons, then load() fills the fields and
 * decides once whether anything may be changed. typed() and typedMunicipalities() read back
 * normalised values, which onGrava checks with AgencyStore::validate before AgencyStore::save
 * writes them together. The m_filling flag is raised while the screen writes grid cells itself, so
 * that onCellChanged looks up a shipped code only after a user types a state or city.
 */
#include "agency/frmImobiliaria.h"

#include "ui_frmImobiliaria.h"

#include "common/Context.h"
#include "common/Seams.h"
#include "common/TaxId.h"
#include "data/Database.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"
#include "users/UsuarioStore.h"

#include <QHeaderView>
#include <QTableWidgetItem>

namespace zorva {

namespace {
// Column indices of grdMunicipios; addMunicipality, typedMunicipalities and onCellChanged all
// address cells through them, so the three must agree on this order.
enum Column { ColUf = 0, ColCidade = 1, ColCodigo = 2 };
}

frmImobiliaria::frmImobiliaria(QWidget* parent) : Screen(parent), ui(new Ui::frmImobiliaria)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmImobiliaria"));
    setPlacedTopLeft(true);
    // Only the city column stretches with the window; state and code keep their own widths.
    ui->grdMunicipios->horizontalHeader()->setSectionResizeMode(ColCidade, QHeaderView::Stretch);
    ui->grdMunicipios->verticalHeader()->setVisible(false);
    ui->grdMunicipios->setSelectionBehavior(QAbstractItemView::SelectRows);

    using Inputs::hint;
    hint(ui->cmdGrava, QStringLiteral(" Grava os dados da imobiliária e a tabela de municípios"));
    hint(ui->cmdSair, QStringLiteral(" Retorna à tela anterior"));
    hint(ui->cmdIncluirMunicipio, QStringLiteral(" Inclui uma cidade na tabela de municípios da Receita"));
    hint(ui->cmdExcluirMunicipio, QStringLiteral(" Exclui da tabela a cidade selecionada"));

    connect(ui->cmdGrava, &QPushButton::clicked, this, &frmImobiliaria::onGrava);
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
    connect(ui->cmdIncluirMunicipio, &QPushButton::clicked, this, &frmImobiliaria::onIncluirMunicipio);
    connect(ui->cmdExcluirMunicipio, &QPushButton::clicked, this, &frmImobiliaria::onExcluirMunicipio);
    connect(ui->grdMunicipios, &QTableWidget::cellChanged, this, &frmImobiliaria::onCellChanged);
    // Called after every connection is made; addMunicipality raises m_filling, so the rows it
    // loads do not set off code lookups through cellChanged.
    load();
}

frmImobiliaria::~frmImobiliaria() = default;

void frmImobiliaria::load()
{
    // Only a system administrator who may change data changes the agency's data.
    m_editable = ctx().gTpUsuario == UsuarioStore::AdmSistema && mayWrite();
    Database* db = ctx().gBase;
    if (db) {
        bool ok = true, codesOk = true;
        const AgencyData d = AgencyData::load(*db, &ok);
        const QVector<AgencyStore::Municipality> rows = AgencyStore::loadMunicipalities(*db, &codesOk);
        // A failed read of either part leaves the screen read-only, so onGrava refuses to save
        // over stored data that was only partly shown.
        if (!ok || !codesOk) {
            msgBox(QStringLiteral("Não foi possível ler os dados da imobiliária: ") + db->lastError(), MsgIcon::Critical);
            m_editable = false;
        }
        ui->txtNome->setText(d.nome);
        ui->txtEndereco->setText(d.endereco);
        ui->txtBairro->setText(d.bairro);
        ui->txtCidade->setText(d.cidade);
        ui->txtUf->setText(d.uf);
        ui->txtCep->setText(d.cep);
        ui->txtCnpj->setText(d.cnpj);
        ui->txtCreci->setText(d.creci);
        ui->txtTelefone->setText(d.telefone);
        ui->txtEmail->setText(d.email);
        ui->txtCpfResponsavel->setText(d.cpfResponsavel);
        for (const AgencyStore::Municipality& m : rows)
            addMunicipality(m);
    }
    // Line edits follow m_editable here; the grid's cells follow the edit triggers set just below.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setReadOnly(!m_editable);
    // A key typed on a cell replaces it; F2 or a double click edits it.
    ui->grdMunicipios->setEditTriggers(m_editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                        | QAbstractItemView::AnyKeyPressed
                                                  : QAbstractItemView::NoEditTriggers);
    ui->cmdGrava->setVisible(m_editable);
    ui->cmdIncluirMunicipio->setVisible(m_editable);
    ui->cmdExcluirMunicipio->setVisible(m_editable);
    setWritingControls({ui->cmdGrava, ui->cmdIncluirMunicipio, ui->cmdExcluirMunicipio});
}

void frmImobiliaria::addMunicipality(const AgencyStore::Municipality& m)
{
    // Each setItem fires cellChanged; with the flag raised onCellChanged returns at once, so
    // adding a row never runs the lookup on half-filled cells.
    m_filling = true;
    QTableWidget* g = ui->grdMunicipios;
    const int r = g->rowCount();
    g->insertRow(r);
    g->setItem(r, ColUf, new QTableWidgetItem(m.uf));
    g->setItem(r, ColCidade, new QTableWidgetItem(m.cidade));
    g->setItem(r, ColCodigo, new QTableWidgetItem(m.codigo));
    m_filling = false;
}

AgencyData frmImobiliaria::typed() const
{
    AgencyData d;
    // simplified() also collapses runs of inner spaces in names and addresses; the code-like
    // fields below are only trimmed.
    d.nome = ui->txtNome->text().simplified();
    d.endereco = ui->txtEndereco->text().simplified();
    d.bairro = ui->txtBairro->text().simplified();
    d.cidade = ui->txtCidade->text().simplified();
    d.uf = ui->txtUf->text().trimmed().toUpper();
    d.cep = ui->txtCep->text().trimmed();
    // A blank CNPJ stays empty instead of going through TaxId::formatted; a filled one is kept in
    // formatted form, which onGrava writes back into the field after saving.
    d.cnpj = ui->txtCnpj->text().trimmed().isEmpty() ? QString() : TaxId::formatted(ui->txtCnpj->text());
    d.creci = ui->txtCreci->text().trimmed();
    d.telefone = ui->txtTelefone->text().trimmed();
    d.email = ui->txtEmail->text().trimmed();
    d.cpfResponsavel =
        ui->txtCpfResponsavel->text().trimmed().isEmpty() ? QString() : TaxId::formatted(ui->txtCpfResponsavel->text());
    return d;
}

QVector<AgencyStore::Municipality> frmImobiliaria::typedMunicipalities() const
{
    QVector<AgencyStore::Municipality> out;
    const QTableWidget* g = ui->grdMunicipios;
    // A cell that never got an item reads as empty text.
    auto text = [g](int r, int c) { return g->item(r, c) ? g->item(r, c)->text().simplified() : QString(); };
    for (int r = 0; r < g->rowCount(); ++r) {
        // The state is upper-cased as typed() does, so a row typed as "sp" matches the agency's
        // "SP" in onIncluirMunicipio.
        AgencyStore::Municipality m{text(r, ColUf).toUpper(), text(r, ColCidade), text(r, ColCodigo)};
        if (m.uf.isEmpty() && m.cidade.isEmpty() && m.codigo.isEmpty())
            continue; // a row added and left empty
        out << m;
    }
    return out;
}

// A city typed without its code gets the code the program ships, when it knows the city.
void frmImobiliaria::onCellChanged(int row, int column)
{
    // Only an edit to the state or the city looks up a code; the screen's own writes and edits to
    // the code itself are left alone.
    if (m_filling || column == ColCodigo)
        return;
    QTableWidget* g = ui->grdMunicipios;
    QTableWidgetItem* code = g->item(row, ColCodigo);
    // A code already present, loaded or typed, is never replaced.
    if (code && !code->text().trimmed().isEmpty())
        return;
    const QString uf = g->item(row, ColUf) ? g->item(row, ColUf)->text() : QString();
    const QString city = g->item(row, ColCidade) ? g->item(row, ColCidade)->text() : QString();
    const QString known = AgencyStore::receitaCode(uf, city);
    if (known.isEmpty())
        return;
    // Raised again because the setItem below fires cellChanged itself.
    m_filling = true;
    g->setItem(row, ColCodigo, new QTableWidgetItem(known));
    m_filling = false;
}

void frmImobiliaria::onIncluirMunicipio()
{
    // The agency's own city first, while the table lacks it.
    AgencyStore::Municipality m;
    // The values as typed, not as stored, so a city just typed into the agency's fields already
    // counts.
    const AgencyData d = typed();
    bool haveOwn = false;
    for (const AgencyStore::Municipality& row : typedMunicipalities())
        haveOwn = haveOwn || (row.uf == d.uf && row.cidade.compare(d.cidade, Qt::CaseInsensitive) == 0);
    if (!haveOwn && !d.cidade.isEmpty())
        m = {d.uf, d.cidade, AgencyStore::receitaCode(d.uf, d.cidade)};
    else
        m.uf = d.uf;
    addMunicipality(m);
    QTableWidget* g = ui->grdMunicipios;
    const int r = g->rowCount() - 1;
    // The cursor lands on the first cell still to be filled: the city for a blank row, the code
    // for the agency's own city.
    g->setCurrentCell(r, m.cidade.isEmpty() ? ColCidade : ColCodigo);
    g->setFocus();
}

void frmImobiliaria::onExcluirMunicipio()
{
    QTableWidget* g = ui->grdMunicipios;
    const int r = g->currentRow();
    // -1 when no row is current, and then nothing is removed; a removal stays in the grid until
    // Grava saves the table.
    if (r < 0)
        return;
    g->removeRow(r);
}

void frmImobiliaria::onGrava()
{
    // Checked again even though load() hides the button when the screen is not editable.
    if (!m_editable) {
        msgBox(AgencyStore::kMsgSomenteAdm, MsgIcon::Exclamation);
        return;
    }
    Database* db = ctx().gBase;
    if (!db)
        return;
    const AgencyData d = typed();
    const QVector<AgencyStore::Municipality> rows = typedMunicipalities();
    const QVector<AgencyStore::FieldProblem> problems = AgencyStore::validate(d, rows);
    if (!problems.isEmpty()) {
        // Only the first problem is shown. Focus moves to the control whose object name validate
        // returned; when no child has that name, focus stays where it was.
        msgBox(problems.first().message, MsgIcon::Exclamation);
        if (QWidget* w = findChild<QWidget*>(problems.first().field))
            w->setFocus();
        return;
    }
    QString error;
    if (!AgencyStore::save(*db, d, rows, &error)) {
        msgBox(QStringLiteral("Os dados da imobiliária não foram gravados: ") + error, MsgIcon::Critical);
        return;
    }
    // Shown as stored.
    ui->txtCnpj->setText(d.cnpj);
    ui->txtCpfResponsavel->setText(d.cpfResponsavel);
    ui->txtUf->setText(d.uf);
    msgBox(QStringLiteral("Dados da imobiliária gravados."), MsgIcon::Information);
}

ZORVA_REGISTER_SCREEN(frmImobiliaria)

} // namespace zorva
