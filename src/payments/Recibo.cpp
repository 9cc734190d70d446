/*
 * Builds the single work-table row that the receipt template prints, from the texts and amounts
 * the payment screen shows. buildRecibo turns a ReciboInput into ordered (column, value) pairs,
 * plus the two commissions and the document title. ReciboRow::value reads a column back by name.
 * The side (tenant receipt or owner statement) and the mode (rent or other charges) decide which
 * columns get real values and which get "0" or a blank.
 */
#include "payments/Recibo.h"

#include "common/Extenso.h"
#include "common/Formats.h"
#include "common/Seams.h"
#include "charges/LateCharges.h"
#include "payments/PagamentoCalc.h"

namespace zorva::Pagamento {

namespace {

// Amounts arrive as display text; text that does not parse counts as zero, so it never fails the
// document.
Money shownAmount(const QString& text)
{
    return parseDisplayMoney(text).value_or(Money{});
}

} // namespace

// Linear search ignoring case: the first matching column wins, and an unknown name yields an
// invalid QVariant.
QVariant ReciboRow::value(const QString& column) const
{
    for (const auto& c : columns)
        if (c.first.compare(column, Qt::CaseInsensitive) == 0)
            return c.second;
    return {};
}

ReciboRow buildRecibo(const ReciboInput& in)
{
    ReciboRow row;
    const bool rent = in.mode == 0;
    const bool owner = in.side == 1;
    const QVariant zero(QStringLiteral("0"));
    auto fmt = [](Money m) { return formatNumber(m, kFmtTotal); };

    const Money a = shownAmount(in.aluguelText);
    const Money b = shownAmount(in.bonifText);
    const Money total = shownAmount(in.totalText);
    const Money encargos = rent ? in.multa + in.juros : Money{};
    const Money extras = in.iptu + in.outros + encargos;
    const Money prop = rent ? in.encargosProp : Money{};
    // The commission is charged on the rent plus the owner's share of late charges, and only on
    // rent rows. A 1000.00, a share of 20.00 and a rate of 10 give 102.00; the bonus variant uses
    // B in place of A.
    row.comissao = Money::fromDouble((a + prop).toDouble() * in.taxa / 100.0);
    row.comissaoBonif = Money::fromDouble((b + prop).toDouble() * in.taxa / 100.0);

    // These are the amounts paid with and without the bonus. The tenant pays rent plus extras, and
    // the owner receives that less the commission. With B 900.00, extras 65.00 and a bonus
    // commission of 90.00, the owner's pagoCom is 875.00.
    QVariant pagoCom = zero, pagoSem = zero;
    if (rent) {
        if (owner) {
            pagoCom = fmt(b + extras - row.comissaoBonif);
            pagoSem = fmt(a + extras - row.comissao);
        } else {
            pagoCom = fmt(b + extras);
            pagoSem = fmt(a + extras);
        }
    }
    QString extenso;
    // The chosen option replaces its own figure with the shown total and zeroes the other. Any
    // other option keeps both computed figures and leaves the amount in words empty.
    if (in.option == SemBonif) {
        pagoSem = in.totalText;
        pagoCom = zero;
        extenso = Extenso(total);
    } else if (in.option == ComBonif) {
        pagoCom = in.totalText;
        pagoSem = zero;
        extenso = Extenso(total);
    }
    // Other-charges rows print no rent split whatever the option, only the total and its amount in
    // words.
    if (!rent) {
        pagoCom = zero;
        pagoSem = zero;
        extenso = Extenso(total);
    }

    const QString referente = rent ? QStringLiteral("Pgto. de aluguel sito ") : QStringLiteral("Pgtos. diversos: ");
    const QString ligacao = rent && owner ? QStringLiteral(" por ") : QStringLiteral(" de ");
    const QString outro = owner ? in.inquilino : in.proprietario;

    // Append order has to follow the work table's column order, as ReciboRow keeps its columns in
    // that order.
    auto& c = row.columns;
    c.append({QStringLiteral("nu_Recibo"), zero});
    c.append({QStringLiteral("cd_Imovel"), in.cdImovel});
    c.append({QStringLiteral("dt_Vencimento"), rent && in.vencimento.isValid() ? QVariant(in.vencimento) : QVariant()});
    // An empty agency name falls back to the fixed title. It is used as the payer on the owner
    // statement and as the landlord on the tenant receipt.
    const QString agencia = in.agencia.isEmpty() ? kTitulo : in.agencia;
    c.append({QStringLiteral("nm_Inq"), owner ? agencia
                                              : in.inquilino + QStringLiteral(", RG n. ") + in.rgInquilino
                                                    + QStringLiteral(", CIC n. ") + in.cgcInquilino});
    c.append({QStringLiteral("de_LogImv"), owner ? QStringLiteral(" ") : in.endereco});
    c.append({QStringLiteral("nm_Locador"), owner ? in.proprietario : agencia});
    // The agency signs the tenant's receipt: its CNPJ once typed.
    c.append({QStringLiteral("de_CgcLocador"), owner                       ? in.cgcProprietario + QLatin1Char(' ')
                                               : in.cnpjAgencia.isEmpty() ? QStringLiteral("  ")
                                                                          : in.cnpjAgencia.trimmed() + QLatin1Char(' ')});
    // Only the owner statement shows the administration fee: the screen's commission text, parsed
    // again and formatted with two decimals.
    c.append({QStringLiteral("vl_Administracao"),
              owner ? QVariant(formatNumber(shownAmount(in.comissaoText), QStringLiteral("#,##0.00"))) : zero});
    c.append({QStringLiteral("vl_Iptu"), fmt(in.iptu)});
    c.append({QStringLiteral("vl_Diversos"), fmt(in.outros)});
    c.append({QStringLiteral("vl_Pago"), in.totalText});
    c.append({QStringLiteral("de_Periodo"), rent ? QStringLiteral(" de ") + in.periodoInicio + QStringLiteral(" à ")
                                                       + in.periodoFim
                                                 : QStringLiteral(" ")});
    c.append({QStringLiteral("de_Referente"), referente + in.endereco + ligacao + outro});
    c.append({QStringLiteral("vl_Aluguel"), rent ? QVariant(in.aluguelText) : zero});
    c.append({QStringLiteral("vl_AlugcomBonif"), rent ? QVariant(in.bonifText) : zero});
    c.append({QStringLiteral("vl_PagocomBonif"), pagoCom});
    c.append({QStringLiteral("vl_PagosemBonif"), pagoSem});
    c.append({QStringLiteral("de_VlPago"), extenso});
    row.documento = owner ? QStringLiteral("Demonstrativo de Repasse ao Proprietário")
                          : rent ? QStringLiteral("Recibo de Aluguel")
                                 : QStringLiteral("Recibo de Pagamentos Diversos");
    // At most seven message lines reach de_Obs1 to de_Obs7; any further lines are dropped.
    const QStringList lines = messageLines(in.mensagem);
    for (int i = 0; i < lines.size() && i < 7; ++i)
        c.append({QStringLiteral("de_Obs%1").arg(i + 1), lines[i]});
    // Fine and interest on their own lines; the interest line says for how many days.
    c.append({QStringLiteral("vl_Multa"), rent ? QVariant(fmt(in.multa)) : zero});
    c.append({QStringLiteral("vl_Juros"), rent ? QVariant(fmt(in.juros)) : zero});
    // The caption names the days only for a rent row with a positive day count; otherwise it is
    // the plain word.
    c.append({QStringLiteral("de_Juros"),
              rent && in.diasJuros > 0 ? LateCharges::jurosCaption(in.diasJuros) : QStringLiteral("Juros")});
    return row;
}

} // namespace zorva::Pagamento
