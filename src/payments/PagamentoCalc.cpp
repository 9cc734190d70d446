/*
 * Pure value functions behind the payment screen, with no database or widget state: period dates
 * and prorated rent, the next period end after the newest instalment, the totals of both sides
 * with the commission, the entry the screen opens on, and receipt message lines. Month steps go
 * through addMonthsClipped, so a day missing from a shorter month clips to that month's last day.
 * The payment store reuses periodRent for receipts and periodEnds to decide which instalment may
 * be deleted.
 */
#include "payments/PagamentoCalc.h"

#include "common/Dates.h"
#include "common/Formats.h"

#include <cstdlib>

namespace zorva::Pagamento {

namespace {

// a / b rounded half away from zero (b > 0).
int64_t roundDiv(int64_t a, int64_t b)
{
    // Works on magnitudes, then restores the sign, so halves go away from zero: a = -7 and b = 2
    // give q 3 and r 1, and 2r >= b, so the result is -4.
    const int64_t q = std::llabs(a) / b;
    const int64_t r = std::llabs(a) % b;
    const int64_t m = (2 * r >= b) ? q + 1 : q;
    return a < 0 ? -m : m;
}

Money percentOf(Money base, double taxa)
{
    // Goes through double: base 500.00 at 10 percent gives 50.00.
    return Money::fromDouble(base.toDouble() * taxa / 100.0);
}

} // namespace

bool isWholeMonth(const QDate& start, const QDate& end)
{
    return start.isValid() && end.isValid() && addMonthsClipped(start, 1) == end;
}

Money periodRent(const QDate& start, const QDate& end, Money monthly)
{
    if (isWholeMonth(start, end) || !start.isValid() || !end.isValid())
        return monthly;
    // Example: 1500.00 is 15,000,000 units; for 10 days, 150,000,000 over 3000 gives 50,000 cents,
    // so 500.00. An end before the start gives a negative rent.
    const int64_t days = start.daysTo(end);
    // Cents of days × monthly / 30; Money keeps 100 units per cent.
    const int64_t cents = roundDiv(monthly.units() * days, 30 * 100);
    return Money::fromUnits(cents * 100);
}

QVector<Periodo> buildPeriods(const QVector<PeriodoRow>& rows, const QDate& contrato, const QDate& termino)
{
    QVector<Periodo> out;
    out.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        Periodo p;
        p.recorded = rows[i].inicio.isValid();
        if (p.recorded)
            p.start = rows[i].inicio;
        else
            p.start = i == 0 ? contrato : out[i - 1].end;
        if (rows[i].fim.isValid())
            p.end = rows[i].fim;
        else
            p.end = addMonthsClipped(p.start, 1);
        // Only the last of two or more rows, and only one without a stored start, takes the
        // contract end, which replaces even a stored end. Three unrecorded rows from 10 Jan with
        // end 25 Mar give 10 Jan–10 Feb, 10 Feb–10 Mar and 10 Mar–25 Mar.
        if (i == rows.size() - 1 && rows.size() > 1 && !p.recorded && termino.isValid())
            p.end = termino;
        out << p;
    }
    return out;
}

PeriodEnds periodEnds(std::optional<PeriodoRow> newest, const QDate& contrato)
{
    PeriodEnds e{contrato, addMonthsClipped(contrato, 1)};
    if (!newest || !newest->fim.isValid())
        return e;
    e.last = newest->fim;
    e.next = addMonthsClipped(newest->fim, 1);
    // Example: start 31 Jan and end 28 Feb is a whole month by clipping; 28 is not past 31, so
    // next is 31 Jan plus two months, 31 Mar, rather than 28 Mar.
    if (newest->inicio.isValid() && isWholeMonth(newest->inicio, newest->fim)
        && newest->fim.day() <= newest->inicio.day())
        e.next = addMonthsClipped(newest->inicio, 2);
    return e;
}

