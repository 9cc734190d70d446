/*
 * Works out Brazil's national holidays for a year, reads and replaces the city holidays kept in
 * FERIADO, and says whether a day is a business day. Calendar holds the city rows it is given. The
 * first time a year is asked about, it builds that year's set of national and city dates and keeps
 * it, so later questions about the same year are lookups. nextBusinessDay steps forward a day at a
 * time past weekends and that set.
 */
#include "charges/Holidays.h"

#include "data/Database.h"
#include "data/RecordSet.h"

#include <algorithm>

namespace zorva::Holidays {

// Traced for 2024: a=10, b=20, c=24, h=4, l=5, m=0, so month = 123 / 31 = 3 and day = 123 % 31 + 1
// = 31, which gives 31 March.
QDate easter(int year)
{
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

QVector<Holiday> national(int year)
{
    QVector<Holiday> out = {
        {QDate(year, 1, 1), QStringLiteral("Confraternização Universal")},
        {QDate(year, 4, 21), QStringLiteral("Tiradentes")},
        {QDate(year, 5, 1), QStringLiteral("Dia do Trabalho")},
        {QDate(year, 9, 7), QStringLiteral("Independência do Brasil")},
        {QDate(year, 10, 12), QStringLiteral("Nossa Senhora Aparecida")},
        {QDate(year, 11, 2), QStringLiteral("Finados")},
        {QDate(year, 11, 15), QStringLiteral("Proclamação da República")},
        {QDate(year, 12, 25), QStringLiteral("Natal")},
    };
    // A national holiday since 2024 (Lei 14.759/2023).
    if (year >= 2024)
        out << Holiday{QDate(year, 11, 20), QStringLiteral("Dia Nacional de Zumbi e da Consciência Negra")};
    // The moveable holidays are offsets from Easter. For 2024 (Easter on 31 March), Good Friday is
    // 29 March and Corpus Christi is 30 May.
    const QDate p = easter(year);
    out << Holiday{p.addDays(-48), QStringLiteral("Carnaval (segunda-feira)")}
        << Holiday{p.addDays(-47), QStringLiteral("Carnaval (terça-feira)")}
        << Holiday{p.addDays(-2), QStringLiteral("Sexta-feira Santa")}
        << Holiday{p.addDays(60), QStringLiteral("Corpus Christi")};
    // The moveable dates are appended after the fixed ones, so only this sort puts the list in
    // date order.
    std::sort(out.begin(), out.end(), [](const Holiday& x, const Holiday& y) { return x.date < y.date; });
    return out;
}

QDate CityHoliday::in(int year) const
{
    // A row with ano 0 repeats every year, and a dated row counts only in its own year. A stored
    // day that the year lacks gives an invalid date, which holidaysOf skips.
    if (ano != 0 && ano != year)
        return {};
    return QDate(year, mes, dia);
}

QString CityHoliday::dateText() const
{
    // The date is zero-padded: dia 5, mes 3 gives "05/03", and with ano 2025 it gives
    // "05/03/2025". saveCity puts it in its messages.
    QString t = QStringLiteral("%1/%2").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0'));
    if (ano != 0)
        t += QStringLiteral("/%1").arg(ano, 4, 10, QLatin1Char('0'));
    return t;
}

std::optional<CityHoliday> parseCityHoliday(const QString& date, const QString& name)
{
    const QStringList parts = date.trimmed().split(QLatin1Char('/'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    // okA starts true so that the two-part form, which has no year, passes; ano then stays 0,
    // meaning every year.
    bool okD = false, okM = false, okA = true;
    CityHoliday h;
    h.dia = parts[0].trimmed().toInt(&okD);
    h.mes = parts[1].trimmed().toInt(&okM);
    if (parts.size() == 3) {
        h.ano = parts[2].trimmed().toInt(&okA);
        // A year must be typed with four digits and be 1900 or later, so "07/09/25" is refused.
        okA = okA && parts[2].trimmed().size() == 4 && h.ano >= 1900;
    }
    // 29/02 stands only in a year that has it.
    if (!okD || !okM || !okA || !QDate(h.ano == 0 ? 2023 : h.ano, h.mes, h.dia).isValid())
        return std::nullopt;
    h.nome = name.trimmed();
    return h;
}

bool loadCity(Database& db, QVector<CityHoliday>* out, QString* error)
{
    // The list is cleared first, so after a failed read the caller has no city holidays rather
    // than stale ones.
    out->clear();
    const RecordSet rs = db.query(Sql("SELECT nu_Dia, nu_Mes, nu_Ano, de_Feriado FROM FERIADO ORDER BY nu_Mes, nu_Dia, nu_Ano"));
    if (!rs.isValid()) {
        if (error)
            *error = rs.error();
        return false;
    }
    for (int r = 0; r < rs.recordCount(); ++r)
        out->append({rs.valueAt(r, 0).toInt(), rs.valueAt(r, 1).toInt(), rs.valueAt(r, 2).toInt(),
                     rs.valueAt(r, 3).toString()});
    return true;
}

bool saveCity(Database& db, const QVector<CityHoliday>& rows, QString* error)
{
    QSet<QString> seen;
    // Every row is checked before the table is touched, so a bad or repeated row leaves FERIADO
    // unchanged.
    for (const CityHoliday& h : rows) {
        // 29/02 every year is refused: most years have no such day.
        const QDate probe = QDate(h.ano == 0 ? 2023 : h.ano, h.mes, h.dia);
        const QString shown = h.dateText();
        if (!probe.isValid() || h.ano < 0 || (h.ano != 0 && (h.ano < 1900 || h.ano > 9999))) {
            if (error)
                *error = kMsgDataInvalida.arg(shown);
            return false;
        }
        // The key includes the year, so 15/08 every year and 15/08/2025 count as different rows
        // and both are accepted.
        const QString key = QStringLiteral("%1-%2-%3").arg(h.ano).arg(h.mes).arg(h.dia);
        if (seen.contains(key)) {
            if (error)
                *error = QStringLiteral("Feriado repetido: %1").arg(shown);
            return false;
        }
        seen.insert(key);
    }
    Transaction tx(db);
    // The table is replaced whole. All old rows are deleted and the given rows are inserted in one
    // transaction, which is committed only after the last insert succeeds.
    if (!tx.started() || !db.exec(Sql("DELETE FROM FERIADO"))) {
        if (error)
            *error = db.lastError();
        return false;
    }
    for (const CityHoliday& h : rows)
        if (!db.exec(Sql("INSERT INTO FERIADO (nu_Dia, nu_Mes, nu_Ano, de_Feriado) VALUES (?, ?, ?, ?)",
                         {h.dia, h.mes, h.ano, h.nome.trimmed()}))) {
            if (error)
                *error = db.lastError();
            return false;
        }
    if (!tx.commit()) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return true;
}

Calendar Calendar::load(Database& db, bool* ok)
{
    QVector<CityHoliday> city;
    // loadCity empties the list on failure, so a failed read still yields a calendar of weekends
    // and national holidays; only ok tells the two cases apart.
    const bool read = loadCity(db, &city);
    if (ok)
        *ok = read;
    return Calendar(city);
}

const QSet<QDate>& Calendar::holidaysOf(int year) const
{
    // Each year's set is built once and kept in the mutable cache, which is why a const Calendar
    // can fill it.
    auto it = m_years.find(year);
    if (it != m_years.end())
        return *it;
    QSet<QDate> days;
    for (const Holiday& h : national(year))
        days.insert(h.date);
    for (const CityHoliday& c : m_city) {
        const QDate d = c.in(year);
        if (d.isValid())
            days.insert(d);
    }
    return *m_years.insert(year, days);
}

bool Calendar::isHoliday(const QDate& d) const { return d.isValid() && holidaysOf(d.year()).contains(d); }

bool Calendar::isBusinessDay(const QDate& d) const
{
    // Qt numbers Monday 1 to Sunday 7, so 6 and 7 are the weekend.
    return d.isValid() && d.dayOfWeek() < 6 && !isHoliday(d);
}

QDate Calendar::nextBusinessDay(const QDate& d) const
{
    // An invalid date never becomes a business day, so it is returned at once rather than looping
    // without end.
    if (!d.isValid())
        return d;
    QDate x = d;
    // For example, Saturday 20 April 2024 moves past Sunday 21 (also Tiradentes) to Monday 22.
    while (!isBusinessDay(x))
        x = x.addDays(1);
    return x;
}

} // namespace zorva::Holidays
