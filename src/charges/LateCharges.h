#pragma once
// Fine and interest on a rent paid late, as leases under the tenancy law
// charge them: the lease's fine percentage once, in full; simple interest at
// a monthly rate, pro rata die (rate / 30 a day), from the day after the due
// date to the payment date. A due date on a weekend or holiday falls over to
// the next business day for the "is it late" test, and the agency may allow
// grace days. Money stays exact to the cent: the amounts are computed in
// integers from the fixed-point values and rounded once, half away from zero.
#include "charges/Holidays.h"
#include "common/Money.h"

#include <QDate>
#include <QMap>
#include <QString>

namespace zorva {

class Database;

namespace LateCharges {

// From when interest runs once the payment is late.
enum class Contagem { Vencimento, DiaUtil };
// What fine and interest are computed on.
enum class Base { Aluguel, AluguelEncargos };
// Who gets them.
enum class Destino { Proprietario, Imobiliaria, Percentual };

// The agency's rules, shared by every workstation (keys "encargos.<name>").
struct Settings {
    double juros = 1.0;          // percent a month, unless the lease says otherwise
    Contagem contagem = Contagem::Vencimento;
    int carencia = 0;            // grace days after the (business) due date
    Base base = Base::Aluguel;
    Destino destino = Destino::Proprietario;
    double percentualImobiliaria = 0; // with Destino::Percentual

    static inline const QString kPrefix = QStringLiteral("encargos.");
    static Settings load(Database& db, bool* ok = nullptr);
    static Settings fromValues(const QMap<QString, QString>& values);
    QMap<QString, QString> toValues() const;
    // Refused (message in `error`) when a value is out of range.
    bool check(QString* error) const;
    bool save(Database& db, QString* error) const;
};

struct Input {
    QDate vencimento;         // due date of the instalment
    QDate pagamento;          // date the tenant pays
    Money aluguel;            // full rent of the period (no punctuality bonus)
    Money encargos;           // the tenant's IPTU and other charges
    double taxaMulta = 0;     // the lease's tx_Atraso, percent
    double taxaJurosLocacao = 0; // the lease's tx_Juros; 0: the agency's rate
};

struct Result {
    bool atrasado = false;
    QDate vencimentoUtil;     // the due date, moved to a business day
    QDate limite;             // the last day paid without charges
    int dias = 0;             // days of interest
    double taxaJuros = 0;     // monthly rate applied
    Money base;
    Money multa;
    Money juros;
    Money total() const { return multa + juros; }
};

Result compute(const Settings& s, const Holidays::Calendar& cal, const Input& in);

// The owner's share of the fine and of the interest; the agency keeps the rest.
struct Share {
    Money multa;
    Money juros;
    Money total() const { return multa + juros; }
};
Share ownerShare(const Settings& s, Money multa, Money juros);

// base × rate / 100, to the cent.
Money percentOf(Money base, double rate);
// base × rate / 100 / 30 × days, to the cent.
Money interestOf(Money base, double monthlyRate, int days);

// Only a system administrator who may change data sets the rules.
bool mayEdit(int tpUsuario, int privilegio);
inline const QString kMsgSoAdministrador =
    QStringLiteral("Somente o administrador do sistema pode alterar os encargos por atraso.");
// The rules and the city holidays, saved together in one transaction.
bool saveRules(Database& db, const Settings& s, const QVector<Holidays::CityHoliday>& city, QString* error);

// "Juros (N dias)" as the screen and the receipt show it.
QString jurosCaption(int dias);

} // namespace LateCharges
} // namespace zorva
