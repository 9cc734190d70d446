#pragma once
// What the screens do after queueing messages: tell who has no address,
// then try to send the queue at once; what cannot go now stays queued for
// the "Enviados" screen and the night job.
#include "mail/MailDocuments.h"

namespace zorva::MailSendUi {

// The settings for queueing, or a message to the user and nothing when the
// mail server is not configured yet.
std::optional<Mail::Settings> settingsOrTell();

// Reports the queueing and, when something was queued, sends what is due.
void finishAndSend(const Mail::QueueResult& queued);

// Sends what is due now and tells the outcome (`quiet`: only failures).
void sendNow(bool quiet = false);

} // namespace zorva::MailSendUi
