#pragma once
// Static Pix charges: the BR Code payload (EMV merchant-presented, as the
// Banco Central's Pix initiation manual lays it out), the agency's Pix
// settings and their checks, and the QR image of a payload.
#include "common/Money.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace zorva {

class Database;

namespace Pix {

// Limits a strict reader enforces.
inline constexpr int kMaxName = 25;        // field 59
inline constexpr int kMaxCity = 15;        // field 60
inline constexpr int kMaxTxid = 25;        // field 62-05
inline constexpr int kMaxAccountInfo = 99; // field 26 as a whole
inline constexpr int kMaxEmail = 77;

// CRC-16/CCITT-FALSE (polynomial 0x1021, initial 0xFFFF, no reflection, no
// final xor).
quint16 crc16(const QByteArray& data);
// Four upper-case hex digits.
QString crcText(const QByteArray& data);

// Accents removed and anything a reader might refuse left out: the text is
// reduced to printable ASCII, runs of blanks to one, trimmed.
QString fold(const QString& text);

// What a payload carries.
struct PayloadInput {
    QString gui = QStringLiteral("br.gov.bcb.pix"); // field 26-00
    QString key;                 // the Pix key as stored (normalized)
    QString description;         // optional, dropped when it does not fit
    QString name;                // beneficiary, folded here
    QString city;                // folded here
    std::optional<Money> amount; // left out when absent (the payer types it)
    QString txid;                // empty: "***"
};
// The payload with its CRC, or nothing with a Portuguese reason.
std::optional<QString> buildPayload(const PayloadInput& in, QString* error = nullptr);

// The top-level fields of a payload (id -> value), nested ones as
// "26.01", "62.05"; false when the TLV structure does not add up.
bool parseFields(const QString& payload, QMap<QString, QString>* fields);
// True when the payload ends in "6304" and four hex digits equal to the CRC of
// everything before them.
bool crcMatches(const QString& payload);

// Transaction id of an instalment: "I<property>L<lease>P<row>", letters and
// digits only; empty when it would be longer than the field allows.
QString transactionId(int cdImovel, int sqLocacao, int sqPagto);
bool parseTransactionId(const QString& txid, int* cdImovel, int* sqLocacao, int* sqPagto);

// The QR symbol of a payload (error correction M): one pixel per module,
// black on white, with the four-module quiet zone. Null on failure.
QImage qrImage(const QString& payload);

// Kind of Pix key.
enum class KeyKind { Cpf, Cnpj, Email, Telefone, Aleatoria };
// Stored names ("cpf", "cnpj", "email", "telefone", "aleatoria") and captions.
QString kindName(KeyKind kind);
QString kindCaption(KeyKind kind);
std::optional<KeyKind> kindFromName(const QString& name);
QList<KeyKind> kinds();

// The key as the code carries it: CPF/CNPJ digits only, e-mail in lower case,
// telephone "+55" and digits, random key in lower case; blanks trimmed.
QString normalizedKey(KeyKind kind, const QString& typed);
// Why the key is not acceptable for its kind, or empty.
QString keyProblem(KeyKind kind, const QString& normalized);

// The agency's Pix settings, shared by every workstation (keys "pix.<name>").
struct Settings {
    KeyKind kind = KeyKind::Aleatoria;
    QString key;  // normalized
    QString name; // as typed
    QString city; // as typed

    // Nothing configured yet.
    bool isEmpty() const { return key.isEmpty() && name.isEmpty() && city.isEmpty(); }
    // Every problem, in the program's Portuguese; empty when the settings are good.
    QStringList problems() const;
    // Reads the settings; `ok` false when the database could not be read.
    static Settings load(Database& db, bool* ok = nullptr);
    // Checks and writes in one transaction; nothing is written when a check fails.
    bool save(Database& db, QString* error) const;
};

inline const QString kMsgSemPix = QStringLiteral(
    "Os dados do Pix não estão cadastrados. Informe-os em Cadastro, Dados do Pix.");

} // namespace Pix
} // namespace zorva
