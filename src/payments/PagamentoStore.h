#pragma once
// Reading and writing the payment rows (ALUGUEL) of one lease: the lease data
// the payment screen keeps, the rent and other-charges rows of the version in
// force, saving a payment, adding and deleting other-charges rows and
// instalments, and filling the receipt work table for the report engine.
#include "common/Money.h"
#include "common/ReportEngine.h"
#include "payments/Recibo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace zorva {

class Database;
class RecordSet;

namespace Pagamento {

inline const QString kMsgBase = QStringLiteral("Problema na base de dados");
inline const QString kMsgAtualizacao = QStringLiteral("Problema na atualização - tente de novo");
inline const QString kMsgAlterado = QStringLiteral(
    "Este recibo foi alterado em outra estação depois de aberto aqui. Os dados atuais serão mostrados; "
    "refaça a alteração se ainda for necessária.");
inline const QString kMsgConsulta = QStringLiteral("Usuário sem permissão para alterar dados.");
inline const QString kMsgNaoUltima = QStringLiteral(
    "Só a última parcela com período registrado pode ser excluída.");

// The lease as the payment screen keeps it while open.
struct Locacao {
    int cdImovel = 0;
    int sqLocacao = 0;
    QString endereco;       // de_Logradouro + " " + nu_Logradouro
    int cdProprietario = 0;
    QString proprietario;
    QString cgcProprietario;
    int cdInquilino = 0;
    QString inquilino;
    QString rgInquilino;
    QString cgcInquilino;
    double taxaComissao = 0; // IMOVEL.tx_Comissao
    Money aluguel;           // vl_Locacao: full monthly rent
    Money aluguelBonif;      // vl_Imovel: monthly rent with the bonus
    QDate dtMovto;           // version in force
    int diaPagto = 0;
    QDate dtLocacao;         // contract date
    QDate dtTermino;         // end of the contract, version in force
    double taxaMulta = 0;    // tx_Atraso: fine on late payment, percent
    double taxaJuros = 0;    // tx_Juros: monthly interest; 0 for the agency's rate
};

// One ALUGUEL row as read.
struct PagtoRow {
    int sqLocacao = 0;
    int sqPagto = 0;
    QDate dtMovto;
    QDate vencimento;
    int codigo = 0;          // cd_Pagtoinq (Null reads as 0)
    QDate pgtoInq, pgtoProp; // invalid when Null
    QDate inicio, fim;       // invalid when Null
    Money valorInq, valorProp;
    bool taxaNull = true;
    double taxa = 0;
    Money admin;
    Money iptu[2];
    Money outros[2];
    QString mensagem[2];
    Money multa, juros;          // late charges paid by the tenant
    Money multaProp, jurosProp;  // the owner's share of them
    int cdDispensa = 0;          // who changed or waived them; 0: as computed
    // Every column as read, to tell whether another workstation changed it.
    QStringList signature;
};

// The values a save writes.
struct PagtoWrite {
    double taxa = 0;
    Money admin;
    Money valorInq, valorProp;
    QDate vencimento;        // written when valid
    bool periodo = false;    // rent row: period and code written
    QDate inicio, fim;
    int codigo = 0;
    Money iptu[2];
    Money outros[2];
    QString mensagem[2];     // as typed; stored by storedMessage()
    QDate pgto[2];           // invalid: Null
    Money multa, juros;      // late charges (rent rows; 0 otherwise)
    Money multaProp, jurosProp;
    int cdDispensa = 0;
};

enum class Result { Ok, Failed, Changed, Denied, NotNewest };

class Store {
public:
    // The lease with its property, owner, tenant and version in force.
    static std::optional<Locacao> loadLease(Database& db, int cdImovel, int sqLocacao, QString* error = nullptr);
    // Rows of the version in force: rent rows (any code but 3) or
    // other-charges rows (code 3), by due date.
    static bool listRows(Database& db, const Locacao& l, bool diversos, QVector<PagtoRow>* out,
                         QString* error = nullptr);
    // A list entry read again (row number, due date, kind, version in force).
    static std::optional<PagtoRow> readRow(Database& db, const Locacao& l, int sqPagto, const QDate& vencimento,
                                           bool diversos);
    // Monthly rents of another version of the lease.
    static bool versionRents(Database& db, const Locacao& l, const QDate& dtMovto, Money* full, Money* reduced);

    // Saves the row shown; refused (Changed) when another workstation changed
    // it since `shown` was read.
    static Result saveRow(Database& db, const Locacao& l, const PagtoRow& shown, const PagtoWrite& w);
    // Adds an other-charges row numbered after every row of the lease.
    static Result insertOther(Database& db, const Locacao& l, const PagtoWrite& w, int* sqPagto = nullptr);
    // Deletes the row shown: any other-charges row, or the rent row whose
    // period end is the last one recorded.
    static Result deleteRow(Database& db, const Locacao& l, const PagtoRow& shown);
    // The newest rent row's stored period (latest due date), if any.
    static std::optional<PagtoRow> newestRent(const QVector<PagtoRow>& rentRows);

    // Fills the work table, renders "recibo19.rpt" and empties the table, in
    // one transaction, so that two workstations never print each other's row;
    // then hands the document to the report output.
    static bool printRecibo(Database& db, const ReciboRow& row, QString* error = nullptr, QString* html = nullptr);
    // The same document rendered, not printed (for e-mail).
    static bool renderRecibo(Database& db, const ReciboRow& row, ReportRequest* request, QString* html,
                             QString* error = nullptr);
    // The document of a saved row as the screen would show it (for sending
    // statements in bulk, without the screen).
    static ReciboInput storedRecibo(const Locacao& l, const PagtoRow& r, int side);
    // One row of the version in force by its number.
    static std::optional<PagtoRow> rowByNumber(Database& db, const Locacao& l, int sqPagto);

private:
    static PagtoRow fromRecord(const RecordSet& rs);
};

} // namespace Pagamento
} // namespace zorva
