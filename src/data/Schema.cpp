#include "data/Schema.h"
#include "data/TextFold.h"

#include "data/Database.h"
#include "data/Migrations.h"

#include <QCryptographicHash>

namespace zorva {

QStringList TableDef::columnNames() const
{
    QStringList out;
    for (const ColumnDef& c : columns)
        out << c.name;
    return out;
}

const ColumnDef* TableDef::column(const QString& n) const
{
    for (const ColumnDef& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {

ColumnDef I(const char* n) { return {QString::fromUtf8(n), ColType::Int, {}}; }
ColumnDef M(const char* n) { return {QString::fromUtf8(n), ColType::Money, {}}; }
ColumnDef D(const char* n) { return {QString::fromUtf8(n), ColType::Double, {}}; }
ColumnDef Dt(const char* n) { return {QString::fromUtf8(n), ColType::Date, {}}; }
ColumnDef B(const char* n) { return {QString::fromUtf8(n), ColType::Bool, {}}; }
ColumnDef T(const char* n) { return {QString::fromUtf8(n), ColType::Text, {}}; }
// A column added to a table that already has rows: those rows read 0.
ColumnDef Z(const char* n, ColType type) { return {QString::fromUtf8(n), type, QStringLiteral("0")}; }
// The folded copy of a searched text.
ColumnDef F(const char* n) { return {QString::fromUtf8(n), ColType::Text, {}, true}; }

QVector<TableDef> buildTables()
{
    QVector<TableDef> t;
    auto addr = [](const char* suffix) {
        QVector<ColumnDef> c;
        for (const char* p : {"de_Log", "nu_Log", "de_Bairro", "de_Cidade", "cd_Uf", "cd_Cep", "nu_Fone"})
            c << T((QByteArray(p) + suffix).constData());
        return c;
    };

    TableDef cliente{QStringLiteral("CLIENTE"),
                     {I("cd_Cliente"), T("nm_Cliente"), T("de_Nacionalidade"), Dt("dt_Nascimento"),
                      {QStringLiteral("cd_EstadoCivil"), ColType::Int, QStringLiteral("0")},
                      T("de_Profissao"), T("de_Rg"), T("de_Cgc"), T("nm_Conjuge"), T("de_RgConjuge"),
                      Dt("dt_NascConjuge")},
                     {QStringLiteral("cd_Cliente")},
                     // The lists by name read the code from the index too:
                     // the server then answers them from the index alone.
                     {{{QStringLiteral("nm_Cliente"), QStringLiteral("cd_Cliente")}}, {{QStringLiteral("nm_ClienteBusca")}},
                      // The client lookup reads its names in their folded order.
                      {{QStringLiteral("nm_ClienteBusca"), QStringLiteral("nm_Cliente"), QStringLiteral("cd_Cliente")}}},
                     {{QStringLiteral("nm_Cliente"), QStringLiteral("nm_ClienteBusca")}}};
    cliente.columns += addr("Res");
    cliente.columns += addr("Coml");
    cliente.columns << T("de_Observacao") << F("nm_ClienteBusca");
    // Where the client's receipts, statements and notices are e-mailed.
    cliente.columns << T("de_Email");
    t << cliente;

    TableDef imovel{QStringLiteral("IMOVEL"),
                  {I("cd_Imovel"), T("de_Logradouro"), T("nu_Logradouro"), T("de_Bairro"), T("de_Cidade"),
                   T("cd_Uf"), T("cd_Cep"), T("nu_Fone"), Dt("dt_Cadastro"), I("tp_Imovel"), I("tp_Finalidade"),
                   I("tp_uso"), D("qt_AreaUtil"), D("qt_AreaTotal"), I("qt_Sala"), I("qt_Quarto"),
                   I("qt_Banheiro"), I("qt_Garagem"), I("qt_Suite"), B("op_Churrasq"), B("op_ArCond"),
                   B("op_AreaServ"), B("op_Sacada"), B("op_Fone"), B("op_Piscina"), T("de_Observ"),
                   M("vl_Imovel"), D("tx_Bonific"), D("tx_Comissao"), B("cd_SitImovel"), F("de_LogradouroBusca"),
                   F("de_BairroBusca"), F("de_CidadeBusca")},
                  {QStringLiteral("cd_Imovel")},
                  {{{QStringLiteral("tp_Finalidade"), QStringLiteral("cd_SitImovel")}},
                   // The property screen reads its ordered codes from the index alone.
                   {{QStringLiteral("de_Logradouro"), QStringLiteral("cd_Imovel")}},
                   {{QStringLiteral("de_LogradouroBusca")}},
                   {{QStringLiteral("de_BairroBusca")}},
                   {{QStringLiteral("de_CidadeBusca")}}},
                  {{QStringLiteral("de_Logradouro"), QStringLiteral("de_LogradouroBusca")},
                   {QStringLiteral("de_Bairro"), QStringLiteral("de_BairroBusca")},
                   {QStringLiteral("de_Cidade"), QStringLiteral("de_CidadeBusca")}}};
    t << imovel;

    t << TableDef{QStringLiteral("PROPRIETARIO_IMOVEL"),
                  {I("cd_Cliente"), I("cd_Imovel")},
                  {},
                  {{{QStringLiteral("cd_Imovel")}}, {{QStringLiteral("cd_Cliente")}}}};
    t << TableDef{QStringLiteral("TIPO_IMOVEL"), {I("cd_TipoImovel"), T("de_TipoImovel")},
                  {QStringLiteral("cd_TipoImovel")}, {}};
    t << TableDef{QStringLiteral("FIM_IMOVEL"), {I("cd_FimImovel"), T("de_FimImovel")},
                  {QStringLiteral("cd_FimImovel")}, {}};
    t << TableDef{QStringLiteral("VALOR_IMOVEL"),
                  {I("cd_Imovel"), Dt("dt_Atual"), M("vl_Locacao"), D("tx_Bonific")},
                  {QStringLiteral("cd_Imovel"), QStringLiteral("dt_Atual")}, {}};
    t << TableDef{QStringLiteral("ITEM_TEMPORADA"),
                  {I("cd_Imovel"), I("nu_Cadastro"), I("qt_Capacidade"), I("qt_DiasMin"), I("qt_Televisao"),
                   I("qt_Ventilador"), I("qt_Camacasal"), I("qt_Camasolteiro"), I("qt_Beliche"), I("qt_Sofacama"),
                   I("qt_Bicama"), I("qt_Distancia"), M("vl_DiariaAlta"), M("vl_DiariaMedia"),
                   M("vl_DiariaBaixa"), D("tx_Comissao")},
                  {QStringLiteral("cd_Imovel")}, {}};
    t << TableDef{QStringLiteral("IMOVEL_VENDA"),
                  {I("cd_imovel"), B("exclusivo"), B("sacada"), B("dep_empreg"), B("mobiliado"), B("elevador"),
                   B("habite_se"), B("v_mar"), B("s_festas"), B("p_ground"), I("tempo_exclusivo"), I("copa"),
                   I("cozinha"), D("area_terreno"), T("ocupacao"), T("entrega"), T("tit_prop"), T("via_const"),
                   T("chaves"), T("hr_visita")},
                  {QStringLiteral("cd_imovel")}, {}};
    t << TableDef{QStringLiteral("FOTO"), {I("cd_imovelfoto"), I("cd_imovel"), T("foto")},
                  {QStringLiteral("cd_imovelfoto")}, {{{QStringLiteral("cd_imovel")}}}};
    t << TableDef{QStringLiteral("LOCACAO"),
                  {I("cd_Imovel"), I("sq_Locacao"), Dt("dt_Locacao"), I("cd_Inquilino"), I("cd_Prop"),
                   Dt("dt_Desocup"),
                   // The yearly adjustment: the price index the contract names
                   // (NENHUM: none), the months of lag before the anniversary,
                   // and whether a negative accumulated rate lowers the rent.
                   {QStringLiteral("cd_Indice"), ColType::Text, QStringLiteral("'IGPM'")},
                   {QStringLiteral("nu_Defasagem"), ColType::Int, QStringLiteral("1")},
                   {QStringLiteral("op_Reducao"), ColType::Bool, QStringLiteral("FALSE")}},
                  {QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao")},
                  {{{QStringLiteral("cd_Inquilino")}}, {{QStringLiteral("dt_Desocup")}},
                   // The running leases, newest first (the leased properties list).
                   // (Its condition's column leads on SQLite: see IndexDef.)
                   {{QStringLiteral("dt_Desocup"), QStringLiteral("dt_Locacao DESC"), QStringLiteral("cd_Imovel"),
                     QStringLiteral("sq_Locacao")},
                    false, QStringLiteral("dt_Desocup IS NULL"), QStringLiteral("ix_locacao_em_curso"), 1},
                   // The leased properties, newest lease first: a page of the
                   // list is read in this index's order, not after a sort of all.
                   {{QStringLiteral("dt_Desocup"), QStringLiteral("dt_Locacao")}}}};
    t << TableDef{QStringLiteral("MOV_LOCACAO"),
                  {I("cd_Imovel"), I("sq_Locacao"), Dt("dt_Movto"), I("cd_Fiador"), M("vl_Locacao"), M("vl_Imovel"),
                   D("tx_Bonificacao"), M("vl_Caucao"), D("tx_Atraso"), D("tx_Rescisao"), I("dt_DiaPagto"),
                   B("op_Compet"), Dt("dt_Termino"), T("de_Garantia"),
                   // Interest on late payment, percent a month; 0: the agency's rate.
                   Z("tx_Juros", ColType::Double),
                   // A version written by the yearly adjustment: its index and
                   // the accumulated rate in percent (empty on other versions).
                   T("cd_IndiceReajuste"), D("tx_Reajuste")},
                  {QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao"), QStringLiteral("dt_Movto")},
                  {{{QStringLiteral("cd_Fiador")}}, {{QStringLiteral("dt_Termino")}}}};
    t << TableDef{QStringLiteral("ALUGUEL"),
                  {I("cd_Imovel"), I("sq_Locacao"), I("sq_Pagto"), Dt("dt_Movto"), Dt("dt_Vencimento"),
                   I("cd_Pagtoinq"), I("cd_Pagtoprop"), Dt("dt_DataPgtoRealInq"), Dt("dt_DataPgtoRealProp"),
                   Dt("dt_InicioPeriodo"), Dt("dt_FimPeriodo"), M("vl_aluguelInq"), M("vl_aluguelprop"),
                   D("tx_Comissao"), M("vl_Adminprop"), M("vl_Admininq"), M("vl_Iptuinq"), M("vl_Iptu_prop"),
                   M("vl_Diversoinq"), M("vl_Diversoprop"), T("de_Mensageminq"), T("de_Mensagemprop"),
                   // Late charges paid by the tenant, the owner's share of them,
                   // and who changed or waived the computed amounts (0: nobody).
                   Z("vl_Multa", ColType::Money), Z("vl_Juros", ColType::Money), Z("vl_MultaProp", ColType::Money),
                   Z("vl_JurosProp", ColType::Money), Z("cd_UsuarioDispensa", ColType::Int)},
                  {QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao"), QStringLiteral("sq_Pagto")},
                  {{{QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao"), QStringLiteral("dt_Movto")}},
                   {{QStringLiteral("dt_Vencimento")}},
                   // Payments by day, in the lists' order (day, then the key).
                   {{QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao"),
                     QStringLiteral("sq_Pagto")}},
                   // The arrears list (unpaid and past due) and the list of
                   // payments not passed on read only their own rows; the
                   // first also finds each row's lease version in the index.
                   {{QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("dt_Vencimento"), QStringLiteral("cd_Imovel"),
                     QStringLiteral("sq_Locacao"), QStringLiteral("dt_Movto")}},
                   {{QStringLiteral("dt_DataPgtoRealProp"), QStringLiteral("dt_DataPgtoRealInq")}},
                   // Only the unpaid instalments, by due day and key, with the
                   // version each belongs to: the arrears list reads them in
                   // its order and checks the current version from the index.
                   // The condition's column leads on SQLite, as above.
                   {{QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("dt_Vencimento"), QStringLiteral("cd_Imovel"),
                     QStringLiteral("sq_Locacao"), QStringLiteral("sq_Pagto"), QStringLiteral("dt_Movto")},
                    false, QStringLiteral("dt_DataPgtoRealInq IS NULL"), QStringLiteral("ix_aluguel_em_aberto"), 1},
                   // Only the payments received and not yet passed on, newest
                   // first (the list of payments not passed on).
                   {{QStringLiteral("dt_DataPgtoRealProp"), QStringLiteral("dt_DataPgtoRealInq DESC"),
                     QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao"), QStringLiteral("sq_Pagto"),
                     QStringLiteral("dt_Movto")},
                    false, QStringLiteral("dt_DataPgtoRealProp IS NULL AND dt_DataPgtoRealInq IS NOT NULL"),
                    QStringLiteral("ix_aluguel_nao_repassado"), 1},
                   // The unpaid instalments of a lease version, with what
                   // they owe: the panel finds each running lease's current
                   // version and reads only its unpaid instalments here, never
                   // those of the versions it replaced.
                   // (Its condition's column leads on SQLite: see IndexDef.)
                   {{QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao"),
                     QStringLiteral("dt_Movto"), QStringLiteral("dt_Vencimento"), QStringLiteral("cd_Pagtoinq"),
                     QStringLiteral("vl_Iptuinq"), QStringLiteral("vl_Diversoinq")},
                    false, QStringLiteral("dt_DataPgtoRealInq IS NULL"), QStringLiteral("ix_aluguel_em_aberto_versao"), 1},
                   // The instalments without an amount charged, with what
                   // their lease version owes: the panel's chart of what fell
                   // due reads each version's rows here instead of looking
                   // the rent up for every unpaid instalment of the year.
                   // (Its condition's column leads on SQLite: see IndexDef.)
                   {{QStringLiteral("vl_aluguelInq"), QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao"),
                     QStringLiteral("dt_Movto"), QStringLiteral("dt_Vencimento"), QStringLiteral("cd_Pagtoinq"),
                     QStringLiteral("vl_Iptuinq"), QStringLiteral("vl_Diversoinq")},
                    false, QStringLiteral("vl_aluguelInq IS NULL"), QStringLiteral("ix_aluguel_sem_valor"), 1},
                   // The panel's month charts read the amounts of a year of
                   // instalments from these alone, without the table's rows.
                   {{QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("vl_aluguelInq"), QStringLiteral("vl_Adminprop")}},
                   {{QStringLiteral("dt_Vencimento"), QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao"),
                     QStringLiteral("dt_Movto"), QStringLiteral("cd_Pagtoinq"), QStringLiteral("vl_aluguelInq"),
                     QStringLiteral("vl_Iptuinq"), QStringLiteral("vl_Diversoinq")}},
                   // Counts and totals of the lists read a page at a time come
                   // from these alone: payments received in a period, and
                   // payments not passed on with each row's lease version.
                   {{QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("cd_Pagtoinq"), QStringLiteral("vl_aluguelInq"),
                     QStringLiteral("cd_Imovel"), QStringLiteral("sq_Locacao")}},
                   {{QStringLiteral("dt_DataPgtoRealProp"), QStringLiteral("dt_DataPgtoRealInq"), QStringLiteral("cd_Imovel"),
                     QStringLiteral("sq_Locacao"), QStringLiteral("dt_Movto"), QStringLiteral("vl_aluguelInq")}}}};
    t << TableDef{QStringLiteral("RES_TEMPORADA"),
                  {I("sq_LocTemp"), I("cd_Imovel"), Dt("dt_Inicio"), Dt("dt_Fim"), I("st_Movto"), I("cd_Cliente"),
                   T("nm_Cliente"), T("nu_Fone"), Dt("dt_Movto"), I("tp_Diaria"), I("qt_Dias"), M("vl_Diaria"),
                   M("vl_Total")},
                  {QStringLiteral("sq_LocTemp")},
                  {{{QStringLiteral("cd_Imovel"), QStringLiteral("dt_Inicio"), QStringLiteral("dt_Fim")}}}};
    t << TableDef{QStringLiteral("VENDAS"),
                  {I("cd_imovel"), Dt("dt_venda"), I("cd_proprietario"), I("cd_comprador"), I("cd_fiador"),
                   I("cd_corretor"), M("vl_venda"), T("de_obs")},
                  {}, {{{QStringLiteral("cd_imovel")}}}};
    t << TableDef{QStringLiteral("INTERESSE_COMPRA"),
                  {I("cd_intcompra"), I("cd_interessado"), I("tp_imovel"), I("finalidade"), D("vl_imovel"),
                   T("localidade"), D("qd_quartos"), B("esc_publica"), T("obs"), Dt("dt_interesse")},
                  {QStringLiteral("cd_intcompra")}, {{{QStringLiteral("cd_interessado")}}}};
    t << TableDef{QStringLiteral("USUARIO"),
                  {I("cd_Usuario"), T("nm_Usuario"), T("de_endereco"), T("de_bairro"), Dt("dt_admissao"),
                   T("nu_fone"), T("de_Senha"), I("tp_Usuario"), I("cd_Privilegio")},
                  {QStringLiteral("cd_Usuario")}, {}};
    // One lock per record: the unique keys make taking a lock atomic.
    t << TableDef{QStringLiteral("LOG_MOVIMENTO"),
                  {I("cd_cliente"), I("cd_imovel"), I("cd_corretor")},
                  {},
                  {{{QStringLiteral("cd_cliente")}, true}, {{QStringLiteral("cd_imovel")}, true},
                   {{QStringLiteral("cd_corretor")}}}};
    t << TableDef{QStringLiteral("RPT_RECIBOINQUILINO"),
                  {T("nu_Recibo"), I("cd_Imovel"), Dt("dt_Vencimento"), T("nm_Inq"), T("de_LogImv"),
                   T("nm_Locador"), T("de_CgcLocador"), T("vl_Administracao"), T("vl_Iptu"), T("vl_Diversos"),
                   T("vl_Pago"), T("de_Periodo"), T("de_Referente"), T("vl_Aluguel"), T("vl_AlugcomBonif"),
                   T("vl_PagocomBonif"), T("vl_PagosemBonif"), T("de_VlPago"), T("de_Obs1"), T("de_Obs2"),
                   T("de_Obs3"), T("de_Obs4"), T("de_Obs5"), T("de_Obs6"), T("de_Obs7"), T("vl_Multa"),
                   T("vl_Juros"), T("de_Juros")},
                  {}, {}};
    t << TableDef{QStringLiteral("RPT_IRPF"),
                  {T("nm_Cabeçalho"), T("end_Cabeçalho"), T("cgc_Cabeçalho"), T("cid_Cabeçalho"),
                   T("comp_Cabeçalho"), T("creci_Cabeçalho"), T("nm_Cliente"), T("cd_Cic"), T("dt_Ano"),
                   T("nm_Inq"), T("cd_CicInq"), T("de_Log"), T("cd_Bairro"), Dt("dt_Pgto"), M("vl_Pgto"),
                   M("vl_Admin")},
                  {}, {}};
    t << TableDef{QStringLiteral("ATRASO"),
                  {I("cd_Imovel"), I("cd_Inquilino"), I("sq_Locacao"), Dt("dt_PgtoAtraso")}, {}, {}};
    // The version of these definitions the database holds (one row); opening
    // an older database runs the migration steps up to the current one.
    t << TableDef{QStringLiteral("VERSAO_ESQUEMA"), {I("nu_Versao")}, {}, {}};
    // The agency's settings that every workstation shares.
    t << TableDef{QStringLiteral("CONFIGURACAO"), {T("de_Chave"), T("de_Valor")}, {QStringLiteral("de_Chave")}, {}};
    // The city's own holidays, beside the national ones the program knows:
    // year 0 for a holiday on the same day every year.
    // Published monthly rates of the price indexes, percent (month = its first day).
    t << TableDef{QStringLiteral("INDICE_REAJUSTE"), {T("cd_Indice"), Dt("dt_Mes"), M("tx_Mensal")},
                  {QStringLiteral("cd_Indice"), QStringLiteral("dt_Mes")}, {}};
    t << TableDef{QStringLiteral("FERIADO"), {I("nu_Dia"), I("nu_Mes"), I("nu_Ano"), T("de_Feriado")},
                  {QStringLiteral("nu_Ano"), QStringLiteral("nu_Mes"), QStringLiteral("nu_Dia")}, {}};
    // E-mail to be sent: written in the transaction that decides to send it,
    // taken by one sender at a time (cd_Estado 0 queued, 1 being sent by
    // de_Reserva since dt_Reserva, 2 sent), times in UTC "yyyy-MM-dd hh:mm:ss".
    // The attachment is kept as its PDF (base64) or as the document to print
    // into one (de_Documento, HTML).
    t << TableDef{QStringLiteral("EMAIL_SAIDA"),
                  {I("cd_Envio"), I("tp_Documento"), I("cd_Cliente"), T("nm_Destinatario"), T("de_Email"),
                   T("de_Assunto"), T("de_Corpo"), T("nm_Anexo"), T("de_Anexo"), T("de_Documento"),
                   T("de_Referencia"), I("cd_Estado"), I("qt_Tentativas"), T("de_Erro"), T("dt_Criacao"),
                   T("dt_Proxima"), T("dt_Envio"), T("de_Reserva"), T("dt_Reserva"), I("cd_Usuario")},
                  {QStringLiteral("cd_Envio")},
                  {{{QStringLiteral("cd_Estado"), QStringLiteral("dt_Proxima")}},
                   {{QStringLiteral("de_Referencia")}}}};
    return t;
}

QString typeSql(ColType t, bool pg)
{
    switch (t) {
    case ColType::Int: return pg ? QStringLiteral("integer") : QStringLiteral("INTEGER");
    case ColType::Money: return pg ? QStringLiteral("numeric(19,4)") : QStringLiteral("NUMERIC");
    case ColType::Double: return pg ? QStringLiteral("double precision") : QStringLiteral("REAL");
    case ColType::Date: return pg ? QStringLiteral("date") : QStringLiteral("DATE");
    case ColType::Bool: return pg ? QStringLiteral("boolean") : QStringLiteral("BOOLEAN");
    case ColType::Text: return pg ? QStringLiteral("text") : QStringLiteral("TEXT");
    }
    return {};
}

// The SQLite parser refuses deeply nested calls (about twenty levels in the
// builds Debian ships), so a trigger folds in several statements of this
// many REPLACE calls each.
constexpr int kReplacesPerStatement = 16;

} // namespace

namespace Schema {

const QVector<TableDef>& tables()
{
    static const QVector<TableDef> all = buildTables();
    return all;
}

const TableDef* table(const QString& name)
{
    for (const TableDef& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList requiredTables()
{
    return {QStringLiteral("CLIENTE"), QStringLiteral("IMOVEL"), QStringLiteral("USUARIO"),
            QStringLiteral("LOCACAO"), QStringLiteral("ALUGUEL"), QStringLiteral("LOG_MOVIMENTO")};
}

QString notVacatedByKey(const QString& alias, bool postgres)
{
    return (postgres ? QString() : QStringLiteral("+")) + alias + QStringLiteral("dt_Desocup IS NULL");
}

QString indexName(const QString& table, const QStringList& columns)
{
    const QString name = QStringLiteral("ix_%1_%2")
                             .arg(table.toLower(), columns.join(QLatin1Char('_')).toLower().replace(QLatin1Char(' '),
                                                                                                  QLatin1Char('_')));
    // PostgreSQL cuts names at 63 characters (with a notice each time); a
    // long name keeps its start and a digest of the whole, so that two long
    // names stay apart.
    if (name.size() <= 63)
        return name;
    return name.left(54) + QLatin1Char('_')
         + QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex().left(8));
}

QString columnSql(const ColumnDef& c, bool pg)
{
    QString line = c.name + QLatin1Char(' ') + typeSql(c.type, pg);
    if (pg && c.bytewise)
        line += QStringLiteral(" COLLATE \"C\"");
    if (!c.defaultSql.isEmpty())
        line += QStringLiteral(" DEFAULT ") + c.defaultSql;
    return line;
}

QString createTableStatement(const TableDef& t, bool pg)
{
    QStringList cols;
    for (const ColumnDef& c : t.columns)
        cols << columnSql(c, pg);
    if (!t.key.isEmpty())
        cols << QStringLiteral("PRIMARY KEY (%1)").arg(t.key.join(QLatin1String(", ")));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(QLatin1String(", ")));
}

QStringList createIndexStatements(const TableDef& t, bool pg, bool ifNotExists)
{
    QStringList out;
    const QString guard = ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString();
    for (const IndexDef& ix : t.indexes) {
        QString line = QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
                           .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), guard,
                                ix.name.isEmpty() ? indexName(t.name, ix.columns) : ix.name, t.name,
                                (pg ? ix.columns.mid(ix.sqliteLead) : ix.columns).join(QLatin1String(", ")));
        if (!ix.where.isEmpty())
            line += QStringLiteral(" WHERE ") + ix.where;
        out << line;
    }
    return out;
}

QStringList searchTriggerNames(const TableDef& t, bool pg)
{
    if (t.searchCopies.isEmpty())
        return {};
    const QString base = QStringLiteral("tr_%1_busca").arg(t.name.toLower());
    if (pg)
        return {base};
    return {base + QStringLiteral("_inclusao"), base + QStringLiteral("_alteracao")};
}

QStringList searchCopyStatements(const TableDef& t, bool pg, bool replacing)
{
    if (t.searchCopies.isEmpty())
        return {};
    const QStringList names = searchTriggerNames(t, pg);
    QStringList out;
    if (pg) {
        // The copy is written before the row, on every insert and change.
        QString body;
        for (const SearchCopy& c : t.searchCopies)
            body += QStringLiteral("NEW.%1 := %2; ").arg(c.copy, TextFold::postgresExpr(QStringLiteral("NEW.") + c.source));
        const QString function = QStringLiteral("busca_%1").arg(t.name.toLower());
        out << QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN %2RETURN NEW; END $$")
                   .arg(function, body);
        if (replacing)
            out << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(names[0], t.name);
        out << QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT OR UPDATE ON %2 FOR EACH ROW EXECUTE FUNCTION %3()")
                   .arg(names[0], t.name, function);
        return out;
    }
    // SQLite cannot change the new row before it is written: the row is
    // updated after, from its text, in steps of a few REPLACE calls each.
    const auto& pairs = TextFold::replacements();
    QStringList steps;
    for (int first = 0; first < pairs.size(); first += kReplacesPerStatement) {
        QStringList sets;
        for (const SearchCopy& c : t.searchCopies) {
            QString e = first == 0 ? QStringLiteral("NEW.") + c.source : c.copy;
            for (int i = first; i < qMin(first + kReplacesPerStatement, int(pairs.size())); ++i)
                e = QStringLiteral("REPLACE(%1, '%2', '%3')").arg(e, QString(pairs[i].first), QString(pairs[i].second));
            sets << c.copy + QStringLiteral(" = ") + e;
        }
        steps << QStringLiteral("UPDATE %1 SET %2 WHERE rowid = NEW.rowid;").arg(t.name, sets.join(QLatin1String(", ")));
    }
    QStringList sources;
    for (const SearchCopy& c : t.searchCopies)
        sources << c.source;
    if (replacing)
        out << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(names[0]) << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(names[1]);
    out << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END").arg(names[0], t.name, steps.join(QLatin1Char(' ')))
        << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN %4 END")
               .arg(names[1], sources.join(QLatin1String(", ")), t.name, steps.join(QLatin1Char(' ')));
    return out;
}

QStringList createStatements(bool pg)
{
    QStringList out;
    for (const TableDef& t : tables())
        out << createTableStatement(t, pg);
    for (const TableDef& t : tables())
        out << createIndexStatements(t, pg, false);
    for (const TableDef& t : tables())
        out << searchCopyStatements(t, pg);
    return out;
}

bool create(Database& db, QString* error)
{
    Transaction tx(db);
    for (const QString& s : createStatements(db.isPostgres())) {
        if (!db.exec(Sql(s))) {
            if (error)
                *error = db.lastError();
            return false;
        }
    }
    const QStringList tipos = {QStringLiteral("Apartamento"), QStringLiteral("Casa"), QStringLiteral("Kitinete"),
                               QStringLiteral("Sala comercial"), QStringLiteral("Loja"), QStringLiteral("Terreno"),
                               QStringLiteral("Galpão"), QStringLiteral("Linha telefônica")};
    for (int i = 0; i < tipos.size(); ++i)
        if (!db.exec(Sql("INSERT INTO TIPO_IMOVEL (cd_TipoImovel, de_TipoImovel) VALUES (?, ?)", {i + 1, tipos[i]}))) {
            if (error) *error = db.lastError();
            return false;
        }
    const QStringList fins = {QStringLiteral("Locação anual"), QStringLiteral("Temporada"),
                              QStringLiteral("Locação comercial"), QStringLiteral("Venda")};
    for (int i = 0; i < fins.size(); ++i)
        if (!db.exec(Sql("INSERT INTO FIM_IMOVEL (cd_FimImovel, de_FimImovel) VALUES (?, ?)", {i + 1, fins[i]}))) {
            if (error) *error = db.lastError();
            return false;
        }
    if (!db.exec(Sql("INSERT INTO VERSAO_ESQUEMA (nu_Versao) VALUES (?)", {Migrations::currentVersion()}))) {
        if (error) *error = db.lastError();
        return false;
    }
    if (!tx.commit()) {
        if (error) *error = db.lastError();
        return false;
    }
    return true;
}

} // namespace Schema

} // namespace zorva
