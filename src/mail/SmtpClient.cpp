/*
 * Wraps one libcurl easy handle per SmtpClient and sends each message as an SMTP upload. send sets
 * every option on the handle, streams the message bytes through readPayload and, on failure, turns
 * libcurl's result code into a Portuguese reason. The handle is kept between successful sends, so
 * a batch can reuse its connection, and is replaced by a new one after any failure. globalInit
 * runs curl_global_init once per process before the first handle is made.
 */
#include "mail/SmtpClient.h"

#include <curl/curl.h>
#include <cstring>
#include <mutex>

namespace zorva::Mail {

namespace {

// Read cursor over the message: data is borrowed from the caller of send, and pos counts the bytes
// already handed to libcurl.
struct Upload {
    const QByteArray* data = nullptr;
    qsizetype pos = 0;
};

// libcurl's read callback: copies at most size*count bytes from pos onward. Once pos reaches the
// end it returns 0, which libcurl takes as the end of the upload. For example, a 70000-byte
// message read through a 65536-byte buffer gives 65536, then 4464, then 0.
size_t readPayload(char* buffer, size_t size, size_t count, void* user)
{
    auto* up = static_cast<Upload*>(user);
    const size_t room = size * count;
    const qsizetype left = up->data->size() - up->pos;
    const size_t n = std::min<size_t>(room, size_t(left));
    std::memcpy(buffer, up->data->constData() + up->pos, n);
    up->pos += qsizetype(n);
    return n;
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// errbuf lives here, not in send, because libcurl writes to the buffer registered with
// CURLOPT_ERRORBUFFER for as long as the handle uses it.
struct SmtpClient::Impl {
    SmtpOptions o;
    CURL* curl = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};
};

SmtpClient::SmtpClient(const SmtpOptions& options) : d(std::make_unique<Impl>())
{
    globalInit();
    d->o = options;
    d->curl = curl_easy_init();
}

SmtpClient::~SmtpClient()
{
    if (d->curl)
        curl_easy_cleanup(d->curl);
}

bool SmtpClient::send(const QString& from, const QString& to, const QByteArray& message, QString* error)
{
    if (!d->curl) {
        if (error)
            *error = QStringLiteral("Não foi possível iniciar o envio de e-mail.");
        return false;
    }
    CURL* c = d->curl;
    Upload up{&message, 0};
    const QByteArray url = d->o.url.toUtf8();
    const QByteArray fromEnv = "<" + from.toUtf8() + ">";
    const QByteArray toEnv = "<" + to.toUtf8() + ">";
    const QByteArray user = d->o.user.toUtf8();
    const QByteArray pass = d->o.password.toUtf8();
    const QByteArray ca = d->o.caFile.toLocal8Bit();
    // The recipient list is the one option here that libcurl does not copy, so it is freed only
    // after curl_easy_perform returns.
    curl_slist* rcpt = curl_slist_append(nullptr, toEnv.constData());

    // Cleared so that a failure is never reported with text left over from an earlier message.
    d->errbuf[0] = 0;
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, d->errbuf);
    // Keeps libcurl from using signals for its timeouts, as libcurl requires when it runs outside
    // the main thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // CURLUSESSL_ALL makes the transfer fail with CURLE_USE_SSL_FAILED when the server does not
    // offer STARTTLS, instead of going on in clear text. For smtps URLs, TLS comes from the
    // scheme.
    if (d->o.startTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, fromEnv.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readPayload);
    curl_easy_setopt(c, CURLOPT_READDATA, &up);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    // The connection attempt gets at most 30 seconds of the whole budget: 60 gives 30 to connect
    // and 60 in all, while 10 gives 10 and 10.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(std::min(d->o.timeoutSeconds, 30)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(d->o.timeoutSeconds));

    const CURLcode rc = curl_easy_perform(c);
    curl_slist_free_all(rcpt);
    // The pointers handed to libcurl die with this call.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    if (rc == CURLE_OK)
        return true;
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    // Prefers libcurl's specific message in errbuf and falls back to the generic text for the
    // result code.
    const QString detail = QString::fromUtf8(d->errbuf[0] ? d->errbuf : curl_easy_strerror(rc)).trimmed();
    QString what;
    switch (rc) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
        what = QStringLiteral("Servidor de e-mail inacessível");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        what = QStringLiteral("O servidor de e-mail não respondeu a tempo");
        break;
    case CURLE_LOGIN_DENIED:
        what = QStringLiteral("O servidor de e-mail recusou o usuário ou a senha");
        break;
    case CURLE_USE_SSL_FAILED:
        what = QStringLiteral("O servidor de e-mail não oferece conexão segura (STARTTLS)");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        what = QStringLiteral("O certificado do servidor de e-mail não foi aceito");
        break;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    // Anything else, including transfer errors, is told apart by the server's last reply: a 4xx or
    // 5xx SMTP code such as 550 is named in the message, otherwise a generic failure is reported.
    default:
        what = code >= 400 ? QStringLiteral("O servidor de e-mail recusou a mensagem (código %1)").arg(code)
                           : QStringLiteral("Falha no envio do e-mail");
        break;
    }
    if (error)
        *error = what + QStringLiteral(": ") + detail;
    // After a failure the next message starts on a fresh connection.
    curl_easy_cleanup(d->curl);
    // If this re-initialisation fails, d->curl stays null and the next send returns the "could not
    // start" error at its first check.
    d->curl = curl_easy_init();
    return false;
}

} // namespace zorva::Mail
