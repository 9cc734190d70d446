#pragma once
// The mail server and the texts of the messages, shared by the workstations
// (CONFIGURACAO, keys "email.*"); the SMTP password, which is never in the
// database nor in a settings file: the desktop's secret store, or on a
// machine without one a file that only its owner can read, named in this
// workstation's settings.
#include <QMap>
#include <QString>
#include <QStringList>

namespace zorva {

class Database;

namespace Mail {

enum class Security { None = 0, StartTls = 1, Tls = 2 };

// The kinds of document the program sends.
enum class DocKind { Receipt = 1, OwnerStatement = 2, ChargeNotice = 3, IncomeTax = 4 };
QString kindName(DocKind kind);       // "Recibo", "Prestação de contas", ...
QString kindKey(DocKind kind);        // "recibo", "prestacao", "aviso", "informe"
QList<DocKind> allKinds();

// One kind's texts: subject and body, with placeholders.
struct Template {
    QString subject;
    QString body;
};
// The placeholders a template may use.
QStringList placeholders(); // "{cliente}", "{imovel}", "{mes}", "{valor}", "{imobiliaria}"
// Puts the values in (unknown placeholders stay as typed).
QString fill(const QString& text, const QMap<QString, QString>& values);
Template defaultTemplate(DocKind kind);

struct Settings {
    QString host;
    int port = 587;
    Security security = Security::StartTls;
    QString user;
    QString fromName;
    QString fromAddress;
    QString replyTo;
    QMap<DocKind, Template> templates;

    static Settings load(Database& db, bool* ok = nullptr);
    bool save(Database& db, QString* error) const;
    // What is missing or wrong, one line each (empty: ready to send).
    QStringList problems() const;
    Template templateFor(DocKind kind) const;
    // smtp://host:port or smtps://host:port
    QString url() const;
};

// This workstation's own settings for mail: where the password file is
// (machines without a secret store) and a CA file for a server whose
// certificate a private authority signed.
namespace Workstation {
inline const QString kSection = QStringLiteral("Email");
inline const QString kPasswordFile = QStringLiteral("ArquivoSenha");
inline const QString kCaFile = QStringLiteral("ArquivoCA");
QString passwordFile();
QString caFile();
void setPasswordFile(const QString& path);
void setCaFile(const QString& path);
} // namespace Workstation

// The SMTP password: from the file named in this workstation's settings
// when there is one (refused unless only its owner may read it), otherwise
// from the desktop's secret store. False with the reason when it cannot be
// read; an empty password with true when none is kept (a server without
// authentication).
bool readPassword(const QString& user, QString* password, QString* error);
// Keeps the password in the desktop's secret store.
bool storePassword(const QString& user, const QString& password, QString* error);
// Reads an owner-only password file (first line). Refused, with the reason,
// when group or others may read or write it, or it is not a plain file.
bool readPasswordFile(const QString& path, QString* password, QString* error);

} // namespace Mail
} // namespace zorva
