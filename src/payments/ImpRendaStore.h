#pragma once
// Income-tax statements: the yearly statement of rents of an owner (what
// the agency passed on, net of its commission) or of a tenant (the rent
// paid, without property tax and other charges), built in the work table
// RPT_IRPF and rendered from the templates "irpfprop.rpt" and "irpfinq.rpt".
#include "common/Money.h"
#include "common/ReportEngine.h"
#include "data/Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVector>
#include <optional>

namespace zorva {

class ClientListModel;

class Database;

class ImpRendaStore {
public:
    enum Kind { Owner = 1, Tenant = 2 };

    static inline const QString kMsgSemProprietario = QStringLiteral("Nenhum cliente proprietário foi encontrado");
    static inline const QString kMsgSemInquilino = QStringLiteral("Nenhum cliente inquilino foi encontrado");
    static inline const QString kCidade = QStringLiteral("Florianópolis SC");
    // Where the agency keeps its contact e-mail: settings "Imobiliaria"/"Email".
    static inline const QString kSettingSection = QStringLiteral("Imobiliaria");
    static inline const QString kSettingKey = QStringLiteral("Email");

    struct Property {
        int code = 0;
        QString address; // street, one blank, number
    };

    static QString templateName(Kind kind);

    // The owners (kind Owner) or tenants of any lease, ended or not.
    static Sql clientsSql(Kind kind);
    // Fills `list` with them; false, and the list as it was, when the
    // register cannot be read.
    static bool loadClients(Database& db, Kind kind, ClientListModel& list);
    // The years in which the client's leases had tenant payments, ascending.
    static std::optional<QList<int>> years(Database& db, Kind kind, int client);
    // The client's properties with a payment of the year on the client's side.
    static std::optional<QVector<Property>> properties(Database& db, Kind kind, int client, int year);
    static Sql yearsSql(Kind kind, int client);
    static Sql propertiesSql(Kind kind, int client, int year);

    // The amounts of one owner's row: the rent on which the commission was
    // taken, less the commission. A row without a commission rate gives the
    // amount passed on less the owner's property tax and other charges, and
    // no commission.
    struct Amounts {
        Money paid;
        Money admin;
    };
    static Amounts ownerAmounts(const QVariant& admin, const QVariant& rate, const QVariant& passedOn,
                                const QVariant& iptu, const QVariant& other);
    // A tenant's row: the total paid less property tax and other charges.
    static Amounts tenantAmounts(const QVariant& paid, const QVariant& iptu, const QVariant& other);

    struct Statement {
        bool ok = false;
        QString error;
        int rows = 0;      // RPT_IRPF rows written
        QString html;      // the rendered statement (empty without rows)
        ReportRequest request; // what was rendered, for the preview
        Money totalPaid;
        Money totalAdmin;
    };
    // Empties RPT_IRPF, fills it with one row per payment of the year on the
    // marked properties, and renders the template from it, all in one
    // transaction, so that two workstations never mix their rows.
    // Without `render`, only the work table is filled (what the statement's
    // statements cost alone).
    static Statement build(Database& db, Kind kind, int client, int year, const QList<int>& properties,
                           const QString& agencyEmail, bool render = true);
};

} // namespace zorva
