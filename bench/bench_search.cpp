// The property search on the large register: from the search button to the
// filled results screen, for single criteria and for the worst combinations,
// each compared with its statement run alone in the same session.
#include "Bench.h"

#include "common/Context.h"
#include "common/Seams.h"
#include "common/GridWidget.h"
#include "search/SearchResults.h"
#include "search/SearchStatement.h"
#include "search/frmGradeConsulta.h"
#include "shell/Shell.h"

#include <QApplication>

using namespace zorva;
using namespace zorva::bench;

namespace {

// A prefix a user would type for a name in the register: the first word and
// the start of the second, in lower case without accents.
QString namePrefix(Database& db, const char* sql)
{
    const QString name = db.scalar(Sql(sql)).toString();
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString p = words.value(0);
    if (words.size() > 1)
        p += QLatin1Char(' ') + words[1].left(3);
    return p.toLower();
}

// Runs the search as the button does and fills the screen it lands on.
void searchToScreen(BenchContext& ctx, const SearchCriteria& c)
{
    const SearchOutcome out = runSearch(ctx.db, c);
    ctx.check(out.landing != SearchOutcome::Landing::None, QStringLiteral("nothing found: ") + out.message);
    ::zorva::ctx() = ScreenContext{};
    ::zorva::ctx().gBase = &ctx.db;
    ::zorva::ctx().gSQL = out.statement;
    if (out.landing == SearchOutcome::Landing::Results) {
        auto* w = qobject_cast<frmGradeConsulta*>(Shell::open(QStringLiteral("frmGradeConsulta")));
        ctx.check(w != nullptr, QStringLiteral("no results screen"));
        QCoreApplication::processEvents();
        GridWidget* g = w->grid();
        readFirstScreen(g);
        scrollToLastRow(ctx, g);
        closeScreen(ctx, w);
    } else {
        // The calendar and the sale list are other screens' measurements: the
        // search's part is the statement that lands there, opened.
        const RecordSet rs = ctx.db.query(out.statement);
        keep(rs.recordCount());
    }
}

void statementAlone(BenchContext& ctx, const SearchCriteria& c)
{
    // The statements of the first screenful: the search's first row (which
    // screen it lands on), then for the results list its count and first
    // page, for another screen the statement it lands with.
    const SearchOutcome out = runSearch(ctx.db, c);
    ctx.check(out.landing != SearchOutcome::Landing::None, out.message);
    if (out.landing == SearchOutcome::Landing::Results) {
        const PagedQuery q = SearchResults::pagedQuery(out.statement);
        keep(ctx.db.scalar(q.countStatement()));
        const RecordSet rs = ctx.db.query(q.page(ctx.db.isPostgres(), 0, GridModel::kPageRows));
        ctx.check(rs.isValid(), rs.error());
        keep(rs.recordCount());
    } else {
        const RecordSet rs = ctx.db.query(out.statement);
        ctx.check(rs.isValid(), rs.error());
        keep(rs.recordCount());
    }
}

SearchCriteria criteriaOf(BenchContext& ctx)
{
    SearchCriteria c;
    const QVariantHash& v = ctx.values;
    c.logradouro = v.value("logradouro").toString();
    c.bairro = v.value("bairro").toString();
    c.cidade = v.value("cidade").toString();
    c.proprietario = v.value("proprietario").toString();
    c.inquilino = v.value("inquilino").toString();
    c.quartos = v.value("quartos").toString();
    c.finalidade = v.value("finalidade", 99).toInt();
    c.periodo = v.value("periodo", 0).toInt();
    c.dia = v.value("dia").toString();
    return c;
}

void define(Measurement& m, std::function<void(BenchContext&)> choose)
{
    m.setup = [choose](BenchContext& ctx) {
        answerMessagesQuietly();
        choose(ctx);
        // Say what was searched for.
        const SearchCriteria c = criteriaOf(ctx);
        QStringList parts;
        for (const QString& s : {c.logradouro, c.bairro, c.cidade, c.proprietario, c.inquilino, c.quartos, c.dia})
            if (!s.isEmpty())
                parts << QLatin1Char('"') + s + QLatin1Char('"');
        const RecordSet rs = ctx.db.query(SearchStatement::build(c).sql);
        ctx.note = parts.join(QLatin1Char(' ')) + QStringLiteral(", %1 found").arg(rs.recordCount());
    };
    m.run = [](BenchContext& ctx) { searchToScreen(ctx, criteriaOf(ctx)); };
    m.baseline = [](BenchContext& ctx) { statementAlone(ctx, criteriaOf(ctx)); };
    m.maxRatio = 1.5;
    m.screen = true;
}

const char* kOwner = "SELECT K.nm_Cliente FROM PROPRIETARIO_IMOVEL P, CLIENTE K, IMOVEL I"
                     " WHERE P.cd_Cliente = K.cd_Cliente AND I.cd_Imovel = P.cd_Imovel AND I.tp_Finalidade = 1"
                     " ORDER BY P.cd_Imovel";
const char* kTenant = "SELECT K.nm_Cliente FROM LOCACAO L, CLIENTE K WHERE L.cd_Inquilino = K.cd_Cliente"
                      " AND L.dt_Desocup IS NULL ORDER BY L.cd_Imovel";

} // namespace

