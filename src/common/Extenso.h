#pragma once
// Money amounts in Portuguese words, as contracts and receipts print them
// ("hum mil duzentos e trinta e quatro reais e cinquenta e seis centavos").
// The words and the blanks between them are what the documents print, so
// they are kept exactly, odd double blanks included.
#include "common/Money.h"

#include <QString>

namespace zorva {

// The amount in words. An amount with more than two decimals shows the
// message "valor inválido" and gives empty text. Zero gives empty text.
// A negative amount gives empty text without a message: callers only pass
// amounts of zero or more, and spelling the magnitude of a negative value
// would print a wrong amount on a document.
QString Extenso(const Money& amount);

// Same words without any message, for code that handles many amounts at
// once; `invalid` (when given) tells whether the amount was refused (more
// than two decimals, or negative).
QString extensoOrEmpty(const Money& amount, bool* invalid = nullptr);

} // namespace zorva
