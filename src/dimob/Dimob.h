#pragma once
// The DIMOB of a calendar year: what the register holds for it (leases with
// the rent the tenants paid in each month, by the day they paid; sales of the
// year), the checks the Receita's program would refuse, and the import file
// itself (fixed-width lines, ISO-8859-1, CR LF).
#include "common/Money.h"
#include "data/Sql.h"
#include "dimob/DimobLayout.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include <array>

namespace zorva {

class Database;
class PagePrinter;

namespace Dimob {

// What the declarant row carries, from the agency's data.
struct Declarant {
    QString cnpj, nome, cpfResponsavel, endereco, bairro, cidade, uf;
};

// The Receita's 4-digit codes of the cities the agency works in, found by
// city and state without regard to case, accents or surrounding blanks.
class Municipalities {
public:
    void add(const QString& uf, const QString& city, const QString& code);
    // The code, or empty when the city is not in the table.
    QString code(const QString& uf, const QString& city) const;
    int size() const { return int(m_codes.size()); }

private:
    QMap<QString, QString> m_codes; // "UF|folded city" -> code
};

struct Options {
    int year = 0;
    bool rectifying = false;
    QString receipt; // number of the receipt of the declaration rectified
    // Rows of other charges (IPTU, condominium...) and the charges on rent
    // rows count as rent received.
    bool includeCharges = false;
    int sequenceWidth = Layout::kCurrentSequenceWidth;
};

struct Person {
    int code = 0; // 0: nobody registered
    QString name;
    QString taxId; // CPF or CNPJ as typed
};

struct Property {
    int code = 0;
    bool found = false;
    QString street, number, district, city, uf, cep;
    // "street number - district", as it goes into the file.
    QString address() const;
};

struct Lease {
    int imovel = 0, sq = 0;
    QDate contractDate;
    Person owner, tenant;
    Property property;
    std::array<Money, 12> rent{}, commission{}, tax{};
};

struct Sale {
    int imovel = 0;
    QDate date;
    Person buyer, seller;
    Property property;
    Money price, commission;
};

struct Register {
    QVector<Lease> leases;
    QVector<Sale> sales;
};

// Reads the year's leases (those with a payment by the tenant in the year)
// and sales: one statement each. False with `error` when a statement fails.
bool gather(Database& db, const Options& options, Register* out, QString* error);
// The two statements gather() runs (the benchmark runs them alone).
Sql leaseStatement(const Options& options);
Sql saleStatement(const Options& options);

// One problem found by the checks: which lease or sale (or the agency's own
// data), whose data, which field, and what is wrong.
struct Problem {
    QString record;
    QString person;
    QString field;
    QString message;
    QString text() const; // one line of the printed and exported report
};

QVector<Problem> check(const Declarant& declarant, const Municipalities& codes, const Options& options,
                       const Register& reg);

// The file's lines, each without CR LF, in ISO-8859-1. Written only after
// check() found nothing.
QList<QByteArray> lines(const Declarant& declarant, const Municipalities& codes, const Options& options,
                        const Register& reg);
// Writes the lines, each ended by CR LF, replacing the file only when all of
// it has been written.
bool writeFile(const QString& path, const QList<QByteArray>& lines, QString* error);

// The whole job: gather, check, and write the file only when nothing is wrong.
struct Outcome {
    enum class Status { Written, Problems, Failed };
    Status status = Status::Failed;
    QVector<Problem> problems;
    QString error; // Failed: why (a statement, the file)
    int leases = 0, sales = 0;
};
Outcome produce(Database& db, const Declarant& declarant, const Municipalities& codes, const Options& options,
                const QString& path);

// Contract number of a lease in the file's 6 columns: "<property>/<lease>",
// without the slash when that does not fit.
QString leaseContractNumber(int imovel, int sq);

// The report of the checks: as text lines (command line, export) and printed
// as a list.
QString reportText(int year, const QVector<Problem>& problems);
bool exportReport(const QString& path, int year, const QVector<Problem>& problems, QString* error);
void printReport(PagePrinter& printer, int year, const QVector<Problem>& problems);

} // namespace Dimob
} // namespace zorva
