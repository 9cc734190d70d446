/*
 * Checks what an outgoing message would put into its headers and turns a Message into the full
 * MIME text sent over SMTP. check() validates the addresses with isValidAddress and scans the
 * names, subject and file name with hasControlChars. build() refuses any message that check()
 * rejects, then assembles the headers, a base64 UTF-8 text part and, when an attachment name is
 * set, a multipart/mixed wrapper around the PDF. encodeHeaderText and mailbox turn display names,
 * the subject and the file name into header-safe bytes, and base64Lines wraps every base64 body at
 * 76 characters.
 */
#include "mail/MailMessage.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

namespace zorva::Mail {

// Covers C0 controls (so CR and LF), DEL, the C1 range 0x80–0x9F and the Unicode line and
// paragraph separators U+2028 and U+2029, any of which could split or forge a header line.
bool hasControlChars(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

bool isValidAddress(const QString& address)
{
    // 254 characters is the longest address accepted, and control characters are refused before
    // the pattern runs.
    if (address.size() > 254 || hasControlChars(address))
        return false;
    // Local part: the dot-atom of the mail standard; domain: labels of
    // letters, digits and dashes, at least two, the last one letters.
    static const QRegularExpression re(QStringLiteral(
        "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
        "@([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)+[A-Za-z]{2,63}$"));
    if (!re.match(address).hasMatch())
        return false;
    return address.indexOf(QLatin1Char('@')) <= 64;
}

QString addressProblem(const QString& address)
{
    if (hasControlChars(address))
        return QStringLiteral("O endereço de e-mail não pode ter quebras de linha nem outros caracteres de controle.");
    // Control characters get their own message because they may not show in the typed text;
    // otherwise the trimmed address is quoted back.
    return QStringLiteral("Endereço de e-mail inválido: \"%1\". Use a forma nome@dominio.com.br.").arg(address.trimmed());
}

QString check(const Message& m)
{
    if (!isValidAddress(m.fromAddress))
        return QStringLiteral("Remetente: ") + addressProblem(m.fromAddress);
    if (!isValidAddress(m.toAddress))
        return QStringLiteral("Destinatário: ") + addressProblem(m.toAddress);
    // Reply-To is optional and is checked only when set.
    if (!m.replyTo.isEmpty() && !isValidAddress(m.replyTo))
        return QStringLiteral("Responder para: ") + addressProblem(m.replyTo);
    const std::pair<QString, QString> texts[] = {{QStringLiteral("nome do remetente"), m.fromName},
                                                 {QStringLiteral("nome do destinatário"), m.toName},
                                                 {QStringLiteral("assunto"), m.subject},
                                                 {QStringLiteral("nome do anexo"), m.attachmentName}};
    // Only the first problem found is returned, and the body is never scanned because it goes out
    // base64-encoded.
    for (const auto& [what, text] : texts)
        if (hasControlChars(text))
            return QStringLiteral("O %1 tem quebra de linha ou outro caractere de controle: a mensagem não foi enviada.")
                .arg(what);
    return {};
}

namespace {

bool isPlainAscii(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Base64 in lines of 76 characters, CR LF after each.
QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    // Reserves room for the base64 text plus one CR LF per full line and one for the last line.
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76) {
        out += b.mid(i, 76);
        out += "\r\n";
    }
    return out;
}

} // namespace

QByteArray encodeHeaderText(const QString& text)
{
    // ASCII text that already contains '=?' is still encoded, so that a reader cannot take it for
    // an encoded word.
    if (isPlainAscii(text) && !text.contains(QLatin1String("=?")))
        return text.toLatin1();
    // "=?UTF-8?B?" + base64 + "?=" within 75 characters: at most 45 bytes
    // of UTF-8 (60 of base64) a word, cut between characters.
    QByteArray out;
    QByteArray chunk;
    auto flush = [&]() {
        if (chunk.isEmpty())
            return;
        // Later words go on a folded line (CR LF, then a space), which readers join back into one
        // header.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text.at(i));
        // A surrogate pair is taken as one character, so its UTF-8 bytes are never split across
        // two words.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            one += text.at(++i);
        const QByteArray u = one.toUtf8();
        // 45 bytes of UTF-8 make 60 base64 characters; with the 12 of '=?UTF-8?B?' and '?=' the
        // word is 72, within 75. A character that would pass 45 starts a new word.
        if (chunk.size() + u.size() > 45)
            flush();
        chunk += u;
    }
    flush();
    return out;
}

QByteArray mailbox(const QString& name, const QString& address)
{
    const QByteArray addr = "<" + address.toLatin1() + ">";
    if (name.trimmed().isEmpty())
        return addr;
    if (isPlainAscii(name)) {
        QString q = name;
        // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes
        // are not doubled again.
        q.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        return "\"" + q.toLatin1() + "\" " + addr;
    }
    return encodeHeaderText(name) + " " + addr;
}

QByteArray build(const Message& m)
{
    // An empty result marks a message that fails check(); callers get the reason from check().
    if (!check(m).isEmpty())
        return {};
    const QDateTime when = m.date.isValid() ? m.date : QDateTime::currentDateTime();
    // A made-up id is a UUID, then '@', then the part of fromAddress after its '@'.
    const QString id = m.messageId.isEmpty()
                         ? QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('@')
                               + m.fromAddress.section(QLatin1Char('@'), 1)
                         : m.messageId;
    const QByteArray boundary = "=_zorva_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray h;
    // The zone as +hhmm, the form the standard asks for.
    {
        // offsetFromUtc is in seconds. For UTC−3 it is −10800, so off is −180 and the zone becomes
        // '-0300'.
        const int off = when.offsetFromUtc() / 60;
        const QByteArray zone = QByteArray(off < 0 ? "-" : "+")
                              + QByteArray::number(qAbs(off) / 60).rightJustified(2, '0')
                              + QByteArray::number(qAbs(off) % 60).rightJustified(2, '0');
        // The C locale keeps day and month names in English, whatever the user's language.
        h += "Date: " + QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() + zone
          + "\r\n";
    }
    h += "From: " + mailbox(m.fromName, m.fromAddress) + "\r\n";
    h += "To: " + mailbox(m.toName, m.toAddress) + "\r\n";
    if (!m.replyTo.isEmpty())
        h += "Reply-To: <" + m.replyTo.toLatin1() + ">\r\n";
    h += "Subject: " + encodeHeaderText(m.subject) + "\r\n";
    h += "Message-ID: <" + id.toLatin1() + ">\r\n";
    h += "MIME-Version: 1.0\r\n";
    QByteArray bodyPart = "Content-Type: text/plain; charset=UTF-8\r\n"
                          "Content-Transfer-Encoding: base64\r\n\r\n";
    QString body = m.body;
    // CR LF is first folded to LF so that every line end then becomes exactly one CR LF; a lone LF
    // is not doubled, and lone CRs stay as they are.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    bodyPart += base64Lines(body.toUtf8());
    // Without an attachment, the text part's headers follow the top-level ones directly, which
    // makes a single-part message.
    if (m.attachmentName.isEmpty())
        return h + bodyPart;
    h += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    // MIME readers ignore this preamble. Each part starts after a '--boundary' line, and the
    // closing boundary ends with '--'.
    h += "This is a multi-part message in MIME format.\r\n";
    h += "--" + boundary + "\r\n" + bodyPart;
    const QByteArray fileName = encodeHeaderText(m.attachmentName);
    h += "--" + boundary + "\r\n";
    h += "Content-Type: application/pdf; name=\"" + fileName + "\"\r\n";
    h += "Content-Disposition: attachment; filename=\"" + fileName + "\"\r\n";
    h += "Content-Transfer-Encoding: base64\r\n\r\n";
    h += base64Lines(m.attachment);
    h += "--" + boundary + "--\r\n";
    return h;
}

} // namespace zorva::Mail
