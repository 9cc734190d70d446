#pragma once
// Names and messages the working-list screens share.
#include <QString>

namespace zorva::ReportScreens {

// The payment screen the lists open on a row.
inline const QString kPagamento = QStringLiteral("frmpagamento");
// A list whose statement failed says so once.
inline const QString kMsgProblema = QStringLiteral("Problema na base de dados");

} // namespace zorva::ReportScreens
