#include "seasonal/ConsTempStore.h"

#include "common/AgencyHeader.h"

#include "common/Dates.h"
#include "common/Formats.h"
#include "data/Database.h"
#include "data/RecordSet.h"

namespace zorva::ConsTempStore {

namespace {

const QString kFont = QStringLiteral("Times New Roman");

} // namespace

const QString kOccupationHeader = QStringLiteral(
    "       INICIO       FIM       SITUAÇÃO     CLIENTE                                                              "
    "FONE  DIAS   TOTAL");

Sql defaultStatement()
{
    return Sql("SELECT A.*, B.* FROM IMOVEL A LEFT JOIN ITEM_TEMPORADA B ON A.cd_Imovel = B.cd_Imovel"
               " WHERE A.tp_Finalidade = ? AND A.cd_SitImovel = ?",
               {2, true});
}

QVector<GridColumn> gridColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        GridColumn::key(QStringLiteral("A.cd_Imovel")),
        GridColumn::text(QStringLiteral("Endereço"), QStringLiteral("de_Logradouro"), 3650),
        GridColumn::text(QStringLiteral("Bairro"), QStringLiteral("de_Bairro"), 1800, {}),
        GridColumn::text(QStringLiteral("Qts."), QStringLiteral("qt_Quarto"), 400, Qt::AlignHCenter | Qt::AlignVCenter),
        GridColumn::text(QStringLiteral("Cap."), QStringLiteral("qt_Capacidade"), 400, right),
        GridColumn::text(QStringLiteral("Min."), QStringLiteral("qt_DiasMin"), 400, right),
        GridColumn::text(QStringLiteral("Diária A"), QStringLiteral("vl_DiariaAlta"), 700, right),
        GridColumn::text(QStringLiteral("Diária M"), QStringLiteral("vl_DiariaMedia"), 700, right),
        GridColumn::text(QStringLiteral("Diária B"), QStringLiteral("vl_DiariaBaixa"), 700, right),
    };
}

std::vector<QStringList> gridCells(const RecordSet& rs, const QSet<int>& skip)
{
    constexpr int kCols = 9;
    std::vector<QStringList> cells(kCols);
    if (!rs.isValid())
        return cells;
    const int n = rs.recordCount();
    for (QStringList& c : cells)
        c.reserve(n);
    auto col = [&rs](const char* name) { return rs.fieldIndex(QString::fromLatin1(name)); };
    const int code = col("A.cd_Imovel"), logr = col("de_Logradouro"), nu = col("nu_Logradouro"), bairro = col("de_Bairro"),
              quartos = col("qt_Quarto"), cap = col("qt_Capacidade"), min = col("qt_DiasMin"), alta = col("vl_DiariaAlta"),
              media = col("vl_DiariaMedia"), baixa = col("vl_DiariaBaixa");
    auto text = [&rs](int r, int c) {
        const QVariant v = rs.valueAt(r, c);
        return v.isNull() ? QString() : v.toString();
    };
    const QString pattern = QStringLiteral("##,###0.00");
    auto money = [&rs, &pattern](int r, int c) {
        const QVariant v = rs.valueAt(r, c);
        return v.isNull() ? QString() : formatNumber(Money::fromVariant(v), pattern) + QLatin1Char(' ');
    };
    for (int r = 0; r < n; ++r) {
        const QString key = text(r, code);
        if (!skip.isEmpty() && skip.contains(key.toInt()))
            continue;
        cells[0].append(key);
        cells[1].append(text(r, logr) + QLatin1Char(' ') + text(r, nu));
        cells[2].append(text(r, bairro));
        cells[3].append(text(r, quartos));
        cells[4].append(text(r, cap));
        cells[5].append(text(r, min));
        cells[6].append(money(r, alta));
        cells[7].append(money(r, media));
        cells[8].append(money(r, baixa));
    }
    return cells;
}

QVector<CalendarMonths::Stay> staysOf(Database& db, int cdImovel, bool* ok)
{
    QVector<CalendarMonths::Stay> out;
    const RecordSet rs = db.query(Sql("SELECT dt_Inicio, dt_Fim, st_Movto FROM RES_TEMPORADA WHERE cd_Imovel = ?"
                                      " ORDER BY dt_Inicio, sq_LocTemp",
                                      {cdImovel}));
    if (ok)
        *ok = rs.isValid();
    if (!rs.isValid())
        return out;
    out.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r)
        out.push_back({rs.valueAt(r, 0).toDate(), rs.valueAt(r, 1).toDate(), rs.valueAt(r, 2).toInt()});
    return out;
}

std::optional<PeriodProblem> checkPeriod(const QString& inicio, const QString& fim)
{
    const std::optional<QDate> i = parseTypedDate(inicio);
    if (!i)
        return PeriodProblem{kMsgInicioInvalido, QStringLiteral("txInicio")};
    const std::optional<QDate> f = parseTypedDate(fim);
    if (!f)
        return PeriodProblem{kMsgFimInvalido, QStringLiteral("txFim")};
    if (*f < *i)
        return PeriodProblem{kMsgFimMenor, QStringLiteral("txInicio")};
    return std::nullopt;
}

