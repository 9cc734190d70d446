#pragma once
// The outbox: every message is written here in the transaction that decides
// to send it; a sender takes one message at a time with a single
// conditional update, so that of two senders (two workstations, or a night
// job beside a screen) only one gets it; a message marked sent is never
// taken again. A sender killed between sending and marking leaves its
// message "being sent": after kStaleMinutes another sender takes it again,
// so that message, and only it, may go twice.
#include "mail/MailSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace zorva {

class Database;

namespace Mail {

enum class State { Queued = 0, Sending = 1, Sent = 2 };
QString stateName(State s); // "Na fila", "Enviando", "Enviado"

// A message to queue.
struct Outgoing {
    DocKind kind = DocKind::Receipt;
    int client = 0;
    QString name;
    QString address;
    QString subject;
    QString body;
    QString attachmentName;
    QByteArray pdf;       // the attachment as made, or
    QString document;     // the document (HTML) printed into the PDF when sent
    QString reference;    // which document: "pagto:imovel/locacao/parcela/lado", ...
};

// A row of the outbox as listed.
struct Entry {
    int id = 0;
    DocKind kind = DocKind::Receipt;
    int client = 0;
    QString name;
    QString address;
    QString subject;
    QString reference;
    State state = State::Queued;
    int attempts = 0;
    QString error;
    QDateTime created, next, sent; // UTC
};

inline constexpr int kStaleMinutes = 10;

// Minutes to wait after the n-th failed attempt: 1, 2, 4 ... up to 4 hours.
int backoffMinutes(int attempts);

// The time columns' text, UTC.
QString timeText(const QDateTime& utc);
QDateTime parseTime(const QString& text);

class Outbox {
public:
    // Queues the messages in one transaction (inside the caller's, when one
    // is open). Each must pass the message checks; nothing is written when
    // one fails. `ids` receives their numbers.
    static bool enqueue(Database& db, const QVector<Outgoing>& messages, const Settings& settings, QString* error,
                        QVector<int>* ids = nullptr, int user = 0);

    // The outbox, newest first; `onlyPending` leaves out what was sent.
    static std::optional<QVector<Entry>> list(Database& db, bool onlyPending, int limit = 5000);

    // "Reenviar": a queued message is due at once; a sent one is queued again
    // as a new message (the sent one stays as it was).
    static bool resend(Database& db, int id, QString* error, int* newId = nullptr);

    // Takes message `id` for `token` when it is due (queued and its time has
    // come, or abandoned by a sender for kStaleMinutes). True when this
    // sender got it.
    static bool claim(Database& db, int id, const QString& token, const QDateTime& now);
    // Takes up to `count` due messages for `token` in one statement; returns
    // the ones this sender got, oldest first.
    static QVector<int> claimBatch(Database& db, const QString& token, const QDateTime& now, int count,
                                   bool* ok = nullptr);
    // Gives back to the queue what `token` took and did not try.
    static bool release(Database& db, const QString& token);
    // After sending: marks it sent.
    static bool markSent(Database& db, int id, const QDateTime& now);
    // After a failure: back to the queue with its error and the next try.
    static bool markFailed(Database& db, int id, const QString& token, const QString& error, const QDateTime& now);

    // The numbers of the messages due now, oldest first.
    static std::optional<QVector<int>> due(Database& db, const QDateTime& now, int limit);
};

struct SendReport {
    int sent = 0;
    int failed = 0;
    QStringList errors; // one line each failure: "n. 12 fulano@x: reason"
    QString fatal;      // nothing could be tried (settings, password)
    bool ok() const { return fatal.isEmpty(); }
};

// What a sender needs besides the database: the shared settings, the
// password and the workstation's CA file.
struct SenderConfig {
    Settings settings;
    QString password;
    QString caFile;
    int timeoutSeconds = 60;
    // Loads the settings, this workstation's CA file and the password.
    static std::optional<SenderConfig> load(Database& db, QString* error);
};

// Sends what is due, one message at a time: take, send, mark. `progress`
// (may be empty) is told of each message; returning false stops.
SendReport sendPending(Database& db, const SenderConfig& config, int limit = 0,
                       const std::function<bool(int done, int total)>& progress = {});

// The "Enviados" list: the column titles and one row of texts per entry
// (number, created, document, recipient, address, state, attempts, sent,
// next attempt, last error), times in local time.
QStringList listTitles();
QVector<QStringList> listRows(const QVector<Entry>& entries);

// The PDF of an HTML document, A4, as the report engine prints it.
QByteArray htmlToPdf(const QString& html, const QString& title);

} // namespace Mail
} // namespace zorva
