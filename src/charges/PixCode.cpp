/*
 * Builds and reads static Pix charge payloads, and handles the agency's Pix key. buildPayload
 * folds the beneficiary text to printable ASCII and checks each field against the header limits.
 * It then chains TLV fields, each a two-character id, a two-digit length and the value, and ends
 * with field 63, whose value is the CRC of everything up to and including "6304". parseFields and
 * crcMatches take a payload apart again, and qrImage draws it. normalizedKey turns a typed key
 * into the carried form, keyProblem and Settings::problems judge it, and Settings::save writes to
 * the shared "pix." settings only when problems() is empty.
 */
#include "charges/PixCode.h"

#include "common/TaxId.h"

#include "data/Database.h"
#include "data/SharedSettings.h"

#include <QRegularExpression>
#include <qrencode.h>

namespace zorva::Pix {

quint16 crc16(const QByteArray& data)
{
    // Each byte is xored into the high byte, then shifted out bit by bit, and the polynomial
    // 0x1021 is applied whenever the bit leaving the top was set.
    quint16 crc = 0xFFFF;
    for (const char ch : data) {
        // The quint8 cast keeps bytes above 0x7F from sign-extending into the upper bits before
        // the shift.
        crc ^= quint16(quint8(ch)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QString crcText(const QByteArray& data)
{
    // Padded to four digits, so 0x0A3F reads "0A3F", not "A3F". Upper case matters because
    // crcMatches compares the text exactly.
    return QStringLiteral("%1").arg(crc16(data), 4, 16, QLatin1Char('0')).toUpper();
}

namespace {

// Accents dropped; characters outside printable ASCII collected in `refused`.
QString stripAccents(const QString& text, QString* refused)
{
    QString out;
    // Form D splits an accented letter into its base letter and a combining mark, so "ã" becomes
    // "a" plus a mark, and the mark is skipped below.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const char16_t u = c.unicode();
        // Printable ASCII is kept. Tab and no-break space become a plain space, which a later
        // simplified() collapses. Anything else, such as a newline, is dropped and recorded once
        // in refused when the caller asks for it.
        if (u >= 0x20 && u <= 0x7E)
            out += c;
        else if (u == '\t' || u == 0xA0)
            out += QLatin1Char(' ');
        else if (refused && !refused->contains(c))
            *refused += c;
    }
    return out;
}

QString tlv(const char* id, const QString& value)
{
    // The length is written as two decimal digits, so each value must stay under 100 characters.
    // For example, tlv("53", "986") gives "5303986".
    return QString::fromLatin1(id) + QStringLiteral("%1").arg(value.size(), 2, 10, QLatin1Char('0')) + value;
}

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

bool onlyLettersAndDigits(const QString& s)
{
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        // Only ASCII letters and digits pass; a QChar letter test would also accept accented
        // letters.
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')))
            return false;
    }
    return true;
}

} // namespace

QString fold(const QString& text)
{
    // Example: "  São   Paulo " becomes "Sao Paulo", with the accent removed, the blanks collapsed
    // and the ends trimmed.
    return stripAccents(text, nullptr).simplified();
}

std::optional<QString> buildPayload(const PayloadInput& in, QString* error)
{
    // Name and city are folded before their length checks, so the limits count folded characters:
    // "João" counts as four.
    const QString name = fold(in.name);
    const QString city = fold(in.city);
    // The key is checked against kMaxEmail, the longest key length allowed for any kind.
    if (in.key.isEmpty() || in.key.size() > kMaxEmail) {
        fail(error, QStringLiteral("Chave Pix vazia ou com mais de %1 caracteres.").arg(kMaxEmail));
        return std::nullopt;
    }
    if (name.isEmpty() || name.size() > kMaxName) {
        fail(error, QStringLiteral("O nome do beneficiário deve ter de 1 a %1 caracteres sem acentos.").arg(kMaxName));
        return std::nullopt;
    }
    if (city.isEmpty() || city.size() > kMaxCity) {
        fail(error, QStringLiteral("A cidade do beneficiário deve ter de 1 a %1 caracteres sem acentos.").arg(kMaxCity));
        return std::nullopt;
    }
    // An empty txid becomes "***", and that value skips the letters-and-digits check below.
    const QString txid = in.txid.isEmpty() ? QStringLiteral("***") : in.txid;
    if (txid != QLatin1String("***") && (txid.size() > kMaxTxid || !onlyLettersAndDigits(txid))) {
        fail(error, QStringLiteral("Identificador da transação inválido: até %1 letras e algarismos.").arg(kMaxTxid));
        return std::nullopt;
    }

    // With the default 14-character gui and a 77-character key, the two subfields take 18 + 81 =
    // 99 characters, exactly the field's limit.
    QString account = tlv("00", in.gui) + tlv("01", in.key);
    const QString description = fold(in.description);
    // The description is a courtesy to the payer: left out rather than
    // letting the account field outgrow its limit.
    if (!description.isEmpty() && account.size() + 4 + description.size() <= kMaxAccountInfo)
        account += tlv("02", description);
    // A gui longer than the default can still push the account over 99 characters, even without a
    // description.
    if (account.size() > kMaxAccountInfo) {
        fail(error, QStringLiteral("A chave Pix é longa demais para o código."));
        return std::nullopt;
    }

    // The fixed head of every payload: format indicator "01", the account, merchant category
    // "0000" and currency 986.
    QString p = tlv("00", QStringLiteral("01")) + tlv("26", account) + tlv("52", QStringLiteral("0000"))
        + tlv("53", QStringLiteral("986"));
    if (in.amount) {
        const int64_t cents = in.amount->round2().units() / 100;
        // Zero and negative amounts are refused. To let the payer type the amount, the caller
        // passes no amount at all.
        if (cents <= 0) {
            fail(error, QStringLiteral("O valor do Pix deve ser maior que zero."));
            return std::nullopt;
        }
        // Reais, a dot and two cent digits: 123456 cents give "1234.56" and 5 cents give "0.05".
        const QString amount = QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
        // Example: 10^12 cents give "10000000000.00", which is 14 characters and is refused.
        if (amount.size() > 13) {
            fail(error, QStringLiteral("O valor do Pix é grande demais para o código."));
            return std::nullopt;
        }
        p += tlv("54", amount);
    }
    // Field 62 nests the txid as subfield 05. "6304" is the CRC field's id and length, appended
    // first because the CRC must cover them.
    p += tlv("58", QStringLiteral("BR")) + tlv("59", name) + tlv("60", city) + tlv("62", tlv("05", txid))
        + QStringLiteral("6304");
    // The four CRC digits become the value of field 63 and close the payload.
    p += crcText(p.toLatin1());
    return p;
}

namespace {

// Reads one level of fields, storing each under "prefix.id". At the top level, fields 26 and 62
// are parsed again as a nested level, and a nested level never recurses further. It fails when
// fewer than four characters remain for a header, when the length is not a number, or when the
// value runs past the end.
bool parseLevel(const QString& s, const QString& prefix, QMap<QString, QString>* out, bool nested)
{
    int i = 0;
    while (i < s.size()) {
        if (i + 4 > s.size())
            return false;
        const QString id = s.mid(i, 2);
        bool ok = false;
        const int len = s.mid(i + 2, 2).toInt(&ok);
        if (!ok || i + 4 + len > s.size())
            return false;
        const QString value = s.mid(i + 4, len);
        const QString key = prefix.isEmpty() ? id : prefix + QLatin1Char('.') + id;
        // A repeated id replaces the earlier value in the map.
        out->insert(key, value);
        if (!nested && (id == QLatin1String("26") || id == QLatin1String("62")))
            if (!parseLevel(value, id, out, true))
                return false;
        i += 4 + len;
    }
    return true;
}

} // namespace

// Fills a local map and assigns it only on success, so a malformed payload leaves the caller's map
// untouched.
bool parseFields(const QString& payload, QMap<QString, QString>* fields)
{
    QMap<QString, QString> out;
    if (!parseLevel(payload, QString(), &out, false))
        return false;
    *fields = out;
    return true;
}

bool crcMatches(const QString& payload)
{
    // "6304" must sit eight characters from the end, followed by four digits. The comparison is
    // textual, so lower-case hex never matches.
    if (payload.size() < 8 || payload.mid(payload.size() - 8, 4) != QLatin1String("6304"))
        return false;
    return crcText(payload.left(payload.size() - 4).toLatin1()) == payload.right(4);
}

QString transactionId(int cdImovel, int sqLocacao, int sqPagto)
{
    // Negative numbers are refused, since a "-" would break the letters-and-digits rule for the
    // txid.
    if (cdImovel < 0 || sqLocacao < 0 || sqPagto < 0)
        return {};
    const QString id = QStringLiteral("I%1L%2P%3").arg(cdImovel).arg(sqLocacao).arg(sqPagto);
    // Example: property 1234, lease 5, row 67 give "I1234L5P67". Past 25 characters the result is
    // empty, which buildPayload turns into "***".
    return id.size() <= kMaxTxid ? id : QString();
}

bool parseTransactionId(const QString& txid, int* cdImovel, int* sqLocacao, int* sqPagto)
{
    // Anchored, so only text shaped exactly like transactionId's output is accepted. The outputs
    // are written only on a match.
    static const QRegularExpression re(QStringLiteral("^I(\\d+)L(\\d+)P(\\d+)$"));
    const QRegularExpressionMatch m = re.match(txid);
    if (!m.hasMatch())
        return false;
    *cdImovel = m.captured(1).toInt();
    *sqLocacao = m.captured(2).toInt();
    *sqPagto = m.captured(3).toInt();
    return true;
}

QImage qrImage(const QString& payload)
{
    const QByteArray bytes = payload.toUtf8();
    // Version 0 lets libqrencode pick the smallest symbol that fits the UTF-8 bytes in 8-bit mode.
    // A null result gives a null image.
    QRcode* code = QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    const int quiet = 4;
    // Four quiet modules on each side: a 25-module symbol gives a 33-pixel square.
    const int side = code->width + 2 * quiet;
    QImage img(side, side, QImage::Format_Grayscale8);
    img.fill(255);
    for (int y = 0; y < code->width; ++y) {
        uchar* line = img.scanLine(y + quiet);
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                line[x + quiet] = 0;
    }
    // The symbol is freed only after its modules have been copied into the image.
    QRcode_free(code);
    return img;
}

QString kindName(KeyKind kind)
{
    switch (kind) {
    case KeyKind::Cpf: return QStringLiteral("cpf");
    case KeyKind::Cnpj: return QStringLiteral("cnpj");
    case KeyKind::Email: return QStringLiteral("email");
    case KeyKind::Telefone: return QStringLiteral("telefone");
    // Aleatoria falls to the return after the switch, as does any value outside the enum.
    case KeyKind::Aleatoria: break;
    }
    return QStringLiteral("aleatoria");
}

QString kindCaption(KeyKind kind)
{
    switch (kind) {
    case KeyKind::Cpf: return QStringLiteral("CPF");
    case KeyKind::Cnpj: return QStringLiteral("CNPJ");
    case KeyKind::Email: return QStringLiteral("E-mail");
    case KeyKind::Telefone: return QStringLiteral("Telefone");
    case KeyKind::Aleatoria: break;
    }
    return QStringLiteral("Chave aleatória");
}

QList<KeyKind> kinds()
{
    return {KeyKind::Cpf, KeyKind::Cnpj, KeyKind::Email, KeyKind::Telefone, KeyKind::Aleatoria};
}

std::optional<KeyKind> kindFromName(const QString& name)
{
    // Unknown or empty names give nullopt, which Settings::load turns into Aleatoria.
    for (KeyKind k : kinds())
        if (kindName(k) == name)
            return k;
    return std::nullopt;
}

namespace {

QString digitsOf(const QString& typed)
{
    QString d;
    for (const QChar c : typed)
        if (c.isDigit() && c.unicode() < 128)
            d += c;
    return d;
}

} // namespace

QString normalizedKey(KeyKind kind, const QString& typed)
{
    const QString t = typed.trimmed();
    switch (kind) {
    case KeyKind::Cpf:
    // Example: "123.456.789-09" becomes "12345678909". Check digits are judged later by
    // keyProblem.
    case KeyKind::Cnpj: return digitsOf(t);
    case KeyKind::Email:
    case KeyKind::Aleatoria: return t.toLower();
    case KeyKind::Telefone: {
        // An empty phone stays empty, so keyProblem answers "Informe a chave Pix." instead of
        // judging a lone "+".
        if (t.isEmpty())
            return {};
        QString d = digitsOf(t);
        // Typed without the country: a Brazilian number (area code and 8 or 9 digits).
        if (!t.startsWith(QLatin1Char('+')) && (d.size() == 10 || d.size() == 11))
            d.prepend(QStringLiteral("55"));
        return QLatin1Char('+') + d;
    }
    }
    return t;
}

QString keyProblem(KeyKind kind, const QString& k)
{
    // Emptiness is tested first, for every kind.
    if (k.isEmpty())
        return QStringLiteral("Informe a chave Pix.");
    switch (kind) {
    case KeyKind::Cpf:
        return TaxId::isValidCpf(k) ? QString() : QStringLiteral("A chave Pix não é um CPF válido (11 dígitos com os dígitos verificadores).");
    case KeyKind::Cnpj:
        return TaxId::isValidCnpj(k) ? QString() : QStringLiteral("A chave Pix não é um CNPJ válido (14 dígitos com os dígitos verificadores).");
    case KeyKind::Email: {
        static const QRegularExpression re(
            QStringLiteral("^[a-z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-z0-9](?:[a-z0-9-]*[a-z0-9])?(?:\\.[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)+$"));
        // Length is tested before the pattern, so an overlong address gets its own message. The
        // pattern accepts lower case only, as normalizedKey produces.
        if (k.size() > kMaxEmail)
            return QStringLiteral("O e-mail da chave Pix tem mais de %1 caracteres.").arg(kMaxEmail);
        return re.match(k).hasMatch() ? QString() : QStringLiteral("A chave Pix não é um endereço de e-mail válido.");
    }
    case KeyKind::Telefone: {
        // A two-digit area code not starting with 0, then 8 or 9 digits: "+5511912345678" matches.
        static const QRegularExpression re(QStringLiteral("^\\+55[1-9][0-9][0-9]{8,9}$"));
        return re.match(k).hasMatch()
            ? QString()
            : QStringLiteral("A chave Pix não é um telefone válido: +55, o DDD e o número (8 ou 9 dígitos).");
    }
    case KeyKind::Aleatoria: {
        // Lower-case hex only, matching normalizedKey's lowering of random keys.
        static const QRegularExpression re(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
        return re.match(k).hasMatch()
            ? QString()
            : QStringLiteral("A chave aleatória deve ter 32 algarismos hexadecimais no formato 8-4-4-4-12.");
    }
    }
    // Reached only for a value outside the enum.
    return {};
}

namespace {

// All four keys share the "pix." prefix that Settings::load reads in one call.
const QString kTipo = QStringLiteral("pix.tipo");
const QString kChave = QStringLiteral("pix.chave");
const QString kNome = QStringLiteral("pix.nome");
const QString kCidade = QStringLiteral("pix.cidade");

// `subject` names the field at the start of a sentence ("Nome do beneficiário").
QString textProblem(const QString& value, const QString& subject, int max)
{
    QString refused;
    const QString plain = stripAccents(value, &refused).simplified();
    // A blank field reports "Informe". Refused characters come before length, and length counts
    // the folded text: "Itapecerica da Serra" folds to 20 characters, over the city's 15.
    if (plain.isEmpty() && refused.isEmpty())
        return QStringLiteral("Informe o campo %1.").arg(subject);
    if (!refused.isEmpty())
        return QStringLiteral("%1: caracteres que o Pix não aceita: %2").arg(subject, refused);
    if (plain.size() > max)
        return QStringLiteral("%1: %2 caracteres sem acentos; o Pix aceita até %3.").arg(subject).arg(plain.size()).arg(max);
    return {};
}

} // namespace

QStringList Settings::problems() const
{
    QStringList out;
    // Every problem is collected, not just the first, so save can show them all at once.
    if (const QString p = keyProblem(kind, key); !p.isEmpty())
        out << p;
    if (const QString p = textProblem(name, QStringLiteral("Nome do beneficiário"), kMaxName); !p.isEmpty())
        out << p;
    if (const QString p = textProblem(city, QStringLiteral("Cidade do beneficiário"), kMaxCity); !p.isEmpty())
        out << p;
    return out;
}

Settings Settings::load(Database& db, bool* ok)
{
    bool good = false;
    // ok reports whether the read worked; the settings are still built from whatever came back.
    const QMap<QString, QString> v = SharedSettings::values(db, QStringLiteral("pix."), &good);
    if (ok)
        *ok = good;
    Settings s;
    // A missing or unknown stored kind falls back to Aleatoria.
    s.kind = kindFromName(v.value(kTipo)).value_or(KeyKind::Aleatoria);
    s.key = v.value(kChave);
    s.name = v.value(kNome);
    s.city = v.value(kCidade);
    return s;
}

bool Settings::save(Database& db, QString* error) const
{
    // Nothing is written while any problem remains.
    const QStringList p = problems();
    if (!p.isEmpty()) {
        if (error)
            *error = p.join(QLatin1Char('\n'));
        return false;
    }
    QMap<QString, QString> v;
    v.insert(kTipo, kindName(kind));
    v.insert(kChave, key);
    // Name and city are stored simplified but not folded; folding happens when a payload is built.
    v.insert(kNome, name.simplified());
    v.insert(kCidade, city.simplified());
    QString why;
    if (!SharedSettings::setValues(db, v, &why)) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar os dados do Pix: %1").arg(why);
        return false;
    }
    return true;
}

} // namespace zorva::Pix
