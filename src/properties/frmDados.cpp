/*
 * Edits the seasonal details row of the property whose code the context holds, and hosts the photo
 * panel for the same property. The constructor opens the row through DetailsStore, creates it when
 * it is missing, fills the boxes and then builds the panel. Any typing enables the change button.
 * onAlterar gathers the boxes into a form, checks the capacity and stores it, reopening the row
 * after a failed write.
 */
#include "properties/frmDados.h"

#include "ui_frmDados.h"

#include "common/Context.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "properties/DetailsStore.h"
#include "properties/PhotoPanelUi.h"
#include "shell/Shell.h"


namespace zorva {

frmDados::frmDados(QWidget* parent) : Screen(parent), ui(new Ui::frmDados)
{
    ui->setupUi(this);
    setPlacedTopLeft(true);
    setObjectName(QStringLiteral("frmDados"));
    setWindowTitle(QStringLiteral("Dados complementares do imóvel"));
    resize(9225 / 15, 6240 / 15);
    m_cdImovel = ctx().gCdImovel;

    // Any text change in any line edit enables the change button. showRow also sets text, so the
    // button is disabled again once loading is done, and only the user's own edits leave it on.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        connect(box, &QLineEdit::textChanged, this, [this](const QString&) { ui->cmdAlterar->setEnabled(true); });
    connect(ui->cmdAlterar, &QPushButton::clicked, this, &frmDados::onAlterar);
    connect(ui->cmdRetornar, &QPushButton::clicked, this, &Screen::closeScreen);

    Database* db = ctx().gBase;
    if (db) {
        m_rs = DetailsStore::openTemporada(*db, m_cdImovel);
        // A user who may only consult creates nothing.
        // A row created now leaves the boxes empty.
        if (m_rs.isValid() && m_rs.isEmpty()) {
            // A new row is created only for a known property (code not 0) and only when the user
            // has write rights. A valid set with a current row is shown instead.
            if (m_cdImovel != 0 && mayWrite())
                DetailsStore::ensureTemporadaRow(*db, m_rs, m_cdImovel);
        } else if (m_rs.hasCurrent()) {
            showRow();
        }
    }
    ui->cmdAlterar->setEnabled(false);

    const PhotoPanelUi::Controls c{ui->picFoto,   ui->cmdFirst,   ui->cmdPrev,      ui->cmdNext,   ui->cmdLast,
                                   ui->cmdRemove, ui->cmdCaptura, ui->cdmGravaFoto, ui->cmdIncluir};
    // Users with write rights get the seasonal photo variant; others get the general one.
    m_photos = new PhotoPanelUi(this, c, mayWrite() ? FotoStore::Variant::Temporada : FotoStore::Variant::Geral,
                                m_cdImovel);
    // The change button and the panel's writing buttons are handed to the screen together, so one
    // set of access rights covers both.
    QList<QWidget*> writing{ui->cmdAlterar};
    writing += m_photos->writingControls();
    setWritingControls(writing);
    // Photos load last, after the writing controls have been registered.
    m_photos->load();
}

frmDados::~frmDados() = default;


void frmDados::showRow()
{
    const DetailsStore::TemporadaForm f = DetailsStore::temporadaFromRow(m_rs);
    ui->txtCapacidade->setText(f.capacidade);
    ui->txtPeriodo->setText(f.periodo);
    ui->txtCadastro->setText(f.cadastro);
    ui->txtTv->setText(f.tv);
    ui->txtVent->setText(f.vent);
    ui->txtCamacasal->setText(f.camaCasal);
    ui->txtCamasolteiro->setText(f.camaSolteiro);
    ui->txtBeliche->setText(f.beliche);
    ui->txtSofacama->setText(f.sofaCama);
    ui->txtBicama->setText(f.bicama);
    ui->txtDistancia->setText(f.distancia);
}

void frmDados::onAlterar()
{
    // Without write rights nothing is read from the boxes or stored.
    if (!mayWrite())
        return;
    DetailsStore::TemporadaForm f;
    f.capacidade = ui->txtCapacidade->text();
    f.periodo = ui->txtPeriodo->text();
    f.cadastro = ui->txtCadastro->text();
    f.tv = ui->txtTv->text();
    f.vent = ui->txtVent->text();
    f.camaCasal = ui->txtCamacasal->text();
    f.camaSolteiro = ui->txtCamasolteiro->text();
    f.beliche = ui->txtBeliche->text();
    f.sofaCama = ui->txtSofacama->text();
    f.bicama = ui->txtBicama->text();
    f.distancia = ui->txtDistancia->text();
    // A missing capacity stops before any database access, and the boxes keep what was typed.
    if (DetailsStore::capacidadeMissing(f)) {
        msgBox(DetailsStore::kMsgCapacidade);
        return;
    }
    Database* db = ctx().gBase;
    if (!db || !m_rs.hasCurrent())
        return;
    if (!DetailsStore::storeTemporada(*db, m_rs, f)) {
        // The row keeps what the database still holds.
        m_rs = DetailsStore::openTemporada(*db, m_cdImovel);
        msgBox(DetailsStore::kMsgErro, MsgIcon::Critical);
        return;
    }
    // After a successful store the button stays off until the next edit.
    ui->cmdAlterar->setEnabled(false);
    msgBox(DetailsStore::kMsgAlteracaoOk);
}

ZORVA_REGISTER_SCREEN(frmDados)

} // namespace zorva
