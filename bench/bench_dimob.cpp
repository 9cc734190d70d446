// The DIMOB of a year on the large register: the year's leases with their
// monthly sums and the year's sales read, every check run, and the file
// written (whatever the checks found, so that the writing is measured too);
// compared with the two statements run alone in the same session.
#include "Bench.h"

#include "agency/AgencyStore.h"
#include "dimob/Dimob.h"

#include <QDir>

using namespace zorva;
using namespace zorva::bench;

namespace {

// The agency of the demonstration data and the shipped municipality codes.
Dimob::Declarant benchDeclarant()
{
    Dimob::Declarant d;
    d.cnpj = QStringLiteral("45.723.174/0001-10");
    d.nome = QStringLiteral("Imobiliária Ilha do Desterro Ltda.");
    d.cpfResponsavel = QStringLiteral("529.982.247-25");
    d.endereco = QStringLiteral("Rua Felipe Schmidt 515 sala 801");
    d.bairro = QStringLiteral("Centro");
    d.cidade = QStringLiteral("Florianópolis");
    d.uf = QStringLiteral("SC");
    return d;
}

Dimob::Municipalities shippedCodes()
{
    Dimob::Municipalities m;
    for (const AgencyStore::Municipality& r : AgencyStore::receitaTable())
        m.add(r.uf, r.cidade, r.codigo);
    return m;
}

} // namespace

ZORVA_BENCH("DIMOB of a year")
{
    m.setup = [](BenchContext& ctx) {
        // The last full year of payments before the register's day.
        const QVariant last = ctx.db.scalar(Sql("SELECT MAX(dt_DataPgtoRealInq) FROM ALUGUEL"));
        const QDate d = last.toDate().isValid() ? last.toDate() : QDate::fromString(last.toString().left(10), Qt::ISODate);
        ctx.check(d.isValid(), QStringLiteral("no payment in the register"));
        ctx.values[QStringLiteral("year")] = d.year() - 1;
    };
    m.run = [](BenchContext& ctx) {
        Dimob::Options o;
        o.year = ctx.values.value(QStringLiteral("year")).toInt();
        Dimob::Register reg;
        QString error;
        ctx.check(Dimob::gather(ctx.db, o, &reg, &error), error);
        const Dimob::Declarant d = benchDeclarant();
        const Dimob::Municipalities codes = shippedCodes();
        const QVector<Dimob::Problem> problems = Dimob::check(d, codes, o, reg);
        const QString path = QDir(ctx.scratchDir).filePath(QStringLiteral("dimob.txt"));
        ctx.check(Dimob::writeFile(path, Dimob::lines(d, codes, o, reg), &error), error);
        ctx.note = QStringLiteral("%1: %2 leases, %3 sales, %4 problems")
                       .arg(o.year)
                       .arg(reg.leases.size())
                       .arg(reg.sales.size())
                       .arg(problems.size());
    };
    m.baseline = [](BenchContext& ctx) {
        Dimob::Options o;
        o.year = ctx.values.value(QStringLiteral("year")).toInt();
        const RecordSet leases = ctx.db.query(Dimob::leaseStatement(o));
        const RecordSet sales = ctx.db.query(Dimob::saleStatement(o));
        ctx.check(leases.isValid() && sales.isValid(), leases.error() + sales.error());
        keep(leases.recordCount() + sales.recordCount());
    };
    m.maxRatio = 2.0;
}
