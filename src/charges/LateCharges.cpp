/*
 * Computes the fine and interest on rent paid late, splits them between owner and agency, and
 * reads, checks and saves the rules that drive them as prefixed shared settings. All amounts are
 * worked out in integers: rates become units of 1/10000 of a percent, and Money units are divided
 * down to whole cents with half-away rounding in 128-bit arithmetic. compute decides lateness from
 * the calendar and the settings, then calls percentOf and interestOf; ownerShare then splits what
 * compute returns.
 */
#include "charges/LateCharges.h"

#include "data/Database.h"
#include "data/SharedSettings.h"

#include <cmath>

namespace zorva::LateCharges {

namespace {

// Rates travel as integers of 1/10000 of a percent, so that 8,5 % stays 8,5 %.
constexpr int64_t kRateScale = 10000;

// For example, 8.5 % becomes 85000; llround keeps a binary error in the double from dropping the
// rate one unit low.
int64_t rateUnits(double rate) { return std::llround(rate * kRateScale); }

// a / b rounded half away from zero (b > 0).
int64_t roundDiv(__int128 a, __int128 b)
{
    // The sign is set aside so that rounding goes away from zero both ways: 7/2 gives 4 and -7/2
    // gives -4.
    const bool neg = a < 0;
    const __int128 x = neg ? -a : a;
    __int128 q = x / b;
    if (2 * (x % b) >= b)
        ++q;
    return static_cast<int64_t>(neg ? -q : q);
}

// Money keeps 100 units a cent.
Money cents(int64_t c) { return Money::fromUnits(c * 100); }

const QString kJuros = QStringLiteral("juros");
const QString kContagem = QStringLiteral("contagem");
const QString kCarencia = QStringLiteral("carencia");
const QString kBase = QStringLiteral("base");
const QString kDestino = QStringLiteral("destino");
const QString kPercentual = QStringLiteral("percentual_imobiliaria");

// A missing or non-numeric value gives the fallback, so an unset juros reads as 1 % a month.
double number(const QMap<QString, QString>& v, const QString& key, double fallback)
{
    bool ok = false;
    const double d = v.value(Settings::kPrefix + key).toDouble(&ok);
    return ok ? d : fallback;
}

QString plain(double d)
{
    // Keeps four decimals, then strips trailing zeros and a bare point: 8.5 is stored as "8.5" and
    // 2 as "2".
    QString s = QString::number(d, 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

} // namespace

Money percentOf(Money base, double rate)
{
    // The divisor removes the percent, the rate scale and the 100 units of a cent. For R$ 1.000,00
    // (10,000,000 units) at 8.5 % (85000): 850,000,000,000 / 100,000,000 = 8500 cents, which is R$
    // 85,00.
    return cents(roundDiv(static_cast<__int128>(base.units()) * rateUnits(rate), __int128(100) * kRateScale * 100));
}

Money interestOf(Money base, double monthlyRate, int days)
{
    if (days <= 0)
        return {};
    // The monthly rate is prorated over a 30-day month. R$ 1.000,00 at 1 % for 10 days is
    // 1,000,000,000,000 / 3,000,000,000 = 333.3, rounded to 333 cents.
    return cents(roundDiv(static_cast<__int128>(base.units()) * rateUnits(monthlyRate) * days,
                          __int128(100) * kRateScale * 30 * 100));
}

bool mayEdit(int tpUsuario, int privilegio) { return tpUsuario == 4 && privilegio != 1; }

bool saveRules(Database& db, const Settings& s, const QVector<Holidays::CityHoliday>& city, QString* error)
{
    // The settings are checked before the transaction opens; saveCity checks the holiday rows
    // itself.
    if (!s.check(error))
        return false;
    Transaction tx(db);
    if (!tx.started()) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // Settings and city holidays are written in the same transaction and committed only when both
    // writes succeed. The error message from whichever call failed is passed back unchanged.
    if (!SharedSettings::setValues(db, s.toValues(), error) || !Holidays::saveCity(db, city, error))
        return false;
    if (!tx.commit()) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return true;
}

QString jurosCaption(int dias)
{
    return dias == 1 ? QStringLiteral("Juros (1 dia)") : QStringLiteral("Juros (%1 dias)").arg(dias);
}

Settings Settings::fromValues(const QMap<QString, QString>& v)
{
    Settings s;
    s.juros = number(v, kJuros, 1.0);
    // Any word other than the known ones, or no value at all, gives the default: counting from the
    // due date, on rent only, with everything going to the owner.
    s.contagem = v.value(kPrefix + kContagem) == QLatin1String("dia_util") ? Contagem::DiaUtil : Contagem::Vencimento;
    s.carencia = int(number(v, kCarencia, 0));
    s.base = v.value(kPrefix + kBase) == QLatin1String("aluguel_encargos") ? Base::AluguelEncargos : Base::Aluguel;
    const QString d = v.value(kPrefix + kDestino);
    s.destino = d == QLatin1String("imobiliaria") ? Destino::Imobiliaria
              : d == QLatin1String("percentual") ? Destino::Percentual
                                                 : Destino::Proprietario;
    s.percentualImobiliaria = number(v, kPercentual, 0);
    return s;
}

QMap<QString, QString> Settings::toValues() const
{
    QMap<QString, QString> v;
    v.insert(kPrefix + kJuros, plain(juros));
    v.insert(kPrefix + kContagem, contagem == Contagem::DiaUtil ? QStringLiteral("dia_util") : QStringLiteral("vencimento"));
    v.insert(kPrefix + kCarencia, QString::number(carencia));
    v.insert(kPrefix + kBase, base == Base::AluguelEncargos ? QStringLiteral("aluguel_encargos") : QStringLiteral("aluguel"));
    v.insert(kPrefix + kDestino, destino == Destino::Imobiliaria ? QStringLiteral("imobiliaria")
                                 : destino == Destino::Percentual ? QStringLiteral("percentual")
                                                                  : QStringLiteral("proprietario"));
    // The agency percentage is written as 0 unless the destination is Percentual.
    v.insert(kPrefix + kPercentual, plain(destino == Destino::Percentual ? percentualImobiliaria : 0));
    return v;
}

bool Settings::check(QString* error) const
{
    auto fail = [error](const QString& m) {
        if (error)
            *error = m;
        return false;
    };
    // The range test is negated so that a NaN rate also fails.
    if (!(juros >= 0 && juros <= 100))
        return fail(QStringLiteral("Taxa de juros inválida: informe de 0 a 100 % ao mês"));
    if (carencia < 0 || carencia > 60)
        return fail(QStringLiteral("Dias de carência inválidos: informe de 0 a 60"));
    // The percentage is checked only when it is used, and both ends, 0 and 100, are refused.
    if (destino == Destino::Percentual && !(percentualImobiliaria > 0 && percentualImobiliaria < 100))
        return fail(QStringLiteral("Percentual da imobiliária inválido: informe mais de 0 e menos de 100"));
    return true;
}

Settings Settings::load(Database& db, bool* ok)
{
    return fromValues(SharedSettings::values(db, kPrefix, ok));
}

bool Settings::save(Database& db, QString* error) const
{
    if (!check(error))
        return false;
    return SharedSettings::setValues(db, toValues(), error);
}

Result compute(const Settings& s, const Holidays::Calendar& cal, const Input& in)
{
    Result r;
    // The lease's own rate wins when it is positive. It is set before the date check, so even a
    // result without dates carries the rate.
    r.taxaJuros = in.taxaJurosLocacao > 0 ? in.taxaJurosLocacao : s.juros;
    if (!in.vencimento.isValid() || !in.pagamento.isValid())
        return r;
    // The grace days are added as calendar days after the due date has moved to a business day,
    // and a payment made on the limit is still on time.
    r.vencimentoUtil = cal.nextBusinessDay(in.vencimento);
    r.limite = r.vencimentoUtil.addDays(s.carencia);
    if (in.pagamento <= r.limite)
        return r;
    r.atrasado = true;
    // Grace only decides whether the payment is late; the days charged run from the due date or
    // from its business day. For example, due Saturday 20 April 2024 with no grace and paid on 23
    // April: the limit is 22 April, so it is late, by 3 days from the due date or 1 day from the
    // business day.
    const QDate from = s.contagem == Contagem::DiaUtil ? r.vencimentoUtil : in.vencimento;
    r.dias = int(from.daysTo(in.pagamento));
    r.base = s.base == Base::AluguelEncargos ? in.aluguel + in.encargos : in.aluguel;
    r.multa = percentOf(r.base, in.taxaMulta);
    r.juros = interestOf(r.base, r.taxaJuros, r.dias);
    return r;
}

Share ownerShare(const Settings& s, Money multa, Money juros)
{
    switch (s.destino) {
    case Destino::Proprietario: return {multa, juros};
    case Destino::Imobiliaria: return {};
    case Destino::Percentual: break;
    }
    // Only the agency's part is rounded, and the owner gets the rest, so the two parts always add
    // up to the total. A fine of R$ 85,00 at 30 % gives the agency R$ 25,50 and the owner R$
    // 59,50.
    const Money agencyMulta = percentOf(multa, s.percentualImobiliaria);
    const Money agencyJuros = percentOf(juros, s.percentualImobiliaria);
    return {multa - agencyMulta, juros - agencyJuros};
}

} // namespace zorva::LateCharges
