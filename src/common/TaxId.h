#pragma once
// Brazilian taxpayer numbers: the CPF of a person (11 digits) and the CNPJ of
// a company (14 characters; since 2026 the first 12 may be letters too). The
// check digits are modulo 11 over each character's ASCII code minus 48, which
// for digits is the digit itself. Used wherever a number is typed or sent out
// (the agency's data, DIMOB, charge notices).
#include <QString>

namespace zorva::TaxId {

enum class Kind { Cpf, Cnpj, Invalid };

// Letters and digits only, upper-case: "12.abc.345/01de-35" -> "12ABC34501DE35".
// Separators (".", "/", "-", blanks) are dropped; any other character is kept,
// so that it makes the number invalid.
QString normalize(const QString& typed);

// A number made only of one repeated digit passes the arithmetic but is no number.
bool isValidCpf(const QString& typed);
bool isValidCnpj(const QString& typed);
// Cpf or Cnpj when the number is a valid one of that kind, otherwise Invalid.
Kind kind(const QString& typed);

// Why the typed number is not a valid CPF or CNPJ ("em branco", "dígito
// verificador não confere", ...), or empty when it is valid. `accept` narrows
// the kinds taken: a company's CNPJ, a person's CPF, or either (Invalid).
QString problem(const QString& typed, Kind accept = Kind::Invalid);

// Check digits of the first 11 (CPF: 9, CNPJ: 12) characters; for tests and
// for making numbers of demonstration data. Empty when a character is not
// allowed.
QString cpfCheckDigits(const QString& nineDigits);
QString cnpjCheckDigits(const QString& twelveCharacters);

// The number shown the usual way: "123.456.789-09", "12.ABC.345/01DE-35";
// anything else as normalised.
QString formatted(const QString& typed);

} // namespace zorva::TaxId
