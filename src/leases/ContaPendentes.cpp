/*
 * Counts the ALUGUEL rows of one lease version that have neither payment date and answers whether
 * there are any; a failed read answers false, and `ok` tells that apart from a zero count.
 */
#include "leases/ContaPendentes.h"

#include "data/Database.h"

namespace zorva::MODULE1 {

bool ContaPendentes(Database& db, int cdImovel, int sqLocacao, const QDate& dtMovto, bool* ok)
{
    bool read = false;
    const QVariant x = db.scalar(Sql("SELECT COUNT(*) AS X FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?"
                                     " AND dt_Movto = ? AND dt_DataPgtoRealInq IS NULL"
                                     " AND dt_DataPgtoRealProp IS NULL",
                                     {cdImovel, sqLocacao, dtMovto}),
                                 &read);
    if (ok)
        *ok = read;
    return read && x.toLongLong() != 0;
}

} // namespace zorva::MODULE1
