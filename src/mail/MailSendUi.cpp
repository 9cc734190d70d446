/*
 * Connects the screens to the mail queue. settingsOrTell returns the stored mail settings or shows
 * why sending is not possible yet. finishAndSend reports a queueing result and then calls sendNow,
 * which loads the sender configuration and password and sends whatever the queue holds as due.
 * Failures leave messages queued, and the user sees at most ten of the per-message errors.
 */
#include "mail/MailSendUi.h"

#include "common/Context.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "shell/Shell.h"

namespace zorva::MailSendUi {

std::optional<Mail::Settings> settingsOrTell()
{
    Database* db = ctx().gBase;
    // Without an open database, nothing is shown and nothing is returned.
    if (!db)
        return std::nullopt;
    bool ok = false;
    const Mail::Settings s = Mail::Settings::load(*db, &ok);
    if (!ok) {
        msgBox(QStringLiteral("Problema na base de dados - ") + db->lastError(), MsgIcon::Critical);
        return std::nullopt;
    }
    if (const QStringList p = s.problems(); !p.isEmpty()) {
        msgBox(QStringLiteral("O envio de e-mail ainda não foi configurado (menu Recibos, Configuração de e-mail):\n")
                   + p.join(QLatin1Char('\n')),
               MsgIcon::Exclamation);
        return std::nullopt;
    }
    return s;
}

void sendNow(bool quiet)
{
    Database* db = ctx().gBase;
    if (!db)
        return;
    QString error;
    Mail::SendReport r;
    {
        // The wait cursor lasts only while loading and sending, so it is gone before any message
        // box opens.
        Shell::WaitCursor wait;
        const auto config = Mail::SenderConfig::load(*db, &error);
        if (config)
            r = Mail::sendPending(*db, *config);
    }
    // A configuration or password problem means no message was tried.
    if (!error.isEmpty()) {
        msgBox(error + QStringLiteral("\n\nAs mensagens ficam na fila de envio."), MsgIcon::Exclamation);
        return;
    }
    if (!r.ok()) {
        msgBox(r.fatal, MsgIcon::Critical);
        return;
    }
    if (r.failed > 0) {
        msgBox(QStringLiteral("%1 mensagem(ns) enviada(s); %2 não puderam ser enviadas agora e ficam na fila, "
                              "com nova tentativa mais tarde:\n")
                       .arg(r.sent)
                       .arg(r.failed)
                   + r.errors.mid(0, 10).join(QLatin1Char('\n')),
               MsgIcon::Exclamation);
        return;
    }
    if (!quiet)
        msgBox(r.sent == 1 ? QStringLiteral("1 mensagem enviada.")
                           : QStringLiteral("%1 mensagens enviadas.").arg(r.sent));
}

void finishAndSend(const Mail::QueueResult& queued)
{
    if (!queued.ok()) {
        msgBox(Mail::queueSummary(queued), MsgIcon::Exclamation);
        return;
    }
    // Nothing was queued: either there was nothing to queue or every client lacked an address, and
    // sending is skipped.
    if (queued.queued == 0) {
        msgBox(queued.missing.isEmpty() ? QStringLiteral("Nenhum documento a enviar.")
                                        : Mail::queueSummary(queued),
               MsgIcon::Exclamation);
        return;
    }
    if (!queued.missing.isEmpty())
        msgBox(Mail::queueSummary(queued), MsgIcon::Exclamation);
    sendNow(false);
}

} // namespace zorva::MailSendUi
