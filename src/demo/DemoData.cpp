// The demonstration data set: a small agency in Florianópolis with owners,
// tenants, guarantors and buyers, properties of every purpose, leases in
// every state (running, ending soon, past their end, ended, with a second
// version) with their schedules, and users of every type. Lease dates are
// set from the day the database is created, so that the lists of leases to
// renew and of rents due always have something to show.
#include "demo/DemoData.h"

#include "agency/AgencyStore.h"
#include "common/Dates.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "demo/ChargesDemo.h"
#include "demo/IndexDemo.h"
#include "demo/DemoPhotos.h"
#include "demo/SalesDemo.h"
#include "demo/SeasonalDemo.h"
#include "leases/RentSchedule.h"

#include <QDate>
#include <cmath>

namespace zorva {

namespace {

// One row of kClients; the client's code is its 1-based position in the table, and an empty string
// stands for "no value" (optDate turns an empty birth into a null date).
struct DemoClient {
    const char* name;
    const char* cpf;
    const char* rg;
    // Written as cd_EstadoCivil; the value 5 together with an empty rg marks a company in
    // addDemoData, which then stores no nationality.
    int civil;
    const char* profession;
    const char* birth; // ISO
    const char* street;
    const char* number;
    const char* district;
    const char* phone;
    const char* spouse;
};

// Codes 1-10 owners, 11-18 tenants, 19-24 guarantors, 25-30 buyers.
const DemoClient kClients[] = {
    {"Ana Beatriz Souza", "123.456.789-09", "3.456.789", 1, "Professora", "1968-03-14", "Rua Bocaiúva", "1250 ap 301", "Centro", "(48) 3222-1010", "Carlos Souza"},
    {"Carlos Eduardo Ramos", "234.567.890-92", "2.345.678", 2, "Engenheiro", "1975-07-02", "Av. Beira-Mar Norte", "3400", "Agronômica", "(48) 3224-2020", ""},
    {"Helena Martins Duarte", "345.678.901-75", "4.567.890", 3, "Aposentada", "1950-11-20", "Rua Lauro Linhares", "820", "Trindade", "(48) 3233-3030", ""},
    {"João Pedro D'Ávila", "456.789.012-49", "5.678.901", 1, "Médico", "1962-01-09", "Rua Esteves Júnior", "604", "Centro", "(48) 3225-4040", "Marina D'Ávila"},
    {"Marcos Vinícius Pereira", "567.890.123-03", "6.789.012", 4, "Comerciante", "1970-05-30", "Rua das Gaivotas", "88", "Ingleses", "(48) 3269-5050", ""},
    {"Luíza Helena Farias", "678.901.234-69", "7.890.123", 2, "Advogada", "1981-09-17", "Rua Deputado Antônio Edu Vieira", "1500", "Pantanal", "(48) 3234-6060", ""},
    {"Construtora Ilha Bela Ltda.", "12.345.678/0001-95", "", 5, "Construtora", "", "Rua Felipe Schmidt", "515 sala 801", "Centro", "(48) 3028-7070", ""},
    {"Roberto Carlos Schmitt", "789.012.345-05", "8.901.234", 1, "Empresário", "1958-12-03", "Rodovia SC-401", "5200", "Santo Antônio de Lisboa", "(48) 3235-8080", "Vera Schmitt"},
    {"Teresa Cristina Vieira", "890.123.456-42", "9.012.345", 3, "Pensionista", "1948-04-25", "Rua Capitão Romualdo de Barros", "300", "Carvoeira", "(48) 3233-9090", ""},
    {"Paulo Henrique Zimmermann", "901.234.567-70", "1.234.560", 1, "Arquiteto", "1966-08-11", "Servidão Lagoa Azul", "45", "Lagoa da Conceição", "(48) 3232-1111", "Sílvia Zimmermann"},
    {"Fernanda Lima Costa", "111.222.333-96", "2.468.135", 2, "Analista de sistemas", "1990-02-18", "Rua Delfino Conti", "120 ap 12", "Trindade", "(48) 99911-2233", ""},
    {"Ricardo Alves Nunes", "222.333.444-05", "3.579.246", 1, "Bancário", "1985-06-07", "Rua Frei Caneca", "77", "Agronômica", "(48) 99922-3344", "Patrícia Nunes"},
    {"Gabriela Rocha Melo", "333.444.555-08", "4.680.357", 2, "Enfermeira", "1993-10-29", "Rua João Pio Duarte Silva", "400", "Córrego Grande", "(48) 99933-4455", ""},
    {"Thiago Moreira Santos", "444.555.666-19", "5.791.468", 2, "Estudante", "1999-12-01", "Rua Lauro Linhares", "1100", "Trindade", "(48) 99944-5566", ""},
    {"Mariana Oliveira Kretzer", "555.666.777-20", "6.802.579", 1, "Dentista", "1987-03-22", "Av. Madre Benvenuta", "950", "Santa Mônica", "(48) 99955-6677", "Felipe Kretzer"},
    {"Padaria Pão da Ilha ME", "23.456.789/0001-95", "", 5, "Comércio", "", "Rua Conselheiro Mafra", "210", "Centro", "(48) 3224-7788", ""},
    {"Eduardo Silveira Bastos", "666.777.888-30", "7.913.680", 4, "Representante comercial", "1979-07-15", "Rua Altamiro Barcelos Dutra", "35", "Barra da Lagoa", "(48) 99966-7788", ""},
    {"Juliana Prates Hoffmann", "777.888.999-41", "8.024.791", 2, "Designer", "1995-05-05", "Rua Acadêmico Reinaldo Consoni", "60", "Santa Mônica", "(48) 99977-8899", ""},
    {"Antônio Carlos Becker", "888.999.000-78", "9.135.802", 1, "Contador", "1960-09-09", "Rua Almirante Lamego", "1010", "Centro", "(48) 3222-9900", "Lúcia Becker"},
    {"Sérgio Luiz Matos", "999.000.111-12", "1.246.913", 1, "Funcionário público", "1964-04-04", "Rua Rui Barbosa", "310", "Agronômica", "(48) 3223-0011", "Rita Matos"},
    {"Cláudia Regina Espíndola", "000.111.222-85", "2.357.024", 4, "Farmacêutica", "1972-11-11", "Rua Pastor William Richard Schisler Filho", "90", "Itacorubi", "(48) 3234-1122", ""},
    {"Márcio José Koerich", "112.223.334-57", "3.468.135", 1, "Empresário", "1969-02-02", "Rua Hermann Blumenau", "45", "Centro", "(48) 3222-2233", "Denise Koerich"},
    {"Beatriz Amaral Goulart", "223.334.445-68", "4.579.246", 3, "Aposentada", "1952-06-16", "Rua Vitor Konder", "150", "Centro", "(48) 3223-3344", ""},
    {"Otávio Augusto Linhares", "334.445.556-79", "5.680.357", 1, "Juiz aposentado", "1955-08-28", "Rua Bocaiúva", "2000", "Centro", "(48) 3224-4455", "Célia Linhares"},
    {"Rafael Cunha Barreto", "445.556.667-80", "6.791.468", 2, "Programador", "1991-01-31", "Rua Desembargador Vítor Lima", "260", "Trindade", "(48) 99981-5566", ""},
    {"Camila Ferreira Lopes", "556.667.778-90", "7.802.579", 1, "Psicóloga", "1988-12-12", "Rua Jornalista Manoel de Menezes", "580", "Itacorubi", "(48) 99982-6677", "Bruno Lopes"},
    {"Leonardo Bittencourt", "667.778.889-00", "8.913.680", 2, "Publicitário", "1984-03-03", "Rua Irmã Benwarda", "33", "Centro", "(48) 99983-7788", ""},
    {"Patrícia Menezes Sell", "778.889.990-93", "9.024.791", 4, "Nutricionista", "1977-10-10", "Rua Santos Saraiva", "700", "Estreito", "(48) 99984-8899", ""},
    {"Família Tavares Ltda.", "34.567.890/0001-30", "", 5, "Holding familiar", "", "Av. Rio Branco", "404", "Centro", "(48) 3028-9900", ""},
    {"Diego Fontes Araújo", "889.990.001-92", "1.357.902", 2, "Piloto", "1992-07-21", "Rua Prof. Maria Flora Pausewang", "11", "Trindade", "(48) 99985-9900", ""},
};

// One row of kProperties; the property code is its 1-based position, and owner is a client code.
struct DemoProperty {
    int owner;
    const char* street;
    const char* number;
    const char* district;
    int type;     // TIPO_IMOVEL
    int purpose;  // FIM_IMOVEL
    int use;      // 1 residencial, 2 comercial, 3 com/res
    double areaUtil, areaTotal;
    int rooms, bedrooms, baths, garage, suites;
    bool bbq, air, service, balcony, phone, pool;
    // For purpose 2 this is also the high-season daily rate, with the medium and low rates at 80%
    // and 60%: 450 gives 450, 360 and 270.
    double value; // rent with bonus, or the price for sale
    // bonus is a percentage off the full rent (full = value / (1 - bonus/100): 2200 with 10 gives
    // 2444.44); commission is a percentage of value taken as the administration fee.
    double bonus, commission;
    // Stored as cd_SitImovel.
    bool available;
    const char* remarks;
};

// The order fixes the property codes: kLeases and the later UPDATE and charge statements name
// properties 1, 2, 4, 6, 13 and 16 by code, so moving rows changes which data they touch. Purpose
// 4 rows get sale details and no rent value; purpose 2 rows get seasonal items.
const DemoProperty kProperties[] = {
    {1, "Rua Bocaiúva", "1250 ap 502", "Centro", 1, 1, 1, 85, 110, 1, 2, 2, 1, 1, false, true, true, true, false, false, 2200, 10, 10, true, "Vista para a baía norte."},
    {2, "Rua Lauro Linhares", "970 ap 203", "Trindade", 1, 1, 1, 62, 75, 1, 2, 1, 1, 0, false, false, true, false, false, false, 1600, 10, 10, true, "Próximo à UFSC."},
    {3, "Servidão dos Coqueiros", "120", "Lagoa da Conceição", 2, 1, 1, 140, 360, 2, 3, 2, 2, 1, true, true, true, true, true, false, 3800, 5, 8, true, "Casa com quintal e churrasqueira."},
    {4, "Rua Felipe Schmidt", "515 sala 1203", "Centro", 4, 3, 2, 42, 48, 1, 0, 1, 0, 0, false, true, false, false, true, false, 1900, 0, 10, true, "Sala comercial com recepção."},
    {5, "Rua das Gaivotas", "300", "Ingleses", 2, 2, 1, 120, 300, 2, 3, 2, 2, 1, true, true, true, true, false, true, 450, 0, 15, true, "A 80 m da praia dos Ingleses."},
    {6, "Rua Deputado Antônio Edu Vieira", "1500 bloco B ap 104", "Pantanal", 3, 1, 1, 32, 38, 1, 1, 1, 0, 0, false, false, true, false, false, false, 1100, 10, 10, true, "Kitinete mobiliada."},
    {7, "Rua Conselheiro Mafra", "210", "Centro", 5, 3, 2, 95, 95, 0, 0, 1, 0, 0, false, true, false, false, true, false, 4500, 5, 8, true, "Loja térrea de esquina."},
    {8, "Rodovia SC-401", "5200 galpão 3", "Santo Antônio de Lisboa", 7, 3, 2, 600, 1200, 1, 0, 2, 4, 0, false, false, true, false, true, false, 9000, 0, 6, true, "Galpão com pé-direito de 8 m."},
    {9, "Rua Capitão Romualdo de Barros", "300 ap 801", "Carvoeira", 1, 4, 1, 98, 130, 1, 3, 2, 2, 1, true, true, true, true, false, true, 780000, 0, 6, true, "Apartamento novo, à venda."},
    {10, "Servidão Lagoa Azul", "45", "Lagoa da Conceição", 2, 2, 1, 160, 420, 2, 4, 3, 2, 2, true, true, true, true, true, true, 750, 0, 15, true, "Casa de temporada com piscina."},
    {1, "Rua Esteves Júnior", "604 ap 1101", "Centro", 1, 4, 1, 180, 220, 2, 4, 4, 3, 3, true, true, true, true, true, true, 1650000, 0, 5, true, "Cobertura duplex."},
    {7, "Loteamento Jardim Ilha", "lote 14", "Campeche", 6, 4, 3, 0, 450, 0, 0, 0, 0, 0, false, false, false, false, false, false, 320000, 0, 6, true, "Terreno plano, escriturado."},
    {2, "Av. Madre Benvenuta", "950 ap 304", "Santa Mônica", 1, 1, 1, 70, 88, 1, 2, 2, 1, 1, false, true, true, true, false, false, 2000, 10, 10, true, "Condomínio com academia."},
    {8, "Rua Altamiro Barcelos Dutra", "35", "Barra da Lagoa", 2, 2, 1, 90, 200, 1, 2, 1, 1, 0, true, false, true, true, false, false, 380, 0, 15, true, "Casa de pescador reformada."},
    {4, "Rua Frei Caneca", "77 ap 201", "Agronômica", 1, 1, 1, 55, 70, 1, 2, 1, 1, 0, false, false, true, true, false, false, 1500, 10, 10, true, ""},
    {6, "Rua João Pio Duarte Silva", "400 casa 2", "Córrego Grande", 2, 1, 1, 110, 250, 2, 3, 2, 2, 1, true, false, true, false, false, false, 2700, 10, 10, true, "Casa em condomínio fechado."},
    {9, "Rua Santos Saraiva", "700 ap 1502", "Estreito", 1, 4, 1, 75, 95, 1, 2, 2, 1, 1, false, true, true, true, false, false, 520000, 0, 6, true, "Vista para a ponte Hercílio Luz."},
    {5, "Rua Delfino Conti", "120 ap 12", "Trindade", 3, 1, 1, 28, 30, 1, 1, 1, 0, 0, false, false, false, false, false, false, 950, 10, 10, true, "Kitinete para estudantes."},
    {3, "Linha 3222-5566", "", "Centro", 8, 1, 2, 0, 0, 0, 0, 0, 0, 0, false, false, false, false, true, false, 80, 0, 10, true, "Linha telefônica comercial."},
    {10, "Rua Hermann Blumenau", "45 sala 3", "Centro", 4, 3, 2, 38, 40, 1, 0, 1, 0, 0, false, true, false, false, true, false, 1700, 5, 10, false, "Retirada para reforma."},
};

// Leases, dated from the first day of the month of creation (M0).
struct DemoLease {
    int property;     // index+1 in kProperties
    int seq;          // lease number within the property
    int tenant;
    int guarantor;    // 0: a deposit instead
    // 40 means the month 40 months before M0.
    int startMonths;  // the lease started this many months before M0 ...
    int startDay;     // ... on this day
    // The end is addMonthsClipped(start, months), e.g. start on the 1st of M0-40 plus 24 months
    // ends on the 1st of M0-16.
    int months;       // contract length
    int payDay;
    // Passed both to the schedule terms and to op_Compet of every version.
    bool currentMonth;
    // 2 means vacated two days after the end date; a vacating date also ends the range of
    // instalments marked paid.
    int vacatedAfterEnd; // -1 while active; else the vacating day, days after the end
    // The second version takes client 24 as guarantor instead of the lease's own.
    int secondVersion;   // > 0: the terms were saved again this many days after the first save
};

// Each (property, seq) pair is one LOCACAO row; the charges below use (1, 2) and (4, 1), so those
// pairs must stay. startDay is used as a calendar day in every start month, so a value above 28
// could give an invalid QDate in a short month.
const DemoLease kLeases[] = {
    {1, 1, 17, 0, 40, 1, 24, 10, true, 2, 0},     // ended; the property was leased again
    {1, 2, 11, 19, 9, 1, 30, 10, false, -1, 0},   // running
    {2, 1, 14, 20, 11, 15, 12, 5, false, -1, 0},  // ends within three months
    {4, 1, 16, 21, 38, 1, 36, 10, true, -1, 0},   // past its end, not vacated
    {6, 1, 18, 22, 7, 10, 12, 10, false, -1, 10}, // two versions
    {13, 1, 12, 23, 11, 1, 30, 5, true, -1, 0},   // running, "Mês corrente"
    {15, 1, 13, 24, 30, 1, 24, 15, false, 3, 0},  // ended; available again
    {16, 1, 15, 19, 5, 20, 30, 20, true, -1, 0},  // running
    {18, 1, 17, 0, 3, 1, 12, 10, false, -1, 0},   // running, with a deposit
    {3, 1, 16, 0, 26, 1, 12, 10, true, 5, 0},     // ended; available again
};

// Wraps a UTF-8 literal for binding; unlike optDate it does not turn an empty literal into a null
// value.
QVariant optText(const char* s) { return QString::fromUtf8(s); }
// An empty literal gives a null QVariant; otherwise the text is parsed as an ISO date, and a
// malformed one yields an invalid QDate.
QVariant optDate(const char* s) { return *s ? QVariant(QDate::fromString(QString::fromLatin1(s), Qt::ISODate)) : QVariant(); }

} // namespace

// Builds the demonstration agency and saves it together with two municipality rows in a single
// AgencyStore::save call, whose result is returned.
bool addDemoAgency(Database& db, QString* error)
{
    AgencyData a;
    a.nome = QStringLiteral("Imobiliária Ponte Hercílio Ltda.");
    a.endereco = QStringLiteral("Rua Felipe Schmidt, 515 sala 801");
    a.bairro = QStringLiteral("Centro");
    a.cidade = QStringLiteral("Florianópolis");
    a.uf = QStringLiteral("SC");
    a.cep = QStringLiteral("88010-001");
    a.cnpj = QStringLiteral("31.857.492/0001-60");
    a.creci = QStringLiteral("J-9876");
    a.telefone = QStringLiteral("(48) 3222-0000");
    a.email = QStringLiteral("contato@pontehercilio.example");
    a.cpfResponsavel = QStringLiteral("714.602.538-17");
    // The city of every demonstration property and a neighbour, with the
    // codes the program ships.
    QVector<AgencyStore::Municipality> rows;
    // Each city gets the code AgencyStore::receitaCode finds for it under SC.
    for (const QString& city : {QStringLiteral("Florianópolis"), QStringLiteral("São José")})
        rows << AgencyStore::Municipality{QStringLiteral("SC"), city, AgencyStore::receitaCode(QStringLiteral("SC"), city)};
    return AgencyStore::save(db, a, rows, error);
}

// Inserts in a fixed order, because later rows refer to earlier ones: users, clients, properties
// with their owner, value, seasonal and sale rows, then leases with versions and schedules, the
// adjustments for the payment screens, buyers' interests, and last the seasonal, sales, agency,
// charges and index demos. It returns false at the first failing statement, and nothing here
// undoes what was inserted before it.
bool addDemoData(Database& db, const QString& passwordHash, QString* error)
{
    // Runs one statement and, on failure, copies the database's last error into *error when the
    // caller gave one.
    auto run = [&](const Sql& s) {
        if (db.exec(s))
            return true;
        if (error)
            *error = db.lastError();
        return false;
    };

    // Users of every type; code 1 (the administrator) is made by the creation itself.
    struct U { int code; const char* name; int type; int priv; const char* street; const char* district; const char* phone; };
    // Every user gets the same password hash; the admission date is the 2nd to the 5th of March
    // 2020 after the user's code, e.g. user 3 on 2020-03-03.
    const U users[] = {
        {2, "Marcelo Tavares", 1, 0, "Rua Bocaiúva, 80", "Centro", "(48) 99101-0202"},
        {3, "Simone Rech", 2, 0, "Rua Lauro Linhares, 35", "Trindade", "(48) 99101-0303"},
        {4, "Jorge Amândio Cardoso", 3, 0, "Av. Beira-Mar Norte, 900", "Agronômica", "(48) 99101-0404"},
        {5, "Priscila Damasceno", 1, 1, "Rua Vitor Konder, 12", "Centro", "(48) 99101-0505"},
    };
    for (const U& u : users)
        if (!run(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, de_endereco, de_bairro, dt_admissao, nu_fone, "
                     "de_Senha, tp_Usuario, cd_Privilegio) VALUES (?,?,?,?,?,?,?,?,?)",
                     {u.code, optText(u.name), optText(u.street), optText(u.district), QDate(2020, 3, u.code),
                      optText(u.phone), passwordHash, u.type, u.priv})))
            return false;

