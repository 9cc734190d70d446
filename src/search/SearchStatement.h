#pragma once
// The statement of the property search: the criteria typed on the search
// screen turned into one statement (text plus bound values), with the checks
// that stop a search before it runs.
#include "data/Sql.h"

#include <QDate>
#include <QString>

namespace zorva {

struct SearchCriteria {
    QString logradouro, bairro, cidade, fone;
    QString proprietario, inquilino;
    int tipo = 99;       // 99: "Todos"
    int finalidade = 99; // 99: "Todas"
    QString banheiros, quartos;
    int periodo = 0;     // 0 any period, 1 free on the day, 2 occupied on the day
    QString dia;         // "dd/mm/yyyy"
};

struct SearchStatement {
    enum class Error { None, BadDate, NoCriteria, BadBathrooms, BadRooms };

    Error error = Error::None;
    // The statement of the chosen purpose: seasonal columns (A.*, B.*) when
    // the purpose is seasonal, the property's own columns otherwise.
    Sql sql;
    // The same criteria over the seasonal properties only, with the seasonal
    // columns: what the calendar lists when the first property found is
    // seasonal although another purpose was chosen.
    Sql seasonalSql;

    bool ok() const { return error == Error::None; }
    // The message of the error and the control that takes the focus.
    QString message() const;
    QString focusControl() const;

    static SearchStatement build(const SearchCriteria& c);
};

} // namespace zorva

namespace zorva {

class Database;

// A search run: the statement opened, and which screen the first property
// found leads to.
struct SearchOutcome {
    enum class Landing { None, Calendar, SaleList, Results };
    Landing landing = Landing::None;
    Sql statement;     // what gSQL carries to the list opened
    QString message;   // the message of a search that stops
    QString focus;     // the control that then takes the focus
};

SearchOutcome runSearch(Database& db, const SearchCriteria& criteria);

inline const char* kMsgNadaEncontrado = "Não encontramos imóvel com as caracterísiticas informadas";
inline const char* kMsgErroConsulta = "Erro na consulta";

} // namespace zorva
