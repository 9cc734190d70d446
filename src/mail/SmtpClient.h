#pragma once
// Sending through libcurl's SMTP: STARTTLS (required, never a silent fall
// back to clear text) or TLS from the first byte, authentication, the
// server's certificate checked against the system's authorities or a CA
// file. One client keeps its connection between messages of a batch.
#include <QByteArray>
#include <QString>
#include <memory>

namespace zorva::Mail {

struct SmtpOptions {
    QString url;        // smtp://host:port or smtps://host:port
    bool startTls = false;
    QString user;       // empty: no authentication
    QString password;
    QString caFile;     // empty: the system's authorities
    int timeoutSeconds = 60;
};

class SmtpClient {
public:
    explicit SmtpClient(const SmtpOptions& options);
    ~SmtpClient();
    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;

    // Sends one message from `from` to `to`. False with the server's or the
    // connection's reason in Portuguese.
    bool send(const QString& from, const QString& to, const QByteArray& message, QString* error);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zorva::Mail