ZORVA_BENCH("search: street")
{
    define(m, [](BenchContext& ctx) {
        ctx.values["logradouro"] = ctx.db.scalar(Sql("SELECT de_Logradouro FROM IMOVEL WHERE tp_Finalidade = 1"
                                                     " ORDER BY cd_Imovel")).toString().left(8).toLower();
    });
}

ZORVA_BENCH("search: district")
{
    define(m, [](BenchContext& ctx) {
        ctx.values["bairro"] = ctx.db.scalar(Sql("SELECT de_Bairro FROM IMOVEL WHERE tp_Finalidade = 1"
                                                 " ORDER BY cd_Imovel")).toString().left(5);
    });
}

ZORVA_BENCH("search: city")
{
    define(m, [](BenchContext& ctx) {
        ctx.values["cidade"] = ctx.db.scalar(Sql("SELECT de_Cidade FROM IMOVEL WHERE tp_Finalidade = 1"
                                                 " ORDER BY cd_Imovel")).toString().toLower();
    });
}

ZORVA_BENCH("search: rooms")
{
    define(m, [](BenchContext& ctx) { ctx.values["quartos"] = QStringLiteral("3"); });
}

ZORVA_BENCH("search: owner name")
{
    define(m, [](BenchContext& ctx) { ctx.values["proprietario"] = namePrefix(ctx.db, kOwner); });
}

ZORVA_BENCH("search: tenant name")
{
    define(m, [](BenchContext& ctx) { ctx.values["inquilino"] = namePrefix(ctx.db, kTenant); });
}

ZORVA_BENCH("search: owner and tenant names")
{
    define(m, [](BenchContext& ctx) {
        // The owner and the tenant of one leased property, as a clerk would ask.
        const RecordSet rs = ctx.db.query(Sql(
            "SELECT O.nm_Cliente AS dono, T.nm_Cliente AS inquilino FROM LOCACAO L, PROPRIETARIO_IMOVEL P,"
            " CLIENTE O, CLIENTE T WHERE L.dt_Desocup IS NULL AND P.cd_Imovel = L.cd_Imovel"
            " AND O.cd_Cliente = P.cd_Cliente AND T.cd_Cliente = L.cd_Inquilino ORDER BY L.cd_Imovel"));
        ctx.check(rs.recordCount() > 0, QStringLiteral("no leased property"));
        auto prefix = [](const QString& name) {
            const QStringList w = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            return (w.value(0) + (w.size() > 1 ? QLatin1Char(' ') + w[1].left(2) : QString())).toLower();
        };
        ctx.values["proprietario"] = prefix(rs.valueAt(0, 0).toString());
        ctx.values["inquilino"] = prefix(rs.valueAt(0, 1).toString());
    });
}

ZORVA_BENCH("search: seasonal free on a day")
{
    define(m, [](BenchContext& ctx) {
        ctx.values["finalidade"] = 2;
        ctx.values["periodo"] = 1;
        const QDate d = ctx.db.scalar(Sql("SELECT MIN(dt_Inicio) FROM RES_TEMPORADA")).toDate();
        ctx.values["dia"] = (d.isValid() ? d.addDays(3) : QDate(2026, 1, 10)).toString(QStringLiteral("dd/MM/yyyy"));
    });
}
