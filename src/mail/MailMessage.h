#pragma once
// One e-mail as it goes out: checks of what reaches the headers, and the
// MIME text (a plain UTF-8 body in Portuguese and one PDF attached).
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zorva::Mail {

// An address of the form local@domain.tld, nothing else: no display name,
// no blanks, no line breaks or other control characters, no second "@".
bool isValidAddress(const QString& address);
// True when a text that goes into a header carries a line break or another
// control character (what a header injection needs).
bool hasControlChars(const QString& text);

// The message text for a typed address that fails the check.
QString addressProblem(const QString& address);

struct Message {
    QString fromName;
    QString fromAddress;
    QString toName;
    QString toAddress;
    QString replyTo;        // optional
    QString subject;
    QString body;           // plain text
    QString attachmentName; // "recibo-....pdf"; empty: no attachment
    QByteArray attachment;  // the PDF's bytes
    QDateTime date;         // the Date header (now when invalid)
    QString messageId;      // without the angle brackets; made up when empty
};

// Why a message cannot be sent as it is (empty when it can): addresses of
// the right form, and no control characters in names, subject or file name.
QString check(const Message& m);

// The header value of a display name and address: a plain name quoted, any
// other in encoded words (RFC 2047, UTF-8, base64).
QByteArray mailbox(const QString& name, const QString& address);
// A text as encoded words (RFC 2047): plain ASCII stays as it is, anything
// else is UTF-8 in base64 words of at most 75 characters, never cutting a
// character in two.
QByteArray encodeHeaderText(const QString& text);

// The whole message with CR LF line ends, ready for the SMTP DATA phase.
// Call check() first: a message that fails it gives an empty result.
QByteArray build(const Message& m);

} // namespace zorva::Mail
