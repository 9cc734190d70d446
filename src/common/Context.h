#pragma once
// The screen context: one set of values for the whole run through which
// screens hand each other selections and outcomes.
#include "data/Sql.h"

#include <QDate>
#include <QString>

namespace zorva {

class Database;

struct ScreenContext {
    Database* gBase = nullptr;
    // Shared statement buffer; carries the statement with its bound values.
    Sql gSQL;
    QString gCaminhoBase;
    QString gCaminhoWord;
    int gCdUsuario = 0;
    int gTpUsuario = 0;
    int gCdPrivilegio = 0;
    int gCdImovel = 0;
    int gCdCliente = 0;
    int gSqLocacao = 0;
    int gTpCliente = 0;
    int gEstado = 0;
    bool gVenda = false;
    bool gIntCompra = false;
    int gNovoProp = 0;
    QDate gDtInicio;
    int gSqPagto = 0;
    int gCdPagto = 0;
    bool gDeConsImovLoc = false;
    bool gDeConsImovel = false;
    bool gDeContrVenc = false;
    bool gDeAtraso = false;
    bool gDeNaoRepas = false;
    bool gDeConsTemp = false;
    bool gDeConsInteressado = false;

    // Privilege 1 ("consulta") may only look; every writing control honours this.
    bool podeAlterar() const { return gCdPrivilegio != 1; }
    void limpaCodigos()
    {
        gCdImovel = 0;
        gCdCliente = 0;
    }
};

// The context of this run.
ScreenContext& ctx();

} // namespace zorva
