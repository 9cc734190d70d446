/*
 * Shows and edits the sale details row of one property, with a photo panel for the same property.
 * The property code comes from the context once, at construction; the constructor opens the row
 * through DetailsStore, creates it when it is missing and writing is allowed, or fills the boxes
 * from it through showRow(). Any edit of a box or check box calls changed(), which enables storing
 * and deleting. onAlterar() copies the boxes into a VendaForm and stores it; onExcluir() removes
 * the row and sets m_deleted, after which every store attempt only shows the error message until
 * the screen is opened again.
 */
#include "properties/frmImovelVenda.h"

#include "ui_frmImovelVenda.h"

#include "common/Context.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "properties/DetailsStore.h"
#include "properties/PhotoPanelUi.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"


namespace zorva {

frmImovelVenda::frmImovelVenda(QWidget* parent) : Screen(parent), ui(new Ui::frmImovelVenda)
{
    ui->setupUi(this);
    setPlacedTopLeft(true);
    setFixedBorder(true);
    setObjectName(QStringLiteral("frmImovelVenda"));
    setWindowTitle(QStringLiteral("Dados complementares"));
    // Read once: a later change of the context's property does not move this screen to another
    // property.
    m_cdImovel = ctx().gCdImovel;
    // Design text of these two boxes: one blank (the form compiler drops
    // blank-only texts).
    ui->txtOcup->setText(QStringLiteral(" "));
    // These texts are set before the signals below are connected, so they do not call changed().
    ui->txtEntrega->setText(QStringLiteral(" "));

    Inputs::hint(ui->cmdAlterar, QStringLiteral("  Altera dados do imóvel"), Inputs::kHintNormal);
    Inputs::hint(ui->cmdExcluir, QStringLiteral("  Exclui dados do imóvel"), Inputs::kHintDelete);
    Inputs::hint(ui->cmdSair, QStringLiteral("  Retorna à tela anterior"));

    // Every change, also those made while showing the row, enables storing
    // and deleting.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        connect(box, &QLineEdit::textChanged, this, [this](const QString&) { changed(); });
    for (QCheckBox* cb : findChildren<QCheckBox*>())
        connect(cb, &QCheckBox::toggled, this, [this](bool) { changed(); });
    connect(ui->cmdAlterar, &QPushButton::clicked, this, &frmImovelVenda::onAlterar);
    connect(ui->cmdExcluir, &QPushButton::clicked, this, &frmImovelVenda::onExcluir);
    connect(ui->cmdSair, &QPushButton::clicked, this, &Screen::closeScreen);

    Database* db = ctx().gBase;
    if (db) {
        // With a code of 0 the set is still opened, but no row is created for it below.
        m_rs = DetailsStore::openVenda(*db, m_cdImovel);
        // A user who may only consult creates nothing.
        // A row created now leaves the boxes as designed.
        if (m_rs.isValid() && m_rs.isEmpty()) {
            // With no property code, or without write permission, the empty set stays empty and
            // onAlterar() returns early because there is no current row.
            if (m_cdImovel != 0 && mayWrite())
                DetailsStore::ensureVendaRow(*db, m_rs, m_cdImovel);
        } else if (m_rs.hasCurrent()) {
            showRow();
        }
    }
    // The setText and setChecked calls in showRow() fired changed(); only the store button is
    // turned off again here, so the delete button keeps the state those signals left.
    ui->cmdAlterar->setEnabled(false);

    const PhotoPanelUi::Controls c{ui->picFoto,   ui->cmdFirst,   ui->cmdPrev,      ui->cmdNext,   ui->cmdLast,
                                   ui->cmdRemove, ui->cmdCaptura, ui->cdmGravaFoto, ui->cmdIncluir};
    // Without write permission the panel is opened in the general variant rather than the sale
    // variant.
    m_photos = new PhotoPanelUi(this, c, mayWrite() ? FotoStore::Variant::Venda : FotoStore::Variant::Geral,
                                m_cdImovel);
    // The store and delete buttons and the panel's own writing buttons are handed over as one
    // list.
    QList<QWidget*> writing{ui->cmdAlterar, ui->cmdExcluir};
    writing += m_photos->writingControls();
    setWritingControls(writing);
    // The photos are read only after the panel and the list of writing controls are in place.
    m_photos->load();
}

frmImovelVenda::~frmImovelVenda() = default;

void frmImovelVenda::showRow()
{
    const DetailsStore::VendaForm f = DetailsStore::vendaFromRow(m_rs);
    ui->cbExclusivo->setChecked(f.exclusivo);
    ui->txtTempo->setText(f.tempo);
    ui->txtAreaTerreno->setText(f.areaTerreno);
    ui->txtqdCopa->setText(f.copa);
    ui->txtqdCozinha->setText(f.cozinha);
    ui->txtChaves->setText(f.chaves);
    ui->txtTitProp->setText(f.titProp);
    ui->txtViabConst->setText(f.viaConst);
    ui->txtOcup->setText(f.ocupacao);
    ui->txtEntrega->setText(f.entrega);
    ui->txtHorVisita->setText(f.hrVisita);
    ui->cbDepEmp->setChecked(f.depEmpreg);
    ui->cbmobil->setChecked(f.mobiliado);
    ui->cbElevador->setChecked(f.elevador);
    ui->cbHabit->setChecked(f.habiteSe);
    ui->cbSacada->setChecked(f.sacada);
    ui->cbVMar->setChecked(f.vMar);
    ui->cbSFesta->setChecked(f.sFestas);
    ui->cbPGround->setChecked(f.pGround);
}

void frmImovelVenda::changed()
{
    ui->cmdAlterar->setEnabled(true);
    ui->cmdExcluir->setEnabled(true);
}

void frmImovelVenda::onAlterar()
{
    if (!mayWrite())
        return;
    Database* db = ctx().gBase;
    // A deleted row has no current record but is let through, so that the user gets the error
    // message below rather than silence.
    if (!db || (!m_rs.hasCurrent() && !m_deleted))
        return;
    DetailsStore::VendaForm f;
    f.exclusivo = ui->cbExclusivo->isChecked();
    f.tempo = ui->txtTempo->text();
    f.areaTerreno = ui->txtAreaTerreno->text();
    f.copa = ui->txtqdCopa->text();
    f.cozinha = ui->txtqdCozinha->text();
    f.chaves = ui->txtChaves->text();
    f.titProp = ui->txtTitProp->text();
    f.viaConst = ui->txtViabConst->text();
    f.ocupacao = ui->txtOcup->text();
    f.entrega = ui->txtEntrega->text();
    f.hrVisita = ui->txtHorVisita->text();
    f.depEmpreg = ui->cbDepEmp->isChecked();
    f.mobiliado = ui->cbmobil->isChecked();
    f.elevador = ui->cbElevador->isChecked();
    f.habiteSe = ui->cbHabit->isChecked();
    f.sacada = ui->cbSacada->isChecked();
    f.vMar = ui->cbVMar->isChecked();
    f.sFestas = ui->cbSFesta->isChecked();
    f.pGround = ui->cbPGround->isChecked();
    // A deleted row cannot be stored again until the screen is opened anew.
    if (m_deleted || !DetailsStore::storeVenda(*db, m_rs, f)) {
        if (!m_deleted) {
            // The row keeps what the database still holds.
            const int pos = m_rs.absolutePosition();
            m_rs = DetailsStore::openVenda(*db, m_cdImovel);
            m_rs.setAbsolutePosition(pos);
        }
        msgBox(DetailsStore::kMsgErro, MsgIcon::Critical);
        return;
    }
    // Only the store button goes off after a successful store; it comes back at the next edit.
    ui->cmdAlterar->setEnabled(false);
    msgBox(DetailsStore::kMsgAlteracaoOk);
}

void frmImovelVenda::onExcluir()
{
    if (!mayWrite())
        return;
    Database* db = ctx().gBase;
    if (!db)
        return;
    // Anything but a Yes answer leaves the row in place.
    if (msgBox(DetailsStore::kMsgConfirmaExclusaoVenda, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // Only the sale details go; the property and its photos stay.
    if (!DetailsStore::removeVenda(*db, m_cdImovel)) {
        msgBox(DetailsStore::kMsgErro, MsgIcon::Critical);
        return;
    }
    // The set is not reopened, so the boxes keep showing the values of the removed row.
    m_deleted = true;
    msgBox(DetailsStore::kMsgExclusaoOk);
}

ZORVA_REGISTER_SCREEN(frmImovelVenda)

} // namespace zorva
