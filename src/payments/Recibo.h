#pragma once
// The tenant receipt and the owner statement: the one work-table row that the
// template "recibo19.rpt" prints, built from what the payment screen shows.
#include "common/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <utility>

namespace zorva::Pagamento {

inline const QString kTemplateRecibo = QStringLiteral("recibo19.rpt");

// What the screen shows when a document is printed.
struct ReciboInput {
    int side = 0;            // 0 tenant receipt, 1 owner statement
    int mode = 0;            // 0 rent row, 1 other-charges row
    int option = 0;          // rent frame option (kept while hidden)
    int cdImovel = 0;
    QDate vencimento;        // the due date shown
    QString endereco;        // lblpgtoimovel
    QString proprietario;    // owner name
    QString cgcProprietario;
    QString inquilino;       // tenant name
    QString rgInquilino;
    QString cgcInquilino;
    QString periodoInicio;   // as shown, "dd/mm/yyyy"
    QString periodoFim;
    QString aluguelText;     // lblAluguel(0) as shown (A)
    QString bonifText;       // lblBonif(0) as shown (B)
    double taxa = 0;         // lbladmin(0) as a number, 0 when empty
    QString comissaoText;    // lblcomissao as shown
    Money iptu;              // the side's boxes
    Money outros;
    QString totalText;       // the side's lblValorPago as shown
    QString mensagem;        // the side's message box
    // Late charges of a rent row: the tenant's amounts on the receipt, the
    // owner's share on the statement; `encargosProp` bears the commission.
    Money multa, juros;
    int diasJuros = 0;
    Money encargosProp;
    QString agencia;         // the agency's name as printed (empty: the fixed title)
    QString cnpjAgencia;     // the agency's CNPJ (empty until typed)
};

// The work-table row: (column, value) in the table's column order.
struct ReciboRow {
    QVector<std::pair<QString, QVariant>> columns;
    Money comissao;       // c = A × r / 100, afresh
    Money comissaoBonif;  // cb = B × r / 100, afresh
    QString documento;    // the document's title, for the template
    QVariant value(const QString& column) const;
};

ReciboRow buildRecibo(const ReciboInput& in);

} // namespace zorva::Pagamento
