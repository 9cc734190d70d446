/*
 * Database helpers for clients: the civil-state list and the columns the client screen edits, SQL
 * that selects the clients of a kind (owners, tenants, guarantors or all) for listings and the
 * lookup, code allocation, remarks text, and the checks and updates made before deleting a client
 * or making one a property's owner. Every function takes the Database by reference. Failures come
 * back through ok pointers, a false return or DeleteBlock::Failed.
 */
#include "clients/ClienteStore.h"

#include "data/Database.h"

namespace zorva::ClienteStore {

// The order defines the stored codes: code = index + 1, so Casado is 1 and Outros is 5.
QStringList civilStates()
{
    return {QStringLiteral("Casado"), QStringLiteral("Solteiro"), QStringLiteral("Viúvo"),
            QStringLiteral("Separado"), QStringLiteral("Outros")};
}

// Codes outside 1..5 give -1 (no selection); civilCode turns -1 back into 0.
int civilIndex(int code) { return code >= 1 && code <= int(civilStates().size()) ? code - 1 : -1; }

int civilCode(int index) { return index >= 0 ? index + 1 : 0; }

QStringList editedColumns()
{
    return {QStringLiteral("nm_Cliente"),    QStringLiteral("de_Nacionalidade"), QStringLiteral("dt_Nascimento"),
            QStringLiteral("cd_EstadoCivil"), QStringLiteral("de_Profissao"),     QStringLiteral("de_Rg"),
            QStringLiteral("de_Cgc"),         QStringLiteral("nm_Conjuge"),       QStringLiteral("de_RgConjuge"),
            QStringLiteral("dt_NascConjuge"), QStringLiteral("de_LogRes"),        QStringLiteral("nu_LogRes"),
            QStringLiteral("nu_FoneRes"),     QStringLiteral("de_BairroRes"),     QStringLiteral("de_CidadeRes"),
            QStringLiteral("cd_UfRes"),       QStringLiteral("cd_CepRes"),        QStringLiteral("de_LogComl"),
            QStringLiteral("nu_LogComl"),     QStringLiteral("nu_FoneComl"),      QStringLiteral("de_BairroComl"),
            QStringLiteral("de_CidadeComl"),  QStringLiteral("cd_UfComl"),        QStringLiteral("cd_CepComl"),
            QStringLiteral("de_Observacao"),  QStringLiteral("de_Email")};
}

// Compared ignoring case, so either spelling of the two date columns matches.
bool isDateColumn(const QString& column)
{
    return column.compare(QLatin1String("dt_Nascimento"), Qt::CaseInsensitive) == 0
        || column.compare(QLatin1String("dt_NascConjuge"), Qt::CaseInsensitive) == 0;
}

QString screenCaption(int kind)
{
    switch (kind) {
    case Owners:
    // PropertyOwners shares the owners' caption here, but in lookupCaption it falls to the generic
    // one.
    case PropertyOwners: return QStringLiteral("CLIENTE PROPRIETÁRIO ");
    case Tenants: return QStringLiteral("CLIENTE INQUILINO ");
    case Guarantors: return QStringLiteral("CLIENTE FIADOR ");
    default: return {};
    }
}

QString lookupCaption(int kind)
{
    switch (kind) {
    case Owners: return QStringLiteral("CLIENTE PROPRIETÁRIO ");
    case Tenants: return QStringLiteral("CLIENTE INQUILINO ");
    case Guarantors: return QStringLiteral("CLIENTE FIADOR ");
    default: return QStringLiteral("CLIENTES ");
    }
}

Sql clientSetSql(int kind, int imovel, int cliente, const QString& columns)
{
    // The columns are pasted into the statement as text; clientCodes passes "cd_Cliente".
    Sql sql(QStringLiteral("SELECT %1 FROM CLIENTE").arg(columns));
    switch (kind) {
    case Owners:
    case PropertyOwners:
        sql.add(QStringLiteral(" WHERE cd_Cliente IN (SELECT cd_Cliente FROM PROPRIETARIO_IMOVEL"));
        // A property code wins over a client code; with both zero the whole kind is selected. The
        // owner and guarantor subqueries open their WHERE here, while the tenant one adds AND to
        // its vacancy filter.
        if (imovel)
            sql.add(QStringLiteral(" WHERE cd_Imovel = ?"), {imovel});
        else if (cliente)
            sql.add(QStringLiteral(" WHERE cd_Cliente = ?"), {cliente});
        sql.add(QStringLiteral(")"));
        break;
    case Tenants:
        // Tenants count only while their lease has no vacate date.
        sql.add(QStringLiteral(" WHERE cd_Cliente IN (SELECT cd_Inquilino FROM LOCACAO WHERE dt_Desocup IS NULL"));
        if (imovel)
            sql.add(QStringLiteral(" AND cd_Imovel = ?"), {imovel});
        else if (cliente)
            sql.add(QStringLiteral(" AND cd_Inquilino = ?"), {cliente});
        sql.add(QStringLiteral(")"));
        break;
    case Guarantors:
        // Guarantors come from any MOV_LOCACAO row, whether or not the lease is still running.
        sql.add(QStringLiteral(" WHERE cd_Cliente IN (SELECT cd_Fiador FROM MOV_LOCACAO"));
        if (imovel)
            sql.add(QStringLiteral(" WHERE cd_Imovel = ?"), {imovel});
        else if (cliente)
            sql.add(QStringLiteral(" WHERE cd_Fiador = ?"), {cliente});
        sql.add(QStringLiteral(")"));
        break;
    // Buyers select every client and ignore both codes. Other kinds filter only by client code.
    case Buyers: break;
    default:
        if (cliente)
            sql.add(QStringLiteral(" WHERE cd_Cliente = ?"), {cliente});
        break;
    }
    sql.add(QStringLiteral(" ORDER BY nm_Cliente"));
    return sql;
}

QVector<int> clientCodes(Database& db, int kind, int imovel, int cliente, bool* ok)
{
    const RecordSet rs = db.query(clientSetSql(kind, imovel, cliente, QStringLiteral("cd_Cliente")));
    if (ok)
        *ok = rs.isValid();
    QVector<int> out;
    out.reserve(rs.recordCount());
    for (int row = 0; row < rs.recordCount(); ++row)
        out.push_back(int(rs.integerAt(row, 0)));
    return out;
}

RecordSet openClient(Database& db, int code)
{
    RecordSet rs =
        db.openTable(QStringLiteral("CLIENTE"), Sql("SELECT * FROM CLIENTE WHERE cd_Cliente = ?", {code}));
    rs.moveFirst();
    return rs;
}

RecordSet openNewClient(Database& db)
{
    // The condition is never true, so the set has the table's columns and no rows.
    return db.openTable(QStringLiteral("CLIENTE"), Sql("SELECT * FROM CLIENTE WHERE 1 = 0"));
}

Sql lookupSql(int kind, bool foldedOrder)
{
    Sql sql("SELECT cd_Cliente, nm_Cliente FROM CLIENTE");
    switch (kind) {
    case Owners: sql.add(QStringLiteral(" WHERE cd_Cliente IN (SELECT cd_Cliente FROM PROPRIETARIO_IMOVEL)")); break;
    case Tenants:
        sql.add(QStringLiteral(" WHERE cd_Cliente IN (SELECT cd_Inquilino FROM LOCACAO WHERE dt_Desocup IS NULL)"));
        break;
    case Guarantors: sql.add(QStringLiteral(" WHERE cd_Cliente IN (SELECT cd_Fiador FROM MOV_LOCACAO)")); break;
    default: break;
    }
    // The folded order is the list's own (case and accents ignored), read
    // from the index of the folded names.
    sql.add(foldedOrder ? QStringLiteral(" ORDER BY nm_ClienteBusca, nm_Cliente, cd_Cliente")
                        : QStringLiteral(" ORDER BY nm_Cliente"));
    return sql;
}

int readCounter(Database& db, bool* ok)
{
    // MAX over an empty table is NULL, which gives 0.
    const QVariant v = db.scalar(Sql("SELECT MAX(cd_Cliente) AS qtd FROM CLIENTE"), ok);
    return v.isNull() ? 0 : v.toInt();
}

int freeCode(Database& db, int wanted)
{
    bool ok = false;
    // The wanted code is returned when it is free. Otherwise, or when the count fails, the result
    // is one past the highest code but never below wanted: with 10 taken and a highest code of 42,
    // the result is 43.
    const QVariant taken = db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE WHERE cd_Cliente = ?", {wanted}), &ok);
    if (ok && taken.toInt() == 0)
        return wanted;
    return std::max(wanted, readCounter(db) + 1);
}

QString shownRemarks(const QVariant& stored)
{
    // Both directions end with one space. storedRemarks first drops trailing whitespace, so "abc
    // \n" is stored as "abc " and an empty box as " ".
    return (stored.isNull() ? QString() : stored.toString()) + QLatin1Char(' ');
}

QString storedRemarks(const QString& boxText)
{
    qsizetype end = boxText.size();
    while (end > 0 && boxText.at(end - 1).isSpace())
        --end;
    return boxText.left(end) + QLatin1Char(' ');
}

bool isLocked(Database& db, int code, bool* ok)
{
    // Any movement-log row locks the client. A failed query gives 0 (not locked), with ok set by
    // scalar.
    const QVariant n = db.scalar(Sql("SELECT COUNT(*) FROM LOG_MOVIMENTO WHERE cd_cliente = ?", {code}), ok);
    return n.toInt() > 0;
}

DeleteBlock deleteBlock(Database& db, int code)
{
    bool ok = false;
    // The tenant check runs first, and either query failing gives Failed. Guarantors block
    // deletion only on running leases.
    const QVariant tenant =
        db.scalar(Sql("SELECT COUNT(*) FROM LOCACAO WHERE cd_Inquilino = ? AND dt_Desocup IS NULL", {code}), &ok);
    if (!ok)
        return DeleteBlock::Failed;
    if (tenant.toInt() > 0)
        return DeleteBlock::Tenant;
    const QVariant guarantor = db.scalar(Sql("SELECT COUNT(*) FROM MOV_LOCACAO M, LOCACAO L WHERE M.cd_Fiador = ? "
                                             "AND L.cd_Imovel = M.cd_Imovel AND L.sq_Locacao = M.sq_Locacao "
                                             "AND L.dt_Desocup IS NULL",
                                             {code}),
                                         &ok);
    if (!ok)
        return DeleteBlock::Failed;
    return guarantor.toInt() > 0 ? DeleteBlock::Guarantor : DeleteBlock::None;
}

bool ownsLeasedProperty(Database& db, int code, bool* ok)
{
    // A running lease also names its lessor (cd_Prop). After the property
    // passed to another owner the lessor owns it no longer, but deleting him
    // would leave the lease without its lessor, and the payment screen and
    // the lists could no longer show it: he stays, as an owner of a let
    // property does.
    const QVariant n = db.scalar(Sql("SELECT (SELECT COUNT(*) FROM PROPRIETARIO_IMOVEL P WHERE P.cd_Cliente = ? AND EXISTS "
                                     "(SELECT 1 FROM LOCACAO L WHERE L.cd_Imovel = P.cd_Imovel "
                                     "AND L.dt_Desocup IS NULL)) + (SELECT COUNT(*) FROM LOCACAO L "
                                     "WHERE L.cd_Prop = ? AND L.dt_Desocup IS NULL)",
                                     {code, code}),
                                 ok);
    return n.toInt() > 0;
}

bool removeFreeOwnerships(Database& db, int code)
{
    // Only ownerships of properties with no running lease are released.
    const RecordSet free = db.query(Sql("SELECT cd_Imovel FROM PROPRIETARIO_IMOVEL P WHERE P.cd_Cliente = ? AND NOT "
                                        "EXISTS (SELECT 1 FROM LOCACAO L WHERE L.cd_Imovel = P.cd_Imovel "
                                        "AND L.dt_Desocup IS NULL)",
                                        {code}));
    if (!free.isValid())
        return false;
    for (int row = 0; row < free.recordCount(); ++row) {
        const QVariant imovel = free.valueAt(row, 0);
        // Each property's situation is cleared before its link is deleted. The loop stops at the
        // first failure, and rows already handled stay changed.
        if (!db.exec(Sql("UPDATE IMOVEL SET cd_SitImovel = ? WHERE cd_Imovel = ?", {false, imovel})))
            return false;
        if (!db.exec(Sql("DELETE FROM PROPRIETARIO_IMOVEL WHERE cd_Cliente = ? AND cd_Imovel = ?", {code, imovel})))
            return false;
    }
    return true;
}

bool makeOwner(Database& db, int cliente, int imovel)
{
    // The first link found for the property gets the new owner; when there is none, a new link is
    // added.
    RecordSet links = db.openTable(QStringLiteral("PROPRIETARIO_IMOVEL"),
                                   Sql("SELECT * FROM PROPRIETARIO_IMOVEL WHERE cd_Imovel = ?", {imovel}));
    if (!links.isValid())
        return false;
    if (links.isEmpty()) {
        links.addNew();
        links.setValue(QStringLiteral("cd_Cliente"), cliente);
        links.setValue(QStringLiteral("cd_Imovel"), imovel);
    } else {
        links.moveFirst();
        links.edit();
        links.setValue(QStringLiteral("cd_Cliente"), cliente);
    }
    return links.update();
}

} // namespace zorva::ClienteStore
