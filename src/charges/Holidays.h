#pragma once
// The days on which a rent due falls over to the next business day: weekends,
// the national holidays (fixed dates, and Carnival, Good Friday and Corpus
// Christi from Easter) and the city holidays the agency keeps in FERIADO.
#include <QDate>
#include <QSet>
#include <QString>
#include <QVector>
#include <optional>

namespace zorva {

class Database;

namespace Holidays {

// Easter Sunday of the Gregorian calendar (anonymous Gregorian algorithm).
QDate easter(int year);

struct Holiday {
    QDate date;
    QString name;
};

// The national holidays of a year, by date.
QVector<Holiday> national(int year);

// One row of FERIADO: a city holiday on the same day every year (ano 0) or
// only in one year.
struct CityHoliday {
    int dia = 0;
    int mes = 0;
    int ano = 0;
    QString nome;
    // The date in `year`, invalid when it does not fall in that year.
    QDate in(int year) const;
    // "dd/mm" for every year, "dd/mm/aaaa" for one year.
    QString dateText() const;
};

// A city holiday as typed: "dd/mm" (every year) or "dd/mm/aaaa"; nothing for
// anything else or a day that does not exist.
std::optional<CityHoliday> parseCityHoliday(const QString& date, const QString& name);

inline const QString kMsgDataInvalida = QStringLiteral("Feriado com data inválida: %1");

// Reads the city holidays; false on failure.
bool loadCity(Database& db, QVector<CityHoliday>* out, QString* error = nullptr);
// Replaces the city holidays in one transaction; refused with a message when
// a row is not a date or two rows are the same day.
bool saveCity(Database& db, const QVector<CityHoliday>& rows, QString* error);

// Business days: neither weekend nor a national or city holiday.
class Calendar {
public:
    Calendar() = default;
    explicit Calendar(const QVector<CityHoliday>& city) : m_city(city) {}
    // The national calendar with the agency's city holidays.
    static Calendar load(Database& db, bool* ok = nullptr);

    bool isHoliday(const QDate& d) const;
    bool isBusinessDay(const QDate& d) const;
    // The date itself when it is a business day, otherwise the next one.
    QDate nextBusinessDay(const QDate& d) const;

private:
    const QSet<QDate>& holidaysOf(int year) const;

    QVector<CityHoliday> m_city;
    mutable QHash<int, QSet<QDate>> m_years;
};

} // namespace Holidays
} // namespace zorva
