#pragma once
// The history of ended leases: the list of every lease with a vacating date,
// one lease's latest terms and counts, and its deletion for good.
#include "data/PagedQuery.h"
#include "data/RecordSet.h"
#include "data/Sql.h"
#include "reports/ListGrid.h"

#include <QDate>
#include <memory>
#include <optional>

namespace zorva {

class Database;

// The list of ended leases.
class HistLocStore {
public:
    static Sql sql();
    bool load(Database& db);
    int count() const { return m_rs.recordCount(); }
    // Property, address, start, vacating date, tenant, hidden lease number.
    ListGrid grid() const;
    QString error() const { return m_rs.error(); }

    // The list as the screen shows it, read a page at a time: the statement
    // of sql() without its order, first shown in that order.
    static PagedQuery pagedQuery();
    // A sort button ("endereco", "locacao", "desocup", "inquilino") asked of
    // the engine: the button's column in `direction`, then its second column
    // ascending (address, or the start for the address and tenant buttons),
    // rows that still tie as they were shown.
    static void sortPaged(PagedQuery& q, const QString& button, const QString& direction);
    // The rows in the order of `q`, with the texts grid() gives each.
    static std::shared_ptr<PagedRows> pagedRows(Database& db, const PagedQuery& q);

private:
    RecordSet m_rs;
};

// One lease with its latest terms, as the history record shows it.
struct HistLocacao {
    int cdImovel = 0;
    int sqLocacao = 0;
    int cdProp = 0;
    int cdInquilino = 0;
    int cdFiador = 0;
    int tpFinalidade = 0;
    QDate dtLocacao;
    QDate dtDesocup;
    QString endereco;   // street, one blank, number
    QString locador;
    QString locatario;  // "Não encontrado na base !!" when the tenant is gone
    QString fiador;
    QString garantia;
    QString valorImovel;  // "##,###,##0.00"
    QString bonificacao;  // "##0.00"
    QString contratual;   // "##,###,##0.00"
    QString multaAtraso;  // "##0.00"
    QString multaRescisao;
    QString caucao;
    QString diaPagto;     // "00"
    QString inicio;       // dd/mm/yyyy
    QString termino;      // the vacating date, dd/mm/yyyy
};

class HistLocacaoStore {
public:
    static inline const QString kMsgSemLocacao = QStringLiteral("Problema com a base ");
    static inline const QString kMsgSemImovel = QStringLiteral("Problema na base de dados");
    static inline const QString kNaoEncontrado = QStringLiteral("Não encontrado na base !!");
    static inline const QString kMsgSoAdministrador =
        QStringLiteral("Apenas ADMINISTRADOR DO SISTEMA pode excluir histórico!");
    static inline const QString kMsgErroExclusao =
        QStringLiteral("Ocorreu um erro durante a exclusão - tente novamente");

    enum class Load { Ok, NoLease, NoProperty };
    // Reads the lease and its latest version, the property and the lease's
    // owner, the tenant and the guarantor.
    static Load load(Database& db, int cdImovel, int sqLocacao, HistLocacao* out);

    struct Counts {
        int versions = 0;
        int tenantPayments = 0;
        int ownerPayments = 0;
    };
    static std::optional<Counts> counts(Database& db, int cdImovel, int sqLocacao);
    // The three lines of the deletion panel.
    static QString countsText(const Counts& c);

    // Only a system administrator deletes a history.
    static bool mayDelete(int userType) { return userType == 4; }
    // Deletes the lease, its rows and its versions in one transaction.
    static bool remove(Database& db, int cdImovel, int sqLocacao, QString* error = nullptr);
};

} // namespace zorva
