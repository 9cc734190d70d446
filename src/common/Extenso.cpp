/*
 * Spells a non-negative Money amount in Portuguese words. spell reads the amount's plain decimal
 * text and lays the integer digits into five three-digit groups. It then writes each non-zero
 * group with its scale word, from the highest group down, and adds the cents last. Extenso and
 * extensoOrEmpty both call spell and differ only in how they report a refusal.
 */
#include "common/Extenso.h"

#include "common/Seams.h"

#include <array>

namespace zorva {

namespace {

const std::array<const char*, 10> kUnidades = {
    "zero", "hum", "dois", "tres", "quatro", "cinco", "seis", "sete", "oito", "nove"};
const std::array<const char*, 10> kDezADezenove = {
    "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezesete", "dezoito", "dezenove"};
const std::array<const char*, 10> kDezenas = {
    "", "dez", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const std::array<const char*, 10> kCentenas = {
    "", "cem", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos", "setecentos",
    "oitocentos", "novecentos"};
// Scale words per group of three digits: reais, thousands, millions,
// billions, trillions.
const std::array<const char*, 5> kEscalaSingular = {"real", "mil", "milhão", "bilhão", "trilhão"};
const std::array<const char*, 5> kEscalaPlural = {"reais", "mil", "milhões", "bilhões", "trilhões"};

// Five groups hold 15 integer digits; the fill loop reads no more than that.
constexpr int kGrupos = 5;

QString w(const char* utf8) { return QString::fromUtf8(utf8); }

enum class Outcome { Ok, TooManyDecimals, Negative };

Outcome spell(const Money& amount, QString& out)
{
    out.clear();
    // A negative amount is refused before any text is built, so the output stays empty.
    if (amount.units() < 0)
        return Outcome::Negative;

    // Step 1: plain decimal text ("1234.5", ".05", "1500").
    const QString plain = amount.toPlainText();
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    QString inteiro = point < 0 ? plain : plain.left(point);
    int centDezena = 0, centUnidade = 0;
    if (point >= 0) {
        const QString decimais = plain.mid(point + 1);
        if (decimais.size() > 2)
            return Outcome::TooManyDecimals;
        // A single decimal is tens of cents: ".5" sets centDezena to 5 and centUnidade to 0, which
        // gives fifty cents.
        centDezena = decimais[0].digitValue();
        if (decimais.size() == 2)
            centUnidade = decimais[1].digitValue();
    }

    // Digit grid: [group][0 units, 1 tens, 2 hundreds], filled from the last
    // digit of the integer part backwards. Amounts fit in five groups.
    int grade[kGrupos][3] = {};
    // Fills from the rightmost digit: "1234" gives grade[0] = {4,3,2} and grade[1] = {1,0,0}.
    for (qsizetype i = inteiro.size() - 1, pos = 0; i >= 0 && pos < kGrupos * 3; --i, ++pos)
        grade[pos / 3][pos % 3] = inteiro[i].digitValue();

    QString t;
    for (int g = kGrupos - 1; g >= 0; --g) {
        const int u = grade[g][0], d = grade[g][1], c = grade[g][2];
        if (c + d + u == 0)
            continue;

        // An exact hundred uses the short word and a trailing blank; 101 to 199 use "cento e".
        if (c == 1 && d + u == 0) {
            t += w(kCentenas[1]) + QLatin1Char(' ');
        } else if (c == 1) {
            t += QStringLiteral("cento e ");
        } else if (c >= 2) {
            t += w(kCentenas[c]);
            if (d + u > 0)
                t += QStringLiteral(" e ");
        }

        if (u != 0 && d == 1) {
            t += w(kDezADezenove[u]);
        } else if (u != 0 && d >= 2) {
            t += w(kDezenas[d]) + QStringLiteral(" e ") + w(kUnidades[u]);
        } else if (u != 0 && d == 0) {
            // Units alone after a higher group get " e ". For 1005, "hum mil " becomes "hum mil  e
            // cinco reais ", with the double blank the documents expect.
            if (!t.isEmpty() && c == 0)
                t += QStringLiteral(" e ");
            t += w(kUnidades[u]);
        } else {
            // Reached when u is 0: a d of 1 or more gives its tens word, and a d of 0 gives the
            // empty entry.
            t += w(kDezenas[d]);
        }

        // The singular scale is used only for a group of exactly 1, so 1 gives "real" and 1000000
        // gives "milhão", while 2000000 gives "milhões".
        const bool um = c == 0 && d == 0 && u == 1;
        t += QLatin1Char(' ') + w(um ? kEscalaSingular[g] : kEscalaPlural[g]) + QLatin1Char(' ');
    }

    const int centavos = centDezena * 10 + centUnidade;
    if (centavos != 0) {
        // The integer text already ends in a blank, so "e" plus a blank joins the cents to it;
        // without reais, the text starts with the blank.
        if (!t.isEmpty())
            t += QLatin1Char('e');
        t += QLatin1Char(' ');
        if (centUnidade == 0)
            t += w(kDezenas[centDezena]);
        else if (centDezena == 0)
            t += w(kUnidades[centUnidade]);
        else if (centDezena == 1)
            t += w(kDezADezenove[centUnidade]);
        else
            t += w(kDezenas[centDezena]) + QStringLiteral(" e ") + w(kUnidades[centUnidade]);
        t += centavos == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos");
    }

    out = t;
    return Outcome::Ok;
}

} // namespace

QString Extenso(const Money& amount)
{
    QString text;
    // A negative amount also returns empty text, but only too many decimals shows the message.
    if (spell(amount, text) == Outcome::TooManyDecimals)
        msgBox(QStringLiteral("valor inválido"), MsgIcon::None, MsgButtons::Ok);
    return text;
}

QString extensoOrEmpty(const Money& amount, bool* invalid)
{
    QString text;
    const Outcome outcome = spell(amount, text);
    if (invalid)
        *invalid = outcome != Outcome::Ok;
    return text;
}

} // namespace zorva