    // Counts the rows, so each client's code is its position in kClients starting at 1.
    int code = 0;
    for (const DemoClient& c : kClients) {
        ++code;
        // Three rows qualify (the two Ltda. firms and the ME), each with civil 5 and an empty rg.
        const bool company = c.civil == 5 && !*c.rg;
        // The spouse's RG is empty and the spouse's birth date null for every client; the
        // commercial address keeps only city and state.
        if (!run(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, de_Nacionalidade, dt_Nascimento, cd_EstadoCivil, "
                     "de_Profissao, de_Rg, de_Cgc, nm_Conjuge, de_RgConjuge, dt_NascConjuge, de_LogRes, nu_LogRes, "
                     "de_BairroRes, de_CidadeRes, cd_UfRes, cd_CepRes, nu_FoneRes, de_LogComl, nu_LogComl, "
                     "de_BairroComl, de_CidadeComl, cd_UfComl, cd_CepComl, nu_FoneComl, de_Observacao) "
                     "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                     {code, optText(c.name), company ? QString() : QStringLiteral("Brasileira"), optDate(c.birth),
                      c.civil, optText(c.profession), optText(c.rg), optText(c.cpf), optText(c.spouse), QString(),
                      QVariant(), optText(c.street), optText(c.number), optText(c.district),
                      QStringLiteral("Florianópolis"), QStringLiteral("SC"), QStringLiteral("88010-000"),
                      optText(c.phone), QString(), QString(), QString(), QStringLiteral("Florianópolis"),
                      QStringLiteral("SC"), QString(), QString(), QStringLiteral(" ")})))
            return false;
    }

    code = 0;
    // code is reset so that property codes also start at 1 and follow kProperties.
    for (const DemoProperty& p : kProperties) {
        ++code;
        // The registration month is 1 + code % 12, which always stays in 1..12: code 11 gives
        // December and code 12 gives January of 2025.
        if (!run(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, de_Cidade, cd_Uf, cd_Cep, "
                     "nu_Fone, dt_Cadastro, tp_Imovel, tp_Finalidade, tp_uso, qt_AreaUtil, qt_AreaTotal, qt_Sala, "
                     "qt_Quarto, qt_Banheiro, qt_Garagem, qt_Suite, op_Churrasq, op_ArCond, op_AreaServ, op_Sacada, "
                     "op_Fone, op_Piscina, de_Observ, vl_Imovel, tx_Bonific, tx_Comissao, cd_SitImovel) "
                     "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                     {code, QString::fromUtf8(p.street) + QLatin1Char(' '), QString::fromUtf8(p.number) + QLatin1Char(' '),
                      QString::fromUtf8(p.district) + QLatin1Char(' '), QStringLiteral("Florianópolis "),
                      QStringLiteral("SC "), QStringLiteral("88000-000 "), QStringLiteral(" "), QDate(2025, 1 + code % 12, 5),
                      p.type, p.purpose, p.use, p.areaUtil, p.areaTotal, p.rooms, p.bedrooms, p.baths, p.garage,
                      p.suites, p.bbq, p.air, p.service, p.balcony, p.phone, p.pool,
                      QString::fromUtf8(p.remarks) + QLatin1Char(' '), p.value, p.bonus, p.commission, p.available})))
            return false;
        // The owner is linked by client code, so owner values must stay within the codes kClients
        // produces.
        if (!run(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)", {p.owner, code})))
            return false;
        // Properties for sale get no rent value; the others store the discounted value and bonus
        // dated like their registration.
        if (p.purpose != 4
            && !run(Sql("INSERT INTO VALOR_IMOVEL (cd_Imovel, dt_Atual, vl_Locacao, tx_Bonific) VALUES (?,?,?,?)",
                        {code, QDate(2025, 1 + code % 12, 5), p.value, p.bonus})))
            return false;
        // Capacity is two per bedroom plus two and the distance is 80 + 10 per code: property 5 (3
        // bedrooms) gets capacity 8, two double beds and distance 130, with register number 105.
        if (p.purpose == 2
            && !run(Sql("INSERT INTO ITEM_TEMPORADA (cd_Imovel, nu_Cadastro, qt_Capacidade, qt_DiasMin, qt_Televisao, "
                        "qt_Ventilador, qt_Camacasal, qt_Camasolteiro, qt_Beliche, qt_Sofacama, qt_Bicama, "
                        "qt_Distancia, vl_DiariaAlta, vl_DiariaMedia, vl_DiariaBaixa, tx_Comissao) "
                        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                        {code, 100 + code, p.bedrooms * 2 + 2, 3, 2, 3, p.bedrooms - 1, 2, 1, 1, 0, 80 + code * 10,
                         p.value, p.value * 0.8, p.value * 0.6, p.commission})))
            return false;
        // Elevator, party room and playground are set only for type 1, the sea view only for odd
        // codes (property 9 has it), and the land area is the total area.
        if (p.purpose == 4
            && !run(Sql("INSERT INTO IMOVEL_VENDA (cd_imovel, exclusivo, sacada, dep_empreg, mobiliado, elevador, "
                        "habite_se, v_mar, s_festas, p_ground, tempo_exclusivo, copa, cozinha, area_terreno, ocupacao, "
                        "entrega, tit_prop, via_const, chaves, hr_visita) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                        {code, true, p.balcony, false, false, p.type == 1, true, code % 2 == 1, p.type == 1,
                         p.type == 1, 6, 1, 1, p.areaTotal, QStringLiteral("Desocupado"), QStringLiteral("Imediata"),
                         QStringLiteral("Escritura pública"), QStringLiteral("Asfalto"), QStringLiteral("Na imobiliária"),
                         QStringLiteral("Seg a sex, 9h às 17h")})))
            return false;
    }

    // Leases with their versions and schedules, made by the rules of the
    // lease screen. Instalments due before this month are paid and passed on.
    const QDate day = today();
    // M0, the first day of the current month; every lease date and the later adjustments are
    // counted from it.
    const QDate m0(day.year(), day.month(), 1);
    for (const DemoLease& l : kLeases) {
        // property is 1-based, hence the minus one.
        const DemoProperty& p = kProperties[l.property - 1];
        // For lease 1 (40, 1, 24, vacated 2): start is the 1st of M0-40, the end the 1st of M0-16,
        // vacating two days later, and that vacating date then bounds the paid instalments.
        const QDate month = m0.addMonths(-l.startMonths);
        const QDate start(month.year(), month.month(), l.startDay);
        const QDate end = addMonthsClipped(start, l.months);
        const QDate vacated = l.vacatedAfterEnd >= 0 ? end.addDays(l.vacatedAfterEnd) : QDate();
        const QDate paidBefore = vacated.isValid() ? vacated : m0;
        // The full rent before the bonus, rounded to cents: 2200 with 10% gives 2444.44; with no
        // bonus it equals value.
        const double full = std::round(p.value / (1.0 - p.bonus / 100.0) * 100) / 100;
        // The property's owner is written as cd_Prop, and dt_Desocup gets the vacating date, left
        // invalid for leases still active.
        if (!run(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop, dt_Desocup)"
                     " VALUES (?,?,?,?,?,?)",
                     {l.property, l.seq, start, l.tenant, p.owner, vacated})))
            return false;

        // The first save a few days before the start; a second one later on.
        QList<QDate> versions{start.addDays(-3)};
        // With secondVersion 10 the versions are dated start-3 and start+7.
        if (l.secondVersion > 0)
            versions << versions.first().addDays(l.secondVersion);
        // Declared outside the version loop, so the rows of a second version continue the
        // numbering after those of the first instead of starting again at 1.
        int sqPagto = 0;
        for (int k = 0; k < versions.size(); ++k) {
            const QDate movto = versions[k];
            // Only the last version is the one in force.
            const bool inForce = k + 1 == versions.size();
            // Guarantor 0 means a deposit of three times the discounted rent: property 18 at 950
            // gives 2850.
            const int guarantor = k == 0 ? l.guarantor : 24;
            const double deposit = guarantor ? 0.0 : p.value * 3;
            const QString guarantee = guarantor ? (k == 0 ? QStringLiteral("Fiança")
                                                          : QStringLiteral("Fiança\nNovo fiador aprovado pelo locador"))
                                                : QStringLiteral("Caução de três aluguéis");
            // Late and termination rates are fixed at 10 and 20; vl_Locacao holds the full rent
            // and vl_Imovel the discounted one.
            if (!run(Sql("INSERT INTO MOV_LOCACAO (cd_Imovel, sq_Locacao, dt_Movto, cd_Fiador, vl_Locacao, vl_Imovel, "
                         "tx_Bonificacao, vl_Caucao, tx_Atraso, tx_Rescisao, dt_DiaPagto, op_Compet, dt_Termino, "
                         "de_Garantia) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                         {l.property, l.seq, movto, guarantor, full, p.value, p.bonus, deposit, 10.0, 20.0, l.payDay,
                          l.currentMonth, end, guarantee})))
                return false;
            // The same terms go into every version, so each version gets the full schedule of due
            // dates.
            const RentSchedule::Terms terms{start, end, l.payDay, l.currentMonth};
            int index = 0;
            for (const QDate& due : RentSchedule::dueDates(terms)) {
                // Payments are recorded on the schedule in force only.
                const bool paid = inForce && due < paidBefore;
                // The owner is shown as paid three days after the due date, unless that day is
                // still in the future, in which case no date is set.
                const QDate ownerDay = due.addDays(3) <= day ? due.addDays(3) : QDate();
                // Administration fee in cents, rounded: 2200 at 10% gives 220.00 and leaves
                // 1980.00 for the owner.
                const double admin = std::round(p.value * p.commission) / 100.0;
                Sql s("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento, cd_Pagtoinq, "
                      "cd_Pagtoprop, dt_DataPgtoRealInq, dt_DataPgtoRealProp, dt_InicioPeriodo, dt_FimPeriodo, "
                      "vl_aluguelInq, vl_aluguelprop, tx_Comissao, vl_Adminprop, vl_Admininq, vl_Iptuinq, vl_Iptu_prop, "
                      "vl_Diversoinq, vl_Diversoprop) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
                const QVariant none;
                // Paid rows get 0 for IPTU and other charges; unpaid rows leave these fields
                // empty.
                const QVariant zero = paid ? QVariant(0) : none;
                // A paid row records the tenant paying two days early and a period running from
                // start + index months to the day before start + index + 1 months: a start on the
                // 15th gives 15 January to 14 February for index 0.
                s.binds = {l.property, l.seq, ++sqPagto, movto, due, paid ? 2 : 0, paid ? QVariant(2) : none,
                           paid ? QVariant(due.addDays(-2)) : none, paid ? QVariant(ownerDay) : none,
                           paid ? QVariant(addMonthsClipped(start, index)) : none,
                           paid ? QVariant(addMonthsClipped(start, index + 1).addDays(-1)) : none,
                           paid ? QVariant(p.value) : none, paid ? QVariant(p.value - admin) : none,
                           paid ? QVariant(p.commission) : none, paid ? QVariant(admin) : none,
                           paid ? QVariant(admin) : none, zero, zero, zero, zero};
                if (!run(s))
                    return false;
                // index restarts for each version, since it numbers the months from the lease
                // start.
                ++index;
            }
        }
    }

    // Every state of the payment screen and of the working lists, in the months
    // before the one of creation: a payment not yet passed on (properties 2 and
    // 16), instalments in arrears (property 6), a late payment of the full rent
    // (property 13) and other-charges rows, passed on (property 1) or not (4).
    {
        const QDate prev = m0.addMonths(-1), before = m0.addMonths(-2);
        // Clears only the passed-on date of last month's instalments, so they show as paid by the
        // tenant but not passed on to the owner.
        if (!run(Sql("UPDATE ALUGUEL SET dt_DataPgtoRealProp = NULL WHERE cd_Imovel IN (2, 16)"
                     " AND dt_Vencimento >= ? AND dt_Vencimento < ?",
                     {prev, m0})))
            return false;
        // From two months before M0 on, every row of property 6 except the other-charges rows
        // (code 3) is reset to unpaid, so these instalments show as in arrears; rows of both
        // versions are touched.
        if (!run(Sql("UPDATE ALUGUEL SET cd_Pagtoinq = 0, cd_Pagtoprop = NULL, dt_DataPgtoRealInq = NULL, "
                     "dt_DataPgtoRealProp = NULL, dt_InicioPeriodo = NULL, dt_FimPeriodo = NULL, vl_aluguelInq = NULL, "
                     "vl_aluguelprop = NULL, vl_Adminprop = NULL, vl_Admininq = NULL "
                     "WHERE cd_Imovel = 6 AND dt_Vencimento >= ? AND cd_Pagtoinq <> 3",
                     {before})))
            return false;
        // Index 12 is property code 13 (2000 with a 10% bonus): the full rent is 2222.22 and the
        // fee round(22222.2)/100 = 222.22, leaving 2000.00 for the owner.
        const DemoProperty& p13 = kProperties[12];
        const double full13 = std::round(p13.value / (1.0 - p13.bonus / 100.0) * 100) / 100;
        const double admin13 = std::round(full13 * p13.commission) / 100.0;
        // Only last month's rows that carry a tenant payment date are changed, i.e. the paid rows
        // of the version in force.
        if (!run(Sql("UPDATE ALUGUEL SET cd_Pagtoinq = 1, cd_Pagtoprop = 1, vl_aluguelInq = ?, vl_aluguelprop = ?, "
                     "vl_Adminprop = ?, vl_Admininq = ?, de_Mensageminq = ? "
                     "WHERE cd_Imovel = 13 AND dt_Vencimento >= ? AND dt_Vencimento < ? AND dt_DataPgtoRealInq IS NOT NULL",
                     {full13, full13 - admin13, admin13, admin13, QStringLiteral("Pago após o vencimento, sem bonificação. "),
                      prev, m0})))
            return false;
        // Other charges on the running leases: the next row number of the
        // lease, on the version in force.
        const char* diversos =
            "INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento, cd_Pagtoinq, cd_Pagtoprop, "
            "dt_DataPgtoRealInq, dt_DataPgtoRealProp, vl_aluguelInq, vl_aluguelprop, tx_Comissao, vl_Adminprop, "
            "vl_Admininq, vl_Iptuinq, vl_Iptu_prop, vl_Diversoinq, vl_Diversoprop, de_Mensageminq, de_Mensagemprop) "
            "VALUES (?,?,(SELECT MAX(A.sq_Pagto) + 1 FROM ALUGUEL A WHERE A.cd_Imovel = ? AND A.sq_Locacao = ?),"
            "(SELECT MAX(M.dt_Movto) FROM MOV_LOCACAO M WHERE M.cd_Imovel = ? AND M.sq_Locacao = ?),?,3,3,?,?,?,?,0,0,0,"
            "?,?,?,?,?,?)";
        // Each charge takes the next sq_Pagto of the lease and the date of its latest version,
        // both found by subqueries at insert time, so two charges on one lease run in turn get
        // consecutive numbers. The tenant pays on the due date, and an empty passedOn leaves the
        // charge not passed on. IPTU is split from the rest: 95.4 with IPTU 95.4 leaves 0 in other
        // charges.
        auto charge = [&](int imovel, int seq, const QDate& due, const QVariant& passedOn, double amount, double iptu,
                          const char* messageInq, const char* messageProp) {
            return run(Sql(diversos, {imovel, seq, imovel, seq, imovel, seq, due, due, passedOn, amount, amount, iptu,
                                      iptu, amount - iptu, amount - iptu, QString::fromUtf8(messageInq),
                                      QString::fromUtf8(messageProp)}));
        };
        const QVariant none;
        // Lease (1, 2) is running and (4, 1) is past its end and not vacated; the third charge
        // falls due on the 3rd of the current month.
        if (!charge(1, 2, prev.addDays(4), prev.addDays(9), 350.0, 0.0, "Condomínio do mês anterior. ",
                    "Condomínio repassado. ")
            || !charge(4, 1, prev.addDays(19), none, 180.0, 0.0, "Conserto do aquecedor. ", " ")
            || !charge(4, 1, m0.addDays(2), none, 95.4, 95.4, "Segunda parcela do IPTU. ", " "))
            return false;
    }

    // Prospective buyers and what they look for.
    struct I { int buyer; int type; int use; double price; const char* place; double bedrooms; bool deed; const char* obs; };
    // Buyers are client codes 25 to 30; place and type are what the buyer looks for.
    const I interests[] = {
        {25, 1, 1, 850000, "Centro", 3, true, "Prefere andar alto."},
        {26, 2, 1, 600000, "Campeche", 3, true, "Quintal para cachorro."},
        {27, 1, 1, 550000, "Estreito", 2, false, ""},
        {28, 6, 3, 400000, "Campeche", 0, true, "Terreno para construir."},
        {29, 4, 2, 300000, "Centro", 0, true, ""},
        {30, 1, 1, 700000, "Trindade", 2, false, "Perto da UFSC."},
    };
    code = 0;
    // Interests are numbered from 1 and dated on the day of October 2026 equal to that number.
    for (const I& i : interests) {
        ++code;
        if (!run(Sql("INSERT INTO INTERESSE_COMPRA (cd_intcompra, cd_interessado, tp_imovel, finalidade, vl_imovel, "
                     "localidade, qd_quartos, esc_publica, obs, dt_interesse) VALUES (?,?,?,?,?,?,?,?,?,?)",
                     {code, i.buyer, i.type, i.use, i.price, optText(i.place), i.bedrooms, i.deed,
                      QString::fromUtf8(i.obs) + QLatin1Char(' '), QDate(2026, 10, code)})))
            return false;
    }
    // The agency's data first: the Pix settings take the agency as it is.
    return addSeasonalDemo(db, today(), error) && addSalesDemoData(db, error) && addDemoAgency(db, error)
        && addChargesDemo(db, error) && addIndexDemo(db, error);
}

// The photos are added only when the data went in, since && stops at the first false.
bool addDemoRegister(Database& db, const QString& passwordHash, const QString& photoFolder, QString* error)
{
    return addDemoData(db, passwordHash, error) && addDemoPhotos(db, photoFolder, error);
}

} // namespace zorva
