#include "seasonal/ConsTempStore.h"

#include "common/Dates.h"
#include "common/Formats.h"
#include "data/Database.h"
#include "data/RecordSet.h"

namespace zorva::ConsTempStore {

namespace {

QString money(const RecordSet& rs, const QString& field)
{
    if (rs.isNull(field))
        return {};
    return formatNumber(rs.money(field), QStringLiteral("##,###0.00")) + QLatin1Char(' ');
}

QString plain(const RecordSet& rs, const QString& field) { return rs.isNull(field) ? QString() : rs.text(field); }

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
        GridColumn::formatted(QStringLiteral("Endereço"),
                              [](const RecordSet& rs) {
                                  return plain(rs, QStringLiteral("de_Logradouro")) + QLatin1Char(' ')
                                      + plain(rs, QStringLiteral("nu_Logradouro"));
                              },
                              3650, Qt::AlignLeft | Qt::AlignVCenter),
        GridColumn::formatted(QStringLiteral("Bairro"), [](const RecordSet& rs) { return plain(rs, QStringLiteral("de_Bairro")); },
                              1800, {}),
        GridColumn::formatted(QStringLiteral("Qts."), [](const RecordSet& rs) { return plain(rs, QStringLiteral("qt_Quarto")); },
                              400, Qt::AlignHCenter | Qt::AlignVCenter),
        GridColumn::formatted(QStringLiteral("Cap."),
                              [](const RecordSet& rs) { return plain(rs, QStringLiteral("qt_Capacidade")); }, 400, right),
        GridColumn::formatted(QStringLiteral("Min."), [](const RecordSet& rs) { return plain(rs, QStringLiteral("qt_DiasMin")); },
                              400, right),
        GridColumn::formatted(QStringLiteral("Diária A"), [](const RecordSet& rs) { return money(rs, QStringLiteral("vl_DiariaAlta")); },
                              700, right),
        GridColumn::formatted(QStringLiteral("Diária M"),
                              [](const RecordSet& rs) { return money(rs, QStringLiteral("vl_DiariaMedia")); }, 700, right),
        GridColumn::formatted(QStringLiteral("Diária B"), [](const RecordSet& rs) { return money(rs, QStringLiteral("vl_DiariaBaixa")); },
                              700, right),
    };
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
            p.setFontSize(10);
            p.printLine();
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
    p.print(footerText(page, 1), true);
    p.endDoc();
    return true;
}

} // namespace zorva::ConsTempStore
