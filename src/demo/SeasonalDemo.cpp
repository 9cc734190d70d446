#include "demo/SeasonalDemo.h"

#include "data/Database.h"

#include <algorithm>

namespace zorva {

bool addSeasonalDemo(Database& db, const QDate& today, QString* error)
{
    // Seasonal properties of the demonstration: 5 (Ingleses), 10 (Lagoa da
    // Conceição) and 14 (Barra da Lagoa), with their high-season rate.
    struct Stay {
        int property;
        int fromMonth; // month offset from the current month
        int fromDay;
        int toMonth;
        int toDay;
        int state;     // 1 reserved, 2 confirmed
        int tenant;
        int rateKind;  // 0 high, 1 medium, 2 low
    };
    const Stay stays[] = {
        {10, -1, 20, 0, 3, 2, 11, 0},  // over the turn of the month
        {10, 0, 3, 0, 9, 1, 14, 0},    // begins the day the previous one ends
        {10, 0, 15, 0, 21, 2, 17, 1},
        {10, 1, 4, 1, 11, 1, 25, 0},
        {5, 0, 6, 0, 12, 1, 12, 0},
        {5, 0, 12, 0, 16, 2, 15, 0},   // shares its first day with the one before
        {5, 0, 25, 1, 6, 2, 27, 0},    // into the next month
        {14, -1, 8, -1, 15, 2, 13, 2},
        {14, 0, 10, 0, 12, 1, 30, 2},
        {14, 1, 18, 1, 24, 2, 18, 1},
    };
    const QDate month(today.year(), today.month(), 1);
    auto day = [&month](int offset, int d) {
        const QDate m = month.addMonths(offset);
        return QDate(m.year(), m.month(), std::min(d, m.daysInMonth()));
    };
    int sq = db.nextCode(QStringLiteral("RES_TEMPORADA"), QStringLiteral("sq_LocTemp"));
    for (const Stay& s : stays) {
        const QDate inicio = day(s.fromMonth, s.fromDay);
        const QDate fim = day(s.toMonth, s.toDay);
        const QVariant rate = db.scalar(
            Sql(s.rateKind == 0   ? "SELECT vl_DiariaAlta FROM ITEM_TEMPORADA WHERE cd_Imovel = ?"
                : s.rateKind == 1 ? "SELECT vl_DiariaMedia FROM ITEM_TEMPORADA WHERE cd_Imovel = ?"
                                  : "SELECT vl_DiariaBaixa FROM ITEM_TEMPORADA WHERE cd_Imovel = ?",
                {s.property}));
        const int days = int(inicio.daysTo(fim));
        const double diaria = rate.toDouble();
        const QDate entered = std::min(inicio.addDays(-20), today);
        if (!db.exec(Sql("INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto, cd_Cliente,"
                         " dt_Movto, tp_Diaria, qt_Dias, vl_Diaria, vl_Total) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                         {sq++, s.property, inicio, fim, s.state, s.tenant, entered, s.rateKind, days, diaria,
                          diaria * days}))) {
            if (error)
                *error = db.lastError();
            return false;
        }
    }
    return true;
}

} // namespace zorva
