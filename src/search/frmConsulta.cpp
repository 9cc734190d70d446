/*
 * Property search screen. The constructor fills the purpose and type combos with an "all" entry
 * holding 99, followed by the rows of the database, wires the controls and clears the form.
 * criteria() gathers the typed texts and the combos' item data into a SearchCriteria. pesquisar
 * hands that to runSearch and either shows the outcome's message and focuses the control it names,
 * or stores the statement in gSQL and reopens the screen the outcome chose. The seasonal frame is
 * shown only for purpose 2, and the day box is enabled only while a period option other than "any"
 * is checked.
 */
#include "search/frmConsulta.h"

#include "ui_frmConsulta.h"

#include "common/Context.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "search/SearchStatement.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"
#include "shell/StandardIcons.h"

#include <QIcon>
#include <QStyle>

namespace zorva {

frmConsulta::frmConsulta(QWidget* parent) : Screen(parent), ui(new Ui::frmConsulta)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmConsulta"));
    setPlacedTopLeft(true);
    // The theme icon is used when present, the style's standard icon otherwise.
    ui->Command3D2->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"),
                                             standardIcon(QStyle::SP_FileDialogContentsView)));
    ui->Command3D2->setAccessibleName(QStringLiteral("Consultar"));
    for (QLineEdit* box : {ui->txtlogr, ui->txtbairro, ui->txtcidade, ui->txtfone, ui->txtProp, ui->txtInq,
                           ui->txtQtBanheiros, ui->txtQtQuartos, ui->txtDtTemp})
        Inputs::selectOnFocus(box);

    // Both lists: their "all" entry first, then the rows as the database gives them.
    ui->CboFinalidade->addItem(QStringLiteral("Todas"), 99);
    ui->CboTpImovel->addItem(QStringLiteral("Todos"), 99);
    // Without a database only the "all" entries are listed.
    if (Database* db = ctx().gBase) {
        const RecordSet tipos = db->query(Sql("SELECT * FROM TIPO_IMOVEL"));
        const RecordSet fins = db->query(Sql("SELECT * FROM FIM_IMOVEL"));
        // One message covers the failure of either query.
        if (!tipos.isValid() || !fins.isValid())
            msgBox(QString::fromUtf8(kMsgErroConsulta), MsgIcon::Critical);
        // Each row adds its description as text and its code as item data; criteria() reads the
        // data, so the 99 of the "all" entries matches the SearchCriteria defaults.
        for (int r = 0; r < fins.recordCount(); ++r)
            ui->CboFinalidade->addItem(fins.valueAt(r, fins.fieldIndex(QStringLiteral("de_FimImovel"))).toString(),
                                       fins.valueAt(r, fins.fieldIndex(QStringLiteral("cd_FimImovel"))).toInt());
        for (int r = 0; r < tipos.recordCount(); ++r)
            ui->CboTpImovel->addItem(tipos.valueAt(r, tipos.fieldIndex(QStringLiteral("de_TipoImovel"))).toString(),
                                     tipos.valueAt(r, tipos.fieldIndex(QStringLiteral("cd_TipoImovel"))).toInt());
    }

    connect(ui->CboFinalidade, &QComboBox::currentIndexChanged, this, &frmConsulta::onFinalidade);
    for (QRadioButton* opt : {ui->optTemp_0, ui->optTemp_1, ui->optTemp_2})
        connect(opt, &QRadioButton::toggled, this, &frmConsulta::onPeriodo);
    connect(ui->Command3D2, &QPushButton::clicked, this, &frmConsulta::pesquisar);
    connect(ui->cmdLimpar, &QPushButton::clicked, this, &frmConsulta::limpar);
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
    // Enter in any box clicks the search button.
    for (QLineEdit* box : {ui->txtlogr, ui->txtbairro, ui->txtcidade, ui->txtfone, ui->txtProp, ui->txtInq,
                           ui->txtQtBanheiros, ui->txtQtQuartos, ui->txtDtTemp})
        Inputs::enterClicks(box, ui->Command3D2);

    limpar();
    onPeriodo();
}

frmConsulta::~frmConsulta() = default;

void frmConsulta::limpar()
{
    ui->CboFinalidade->setCurrentIndex(0);
    ui->CboTpImovel->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits no change when the index is already 0, as on
    // the first clear in the constructor.
    onFinalidade();
    // The day of the seasonal frame stays: the next search is often for the same day.
    for (QLineEdit* box : {ui->txtlogr, ui->txtbairro, ui->txtcidade, ui->txtfone, ui->txtQtBanheiros,
                           ui->txtQtQuartos, ui->txtProp, ui->txtInq})
        box->clear();
}

void frmConsulta::onFinalidade()
{
    const bool seasonal = ui->CboFinalidade->currentData().toInt() == 2;
    ui->fraTemp->setVisible(seasonal);
    // Falling back to "any period" means build does not parse a day left in the box until a period
    // option is chosen again.
    if (seasonal)
        ui->optTemp_0->setChecked(true);
}

void frmConsulta::onPeriodo() { ui->txtDtTemp->setEnabled(!ui->optTemp_0->isChecked()); }

SearchCriteria frmConsulta::criteria() const
{
    SearchCriteria c;
    c.logradouro = ui->txtlogr->text();
    c.bairro = ui->txtbairro->text();
    c.cidade = ui->txtcidade->text();
    c.fone = ui->txtfone->text();
    c.proprietario = ui->txtProp->text();
    c.inquilino = ui->txtInq->text();
    c.tipo = ui->CboTpImovel->currentData().toInt();
    c.finalidade = ui->CboFinalidade->currentData().toInt();
    c.banheiros = ui->txtQtBanheiros->text();
    c.quartos = ui->txtQtQuartos->text();
    // 1 for free on the day, 2 for occupied, 0 when neither is checked.
    c.periodo = ui->optTemp_1->isChecked() ? 1 : ui->optTemp_2->isChecked() ? 2 : 0;
    c.dia = ui->txtDtTemp->text();
    return c;
}

void frmConsulta::pesquisar()
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    SearchOutcome out;
    {
        // The wait cursor is scoped to the search, so it is gone before any message box.
        Shell::WaitCursor wait;
        out = runSearch(*db, criteria());
    }
    // A None landing means the search stopped; the focus name is looked up among this screen's
    // children, such as "txtDtTemp" for a bad date.
    if (out.landing == SearchOutcome::Landing::None) {
        msgBox(out.message, MsgIcon::Exclamation);
        if (QWidget* w = findChild<QWidget*>(out.focus))
            w->setFocus();
        return;
    }
    ScreenContext& c = ctx();
    // gSQL carries the statement to the list about to open.
    c.gSQL = out.statement;
    // A list already open from an earlier search is queried afresh.
    switch (out.landing) {
    case SearchOutcome::Landing::Calendar:
        Shell::reopen(QStringLiteral("frmConsTemp"));
        break;
    case SearchOutcome::Landing::SaleList:
        // Sets the sale flag the property list reads to choose its sale mode.
        c.gVenda = true;
        Shell::reopen(QStringLiteral("frmConsImovel"));
        break;
    case SearchOutcome::Landing::Results:
        Shell::reopen(QStringLiteral("frmGradeConsulta"));
        break;
    case SearchOutcome::Landing::None:
        break;
    }
}

ZORVA_REGISTER_SCREEN(frmConsulta)

} // namespace zorva