int printPropertyList(PagePrinter& printer, const ListSource& grid)
{
    return printStandardList(printer, listParams(ListKind::SeasonalProperties), grid);
}

bool printOccupation(PagePrinter& p, Database& db, int cdImovel, const QDate& inicio, const QDate& fim)
{
    // Both statements are read before anything is printed, so that a failure
    // leaves no half-printed document.
    const RecordSet prop = db.query(
        Sql("SELECT A.de_Logradouro, A.nu_Logradouro, A.de_Bairro, A.de_Cidade, A.cd_Uf, B.nm_Cliente"
            " FROM IMOVEL A LEFT JOIN PROPRIETARIO_IMOVEL C ON A.cd_Imovel = C.cd_Imovel"
            " LEFT JOIN CLIENTE B ON C.cd_Cliente = B.cd_Cliente WHERE A.cd_Imovel = ?",
            {cdImovel}));
    // Every stay that touches the period, also one that begins before it and
    // ends after it; the guest's name from the client register, or the row's
    // own name in old rows without a client.
    const RecordSet res = db.query(
        Sql("SELECT R.dt_Inicio, R.dt_Fim, R.st_Movto, R.cd_Cliente, R.nm_Cliente, R.nu_Fone, R.qt_Dias, R.vl_Total,"
            " C.cd_Cliente AS cd_Achado, C.nm_Cliente AS nm_Achado"
            " FROM RES_TEMPORADA R LEFT JOIN CLIENTE C ON C.cd_Cliente = R.cd_Cliente"
            " WHERE R.cd_Imovel = ? AND R.dt_Inicio <= ? AND R.dt_Fim >= ? ORDER BY R.dt_Inicio, R.sq_LocTemp",
            {cdImovel, fim, inicio}));
    if (!prop.isValid() || !res.isValid())
        return false;

    p.setOrientation(PagePrinter::kPortrait);
    p.setCurrentY(800);
    p.setFontName(kFont);
    p.setFontBold(false);
    p.setFontSize(20);
    p.setCurrentX(3300);
    p.print(QStringLiteral("LOCAÇÃO DE TEMPORADA"), true);
    p.setFontSize(12);

    RecordSet head = prop;
    head.moveFirst();
    auto field = [&head](const char* name) {
        return head.hasCurrent() ? head.text(QString::fromLatin1(name)) : QString();
    };
    const QStringList lines = {
        QStringLiteral("ENDEREÇO ") + field("de_Logradouro") + QStringLiteral(", ") + field("nu_Logradouro"),
        QStringLiteral("BAIRRO ") + field("de_Bairro") + QStringLiteral(", ") + field("de_Cidade") + QStringLiteral(", ")
            + field("cd_Uf"),
        QStringLiteral("PROPRIETÁRIO ") + field("nm_Cliente"),
    };
    for (const QString& line : lines) {
        p.printLine();
        p.tab(7);
        p.print(line, true);
    }
    p.printLine();
    p.print(kOccupationHeader, true);
    p.setFontSize(10);

    int count = 1;
    int page = 1;
    RecordSet rs = res;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (count == 35) {
            p.printLine();
            p.newPage();
            p.printLine();
            p.printLine();
            p.setFontSize(22);
            p.setCurrentX(4000);
            p.print(QStringLiteral("LOCAÇÃO TEMPORADA"), true);
            p.setFontSize(12);
            p.printLine();
            p.tab(7);
            p.print(QStringLiteral("ENDEREÇO "), true);
            // The column headings again, as on the first page.
            p.printLine();
            p.print(kOccupationHeader, true);
            p.setFontSize(10);
            count = 1;
            ++page;
        }
        QString guest;
        if (rs.isNull(QStringLiteral("R.cd_Cliente")))
            guest = rs.text(QStringLiteral("R.nm_Cliente"));
        else if (rs.isNull(QStringLiteral("cd_Achado")))
            guest = QStringLiteral("Não encontrado");
        else
            guest = rs.text(QStringLiteral("nm_Achado"));
        p.tab(7);
        p.print(rs.text(QStringLiteral("dt_Inicio")), false);
        p.setCurrentX(1500);
        p.print(rs.text(QStringLiteral("dt_Fim")), false);
        p.setCurrentX(2500);
        p.print(rs.intValue(QStringLiteral("st_Movto")) == 1 ? QStringLiteral("Reservado") : QStringLiteral("CONFIRMADO"),
                false);
        p.setCurrentX(4000);
        p.print(guest, false);
        p.setCurrentX(9000);
        p.print(rs.text(QStringLiteral("nu_Fone")), false);
        p.setCurrentX(9800);
        p.print(rs.text(QStringLiteral("qt_Dias")), false);
        p.setCurrentX(10600);
        p.print(rs.isNull(QStringLiteral("vl_Total")) ? QString()
                                                      : formatNumber(rs.money(QStringLiteral("vl_Total")),
                                                                     QStringLiteral("#,##0.00")),
                true);
        ++count;
    }
    p.printLine();
    p.printLine();
    p.setCurrentX(6000);
    p.print(footerText(page, 1, AgencyHeader::name(db)), true);
    p.endDoc();
    return true;
}

} // namespace zorva::ConsTempStore
