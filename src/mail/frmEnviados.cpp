/*
 * Shows the mail outbox in a grid and lets the user queue a chosen message again or send the queue
 * now. refresh reads the entries from the current database into m_entries and rebuilds the grid
 * from them. chosenId, showError and resend each map a grid row back to m_entries by subtracting
 * the grid's fixed rows, so the grid and m_entries must stay in step; that is why each action that
 * changes the outbox ends with refresh. Sending first checks the mail settings through MailSendUi
 * and stops if they are not usable.
 */
#include "mail/frmEnviados.h"

#include "common/ListExportUi.h"
#include "ui_frmEnviados.h"

#include "common/Context.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "mail/MailSendUi.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

namespace zorva {

namespace {
// Column widths in twips, the number column hidden behind the "Nº" one.
constexpr int kWidths[] = {600, 1500, 1700, 2400, 2600, 1500, 900, 1500, 1600, 4000};
} // namespace

frmEnviados::frmEnviados(QWidget* parent) : Screen(parent), ui(new Ui::frmEnviados)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmEnviados"));
    setPlacedTopLeft(true);
    ui->chkPendentes->setChecked(false);
    Inputs::hint(ui->grdEnvios, QStringLiteral(" mensagens postas na fila de envio, as mais novas primeiro "));
    Inputs::hint(ui->cmdReenviar, QStringLiteral(" põe a mensagem escolhida de novo na fila e envia "));
    Inputs::hint(ui->cmdEnviar, QStringLiteral(" envia agora as mensagens da fila "));
    Inputs::hint(ui->cmdSair, QStringLiteral("Retorna à tela anterior"));
    connect(ui->chkPendentes, &QCheckBox::toggled, this, &frmEnviados::refresh);
    connect(ui->cmdAtualizar, &QPushButton::clicked, this, &frmEnviados::refresh);
    addExportButton(ui->cmdAtualizar, ui->grdEnvios, QStringLiteral("E-mails enviados"));
    connect(ui->cmdReenviar, &QPushButton::clicked, this, &frmEnviados::resend);
    // Sends only when the settings are usable, then rereads the list so the new states and
    // attempts show.
    connect(ui->cmdEnviar, &QPushButton::clicked, this, [this]() {
        if (!MailSendUi::settingsOrTell())
            return;
        MailSendUi::sendNow(false);
        refresh();
    });
    connect(ui->grdEnvios, &GridWidget::rowSelected, this, &frmEnviados::showError);
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
    refresh();
}

frmEnviados::~frmEnviados() = default;

void frmEnviados::refresh()
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    const auto list = Mail::Outbox::list(*db, ui->chkPendentes->isChecked());
    if (!list) {
        msgBox(QStringLiteral("Problema na base de dados - ") + db->lastError(), MsgIcon::Critical);
        return;
    }
    m_entries = *list;
    const QVector<QStringList> rows = Mail::listRows(m_entries);
    std::vector<QStringList> data(rows.begin(), rows.end());
    GridWidget* g = ui->grdEnvios;
    g->setRowData(Mail::listTitles(), data);
    // Stops at whichever is shorter, the grid's columns or kWidths, so neither is read past its
    // end.
    for (int c = 0; c < g->cols() && c < int(std::size(kWidths)); ++c)
        g->setColWidthTwips(c, kWidths[c]);
    g->setColAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    g->setColAlignment(6, Qt::AlignCenter);
    // Every entry whose state is not Sent counts as still in the queue.
    int pending = 0;
    for (const Mail::Entry& e : m_entries)
        pending += e.state != Mail::State::Sent ? 1 : 0;
    ui->lblTotal->setText(QStringLiteral("%1 mensagem(ns), %2 na fila").arg(m_entries.size()).arg(pending));
    ui->lblErro->clear();
}

int frmEnviados::chosenId() const
{
    // With one fixed header row, current row 3 is entry 2. Returns 0 when no entry is selected,
    // which resend treats as nothing chosen.
    const int row = ui->grdEnvios->currentRow() - ui->grdEnvios->fixedRows();
    return row >= 0 && row < m_entries.size() ? m_entries.at(row).id : 0;
}

void frmEnviados::showError(int row)
{
    const int i = row - ui->grdEnvios->fixedRows();
    if (i < 0 || i >= m_entries.size()) {
        ui->lblErro->clear();
        return;
    }
    const Mail::Entry& e = m_entries.at(i);
    ui->lblErro->setText(e.error.isEmpty() ? e.subject : QStringLiteral("%1\nÚltimo erro: %2").arg(e.subject, e.error));
}

void frmEnviados::resend()
{
    Database* db = ctx().gBase;
    const int id = chosenId();
    if (!db || id == 0) {
        msgBox(QStringLiteral("Escolha na lista a mensagem a reenviar."));
        return;
    }
    // If the id is not found, e stays null and no confirmation is asked.
    const Mail::Entry* e = nullptr;
    for (const Mail::Entry& x : m_entries)
        if (x.id == id)
            e = &x;
    // Only an already sent message asks first; any answer but Yes stops before anything is queued.
    if (e && e->state == Mail::State::Sent
        && msgBox(QStringLiteral("A mensagem n. %1 já foi enviada para %2. Enviar uma nova cópia?").arg(id).arg(e->address),
                  MsgIcon::Question, MsgButtons::YesNo)
               != MsgAnswer::Yes)
        return;
    if (!MailSendUi::settingsOrTell())
        return;
    QString error;
    // On failure the error text from Outbox is shown and the grid is reread so it matches what is
    // stored.
    if (!Mail::Outbox::resend(*db, id, &error)) {
        msgBox(error, MsgIcon::Exclamation);
        refresh();
        return;
    }
    MailSendUi::sendNow(false);
    refresh();
}

ZORVA_REGISTER_SCREEN(frmEnviados)

} // namespace zorva
