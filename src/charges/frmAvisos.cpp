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

namespace zorva {

namespace {
const QString kMarca = QStringLiteral("x");
enum Col { ColIndex, ColMarca, ColVenc, ColInq, ColImovel, ColValor, ColCount };
} // namespace

frmAvisos::frmAvisos(QWidget* parent) : Screen(parent), ui(new Ui::frmAvisos)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmAvisos"));
    setPlacedTopLeft(true);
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

void frmAvisos::showRange(bool tellWhenEmpty)
{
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
    QString error;
    QVector<ChargeNotice> list;
    {
        Shell::WaitCursor wait;
        if (!ChargeNotices::loadRange(*db, from, to, &list, &error)) {
            msgBox(QStringLiteral("Problema na base de dados - ") + error, MsgIcon::Critical);
            return;
        }
    }
    m_notices = list;
    std::vector<QStringList> cols(ColCount);
    for (int i = 0; i < m_notices.size(); ++i) {
        const ChargeNotice& n = m_notices.at(i);
        cols[ColIndex] << QString::number(i);
        cols[ColMarca] << QString();
        cols[ColVenc] << formatDate(n.due);
        cols[ColInq] << n.tenant;
        cols[ColImovel] << n.address;
        cols[ColValor] << formatNumber(n.onTime(), QStringLiteral("#,##0.00 "));
    }
    GridWidget* g = ui->grdAvisos;
    g->setData({QString(), QString(), QStringLiteral("Vencimento"), QStringLiteral("Inquilino"),
                QStringLiteral("Imóvel"), QStringLiteral("Valor até o vencto.")},
               std::move(cols));
    g->setColWidthTwips(ColIndex, 1);
    g->setColWidthTwips(ColMarca, 300);
    g->setColWidthTwips(ColVenc, 1300);
    g->setColWidthTwips(ColInq, 3600);
    g->setColWidthTwips(ColImovel, 3600);
    g->setColWidthTwips(ColValor, 1700);
    g->setColAlignment(ColMarca, Qt::AlignCenter);
    g->setColAlignment(ColValor, Qt::AlignRight | Qt::AlignVCenter);
    updateTotal();
    if (m_notices.isEmpty() && tellWhenEmpty)
        msgBox(ChargeNotices::kMsgNenhum);
}

void frmAvisos::toggleCurrent()
{
    GridWidget* g = ui->grdAvisos;
    const int row = g->currentRow();
    if (row < 0 || g->text(row, ColIndex).isEmpty())
        return;
    g->setText(row, ColMarca, g->text(row, ColMarca) == kMarca ? QString() : kMarca);
    g->setCurrentRow(row);
    updateTotal();
}

void frmAvisos::markAll(bool on)
{
    GridWidget* g = ui->grdAvisos;
    const int current = g->currentRow();
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        if (!g->text(r, ColIndex).isEmpty())
            g->setText(r, ColMarca, on ? kMarca : QString());
    if (current >= 0)
        g->setCurrentRow(current);
    updateTotal();
}

void frmAvisos::updateTotal()
{
    GridWidget* g = ui->grdAvisos;
    int marked = 0;
    Money sum;
    for (int r = g->fixedRows(); r < g->rows(); ++r) {
        if (g->text(r, ColMarca) != kMarca)
            continue;
        ++marked;
        sum += m_notices.at(g->text(r, ColIndex).toInt()).onTime();
    }
    ui->lblTotal->setText(QStringLiteral("%1 parcela(s), %2 marcada(s), total marcado R$ %3")
                              .arg(m_notices.size())
                              .arg(marked)
                              .arg(formatNumber(sum, QStringLiteral("#,##0.00"))));
}

QVector<ChargeNotice> frmAvisos::marked() const
{
    QVector<ChargeNotice> chosen;
    GridWidget* g = ui->grdAvisos;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        if (g->text(r, ColMarca) == kMarca)
            chosen << m_notices.at(g->text(r, ColIndex).toInt());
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
    const auto settings = MailSendUi::settingsOrTell();
    if (!settings)
        return;
    Mail::QueueResult r;
    {
        Shell::WaitCursor wait;
        r = Mail::queueChargeNotices(*db, *settings, chosen, ctx().gCdUsuario);
    }
    MailSendUi::finishAndSend(r);
}

void frmAvisos::print(bool pdf)
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    QVector<ChargeNotice> chosen;
    GridWidget* g = ui->grdAvisos;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        if (g->text(r, ColMarca) == kMarca)
            chosen << m_notices.at(g->text(r, ColIndex).toInt());
    if (chosen.isEmpty()) {
        msgBox(QStringLiteral("Marque com \"x\" as parcelas que terão aviso."));
        return;
    }
    QString error;
    QString written;
    bool ok = false;
    {
        Shell::WaitCursor wait;
        ok = ChargeNotices::printFor(*db, chosen, pdf ? ChargeNotices::pdfTarget() : choosePrintTarget(), &written,
                                     &error);
    }
    if (!ok) {
        msgBox(error, MsgIcon::Exclamation);
        return;
    }
    m_lastFile = written;
    if (!written.isEmpty())
        msgBox(QStringLiteral("Avisos gravados em %1").arg(written), MsgIcon::Information);
}

ZORVA_REGISTER_SCREEN(frmAvisos)

} // namespace zorva
