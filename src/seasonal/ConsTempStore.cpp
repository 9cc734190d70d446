/*
 * Backs the reservation calendar's property list and its printouts with database reads. The list
 * starts from defaultStatement or a search statement; listQuery appends the exclusion of skipped
 * properties and a default order, and listRows turns each record of a page into the nine column
 * texts that gridColumns describes. staysOf feeds the calendar marks. checkPeriod validates the
 * typed print period, and printOccupation then reads the property and its stays and lays them out
 * in portrait through a PagePrinter.
 */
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
    // The LEFT JOIN keeps properties without an ITEM_TEMPORADA row; their B columns come back
    // null, and listRows prints those as empty cells.
    return Sql("SELECT A.*, B.* FROM IMOVEL A LEFT JOIN ITEM_TEMPORADA B ON A.cd_Imovel = B.cd_Imovel"
               " WHERE A.tp_Finalidade = ? AND A.cd_SitImovel = ?",
               {2, true});
}

QVector<GridColumn> gridColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The order must match the QStringList built in listRows, position by position: the hidden key
    // first, then the address (street and number joined), the district and the rest.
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

PagedQuery listQuery(const Sql& statement, const QSet<int>& skip, const QVector<OrderTerm>& order)
{
    Sql select = statement;
    // An empty skip set leaves the statement untouched, so notIn is never called with an empty
    // list.
    if (!skip.isEmpty()) {
        // Both statements that reach the calendar end with their conditions.
        const bool where = select.text.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive);
        const Sql out = notIn(QStringLiteral("A.cd_Imovel"), skip.values());
        select.add((where ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + out.text, out.binds);
    }
    // With no order given, the pages come by property code, ascending and not as text; unlike the
    // terms built by sortTerm, this default term has its fourth flag false.
    return PagedQuery(select, order.isEmpty() ? QVector<OrderTerm>{{QStringLiteral("A.cd_Imovel"), false, false, false}}
                                              : order);
}

OrderTerm sortTerm(const QString& order)
{
    // Example: "de_Logradouro" becomes A.de_Logradouro and is sorted as text, while
    // "vl_DiariaAlta" becomes B.vl_DiariaAlta and is not.
    const SortText t = SortText::parse(order);
    // The daily rates and the capacity are the seasonal item's, the rest the property's.
    const bool item = t.column.compare(kSortDiaria, Qt::CaseInsensitive) == 0
        || t.column.compare(kSortCapacidade, Qt::CaseInsensitive) == 0;
    // Only columns with the de_ prefix are compared as text; numeric and money columns are not.
    const bool text = t.column.startsWith(QLatin1String("de_"), Qt::CaseInsensitive);
    return {(item ? QStringLiteral("B.") : QStringLiteral("A.")) + t.column, t.desc, text, true};
}

std::shared_ptr<PagedRows> listRows(Database& db, const PagedQuery& query)
{
    // The columns are looked up once: every page has the statement's columns.
    struct Fields {
        // -2 means the lookup has not been done yet; the first call overwrites this value and
        // every index.
        int code = -2; // not looked up yet
        int logr = -1, nu = -1, bairro = -1, quartos = -1, cap = -1, min = -1, alta = -1, media = -1, baixa = -1;
    };
    // Held through a shared_ptr that the lambda captures by value, so the lookup made on the first
    // page is kept for every later page.
    auto f = std::make_shared<Fields>();
    auto format = [f](const RecordSet& rs) {
        if (f->code == -2) {
            auto col = [&rs](const char* name) { return rs.fieldIndex(QString::fromLatin1(name)); };
            *f = {col("A.cd_Imovel"), col("de_Logradouro"), col("nu_Logradouro"), col("de_Bairro"), col("qt_Quarto"),
                  col("qt_Capacidade"), col("qt_DiasMin"), col("vl_DiariaAlta"), col("vl_DiariaMedia"),
                  col("vl_DiariaBaixa")};
        }
        auto text = [&rs](int c) {
            const QVariant v = rs.value(c);
            return v.isNull() ? QString() : v.toString();
        };
        auto money = [&rs](int c) {
            const QVariant v = rs.value(c);
            if (v.isNull())
                return QString();
            // A null rate gives an empty cell rather than zero; every figure gets a trailing
            // space.
            return formatNumber(Money::fromVariant(v), QStringLiteral("##,###0.00")) + QLatin1Char(' ');
        };
        // Street and number share one column, so the nine texts line up with the nine columns of
        // gridColumns.
        return QStringList{text(f->code),     text(f->logr) + QLatin1Char(' ') + text(f->nu),
                           text(f->bairro),   text(f->quartos),
                           text(f->cap),      text(f->min),
                           money(f->alta),    money(f->media),
                           money(f->baixa)};
    };
    return std::make_shared<PagedRows>(&db, query, format);
}

QVector<CalendarMonths::Stay> staysOf(Database& db, int cdImovel, bool* ok)
{
    QVector<CalendarMonths::Stay> out;
    // Ordered by first day and then by sequence, as markStays needs both to stop early and to
    // decide which stay marks a day first.
    const RecordSet rs = db.query(Sql("SELECT dt_Inicio, dt_Fim, st_Movto FROM RES_TEMPORADA WHERE cd_Imovel = ?"
                                      " ORDER BY dt_Inicio, sq_LocTemp",
                                      {cdImovel}));
    // ok only reports whether the statement ran; a property with no reservations gives a valid,
    // empty list.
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
    // The start is checked first, so when both boxes are wrong the start box is reported; an end
    // before the start is also reported on the start box.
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
    // The property list uses the shared standard-list layout for seasonal properties and reads its
    // rows from the grid.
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
    // Either failure returns before the printer is touched.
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

    // Works on copies, because prop and res are const and walking them moves the cursor.
    RecordSet head = prop;
    head.moveFirst();
    // With no property row, each field is empty and only the captions are printed.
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

    // count starts at 1 and the break comes when it reaches 35, so each page holds 34 stays; the
    // 35th stay opens page 2.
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
        // A row without a client code prints the name typed into the reservation; a client code
        // that the LEFT JOIN could not match prints "Não encontrado"; otherwise the name comes
        // from the client register.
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
        // Only st_Movto 1 prints as "Reservado", the same rule the calendar's colours use.
        p.print(rs.intValue(QStringLiteral("st_Movto")) == 1 ? QStringLiteral("Reservado") : QStringLiteral("CONFIRMADO"),
                false);
        p.setCurrentX(4000);
        p.print(guest, false);
        p.setCurrentX(9000);
        p.print(rs.text(QStringLiteral("nu_Fone")), false);
        p.setCurrentX(9800);
        p.print(rs.text(QStringLiteral("qt_Dias")), false);
        p.setCurrentX(10600);
        // A null total leaves the column blank instead of printing zero.
        p.print(rs.isNull(QStringLiteral("vl_Total")) ? QString()
                                                      : formatNumber(rs.money(QStringLiteral("vl_Total")),
                                                                     QStringLiteral("#,##0.00")),
                true);
        ++count;
    }
    p.printLine();
    p.printLine();
    p.setCurrentX(6000);
    // The footer is printed once, after the last row, with the final page number.
    p.print(footerText(page, 1, AgencyHeader::name(db)), true);
    p.endDoc();
    return true;
}

} // namespace zorva::ConsTempStore
