/*
 * Checks and formats CPF and CNPJ numbers. Every public call first strips separators and
 * upper-cases the text with normalize, then tests length and character set, rejects numbers made
 * of one repeated character, and compares the last two characters with check digits recomputed by
 * checkDigit, a weighted sum modulo 11. problem runs the same tests in order, to name the first
 * one that fails, and formatted puts the separators back.
 */
#include "common/TaxId.h"

namespace zorva::TaxId {

namespace {

// Empty text is not all digits, so an empty check-digit part fails.
bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

// Empty text counts as all the same; callers test the length first, so it never reaches here
// empty.
bool allSame(const QString& s)
{
    for (QChar c : s)
        if (c != s.front())
            return false;
    return true;
}

// Modulo 11 with the weights given, each character valued ASCII - 48.
int checkDigit(const QString& chars, const int* weights)
{
    // Example for CPF "111444777" with weights 10..2: 10+9+8 + 4*(7+6+5) + 7*(4+3+2) = 162, and
    // 162 % 11 = 8, so the digit is 3. A remainder of 0 or 1 gives 0, which keeps the result a
    // single digit.
    int sum = 0;
    for (int i = 0; i < chars.size(); ++i)
        sum += (chars.at(i).unicode() - 48) * weights[i];
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

bool cnpjBody(const QString& s)
{
    for (QChar c : s)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    return true;
}

} // namespace

QString normalize(const QString& typed)
{
    QString out;
    out.reserve(typed.size());
    for (QChar c : typed) {
        if (c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-') || c.isSpace())
            continue;
        out += c.toUpper();
    }
    return out;
}

QString cpfCheckDigits(const QString& nine)
{
    if (nine.size() != 9 || !allDigits(nine))
        return {};
    static const int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    const int d1 = checkDigit(nine, w1);
    // The second digit is computed over the nine digits plus the first one: "1114447773" gives sum
    // 204, remainder 6, digit 5, so the full CPF is 11144477735.
    const int d2 = checkDigit(nine + QString::number(d1), w2);
    return QString::number(d1) + QString::number(d2);
}

QString cnpjCheckDigits(const QString& twelve)
{
    // Letters are allowed in the twelve-character body; digits alone are not required here.
    if (twelve.size() != 12 || !cnpjBody(twelve))
        return {};
    static const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const int d1 = checkDigit(twelve, w1);
    const int d2 = checkDigit(twelve + QString::number(d1), w2);
    return QString::number(d1) + QString::number(d2);
}

bool isValidCpf(const QString& typed)
{
    const QString n = normalize(typed);
    // allSame is tested after the shape, so "11111111111" is refused even though its check digits
    // agree.
    return n.size() == 11 && allDigits(n) && !allSame(n) && cpfCheckDigits(n.left(9)) == n.mid(9);
}

bool isValidCnpj(const QString& typed)
{
    const QString n = normalize(typed);
    // Only the last two characters must be digits; the body's letters are checked inside
    // cnpjCheckDigits, which returns empty for a bad one and so fails the comparison.
    return n.size() == 14 && allDigits(n.mid(12)) && !allSame(n) && cnpjCheckDigits(n.left(12)) == n.mid(12);
}

Kind kind(const QString& typed)
{
    if (isValidCpf(typed))
        return Kind::Cpf;
    if (isValidCnpj(typed))
        return Kind::Cnpj;
    return Kind::Invalid;
}

// The order of the tests sets which message the user sees: an empty entry first, then a shape that
// does not fit the kind asked for, then a shape fitting neither kind, then repetition, and last
// the check digits.
QString problem(const QString& typed, Kind accept)
{
    const QString n = normalize(typed);
    if (n.isEmpty())
        return QStringLiteral("em branco");
    const bool cpfShape = n.size() == 11 && allDigits(n);
    const bool cnpjShape = n.size() == 14 && cnpjBody(n.left(12)) && allDigits(n.mid(12));
    if (accept == Kind::Cpf && !cpfShape)
        return QStringLiteral("não é um CPF (11 dígitos)");
    if (accept == Kind::Cnpj && !cnpjShape)
        return QStringLiteral("não é um CNPJ (14 caracteres)");
    if (!cpfShape && !cnpjShape)
        return QStringLiteral("não tem a forma de CPF (11 dígitos) nem de CNPJ (14 caracteres)");
    if (allSame(n))
        return QStringLiteral("número inválido (um só algarismo repetido)");
    // An 11-character digit string is judged as a CPF; only otherwise is the CNPJ check used.
    const bool ok = cpfShape ? cpfCheckDigits(n.left(9)) == n.mid(9) : cnpjCheckDigits(n.left(12)) == n.mid(12);
    return ok ? QString() : QStringLiteral("dígito verificador não confere");
}

QString formatted(const QString& typed)
{
    const QString n = normalize(typed);
    if (n.size() == 11 && allDigits(n))
        return n.left(3) + QLatin1Char('.') + n.mid(3, 3) + QLatin1Char('.') + n.mid(6, 3) + QLatin1Char('-') + n.mid(9);
    // Any 14 characters get the CNPJ separators, without checking them; other lengths come back as
    // normalized.
    if (n.size() == 14)
        return n.left(2) + QLatin1Char('.') + n.mid(2, 3) + QLatin1Char('.') + n.mid(5, 3) + QLatin1Char('/')
               + n.mid(8, 4) + QLatin1Char('-') + n.mid(12);
    return n;
}

} // namespace zorva::TaxId