QString taxaText(double taxa)
{
    if (taxa == 0)
        return QStringLiteral("0");
    // Four decimals, then trailing zeros and a bare point are cut: 8.5 gives 8.5000 and then 8,5;
    // 10 gives 10.
    QString s = QString::number(taxa, 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

RecalcOut recalc(const RecalcIn& in)
{
    RecalcOut out;
    const bool rent = in.mode == 0;
    // Late charges count only in rent mode.
    const Money extras0 = in.iptu[0] + in.outros[0] + (rent ? in.encargos : Money{});
    const Money extras1 = in.iptu[1] + in.outros[1] + (rent ? in.encargosProp : Money{});
    out.comissao = in.lastComissao;
    out.comissaoBonif = in.lastComissaoBonif;
    if (in.mode == 0) {
        out.comissaoSet = true;
        out.taxaText = taxaText(in.taxa);
        // Example: rent 1000.00 at 10 percent, encargosProp 20.00, iptu 50.00 on both sides and
        // encargos 30.00 give commission 102.00, tenant total 1080.00 and owner total 968.00.
        // While the rents are hidden, the last commission is reused.
        if (in.option == SemBonif) {
            if (in.aluguelVisible)
                out.comissao = percentOf(in.aluguel + in.encargosProp, in.taxa);
            out.totalValue[0] = (in.aluguel + extras0).round2();
            out.totalValue[1] = (in.aluguel + extras1 - out.comissao).round2();
            out.total[0] = formatNumber(out.totalValue[0], kFmtTotal);
            out.total[1] = formatNumber(out.totalValue[1], kFmtTotal);
            out.comissaoText = formatNumber(out.comissao, kFmtComissao);
        } else if (in.option == ComBonif) {
            if (in.aluguelVisible)
                out.comissaoBonif = percentOf(in.bonif + in.encargosProp, in.taxa);
            out.totalValue[0] = (in.bonif + extras0).round2();
            out.totalValue[1] = (in.bonif + extras1 - out.comissaoBonif).round2();
            out.total[0] = formatNumber(out.totalValue[0], kFmtTotal);
            out.total[1] = formatNumber(out.totalValue[1], kFmtTotal);
            out.comissaoText = formatNumber(out.comissaoBonif, kFmtComissao);
        } else {
            // Before payment only the charges are due; the rents show beside.
            out.totalValue[0] = extras0.round2();
            out.totalValue[1] = extras1.round2();
            out.total[0] = formatNumber(out.totalValue[0], QStringLiteral("##,##0.00"));
            out.total[1] = formatNumber(out.totalValue[1], kFmtTotal);
        }
    } else {
        out.totalValue[0] = extras0.round2();
        out.totalValue[1] = extras1.round2();
        out.total[0] = formatNumber(out.totalValue[0], kFmtTotal);
        out.total[1] = formatNumber(out.totalValue[1], kFmtTotal);
    }
    // Any total that formatNumber left empty shows as 0.
    for (QString& t : out.total)
        if (t.isEmpty())
            t = QStringLiteral("0");
    return out;
}

int entryOfMonth(const QVector<QDate>& dues, const QDate& today)
{
    int found = -1;
    for (int i = 0; i < dues.size(); ++i)
        if (dues[i].isValid() && dues[i].year() == today.year() && dues[i].month() == today.month())
            found = i;
    return found;
}

int openingEntry(const QVector<QDate>& dues, const QVector<int>& numbers, const QDate& today,
                 std::optional<int> preselected)
{
    if (dues.isEmpty())
        return -1;
    // A preselected row number is tried first; a number not in the list falls through to today's
    // month, then to entry 0.
    if (preselected) {
        const int i = numbers.indexOf(*preselected);
        if (i >= 0)
            return i;
    }
    const int m = entryOfMonth(dues, today);
    return m >= 0 ? m : 0;
}

QStringList messageLines(const QString& message)
{
    QStringList lines;
    if (message.size() < kLinhaObs) {
        lines << message + QLatin1Char(' ');
        return lines;
    }
    const QString m = message + QLatin1Char(' ');
    const int len = int(m.size());
    // 1-based positions as the text counts them.
    auto at = [&](int pos) { return pos >= 1 && pos <= len ? m.at(pos - 1) : QChar(); };
    int p = 1;
    // Each pass skips one blank at the cursor, then looks back from 45 characters ahead for a
    // blank; the line is the text before that blank, which the next pass skips. With no blank in
    // reach, it takes up to 45 characters. Text past seven lines is dropped.
    for (int k = 1; k <= 7; ++k) {
        if (at(p) == QLatin1Char(' '))
            ++p;
        int n = 0;
        for (int c = kLinhaObs; c >= 1; --c) {
            if (at(p + c) == QLatin1Char(' ')) {
                n = c;
                break;
            }
        }
        if (n == 0) // no blank within reach: cut the word at the line length
            n = std::min(kLinhaObs, len - p + 1);
        if (n <= 0)
            break;
        lines << m.mid(p - 1, n);
        p += n;
        if (p + 1 > len)
            break;
    }
    return lines;
}

QString storedMessage(const QString& typed)
{
    // Example: "abc  " becomes "abc ", and an empty text becomes a single blank.
    int end = int(typed.size());
    while (end > 0 && typed.at(end - 1).isSpace())
        --end;
    return typed.left(end) + QLatin1Char(' ');
}

} // namespace zorva::Pagamento
