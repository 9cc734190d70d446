/*
 * Runs a local SMTP server as a child Python process for the mail tests and reads back what it
 * accepted. SmtpServer keeps a temporary directory with the certificate, key and an output folder.
 * start() creates the certificate with openssl if it is missing, launches smtp_server.py with the
 * credentials, refusal list and delay as arguments, and reads a "READY <port>" line to learn the
 * port. received() lists the saved .eml files and decode() turns one into JSON through
 * read_message.py. Set port, user, password, refuse and delay before start(); the destructor stops
 * the process.
 */
#pragma once
// A real SMTP server for the e-mail tests: Debian's python3-aiosmtpd run by
// tests/mail/smtp_server.py on 127.0.0.1, with a self-signed certificate
// made here by openssl for STARTTLS, and the messages it accepted read back
// by Python's own e-mail parser.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace zorva::test {

// Prefers the fixed system path over a PATH lookup, so an earlier python3 on PATH, one that may
// lack the packages the scripts use, is not picked up.
inline QString debianPython()
{
    // The system's interpreter, where Debian's packages are.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                              : QStandardPaths::findExecutable(QStringLiteral("python3"));
}

inline QString mailScript(const char* name)
{
    // ZORVA_SOURCE_DIR must be a string-literal macro defined at build time, because it is joined
    // to the following literal by adjacent-literal concatenation.
    return QStringLiteral(ZORVA_SOURCE_DIR "/tests/mail/") + QString::fromLatin1(name);
}

class SmtpServer {
public:
    QTemporaryDir dir;
    QString cert, key, out;
    // Before start, 0 asks the script for a free port. After a successful start it holds the port
    // the server reported.
    int port = 0;
    QString user = QStringLiteral("imobiliaria");
    QString password = QStringLiteral("s3nh@ do servidor");
    // Each entry becomes its own "--refuse" argument.
    QStringList refuse;
    double delay = 0;
    // Set by start() on each failure path so tests can print it in their assertion message.
    QString error;

    SmtpServer()
    {
        cert = dir.filePath(QStringLiteral("cert.pem"));
        key = dir.filePath(QStringLiteral("key.pem"));
        out = dir.filePath(QStringLiteral("recebidas"));
        QDir().mkpath(out);
    }
    ~SmtpServer() { stop(); }

    bool makeCertificate()
    {
        QProcess p;
        p.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
        return p.waitForFinished(60000) && p.exitCode() == 0 && QFile::exists(cert);
    }

    // Starts on `port` (0: a free one), STARTTLS and authentication required.
    bool start()
    {
        // An existing certificate is reused, so a restarted server keeps the certificate that
        // clients were already given as their CA.
        if (!QFile::exists(cert) && !makeCertificate()) {
            error = QStringLiteral("openssl failed");
            return false;
        }
        m_proc = std::make_unique<QProcess>();
        QStringList args{mailScript("smtp_server.py"), QStringLiteral("--port"), QString::number(port),
                         QStringLiteral("--out"), out, QStringLiteral("--cert"), cert, QStringLiteral("--key"), key,
                         QStringLiteral("--user"), user, QStringLiteral("--password"), password};
        for (const QString& r : refuse)
            args << QStringLiteral("--refuse") << r;
        if (delay > 0)
            args << QStringLiteral("--delay") << QString::number(delay);
        m_proc->setProcessChannelMode(QProcess::SeparateChannels);
        m_proc->start(debianPython(), args);
        if (!m_proc->waitForStarted(10000)) {
            error = m_proc->errorString();
            return false;
        }
        QByteArray line;
        // Polls in 100 ms steps, up to 300 times (about 30 s), until a full line arrives or the
        // process has exited.
        for (int i = 0; i < 300 && !line.contains('\n'); ++i) {
            m_proc->waitForReadyRead(100);
            line += m_proc->readAllStandardOutput();
            if (m_proc->state() == QProcess::NotRunning)
                break;
        }
        if (!line.startsWith("READY ")) {
            error = QString::fromLocal8Bit(line + m_proc->readAllStandardError());
            return false;
        }
        // mid(6) skips "READY " and trimmed drops the newline, so "READY 40123\n" sets port to
        // 40123. Anything unparsable gives 0 and start returns false.
        port = line.mid(6).trimmed().toInt();
        return port > 0;
    }

    void stop()
    {
        if (!m_proc)
            return;
        // Asks the script to exit first and kills it only after 10 s. Resetting the pointer makes
        // a second stop(), such as the destructor's, do nothing.
        m_proc->terminate();
        if (!m_proc->waitForFinished(10000))
            m_proc->kill();
        m_proc->waitForFinished(5000);
        m_proc.reset();
    }

    QStringList received() const
    {
        // Sorted by name, so the order of the returned list follows the file names.
        QStringList files = QDir(out).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
        for (QString& f : files)
            f = QDir(out).filePath(f);
        return files;
    }

    // A saved message decoded by Python's e-mail parser.
    static QJsonObject decode(const QString& file)
    {
        QProcess p;
        p.start(debianPython(), {mailScript("read_message.py"), file});
        // A timeout or non-zero exit returns an empty object, so later field checks compare
        // against empty values instead of crashing.
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return {};
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

private:
    std::unique_ptr<QProcess> m_proc;
};

} // namespace zorva::test
