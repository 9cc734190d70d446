/*
 * Shows and saves the agency's Pix key, beneficiary name and city. The constructor fills the
 * key-kind combo and wires the name and city boxes to preview. It then calls load, and for anyone
 * but the system administrator it disables every input and hides the save button. preview shows
 * the name and city as Pix::fold turns them, with their lengths against the Pix limits. save
 * rebuilds the settings from the boxes and leaves validation to Pix::Settings::save, whose error
 * text is shown as it comes.
 */
#include "charges/frmPix.h"

#include "ui_frmPix.h"

#include "charges/PixCode.h"
#include "common/Context.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "data/SharedSettings.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"
#include "users/UsuarioStore.h"

namespace zorva {

frmPix::frmPix(QWidget* parent) : Screen(parent), ui(new Ui::frmPix)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmPix"));
    setPlacedTopLeft(true);
    // Each item carries the kind's name as data, so load and save find the kind by name, not by
    // position.
    for (Pix::KeyKind k : Pix::kinds())
        ui->cboTipo->addItem(Pix::kindCaption(k), Pix::kindName(k));
    for (QLineEdit* box : {ui->txtChave, ui->txtNome, ui->txtCidade})
        Inputs::selectOnFocus(box);
    Inputs::hint(ui->cboTipo, QStringLiteral(" CPF, CNPJ, e-mail, telefone ou chave aleatória "));
    Inputs::hint(ui->txtChave, QStringLiteral(" a chave cadastrada no banco da imobiliária "));
    Inputs::hint(ui->txtNome, QStringLiteral(" nome do recebedor, até 25 caracteres sem acentos "));
    Inputs::hint(ui->txtCidade, QStringLiteral(" cidade do recebedor, até 15 caracteres sem acentos "));
    Inputs::hint(ui->cmdGrava, QStringLiteral(" grava os dados do Pix "));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    connect(ui->txtNome, &QLineEdit::textChanged, this, &frmPix::preview);
    connect(ui->txtCidade, &QLineEdit::textChanged, this, &frmPix::preview);
    connect(ui->cmdGrava, &QPushButton::clicked, this, &frmPix::save);
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });

    load();
    // Locking happens after load, so the disabled boxes still show the stored values. The header
    // text replaces the one load set.
    if (ctx().gTpUsuario != UsuarioStore::AdmSistema) {
        for (QWidget* w : std::initializer_list<QWidget*>{ui->cboTipo, ui->txtChave, ui->txtNome, ui->txtCidade})
            w->setEnabled(false);
        ui->cmdGrava->hide();
        ui->lblCabecalho->setText(QStringLiteral("Somente o administrador do sistema altera os dados do Pix."));
    }
}

frmPix::~frmPix() = default;

void frmPix::load()
{
    Database* db = ctx().gBase;
    // Without a database the boxes stay empty and no message is shown.
    if (!db)
        return;
    bool ok = false;
    const Pix::Settings s = Pix::Settings::load(*db, &ok);
    bool agencyOk = false;
    const AgencyData agency = AgencyData::load(*db, &agencyOk);
    if (!ok || !agencyOk) {
        msgBox(QStringLiteral("Problema na base de dados"), MsgIcon::Critical);
        return;
    }
    // findData gives -1 for a name missing from the combo, which leaves no kind selected.
    ui->cboTipo->setCurrentIndex(ui->cboTipo->findData(Pix::kindName(s.kind)));
    ui->txtChave->setText(s.key);
    ui->txtNome->setText(s.name);
    ui->txtCidade->setText(s.city);
    ui->lblCabecalho->setText(agency.isEmpty()
                                  ? QStringLiteral("Os dados da imobiliária para o cabeçalho dos avisos ainda não foram "
                                                   "cadastrados.")
                                  : QStringLiteral("Cabeçalho dos avisos: %1").arg(agency.nome));
    preview();
}

void frmPix::preview()
{
    // Lengths are counted on the folded text, the form that goes into the code, e.g.
    // "(n/kMaxName)".
    const QString name = Pix::fold(ui->txtNome->text());
    const QString city = Pix::fold(ui->txtCidade->text());
    ui->lblNoCodigo->setText(QStringLiteral("No código: %1 (%2/%3), %4 (%5/%6)")
                                 .arg(name)
                                 .arg(name.size())
                                 .arg(Pix::kMaxName)
                                 .arg(city)
                                 .arg(city.size())
                                 .arg(Pix::kMaxCity));
}

void frmPix::save()
{
    Database* db = ctx().gBase;
    // Checked again at save time; a non-administrator's call returns silently.
    if (!db || ctx().gTpUsuario != UsuarioStore::AdmSistema)
        return;
    Pix::Settings s;
    // An unrecognised kind name falls back to a random key.
    s.kind = Pix::kindFromName(ui->cboTipo->currentData().toString()).value_or(Pix::KeyKind::Aleatoria);
    s.key = Pix::normalizedKey(s.kind, ui->txtChave->text());
    s.name = ui->txtNome->text();
    s.city = ui->txtCidade->text();
    QString error;
    if (!s.save(*db, &error)) {
        msgBox(error, MsgIcon::Exclamation);
        return;
    }
    // The normalized key is shown only after a successful save, so the box holds what was stored.
    ui->txtChave->setText(s.key);
    msgBox(QStringLiteral("Dados do Pix gravados."), MsgIcon::Information);
}

ZORVA_REGISTER_SCREEN(frmPix)

} // namespace zorva
