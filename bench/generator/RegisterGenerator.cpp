/*
 * Builds a synthetic SQLite register of any size for measurements, using row targets that grow
 * linearly with a scale factor. generateRegister checks its options, creates the file and its
 * schema, and turns off syncing and the journal. It then runs Generator inside one transaction and
 * restores those settings afterwards; on any failure it deletes the file. Generator writes users,
 * clients, properties with everything that hangs on them, and purchase interests, in that order.
 * It binds rows through one prepared Insert per table, which share an IsoDays table of date text.
 * All values come from one Rng seeded from the options, so one seed and scale always give the same
 * register. Errors deep inside are thrown as GenError and become the error text at the top.
 */
#include "generator/RegisterGenerator.h"

#include "data/Database.h"
#include "data/Password.h"
#include "data/Schema.h"
#include "leases/RentSchedule.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace zorva {

// Every count except users is a fixed multiple of the scale. At scale 2 this gives 2000 clients,
// 500 + 140 + 150 + 210 = 1000 properties, 400 leases and 20000 instalments.
RegisterSize registerSizeForScale(int scale)
{
    RegisterSize s;
    // A negative scale is treated as zero, so every scaled count is zero and never negative.
    const int k = std::max(scale, 0);
    s.clients = 1000 * k;
    s.annualProperties = 250 * k;
    s.commercialProperties = 70 * k;
    s.seasonalProperties = 75 * k;
    s.saleProperties = 105 * k;
    // Properties are the sum of the four kinds: at scale 1, 250 + 70 + 75 + 105 = 500.
    s.properties = s.annualProperties + s.commercialProperties + s.seasonalProperties + s.saleProperties;
    s.soldProperties = 10 * k;
    s.leases = 200 * k;
    s.leasedProperties = 160 * k;
    s.instalments = 10000 * k;
    s.otherCharges = 100 * k;
    s.reservations = 200 * k;
    s.interests = 50 * k;
    // Fixed at eight, the number of rows users() writes and checks with its static_assert.
    s.users = 8;
    return s;
}

namespace {

// Thrown inside the generator and turned into the error text at the top.
struct GenError {
    // Message carried to generateRegister's catch, which places it after its own failure prefix.
    QString text;
};

// xoshiro256**: fast, and the same sequence on every platform, which the
// standard library's distributions do not promise.
class Rng {
public:
    // Each of the four state words takes the next SplitMix64 output from the seed, which turns one
    // 64-bit value into a full xoshiro256** state.
    explicit Rng(quint64 seed)
    {
        quint64 x = seed;
        for (auto& w : m_s) {
            x += 0x9E3779B97F4A7C15ULL;
            quint64 z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            w = z ^ (z >> 31);
        }
    }
    // One xoshiro256** step: the output is scrambled from word 1 before the state words are mixed
    // and rotated.
    quint64 next()
    {
        const quint64 result = rotl(m_s[1] * 5, 7) * 9;
        const quint64 t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = rotl(m_s[3], 45);
        return result;
    }
    // 0 .. n-1
    quint64 below(quint64 n) { return n == 0 ? 0 : quint64((unsigned __int128)next() * n >> 64); }
    // a .. b inclusive
    int range(int a, int b) { return b <= a ? a : a + int(below(quint64(b - a) + 1)); }
    // The top 53 bits scaled by 2^-53 give a double in [0, 1); every such value is exact, and 1.0
    // never comes out.
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    // Since unit() is below 1, p of 1 or more is always true and p of 0 or less is never true.
    bool chance(double p) { return unit() < p; }
    // Uniform in [a, b), with b itself never returned.
    double real(double a, double b) { return a + (b - a) * unit(); }
    template <typename T, size_t N>
    const T& pick(const T (&arr)[N]) { return arr[below(N)]; }
    template <typename T>
    const T& pick(const std::vector<T>& v) { return v[below(v.size())]; }
    template <typename T>
    void shuffle(std::vector<T>& v)
    {
        // Fisher–Yates from the back: position i-1 swaps with a uniform index below i, and each
        // step consumes one draw.
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[below(i)]);
    }

private:
    // Callers shift by 7 and 45 only, so neither shift is by 64.
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    quint64 m_s[4];
};

// ISO text of every day from 1900 to 2199, so that a million rows with five
// dates each format none of them.
class IsoDays {
public:
    // Fills about 109,600 entries once per Generator, one for each day from 1900-01-01 to
    // 2199-12-31, indexed by Julian day minus m_first.
    IsoDays()
    {
        m_first = QDate(1900, 1, 1).toJulianDay();
        const qint64 last = QDate(2199, 12, 31).toJulianDay();
        m_text.resize(size_t(last - m_first + 1));
        for (qint64 j = m_first; j <= last; ++j) {
            int y, m, d;
            QDate::fromJulianDay(j).getDate(&y, &m, &d);
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
            // Only the ten date characters are kept, without snprintf's terminator; Insert::date
            // binds them with an explicit length of 10.
            std::copy(buf, buf + 10, m_text[size_t(j - m_first)].begin());
        }
    }
    // Returns a pointer to ten characters that are not null-terminated, valid for as long as the
    // table lives.
    const char* of(const QDate& d) const
    {
        const qint64 i = d.toJulianDay() - m_first;
        // A date outside 1900–2199 aborts the whole generation through GenError.
        if (i < 0 || i >= qint64(m_text.size()))
            throw GenError{QStringLiteral("data fora do intervalo do gerador: %1").arg(d.toString(Qt::ISODate))};
        return m_text[size_t(i)].data();
    }

private:
    qint64 m_first = 0;
    std::vector<std::array<char, 10>> m_text;
};

// One prepared INSERT, bound column by column in the order of its text.
class Insert {
public:
    // The statement is prepared once; a bad SQL text throws at once, before any row is written.
    Insert(sqlite3* h, const IsoDays& days, const char* sql) : m_h(h), m_days(days)
    {
        if (sqlite3_prepare_v2(h, sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw GenError{QString::fromUtf8(sqlite3_errmsg(h))};
    }
    // Finalizes the statement; Generator declares m_days before m_ins, so every Insert goes before
    // the IsoDays it refers to.
    ~Insert() { sqlite3_finalize(m_st); }
    // Not copyable: two copies would finalize the same statement handle.
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    // Each binder first advances m_n, so the first call binds parameter 1, the first in SQLite's
    // numbering. Calls must follow the column order of the SQL text.
    Insert& i(qint64 v) { sqlite3_bind_int64(m_st, ++m_n, v); return *this; }
    Insert& b(bool v) { sqlite3_bind_int(m_st, ++m_n, v ? 1 : 0); return *this; }
    Insert& d(double v) { sqlite3_bind_double(m_st, ++m_n, v); return *this; }
    Insert& null() { sqlite3_bind_null(m_st, ++m_n); return *this; }
    Insert& t(const std::string& s)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because the string is often a temporary
        // that is gone before run().
        sqlite3_bind_text(m_st, ++m_n, s.data(), int(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& t(const char* s) // literals only: bound without a copy
    {
        // SQLITE_STATIC binds the pointer without a copy, so the text must outlive the step; the
        // static name tables and literals do.
        sqlite3_bind_text(m_st, ++m_n, s, -1, SQLITE_STATIC);
        return *this;
    }
    // An invalid QDate binds NULL; this is how optional dates such as a vacating day or a payment
    // day are left empty.
    Insert& date(const QDate& day)
    {
        if (!day.isValid())
            return null();
        // Binds the IsoDays text in place, without a copy.
        sqlite3_bind_text(m_st, ++m_n, m_days.of(day), 10, SQLITE_STATIC);
        return *this;
    }
    void run()
    {
        // The statement is reset and the parameter counter set back to 0 before the result is
        // checked, so a failed row still leaves the statement ready to be bound again.
        const int rc = sqlite3_step(m_st);
        sqlite3_reset(m_st);
        m_n = 0;
        if (rc != SQLITE_DONE)
            throw GenError{QString::fromUtf8(sqlite3_errmsg(m_h))};
        // Counts only rows that were written; rowCounts reports these totals.
        ++m_rows;
    }
    qint64 rows() const { return m_rows; }

private:
    sqlite3* m_h;
    const IsoDays& m_days;
    sqlite3_stmt* m_st = nullptr;
    // Parameter number of the last bind, back to 0 after each run().
    int m_n = 0;
    qint64 m_rows = 0;
};

// Rounds to cents, half away from zero: 1999.999 becomes 2000.0.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "Antônia" is 8 bytes but 7
// characters.
int utf8Length(const std::string& s)
{
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Appends one space; used on many text columns of IMOVEL, ALUGUEL and INTERESSE_COMPRA.
std::string withBlank(const std::string& s) { return s + ' '; }

// n decimal digits, each drawn separately, so a leading zero is possible.
std::string digits(Rng& r, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += char('0' + r.below(10));
    return out;
}

// Taxpayer numbers with valid check digits, as the agency types them.
std::string cpf(Rng& r)
{
    // Nine random digits followed by two mod-11 check digits. For 123456789 the first sum is 210,
    // and 210 % 11 = 1 < 2 gives 0. The second sum, with weights 11..2, is 255, and 255 % 11 = 2
    // gives 9. The result is 123.456.789-09.
    int d[11];
    for (int i = 0; i < 9; ++i)
        d[i] = int(r.below(10));
    for (int k = 9; k <= 10; ++k) {
        int sum = 0;
        for (int i = 0; i < k; ++i)
            sum += d[i] * (k + 1 - i);
        const int rest = sum % 11;
        d[k] = rest < 2 ? 0 : 11 - rest;
    }
    char buf[20];
    std::snprintf(buf, sizeof buf, "%d%d%d.%d%d%d.%d%d%d-%d%d", d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8],
                  d[9], d[10]);
    return buf;
}

std::string cnpj(Rng& r)
{
    int d[14];
    for (int i = 0; i < 8; ++i)
        d[i] = int(r.below(10));
    // The four digits after the first eight are fixed at 0001; the check digits below are computed
    // over them too.
    d[8] = 0, d[9] = 0, d[10] = 0, d[11] = 1;
    static const int w1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += d[i] * w1[i];
    // Same mod-11 rule as cpf(), with the weights of w1 over the first twelve digits; w2 then
    // covers these and the first check digit.
    d[12] = sum % 11 < 2 ? 0 : 11 - sum % 11;
    sum = 0;
    for (int i = 0; i < 13; ++i)
        sum += d[i] * w2[i];
    d[13] = sum % 11 < 2 ? 0 : 11 - sum % 11;
    char buf[24];
    // Written as NN.NNN.NNN/0001-DD.
    std::snprintf(buf, sizeof buf, "%d%d.%d%d%d.%d%d%d/%d%d%d%d-%d%d", d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7],
                  d[8], d[9], d[10], d[11], d[12], d[13]);
    return buf;
}

std::string rg(Rng& r)
{
    // One digit from 1 to 9, then two groups of three, such as 4.072.913.
    return std::to_string(r.range(1, 9)) + "." + digits(r, 3) + "." + digits(r, 3);
}

std::string phone(Rng& r)
{
    // 55% follow the "(48) 3" pattern with seven more digits; the rest follow "(48)9" with eight.
    if (r.chance(0.55))
        return "(48) 3" + digits(r, 3) + "-" + digits(r, 4);
    return "(48)9" + digits(r, 4) + "-" + digits(r, 4);
}

// Always begins with 880, followed by five random digits.
std::string cep(Rng& r) { return "880" + digits(r, 2) + "-" + digits(r, 3); }

// ---- names and places ---------------------------------------------------

const char* const kFemale[] = {
    "Maria", "Ana", "Francisca", "Antônia", "Adriana", "Juliana", "Márcia", "Fernanda", "Patrícia", "Aline",
    "Sandra", "Camila", "Amanda", "Bruna", "Jéssica", "Letícia", "Júlia", "Luciana", "Vanessa", "Mariana",
    "Gabriela", "Vera", "Vitória", "Larissa", "Cláudia", "Beatriz", "Rita", "Luana", "Sônia", "Renata",
    "Eliane", "Josefa", "Simone", "Natália", "Cristiane", "Carla", "Débora", "Rosângela", "Jaqueline", "Rosa",
    "Daniela", "Aparecida", "Marlene", "Terezinha", "Raimunda", "Andréia", "Fabiana", "Lúcia", "Raquel", "Ângela",
    "Rafaela", "Joana", "Luzia", "Elaine", "Daniele", "Regina", "Daiane", "Helena", "Cecília", "Heloísa",
    "Tânia", "Mônica", "Inês", "Conceição", "Luíza", "Lívia", "Isabela", "Gisele", "Priscila", "Solange",
    "Célia", "Irene", "Marta", "Glória", "Sílvia", "Valéria", "Alessandra", "Kátia", "Bárbara", "Lúcia Helena"};
const char* const kMale[] = {
    "José", "João", "Antônio", "Francisco", "Carlos", "Paulo", "Pedro", "Lucas", "Luiz", "Marcos",
    "Luís", "Gabriel", "Rafael", "Daniel", "Marcelo", "Bruno", "Eduardo", "Felipe", "Raimundo", "Rodrigo",
    "Manoel", "Mateus", "André", "Fernando", "Fábio", "Leonardo", "Gustavo", "Guilherme", "Leandro", "Tiago",
    "Anderson", "Ricardo", "Márcio", "Jorge", "Sebastião", "Alexandre", "Roberto", "Edson", "Diego", "Vítor",
    "Sérgio", "Cláudio", "Matheus", "Thiago", "Geraldo", "Adriano", "Luciano", "Júlio", "Renato", "Alex",
    "Vinícius", "Rogério", "Samuel", "Ronaldo", "Mário", "Flávio", "Douglas", "Igor", "Davi", "César",
    "Otávio", "Joaquim", "Osvaldo", "Valmir", "Nélson", "Hélio", "Ângelo", "Inácio", "Estêvão", "Caio",
    "Álvaro", "Rubens", "Wagner", "Jânio", "Osmar", "Irineu", "Aurélio", "Vilmar", "Amauri", "Célio"};

struct Surname {
    const char* name;
    // When set, personName may put it before the surname; a null here means that surname is always
    // written without one.
    const char* connector; // "da", "de", "dos" or null when none reads well
};
// "Ramos da Luz" contains spaces, so a name ending in it gives "Luz" as the last surname.
const Surname kSurnames[] = {
    {"Silva", "da"}, {"Santos", "dos"}, {"Oliveira", "de"}, {"Souza", "de"}, {"Rodrigues", nullptr},
    {"Ferreira", nullptr}, {"Alves", nullptr}, {"Pereira", nullptr}, {"Lima", "de"}, {"Gomes", nullptr},
    {"Costa", "da"}, {"Ribeiro", nullptr}, {"Martins", nullptr}, {"Carvalho", "de"}, {"Almeida", "de"},
    {"Lopes", nullptr}, {"Soares", nullptr}, {"Fernandes", nullptr}, {"Vieira", nullptr}, {"Barbosa", nullptr},
    {"Rocha", "da"}, {"Dias", nullptr}, {"Nascimento", "do"}, {"Andrade", "de"}, {"Moreira", nullptr},
    {"Nunes", nullptr}, {"Marques", nullptr}, {"Machado", nullptr}, {"Mendes", nullptr}, {"Freitas", "de"},
    {"Cardoso", nullptr}, {"Ramos", nullptr}, {"Gonçalves", nullptr}, {"Santana", nullptr}, {"Teixeira", nullptr},
    {"Araújo", nullptr}, {"Conceição", "da"}, {"Magalhães", nullptr}, {"Guimarães", nullptr}, {"Simões", nullptr},
    {"Brandão", nullptr}, {"Falcão", nullptr}, {"Assunção", "da"}, {"Loureiro", nullptr}, {"Peixoto", nullptr},
    {"Damásio", nullptr}, {"Antunes", nullptr}, {"Bittencourt", nullptr}, {"Koerich", nullptr}, {"Schmidt", nullptr},
    {"Müller", nullptr}, {"Hoffmann", nullptr}, {"Schneider", nullptr}, {"Zimmermann", nullptr}, {"Becker", nullptr},
    {"Vargas", nullptr}, {"Medeiros", nullptr}, {"Amorim", nullptr}, {"Cunha", "da"}, {"Fonseca", "da"},
    {"Luz", "da"}, {"Rosa", "da"}, {"Cruz", "da"}, {"Reis", "dos"}, {"Anjos", "dos"}, {"Passos", "dos"},
    {"Prazeres", "dos"}, {"Sá", "de"}, {"D'Ávila", nullptr}, {"D'Almeida", nullptr}, {"D'Oliveira", nullptr},
    {"Sant'Anna", nullptr}, {"D'Agostini", nullptr}, {"D'Ambrósio", nullptr}, {"Estrela", nullptr},
    {"Fagundes", nullptr}, {"Cavalcanti", nullptr}, {"Monteiro", nullptr}, {"Pinheiro", nullptr}, {"Siqueira", nullptr},
    {"Bastos", nullptr}, {"Campos", nullptr}, {"Castro", "de"}, {"Coelho", nullptr}, {"Cordeiro", nullptr},
    {"Duarte", nullptr}, {"Leão", nullptr}, {"Macedo", nullptr}, {"Matos", nullptr}, {"Moura", nullptr},
    {"Neves", nullptr}, {"Paiva", nullptr}, {"Prado", "do"}, {"Quadros", nullptr}, {"Queiroz", nullptr},
    {"Rezende", nullptr}, {"Sampaio", nullptr}, {"Tavares", nullptr}, {"Valente", nullptr}, {"Xavier", nullptr},
    {"Zanella", nullptr}, {"Boing", nullptr}, {"Philippi", nullptr}, {"Ramos da Luz", nullptr}, {"Böell", nullptr}};

const char* const kDistricts[] = {
    "Centro", "Trindade", "Agronômica", "Itacorubi", "Córrego Grande", "Santa Mônica", "Pantanal", "Carvoeira",
    "Saco dos Limões", "Coqueiros", "Estreito", "Capoeiras", "Abraão", "Balneário", "Itaguaçu", "Bom Abrigo",
    "Jardim Atlântico", "Canto", "José Mendes", "Monte Verde", "Saco Grande", "João Paulo", "Cacupé",
    "Lagoa da Conceição", "Rio Tavares", "Campeche", "Carianos", "Tapera", "Ribeirão da Ilha", "Ratones",
    "Vargem Grande", "Santinho", "Ingleses", "Canasvieiras", "Jurerê", "Ponta das Canas", "Barra da Lagoa",
    "Armação", "Pântano do Sul", "Costa de Cima"};
// Where seasonal properties lie: the beaches.
const char* const kBeachDistricts[] = {
    "Canasvieiras", "Ingleses", "Jurerê", "Jurerê Internacional", "Ponta das Canas", "Santinho", "Barra da Lagoa",
    "Campeche", "Armação", "Pântano do Sul", "Lagoa da Conceição", "Daniela", "Cachoeira", "Praia Brava",
    "Matadeiro", "Joaquina"};
// Places a buyer types (at most 14 characters).
const char* const kPlaces[] = {
    "Centro", "Trindade", "Agronômica", "Itacorubi", "Coqueiros", "Estreito", "Campeche", "Ingleses",
    "Canasvieiras", "Jurerê", "Lagoa", "Santa Mônica", "Carvoeira", "Abraão", "Capoeiras", "Saco Grande",
    "Rio Tavares", "Continente", "Norte da Ilha", "Sul da Ilha", "Beira-Mar"};
// Streets for non-seasonal properties and for client and user addresses; kBeachStreets serves only
// seasonal properties.
const char* const kStreets[] = {
    "Rua Felipe Schmidt", "Rua Conselheiro Mafra", "Rua Trajano", "Rua Tenente Silveira", "Rua Deodoro",
    "Avenida Hercílio Luz", "Rua Bocaiúva", "Rua Esteves Júnior", "Rua Almirante Lamego", "Avenida Rio Branco",
    "Rua Álvaro de Carvalho", "Rua Saldanha Marinho", "Rua Visconde de Ouro Preto", "Rua Crispim Mira",
    "Avenida Mauro Ramos", "Rua Frei Caneca", "Rua Lauro Linhares", "Rua Deputado Antônio Edu Vieira",
    "Rua Delfino Conti", "Rua Capitão Romualdo de Barros", "Rua João Pio Duarte Silva", "Rua Admar Gonzaga",
    "Avenida Madre Benvenuta", "Rua Joe Collaço", "Rua Professor Egídio Ferreira", "Rua Santos Saraiva",
    "Rua General Liberato Bittencourt", "Avenida Santa Catarina", "Rua Desembargador Pedro Silva",
    "Avenida Beira-Mar Norte", "Rua Presidente Coutinho", "Rua Jerônimo Coelho", "Rua Vidal Ramos",
    "Rua Hermann Blumenau", "Rua Anita Garibaldi", "Rua Fernando Machado", "Rua Arcipreste Paiva",
    "Rua Padre Roma", "Rua Dom Jaime Câmara", "Rua Irmã Benwarda", "Rua Victor Konder", "Rua Ferreira Lima",
    "Rua Antônio Dib Mussi", "Rua Bulcão Viana", "Rua Lauro Müller", "Avenida Jornalista Rubens de Arruda Ramos",
    "Servidão dos Lageanos", "Servidão Maria Luíza", "Rua Manoel Severino de Oliveira", "Rua Laurindo Januário da Silveira",
    "Rua Pau de Canela", "Rua João Henrique Gonçalves", "Rua Jacó D'Ávila", "Rua Acácio Sant'Anna"};
const char* const kBeachStreets[] = {
    "Avenida das Rendeiras", "Rodovia SC-401", "Rodovia SC-403", "Rodovia SC-406", "Avenida Luiz Boiteux Piazza",
    "Rua das Gaivotas", "Rua Dom João Becker", "Avenida Campeche", "Avenida Pequeno Príncipe",
    "Rua Jornalista Manoel de Menezes", "Avenida dos Búzios", "Avenida das Nações", "Rua dos Pescadores",
    "Rua das Algas", "Servidão dos Coqueiros", "Rua Graciliano Manoel Gomes", "Rua Intendente João Nunes Vieira",
    "Rua Tertuliano Brito Xavier", "Avenida Prefeito Acácio Garibaldi São Thiago", "Rua do Marisco"};
const char* const kProfessions[] = {
    "Advogado", "Médica", "Engenheiro civil", "Professora", "Comerciante", "Funcionário público", "Aposentado",
    "Aposentada", "Empresário", "Contador", "Dentista", "Enfermeira", "Arquiteta", "Analista de sistemas",
    "Bancário", "Vendedor", "Servidora pública", "Psicóloga", "Jornalista", "Motorista", "Estudante",
    "Pescador", "Corretor de imóveis", "Farmacêutica", "Administrador", "Economista", "Autônomo", "Do lar",
    "Militar", "Veterinária", "Músico", "Técnico em eletrônica", "Professor universitário", "Secretária",
    "Representante comercial", "Cabeleireira", "Fisioterapeuta", "Garçom", "Mecânico", "Nutricionista"};
const char* const kNationalities[] = {"Argentina", "Uruguaia", "Portuguesa", "Italiana", "Alemã", "Paraguaia",
                                      "Chilena", "Espanhola"};
// São José appears twice, so it is drawn twice as often as each other city.
const char* const kOtherCities[][2] = {{"São José", "SC"}, {"São José", "SC"}, {"Palhoça", "SC"},
                                       {"Biguaçu", "SC"}, {"Porto Alegre", "RS"}, {"Curitiba", "PR"},
                                       {"São Paulo", "SP"}, {"Blumenau", "SC"}, {"Joinville", "SC"},
                                       {"Lages", "SC"}, {"Criciúma", "SC"}, {"Buenos Aires", "BA"}};
const char* const kClientRemarks[] = {
    "Prefere contato por telefone", "Cliente desde 1998", "Indicação do Sr. Osvaldo", "Não ligar após as 20h",
    "Procurador: filho, ver pasta", "Mora no exterior, contato por e-mail", "Possui outros imóveis na Trindade",
    "Pagamentos sempre em dia", "Enviar correspondência para o endereço comercial", "Viúva do Sr. João D'Ávila"};
const char* const kPropertyRemarks[] = {
    "Chaves na portaria", "Aceita animais", "Vista para a Beira-Mar", "Condomínio com piscina e salão de festas",
    "Próximo à UFSC", "Reformado em 2019", "Não aceita fiador de fora do estado", "Pintura nova",
    "Vaga de garagem coberta", "Imóvel de esquina", "Próximo ao terminal de ônibus", "Sol da manhã"};
// Compared by address in planLeases: only entry 1 gives a lease a deposit.
const char* const kGuarantees[] = {
    "Fiador com imóvel quitado em Florianópolis\nMatrícula no 1º Registro de Imóveis",
    "Caução de três aluguéis", "Seguro fiança", "Fiador com renda comprovada\nContracheque e declaração de IR",
    "Título de capitalização", "Dois fiadores proprietários"};
const char* const kTenantMessages[] = {"Pago em dinheiro", "Pago com cheque", "Depósito bancário",
                                       "Pagamento com atraso - multa cobrada", "Referente ao condomínio do mês",
                                       "Inclui taxa de água"};
const char* const kOwnerMessages[] = {"Depósito em conta", "Retido conserto da torneira", "Transferência bancária",
                                      "Pago ao procurador", "Descontada taxa de vistoria"};
// Compared by address in otherCharge: only entry 0 is treated as a tax charge and gets a number
// added.
const char* const kChargeMessages[] = {"IPTU - parcela", "Taxa de condomínio", "Conserto do aquecedor",
                                       "Conta de água", "Taxa de lixo", "Pintura na desocupação",
                                       "Troca de fechadura", "Seguro incêndio"};

std::string firstName(Rng& r, bool female) { return female ? r.pick(kFemale) : r.pick(kMale); }

// A second first name is added 30% of the time, and only when it differs and neither name has a
// space. Surname a takes its connector 25% of the time when it has one. Surname b follows 60% of
// the time when it differs from a. The last word becomes lastSurname, so "Ana Maria da Silva
// Costa" gives "Costa".
std::string personName(Rng& r, bool female, std::string* lastSurname = nullptr)
{
    std::string name = firstName(r, female);
    if (r.chance(0.3)) {
        const std::string second = firstName(r, female);
        if (second != name && second.find(' ') == std::string::npos && name.find(' ') == std::string::npos)
            name += " " + second;
    }
    const Surname& a = r.pick(kSurnames);
    const Surname& b = r.pick(kSurnames);
    if (r.chance(0.25) && a.connector)
        name += std::string(" ") + a.connector + " " + a.name;
    else
        name += std::string(" ") + a.name;
    if (r.chance(0.6) && std::string(a.name) != b.name)
        name += std::string(" ") + b.name;
    if (lastSurname)
        *lastSurname = name.substr(name.rfind(' ') + 1);
    return name;
}

// One of six patterns, drawn uniformly; b is drawn even when the pattern does not use it, so every
// call consumes the same number of draws.
std::string companyName(Rng& r)
{
    const std::string a = r.pick(kSurnames).name;
    const std::string b = r.pick(kSurnames).name;
    switch (r.below(6)) {
    case 0: return a + " & " + b + " Comércio Ltda.";
    case 1: return "Construtora " + a + " Ltda.";
    case 2: return a + " Empreendimentos Imobiliários S.A.";
    case 3: return "Padaria e Confeitaria " + a + " Ltda.";
    case 4: return "Clínica Odontológica " + a + " Ltda.";
    default: return "Transportes " + a + " " + b + " Ltda. ME";
    }
}

// Drops whole trailing words until the text fits: "Maria da Silva Santos" with a limit of 14
// becomes "Maria da Silva". Text that is still too long with no usable space is cut at a character
// boundary instead.
std::string fitText(std::string s, int maxChars)
{
    while (utf8Length(s) > maxChars) {
        const size_t cut = s.rfind(' ');
        if (cut == std::string::npos || cut == 0) {
            // No word boundary left: cut at a character boundary.
            size_t i = s.size();
            // Shrinks the byte length until the prefix has at most maxChars characters; this runs
            // only while the text is too long, so i ends below s.size().
            while (i > 0 && utf8Length(s.substr(0, i)) > maxChars)
                --i;
            // Steps back off UTF-8 continuation bytes, so a multi-byte character is never split in
            // two.
            while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
                --i;
            s.resize(i);
            break;
        }
        s.resize(cut);
    }
    return s;
}

// ---- plans of leases -------------------------------------------------------

struct VersionPlan {
    // The day this version was entered; never after today.
    QDate movto;
    // End of this version's schedule: the lease start plus months plus twelve months per earlier
    // version.
    QDate end;
    int guarantor = 0;
    double fullRent = 0;    // vl_Locacao
    // fullRent less the lease's bonus percentage, to the cent.
    double bonusRent = 0;   // vl_Imovel
    // Three full rents when the lease uses the deposit guarantee, else 0.
    double deposit = 0;
};

struct LeasePlan {
    int seq = 0;
    QDate start;
    // Invalid while the lease is active; when it is bound, this invalid date becomes NULL in
    // dt_Desocup.
    QDate vacated; // invalid while active
    int tenant = 0;
    // Percentage taken off the full rent; it is the property's bonus for every lease of that
    // property.
    double bonusRate = 0;
    double lateFine = 0;
    double endFine = 0;
    // Due day of the month, at most 28.
    int payDay = 10;
    bool currentMonth = true;
    // Only an active lease can be one; its latest due instalments are left unpaid.
    bool badPayer = false;
    const char* guarantee = nullptr;
    std::vector<VersionPlan> versions;
};

// One schedule row: its sq_Pagto number, unique within the lease, and its due date.
struct Instalment {
    int seq;
    QDate due;
};

class Generator {
public:
    // The size comes from the scale, and the password hash is bound as is into every user row.
    Generator(sqlite3* h, const GeneratorOptions& o, const QString& passwordHash)
        : m_h(h), m_rng(o.seed), m_opt(o), m_size(registerSizeForScale(o.scale)), m_today(o.today),
          m_hash(passwordHash.toStdString())
    {
    }

    // The order matters twice. properties() sells through brokers that users() collects. Every
    // step draws from the one Rng, so moving a call changes every value generated after it.
    void run()
    {
        prepare();
        users();
        clients();
        properties();
        interests();
    }

    // Rows written per table, taken from each prepared Insert.
    QMap<QString, qint64> rowCounts() const
    {
        QMap<QString, qint64> out;
        for (const auto& [name, stmt] : m_ins)
            out[QString::fromStdString(name)] += stmt->rows();
        return out;
    }

private:
    // at() throws std::out_of_range for a table that was never prepared; generateRegister catches
    // it as a std::exception.
    Insert& ins(const char* table) { return *m_ins.at(table); }

    // One prepared statement per table. The builders below bind their values in exactly this
    // column order, and a missing or extra bind shifts every later column.
    void prepare()
    {
        auto add = [&](const char* table, const char* sql) {
            m_ins[table] = std::make_unique<Insert>(m_h, m_days, sql);
        };
        add("USUARIO", "INSERT INTO USUARIO (cd_Usuario, nm_Usuario, de_endereco, de_bairro, dt_admissao, nu_fone, "
                       "de_Senha, tp_Usuario, cd_Privilegio) VALUES (?,?,?,?,?,?,?,?,?)");
        add("CLIENTE", "INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, de_Nacionalidade, dt_Nascimento, cd_EstadoCivil, "
                       "de_Profissao, de_Rg, de_Cgc, nm_Conjuge, de_RgConjuge, dt_NascConjuge, "
                       "de_LogRes, nu_LogRes, de_BairroRes, de_CidadeRes, cd_UfRes, cd_CepRes, nu_FoneRes, "
                       "de_LogComl, nu_LogComl, de_BairroComl, de_CidadeComl, cd_UfComl, cd_CepComl, nu_FoneComl, "
                       "de_Observacao) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        add("IMOVEL", "INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, de_Cidade, cd_Uf, cd_Cep, "
                      "nu_Fone, dt_Cadastro, tp_Imovel, tp_Finalidade, tp_uso, qt_AreaUtil, qt_AreaTotal, qt_Sala, "
                      "qt_Quarto, qt_Banheiro, qt_Garagem, qt_Suite, op_Churrasq, op_ArCond, op_AreaServ, op_Sacada, "
                      "op_Fone, op_Piscina, de_Observ, vl_Imovel, tx_Bonific, tx_Comissao, cd_SitImovel) "
                      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        add("PROPRIETARIO_IMOVEL", "INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?,?)");
        add("VALOR_IMOVEL",
            "INSERT INTO VALOR_IMOVEL (cd_Imovel, dt_Atual, vl_Locacao, tx_Bonific) VALUES (?,?,?,?)");
        add("ITEM_TEMPORADA",
            "INSERT INTO ITEM_TEMPORADA (cd_Imovel, nu_Cadastro, qt_Capacidade, qt_DiasMin, qt_Televisao, "
            "qt_Ventilador, qt_Camacasal, qt_Camasolteiro, qt_Beliche, qt_Sofacama, qt_Bicama, qt_Distancia, "
            "vl_DiariaAlta, vl_DiariaMedia, vl_DiariaBaixa, tx_Comissao) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        add("IMOVEL_VENDA",
            "INSERT INTO IMOVEL_VENDA (cd_imovel, exclusivo, sacada, dep_empreg, mobiliado, elevador, habite_se, "
            "v_mar, s_festas, p_ground, tempo_exclusivo, copa, cozinha, area_terreno, ocupacao, entrega, tit_prop, "
            "via_const, chaves, hr_visita) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        add("FOTO", "INSERT INTO FOTO (cd_imovelfoto, cd_imovel, foto) VALUES (?,?,?)");
        add("LOCACAO", "INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop, dt_Desocup) "
                       "VALUES (?,?,?,?,?,?)");
        add("MOV_LOCACAO",
            "INSERT INTO MOV_LOCACAO (cd_Imovel, sq_Locacao, dt_Movto, cd_Fiador, vl_Locacao, vl_Imovel, "
            "tx_Bonificacao, vl_Caucao, tx_Atraso, tx_Rescisao, dt_DiaPagto, op_Compet, dt_Termino, de_Garantia) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        add("ALUGUEL", "INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento, cd_Pagtoinq, "
                       "cd_Pagtoprop, dt_DataPgtoRealInq, dt_DataPgtoRealProp, dt_InicioPeriodo, dt_FimPeriodo, "
                       "vl_aluguelInq, vl_aluguelprop, tx_Comissao, vl_Adminprop, vl_Admininq, vl_Iptuinq, "
                       "vl_Iptu_prop, vl_Diversoinq, vl_Diversoprop, de_Mensageminq, de_Mensagemprop) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        add("RES_TEMPORADA",
            "INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto, cd_Cliente, nm_Cliente, "
            "nu_Fone, dt_Movto, tp_Diaria, qt_Dias, vl_Diaria, vl_Total) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        add("VENDAS", "INSERT INTO VENDAS (cd_imovel, dt_venda, cd_proprietario, cd_comprador, cd_fiador, cd_corretor, "
                      "vl_venda, de_obs) VALUES (?,?,?,?,?,?,?,?)");
        add("INTERESSE_COMPRA",
            "INSERT INTO INTERESSE_COMPRA (cd_intcompra, cd_interessado, tp_imovel, finalidade, vl_imovel, "
            "localidade, qd_quartos, esc_publica, obs, dt_interesse) VALUES (?,?,?,?,?,?,?,?,?,?)");
    }

    // Today minus a uniform lo..hi days, both inclusive.
    QDate daysBefore(int lo, int hi) { return m_today.addDays(-m_rng.range(lo, hi)); }

    // ---- users -------------------------------------------------------------

    void users()
    {
        struct U {
            const char* name;
            int type, privilege;
        };
        // Every type, and a consult-only user of the types that have one.
        static const U list[] = {{"Administrador do Sistema", 4, 0}, {"Marcos Antônio Schmidt", 1, 0},
                                 {"Luíza Helena D'Ávila", 1, 0},     {"Rogério Koerich", 1, 1},
                                 {"Cláudia Regina Souza", 2, 0},     {"Patrícia Sant'Anna", 2, 1},
                                 {"Fernando José Bittencourt", 3, 0}, {"Juliana Müller", 4, 1}};
        // Ties the list to m_size.users; the codes written are 1 to 8, in list order.
        static_assert(std::size(list) == 8);
        int code = 0;
        for (const U& u : list) {
            ++code;
            ins("USUARIO")
                .i(code)
                .t(u.name)
                .t(std::string(m_rng.pick(kStreets)) + ", " + std::to_string(m_rng.range(10, 2000)))
                .t(m_rng.pick(kDistricts))
                .date(daysBefore(200, 9000))
                .t(phone(m_rng))
                .t(m_hash)
                .i(u.type)
                .i(u.privilege)
                .run();
            // Types 1 and 3 are the brokers a sale can name; in this list those are codes 2, 3, 4
            // and 7, so m_brokers is never empty.
            if (u.type == 1 || u.type == 3)
                m_brokers.push_back(code);
        }
    }

    // ---- clients -----------------------------------------------------------

    void clients()
    {
        const int n = m_size.clients;
        for (int code = 1; code <= n; ++code) {
            // About 4% of clients are companies. Companies get no birthday, profession, RG or
            // spouse, and get a CNPJ in place of a CPF.
            const bool company = m_rng.chance(0.04);
            const bool female = m_rng.chance(0.5);
            std::string surname;
            const std::string name = company ? fitText(companyName(m_rng), 50)
                                             : fitText(personName(m_rng, female, &surname), 50);
            // Marital code 1 is drawn a third of the time, and it is the only code that gets
            // spouse columns filled.
            const int marital = company ? 0 : int(m_rng.pick({0, 1, 1, 1, 2, 2, 3, 4, 5}));
            Insert& c = ins("CLIENTE");
            c.i(code).t(name);
            c.t(company || !m_rng.chance(0.04) ? "Brasileira" : m_rng.pick(kNationalities));
            // Birthdays fall between 18 and 85 years of 365 days before the reference day.
            c.date(company ? QDate() : daysBefore(18 * 365, 85 * 365));
            c.i(marital);
            c.t(company ? "" : m_rng.pick(kProfessions));
            c.t(company ? "" : rg(m_rng));
            c.t(company ? cnpj(m_rng) : cpf(m_rng));
            if (marital == 1) {
                // The spouse gets a first name of the other sex, a random surname, and the
                // client's own last surname, fitted to 50 characters.
                c.t(fitText(firstName(m_rng, !female) + " " + m_rng.pick(kSurnames).name + " " + surname, 50));
                c.t(rg(m_rng));
                c.date(daysBefore(20 * 365, 80 * 365));
            } else {
                // Three binds even when there is no spouse, so the parameter count stays in step
                // with the SQL.
                c.t("").t("").null();
            }
            // Home address: mostly in the city, some owners live elsewhere.
            const bool local = m_rng.chance(0.85);
            // Drawn for every client, local or not, so the number of draws does not depend on
            // where the client lives.
            const char* const* other = m_rng.pick(kOtherCities);
            c.t(m_rng.pick(kStreets));
            // 40% of home numbers carry an apartment from 101 to 1204.
            c.t(std::to_string(m_rng.range(1, 3000)) + (m_rng.chance(0.4) ? " ap. " + std::to_string(m_rng.range(101, 1204)) : ""));
            // Clients who live elsewhere get "Centro" as their district.
            c.t(local ? m_rng.pick(kDistricts) : "Centro");
            c.t(local ? "Florianópolis" : other[0]);
            c.t(local ? "SC" : other[1]);
            c.t(cep(m_rng));
            c.t(phone(m_rng));
            // Business address: often left empty; city and state keep the defaults.
            if (m_rng.chance(0.35)) {
                c.t(m_rng.pick(kStreets));
                c.t(std::to_string(m_rng.range(1, 2500)) + " sala " + std::to_string(m_rng.range(101, 1510)));
                c.t(m_rng.pick(kDistricts));
                c.t("Florianópolis").t("SC").t(cep(m_rng)).t(phone(m_rng));
            } else {
                c.t("").t("").t("").t("Florianópolis").t("SC").t("").t("");
            }
            c.t(m_rng.chance(0.1) ? m_rng.pick(kClientRemarks) : "");
            // 26 values bound in all, matching the CLIENTE statement.
            c.run();
        }
    }

    // ---- properties and everything that hangs on them ----------------------

    int randomClient() { return int(m_rng.below(quint64(m_size.clients))) + 1; }
    // Owners come from the first part of the register, so that many own several properties.
    int randomOwner() { return int(m_rng.below(quint64(std::max(1, m_size.clients * 2 / 5)))) + 1; }
    // Draws until the code is not in avoid; callers pass at most a few codes against at least a
    // thousand clients.
    int clientOtherThan(const std::vector<int>& avoid)
    {
        for (;;) {
            const int c = randomClient();
            if (std::find(avoid.begin(), avoid.end(), c) == avoid.end())
                return c;
        }
    }

    // Assigns each property a purpose from exact counts and then shuffles, so the four kinds are
    // mixed over the codes. Sold properties are then picked from the annual ones only, and leases
    // go to annual-but-unsold and commercial properties.
    void properties()
    {
        const int n = m_size.properties;
        std::vector<int> purpose;
        purpose.reserve(size_t(n));
        purpose.insert(purpose.end(), size_t(m_size.annualProperties), 1);
        purpose.insert(purpose.end(), size_t(m_size.commercialProperties), 3);
        purpose.insert(purpose.end(), size_t(m_size.seasonalProperties), 2);
        purpose.insert(purpose.end(), size_t(m_size.saleProperties), 4);
        m_rng.shuffle(purpose);

        std::vector<int> annual, leasable, seasonal;
        for (int i = 0; i < n; ++i) {
            if (purpose[size_t(i)] == 1)
                annual.push_back(i);
            if (purpose[size_t(i)] == 2)
                seasonal.push_back(i);
        }
        m_rng.shuffle(annual);
        std::vector<char> sold(size_t(n), 0);
        // The first soldProperties annual properties after the shuffle are sold; there are at most
        // as many as annual properties exist.
        for (int k = 0; k < m_size.soldProperties && k < int(annual.size()); ++k)
            sold[size_t(annual[size_t(k)])] = 1;
        for (int i = 0; i < n; ++i)
            if ((purpose[size_t(i)] == 1 && !sold[size_t(i)]) || purpose[size_t(i)] == 3)
                leasable.push_back(i);
        m_rng.shuffle(leasable);

        // Leases per property: one on each leased property, the rest as earlier
        // leases of some of them (at most three per property).
        std::vector<int> leaseCount(size_t(n), 0);
        // At scale 1 this is 160 leased properties, each of which starts with one lease.
        const int leased = std::min<int>(m_size.leasedProperties, int(leasable.size()));
        for (int k = 0; k < leased; ++k)
            leaseCount[size_t(leasable[size_t(k)])] = 1;
        // The leases beyond one per property become earlier leases of random leased properties,
        // capped at three each. At scale 1 that is 200 − 160 = 40 extra leases over 160
        // properties. The loop redraws whenever it hits a property that is already full.
        int extra = leased > 0 ? m_size.leases - leased : 0;
        while (extra > 0) {
            const int p = leasable[size_t(m_rng.below(quint64(leased)))];
            if (leaseCount[size_t(p)] < 3) {
                ++leaseCount[size_t(p)];
                --extra;
            }
        }
        // These counters are shared by planLeases and chargesFor while properties are written in
        // code order.
        m_leasesLeft = m_size.leases;
        m_instalmentsLeft = m_size.instalments;
        m_leasesToVisit = m_size.leases;
        // At scale 1, 100 % 200 = 100, so chargesFor gives one charge to exactly 100 of the 200
        // leases.
        m_chargeRemainder = m_size.leases > 0 ? m_size.otherCharges % m_size.leases : 0;

        std::vector<int> reservations(size_t(n), 0);
        // Each reservation lands on a uniformly drawn seasonal property; with none, no
        // reservations are written.
        for (int k = 0; k < m_size.reservations && !seasonal.empty(); ++k)
            ++reservations[size_t(m_rng.pick(seasonal))];

        // Codes run from 1 to n, and each property's dependent rows are written right after it.
        for (int i = 0; i < n; ++i)
            property(i + 1, purpose[size_t(i)], sold[size_t(i)] != 0, leaseCount[size_t(i)], reservations[size_t(i)]);
    }

    // Everything about one property, written in order of its code.
    void property(int code, int purpose, bool sold, int leases, int reservations)
    {
        // Owners: one, sometimes a couple.
        std::vector<int> owners{randomOwner()};
        // 10% of properties try for a second owner, and it is kept only when it differs from the
        // first.
        if (m_rng.chance(0.1)) {
            const int second = randomOwner();
            if (second != owners[0])
                owners.push_back(second);
        }

        // Kind and size.
        int type = 1, use = 1;
        switch (purpose) {
        case 1: type = m_rng.pick({1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3}); use = m_rng.chance(0.9) ? 1 : 3; break;
        case 2: type = m_rng.pick({1, 2}); use = 1; break;
        case 3: type = m_rng.pick({4, 4, 4, 4, 4, 5, 5, 5, 5, 7, 7, 8}); use = m_rng.chance(0.8) ? 2 : 3; break;
        default: type = m_rng.pick({1, 1, 1, 1, 2, 2, 2, 6, 6, 4, 5}); use = type >= 4 ? 2 : 1; break;
        }
        const bool land = type == 6, line = type == 8, shop = type == 4 || type == 5 || type == 7;
        // Zero bedrooms for land, phone lines and shops, and one for type 3; homes otherwise draw
        // from 1 to 5, weighted toward 2 and 3.
        const int bedrooms = land || line || shop ? 0 : type == 3 ? 1 : m_rng.pick({1, 2, 2, 2, 3, 3, 3, 4, 5});
        const int rooms = land || line ? 0 : shop ? m_rng.range(1, 3) : m_rng.range(1, 2);
        // Homes get at least one bathroom: as many as the bedrooms, or one fewer.
        const int baths = land || line ? 0 : shop ? 1 : std::max(1, bedrooms - int(m_rng.below(2)));
        const int garage = land || line ? 0 : m_rng.pick({0, 1, 1, 1, 2, 2, 3});
        // Suites are at most two, and fewer than the bedrooms.
        const int suites = bedrooms > 1 ? m_rng.range(0, std::min(2, bedrooms - 1)) : 0;
        // A home's area is 25 plus 28 per bedroom plus 0–60, so two bedrooms give 81 to 141.
        const double area = land ? m_rng.range(300, 1200) : line ? 0 : shop ? m_rng.range(25, 600)
                                                                     : 25 + bedrooms * 28 + m_rng.range(0, 60);
        // Built properties have a total area of 1.1 to 1.5 times the useful area; land and lines
        // use the same figure for both.
        const double areaTotal = land || line ? area : round2(area * m_rng.real(1.1, 1.5));

        const bool beach = purpose == 2;
        const std::string district = beach ? m_rng.pick(kBeachDistricts) : m_rng.pick(kDistricts);
        const std::string street = beach ? m_rng.pick(kBeachStreets) : m_rng.pick(kStreets);
        // 3% have no street number.
        std::string number = m_rng.chance(0.03) ? std::string("s/n") : std::to_string(m_rng.range(1, 4000));
        // An apartment number is a floor, a 0 and a unit: floor 12 and unit 3 give "ap. 1203".
        if (type == 1)
            number += " ap. " + std::to_string(m_rng.range(1, 15)) + "0" + std::to_string(m_rng.range(1, 8));
        else if (type == 4)
            number += " sala " + std::to_string(m_rng.range(1, 14)) + "0" + std::to_string(m_rng.range(1, 9));
        else if (type == 5)
            number += " loja " + std::to_string(m_rng.range(1, 12));
        else if (type == 8)
            number = "Linha " + phone(m_rng);

        // Today's contractual rent, in tens of reais, and the terms offered.
        const int premium = beach ? 400 : m_rng.pick({0, 0, 100, 200, 300, 500, 800});
        // Lines rent for 40 to 120. Shops rent for area times 35–70, rounded to tens. Homes rent
        // for 600 plus 550 per bedroom plus the premium plus 0–400: two bedrooms with no premium
        // and a zero draw give 1700.
        double rent = line ? m_rng.range(4, 12) * 10
                    : shop ? std::round(area * m_rng.real(35, 70) / 10) * 10
                           : 600 + bedrooms * 550 + premium + m_rng.range(0, 40) * 10;
        // Commercial properties offer a bonus of 0, 5 or 10%; the others lean toward 10%.
        const double bonus = purpose == 3 ? m_rng.pick({0.0, 5.0, 10.0}) : m_rng.pick({0.0, 5.0, 10.0, 10.0, 10.0, 15.0, 20.0});
        const double commission = m_rng.pick({6.0, 8.0, 10.0, 10.0, 10.0, 12.0});
        const double price = land ? m_rng.range(120, 900) * 1000.0
                                  : shop ? m_rng.range(150, 1500) * 1000.0
                                         : (180 + bedrooms * 140 + premium / 2 + m_rng.range(0, 400)) * 1000.0;

        // Leases come back oldest first, so back() is the newest.
        std::vector<LeasePlan> plans = planLeases(owners, leases, rent, bonus);

        // Registration precedes everything that happened to the property.
        QDate first = m_today;
        // Registration has to come before the first lease version and any sale, so the earliest of
        // these is found first.
        for (const LeasePlan& l : plans)
            first = std::min(first, l.versions.front().movto);
        QDate saleDay;
        if (sold) {
            saleDay = daysBefore(30, 1800);
            first = std::min(first, saleDay);
        }
        // A property with no lease and no sale is registered 30 to 6000 days back; any other
        // property is registered 10 to 400 days before its first event.
        const QDate registered = plans.empty() && !sold ? daysBefore(30, 6000) : first.addDays(-m_rng.range(10, 400));

        // What the property holds today: the terms of its latest lease version, else its offer.
        double shownRent = round2(rent * (1 - bonus / 100));
        double shownBonus = bonus;
        if (!plans.empty()) {
            shownRent = plans.back().versions.back().bonusRent;
            shownBonus = plans.back().bonusRate;
        }
        // Properties for sale and sold ones carry their price; the others carry the shown rent.
        double value = purpose == 4 || sold ? price : shownRent;
        if (sold)
            shownBonus = 0;
        // Sold properties are never available, leased ones always are, and the rest are available
        // 93% of the time.
        const bool available = sold ? false : !plans.empty() ? true : m_rng.chance(0.93);

        Insert& p = ins("IMOVEL");
        // Text columns carry a trailing blank; the 30 binds across the next three statements
        // follow the IMOVEL column order.
        p.i(code).t(withBlank(street)).t(withBlank(number)).t(withBlank(district)).t("Florianópolis ").t("SC ")
            .t(withBlank(cep(m_rng))).t(withBlank(m_rng.chance(0.3) && !line ? phone(m_rng) : std::string()))
            .date(registered).i(type).i(sold ? 1 : purpose).i(use).d(area).d(areaTotal).i(rooms).i(bedrooms)
            .i(baths).i(garage).i(suites);
        const bool home = !land && !line && !shop;
        // Six flags in column order, from op_Churrasq to op_Piscina; homes at the beach get a pool
        // 35% of the time, other homes 10%.
        p.b(home && m_rng.chance(0.4)).b(!land && !line && m_rng.chance(0.35)).b(home && m_rng.chance(0.7))
            .b(home && m_rng.chance(0.5)).b(!land && m_rng.chance(0.3)).b(home && m_rng.chance(beach ? 0.35 : 0.1));
        p.t(withBlank(m_rng.chance(0.3) ? m_rng.pick(kPropertyRemarks) : "")).d(value).d(shownBonus).d(commission)
            .b(available).run();

        // Owners in order: the first is the one screens use. A sold property's
        // first row names the buyer.
        int buyer = 0;
        // The buyer is a client other than the owners.
        if (sold) {
            std::vector<int> avoid = owners;
            buyer = clientOtherThan(avoid);
        }
        // The first owner row of a sold property names the buyer; the VENDAS row below still names
        // owners[0] as the seller.
        for (size_t k = 0; k < owners.size(); ++k)
            ins("PROPRIETARIO_IMOVEL").i(k == 0 && sold ? buyer : owners[k]).i(code).run();

        // Rent history: the offer at registration, then every lease version that changed it.
        if (purpose != 4 && !sold) {
            double curRent = plans.empty() ? shownRent : plans.front().versions.front().bonusRent;
            double curBonus = plans.empty() ? bonus : plans.front().bonusRate;
            ins("VALOR_IMOVEL").i(code).date(registered).d(curRent).d(curBonus).run();
            for (const LeasePlan& l : plans)
                for (const VersionPlan& v : l.versions)
                    if (v.bonusRent != curRent || l.bonusRate != curBonus) {
                        curRent = v.bonusRent;
                        curBonus = l.bonusRate;
                        ins("VALOR_IMOVEL").i(code).date(v.movto).d(curRent).d(curBonus).run();
                    }
        }

        if (purpose == 2)
            seasonalData(code, owners, reservations);
        // Sale details are always written for sold properties and for 70% of those offered for
        // sale.
        if (purpose == 4 || sold) {
            if (sold || m_rng.chance(0.7))
                saleDetails(code, type);
        }
        photos(code, purpose);

        // Sold properties were never made leasable, so only unsold ones reach this loop with
        // plans.
        for (const LeasePlan& l : plans)
            writeLease(code, owners[0], commission, l);

        if (sold) {
            // The guarantor of a sale, when there is one (30%), is neither the buyer nor the
            // seller.
            const int guarantor = m_rng.chance(0.3) ? clientOtherThan({buyer, owners[0]}) : 0;
            const int broker = m_rng.chance(0.9) ? m_rng.pick(m_brokers) : 0;
            // The price is 88–100% of the asking price, rounded to tens: 465617.25 becomes
            // round2(465.61725) × 1000 = 465620.
            ins("VENDAS").i(code).date(saleDay).i(owners[0]).i(buyer).i(guarantor).i(broker)
                .d(round2(price * m_rng.real(0.88, 1.0) / 1000) * 1000).t("").run();
        }
    }

    // Leases of one property, newest last, going back from today.
    std::vector<LeasePlan> planLeases(const std::vector<int>& owners, int count, double rentToday, double bonus)
    {
        // Filled from the newest back, so each earlier lease can end before the start of the one
        // after it.
        std::vector<LeasePlan> plans(static_cast<size_t>(count));
        QDate nextStart; // the following lease's first version, or invalid for the newest lease
        for (int j = count - 1; j >= 0; --j) {
            LeasePlan& l = plans[size_t(j)];
            const bool newest = j == count - 1;
            // Only the newest lease can still be running (85%).
            const bool active = newest && m_rng.chance(0.85);
            // One version 60% of the time, two 30% (0.4 × 0.75), three 10%.
            const int versions = m_rng.chance(0.6) ? 1 : m_rng.chance(0.75) ? 2 : 3;

            // Contract length steered so that the instalments land on the planned total.
            static const double weight[4] = {0, 1.0, 2.4, 4.2};
            // 0.6 × 1 + 0.3 × 2.4 + 0.1 × 4.2 = 1.74: the mean weight, so leases get on average
            // their share of the instalments still to place.
            const double meanWeight = 0.6 * weight[1] + 0.3 * weight[2] + 0.1 * weight[3];
            const double perLease = double(m_instalmentsLeft) / std::max(1, m_leasesLeft);
            const double rows = perLease * weight[versions] / meanWeight;
            // Version k's schedule runs from the start for months + 12k months, so a lease yields
            // v × months + 6v(v−1) rows. Solving for months and jittering ±40% gives the length.
            // At scale 1 there are 50 rows per lease; one version gives 50 / 1.74 ≈ 28.7, so about
            // 17 to 40 months.
            int months = int(std::lround((rows - 6.0 * versions * (versions - 1)) / versions * m_rng.real(0.6, 1.4)));
            // The clamp to 6–60 months can move the total away from the plan; the subtraction
            // below uses the clamped value.
            months = std::clamp(months, 6, 60);
            const int term = months + 12 * (versions - 1);
            // Two versions of 28 months take 2 × 28 + 12 = 68 rows off the budget.
            m_instalmentsLeft -= versions * months + 6 * versions * (versions - 1);
            --m_leasesLeft;

            if (active) {
                // An active lease starts at least 12(v−1)+1 months ago, so its yearly versions
                // have already been entered, and at most three months beyond its term.
                const int monthsAgo = m_rng.range(12 * (versions - 1) + 1, term + 3);
                const QDate m = m_today.addMonths(-monthsAgo);
                l.start = QDate(m.year(), m.month(), m_rng.range(1, 28));
            } else {
                // An ended lease left 10 to 400 days ago when it is the newest; otherwise it left
                // 5 to 90 days before the next lease's first version.
                const QDate vacated = newest ? daysBefore(10, 400) : nextStart.addDays(-m_rng.range(5, 90));
                // 15% left 1 to 6 months early, and always before their last month.
                const int early = months > 1 && m_rng.chance(0.15) ? m_rng.range(1, std::min(6, months - 1)) : 0;
                l.start = vacated.addMonths(-(term - early));
                l.vacated = vacated;
            }
            l.seq = j + 1;
            l.tenant = clientOtherThan(owners);
            l.bonusRate = bonus;
            l.lateFine = m_rng.pick({2.0, 10.0, 10.0, 20.0});
            l.endFine = m_rng.pick({10.0, 20.0, 30.0, 30.0});
            // 60% pay on a usual day; the rest pay on the contract day, capped at 28 so that it
            // exists in every month.
            l.payDay = m_rng.chance(0.6) ? m_rng.pick({5, 10, 10, 15, 20}) : std::min(l.start.day(), 28);
            // "Mês corrente" needs a payment day not before the contract day.
            l.currentMonth = l.payDay >= l.start.day() && m_rng.chance(0.7);
            l.badPayer = active && m_rng.chance(0.04);
            l.guarantee = m_rng.pick(kGuarantees);

            std::vector<int> avoid = owners;
            avoid.push_back(l.tenant);
            // One guarantor for all versions of the lease, who is neither an owner nor the tenant.
            const int guarantor = m_rng.chance(0.7) ? clientOtherThan(avoid) : 0;
            // Rents of the past were lower: about 6% a year.
            const double years = double(l.start.daysTo(m_today)) / 365.25;
            // Past rents are deflated by 6% a year and rounded to tens, with 10 as the minimum.
            // Today's 1700 over three years is 1700 / 1.191 ≈ 1427, which becomes 1430.
            double full = std::max(10.0, std::round(rentToday / std::pow(1.06, years) / 10) * 10);
            for (int k = 0; k < versions; ++k) {
                VersionPlan v;
                // The first version is dated 0 to 4 days before the start; each later one near a
                // yearly anniversary, within ±15 days.
                v.movto = k == 0 ? l.start.addDays(-m_rng.range(0, 4))
                                 : l.start.addMonths(12 * k).addDays(m_rng.range(-15, 15));
                v.movto = std::min(v.movto, m_today); // no version is dated after today
                v.end = l.start.addMonths(months + 12 * k);
                if (k > 0)
                    full = std::round(full * m_rng.real(1.04, 1.09) / 10) * 10;
                v.fullRent = full;
                v.bonusRent = round2(full * (1 - bonus / 100));
                v.guarantor = guarantor;
                // Address comparison: pick returns an element of kGuarantees itself, so this
                // matches only that entry.
                v.deposit = l.guarantee == kGuarantees[1] ? full * 3 : 0;
                l.versions.push_back(v);
            }
            // The lease before this one has to be vacated before this day.
            nextStart = l.versions.front().movto;
        }
        return plans;
    }

    // Due dates of a version's schedule, numbered on from `seq`.
    std::vector<Instalment> schedule(const LeasePlan& l, const VersionPlan& v, int& seq) const
    {
        // The lease screen's rules, so that the register looks like one the program made.
        const std::vector<QDate> dues = RentSchedule::dueDates(RentSchedule::Terms{l.start, v.end, l.payDay, l.currentMonth});
        // seq is passed by reference, so numbering goes on across versions and into the other
        // charges, and sq_Pagto stays unique within the lease.
        std::vector<Instalment> out;
        out.reserve(dues.size());
        for (const QDate& due : dues)
            out.push_back({++seq, due});
        return out;
    }

    void writeLease(int property, int owner, double commission, const LeasePlan& l)
    {
        ins("LOCACAO").i(property).i(l.seq).date(l.start).i(l.tenant).i(owner).date(l.vacated).run();
        // Shared by every version's schedule and by the other charges that follow.
        int seq = 0;
        for (size_t k = 0; k < l.versions.size(); ++k) {
            const VersionPlan& v = l.versions[k];
            ins("MOV_LOCACAO").i(property).i(l.seq).date(v.movto).i(v.guarantor).d(v.fullRent).d(v.bonusRent)
                .d(l.bonusRate).d(v.deposit).d(l.lateFine).d(l.endFine).i(l.payDay).b(l.currentMonth).date(v.end)
                .t(l.guarantee).run();

            // Payments were recorded on this version while it was in force; the
            // version in force carries them up to today (or the vacating day).
            const bool inForce = k + 1 == l.versions.size();
            // Rows of an earlier version count as paid only up to the next version's day. The last
            // version runs up to the vacating day, or today while the lease is active.
            QDate horizon = inForce ? (l.vacated.isValid() ? l.vacated : m_today) : l.versions[k + 1].movto;
            const std::vector<Instalment> rows = schedule(l, v, seq);
            int pastDue = 0;
            for (const Instalment& r : rows)
                if (r.due < horizon)
                    ++pastDue;
            // A bad payer leaves the last 1 to 3 instalments that are already due unpaid.
            const int arrears = inForce && l.badPayer ? m_rng.range(1, 3) : 0;

            // The period follows the row index, one month per row from the lease start, in every
            // version.
            QDate periodStart = l.start;
            int index = 0;
            for (const Instalment& r : rows) {
                const QDate periodEnd = periodStart.addMonths(1);
                // With 10 rows past due and 2 in arrears, rows 0 to 7 are paid.
                bool paid = r.due < horizon && index < pastDue - arrears;
                QDate tenantDay;
                int code = 2;
                if (paid) {
                    // 6% are paid 1 to 25 days late and lose the bonus (code 1); the rest are paid
                    // 0 to 5 days early, and 10% of those also get code 1.
                    if (m_rng.chance(0.06)) {
                        tenantDay = r.due.addDays(m_rng.range(1, 25));
                        code = 1; // late: no bonus
                    } else {
                        tenantDay = r.due.addDays(-m_rng.range(0, 5));
                        code = m_rng.chance(0.1) ? 1 : 2;
                    }
                    // A payment whose day would fall after today stays unpaid.
                    paid = tenantDay <= m_today;
                }
                if (paid)
                    payment(property, l, v, r, tenantDay, code, commission, periodStart, periodEnd);
                else
                    ins("ALUGUEL").i(property).i(l.seq).i(r.seq).date(v.movto).date(r.due).i(0).null().null().null()
                        .null().null().null().null().null().null().null().null().null().null().null().null().null()
                        .run();
                periodStart = periodEnd;
                ++index;
            }
        }

        // Other charges, entered after the latest version.
        const int charges = chargesFor();
        const VersionPlan& last = l.versions.back();
        // Charges fall between the last version's day and the vacating day or today; if that span
        // is negative, range() returns 0 and uses the version's day.
        const QDate until = l.vacated.isValid() ? l.vacated : m_today;
        for (int c = 0; c < charges; ++c)
            otherCharge(property, l, last, ++seq, commission, last.movto.addDays(m_rng.range(0, int(last.movto.daysTo(until)))));
    }

    // Spreads the other-charges rows exactly over the leases (selection sampling).
    int chargesFor()
    {
        // Each lease gets otherCharges / leases charges. The remainder goes one each to leases
        // chosen by selection sampling, with probability remainder left over leases left to visit.
        // Called once for each of the m_size.leases leases, this places exactly the planned total.
        const int leases = std::max(1, m_size.leases);
        int n = m_size.otherCharges / leases;
        if (m_chargeRemainder > 0 && m_rng.below(quint64(std::max(1, m_leasesToVisit))) < quint64(m_chargeRemainder)) {
            ++n;
            --m_chargeRemainder;
        }
        --m_leasesToVisit;
        return n;
    }

    void payment(int property, const LeasePlan& l, const VersionPlan& v, const Instalment& r, const QDate& tenantDay,
                 int code, double commission, const QDate& periodStart, const QDate& periodEnd)
    {
        // Code 1 charges the full rent, and any other code the bonus rent; the fee is the
        // commission on whichever was charged.
        const double rent = code == 1 ? v.fullRent : v.bonusRent;
        const double fee = round2(rent * commission / 100);
        // 20% of payments carry IPTU of 3–8% of the full rent, and half of those pass it to the
        // owner as well.
        const double iptuTenant = m_rng.chance(0.2) ? round2(v.fullRent * m_rng.real(0.03, 0.08)) : 0;
        const double iptuOwner = iptuTenant > 0 && m_rng.chance(0.5) ? iptuTenant : 0;
        const double otherTenant = m_rng.chance(0.05) ? round2(m_rng.real(30, 400)) : 0;
        // 2% of owner rows carry a deduction of 50 to 800, stored as a negative amount.
        const double otherOwner = m_rng.chance(0.02) ? -round2(m_rng.real(50, 800)) : 0;
        const double tenantTotal = round2(rent + iptuTenant + otherTenant);

        // Passed on a few days later, except recent ones and a rare forgotten one.
        QDate ownerDay = tenantDay.addDays(m_rng.range(1, 10));
        const bool recent = tenantDay.daysTo(m_today) < 40;
        if (ownerDay > m_today || (recent && m_rng.chance(0.5)) || (!recent && m_rng.chance(0.003)))
            ownerDay = QDate();
        // A payment not yet passed on keeps the tenant's total in the owner's column.
        const double ownerTotal = ownerDay.isValid() ? round2(rent + iptuOwner + otherOwner - fee) : tenantTotal;

        // An empty message is a single space, not an empty string.
        const std::string tenantNote = m_rng.chance(0.08) ? withBlank(m_rng.pick(kTenantMessages)) : std::string(" ");
        const std::string ownerNote = ownerDay.isValid() && m_rng.chance(0.05) ? withBlank(m_rng.pick(kOwnerMessages))
                                                                               : std::string(" ");
        // Both status columns get the same code, and both administration fee columns get the same
        // fee.
        ins("ALUGUEL").i(property).i(l.seq).i(r.seq).date(v.movto).date(r.due).i(code).i(code).date(tenantDay)
            .date(ownerDay).date(periodStart).date(periodEnd).d(tenantTotal).d(ownerTotal).d(commission).d(fee).d(fee)
            .d(iptuTenant).d(iptuOwner).d(otherTenant).d(otherOwner).t(tenantNote).t(ownerNote).run();
    }

    void otherCharge(int property, const LeasePlan& l, const VersionPlan& v, int seq, double commission, const QDate& day)
    {
        // 88% are charged to the tenant. The rest are owner-only and dated on the owner's side,
        // with no tenant day.
        const bool tenantSide = m_rng.chance(0.88);
        const QDate tenantDay = tenantSide ? day : QDate();
        QDate ownerDay = tenantSide ? day.addDays(m_rng.range(0, 10)) : day;
        // A tenant charge is left pending for the owner if its passing day falls after today, and
        // otherwise 30% of the time.
        if (tenantSide && (ownerDay > m_today || m_rng.chance(0.3)))
            ownerDay = QDate();
        const char* what = m_rng.pick(kChargeMessages);
        const double amount = round2(m_rng.real(40, 900));
        const bool tax = what == kChargeMessages[0];
        const double iptuTenant = tenantSide && tax ? amount : 0;
        const double otherTenant = tenantSide && !tax ? amount : 0;
        const double iptuOwner = ownerDay.isValid() && tax ? amount : 0;
        // From the tenant, the owner receives the amount; an owner-only charge is deducted and
        // stored negative.
        const double otherOwner = ownerDay.isValid() && !tax ? (tenantSide ? amount : -amount) : 0;
        const double fee = round2(v.bonusRent * commission / 100);
        std::string note = what;
        if (tax)
            note += " " + std::to_string(m_rng.range(1, 10));
        // Status 3 on both sides; the due date is the tenant's day, or the owner's day for
        // owner-only charges, and the period columns are NULL.
        ins("ALUGUEL").i(property).i(l.seq).i(seq).date(v.movto).date(tenantDay.isValid() ? tenantDay : ownerDay).i(3)
            .i(3).date(tenantDay).date(ownerDay).null().null().d(round2(iptuTenant + otherTenant))
            .d(round2(iptuOwner + otherOwner)).d(commission).d(fee).d(fee).d(iptuTenant).d(iptuOwner).d(otherTenant)
            .d(otherOwner).t(withBlank(tenantSide ? note : std::string())).t(withBlank(ownerDay.isValid() ? note : std::string()))
            .run();
    }

    void seasonalData(int code, const std::vector<int>& owners, int reservations)
    {
        const int minDays = m_rng.pick({1, 2, 3, 3, 5, 7});
        // The high-season daily rate is 180 to 900; the medium and low rates are 75% and 55% of
        // it.
        const double high = m_rng.range(18, 90) * 10.0;
        const double medium = round2(high * 0.75);
        const double low = round2(high * 0.55);
        const int doubles = m_rng.range(1, 3);
        ins("ITEM_TEMPORADA").i(code).i(++m_seasonalNumber).i(m_rng.range(2, 10)).i(minDays).i(m_rng.range(0, 3))
            .i(m_rng.range(0, 4)).i(doubles).i(m_rng.range(0, 4)).i(m_rng.range(0, 2)).i(m_rng.range(0, 1))
            .i(m_rng.range(0, 1)).i(m_rng.range(1, 40) * 50).d(high).d(medium).d(low)
            .d(m_rng.pick({10.0, 12.0, 15.0, 20.0})).run();

        // Stays one after another with free days between: never two on one day.
        QDate free = daysBefore(300, 900);
        // Each stay starts 1 to 60 days after the previous one ends and lasts from max(minimum, 2)
        // to 21 days, so stays on one property never overlap.
        for (int k = 0; k < reservations; ++k) {
            const QDate start = free.addDays(m_rng.range(1, 60));
            const int days = m_rng.range(std::max(minDays, 2), 21);
            const QDate end = start.addDays(days - 1);
            free = end.addDays(1);
            const int month = start.month();
            // December to February uses the high rate, March and July the medium rate, and every
            // other month the low one.
            const int season = month == 12 || month <= 2 ? 0 : month == 3 || month == 7 ? 1 : 2;
            const double rate = season == 0 ? high : season == 1 ? medium : low;
            // Booked 3 to 120 days before the stay, but never after today.
            QDate entered = start.addDays(-m_rng.range(3, 120));
            if (entered > m_today)
                entered = m_today;
            // A stay that has already started always gets state 2; a future one gets 1 or 2 with
            // equal chance.
            const int state = start <= m_today ? 2 : m_rng.chance(0.5) ? 1 : 2;
            Insert& r = ins("RES_TEMPORADA");
            r.i(++m_reservationNumber).i(code).date(start).date(end).i(state);
            if (m_rng.chance(0.03)) // an old row: the guest only by name and telephone
                r.null().t(fitText(personName(m_rng, m_rng.chance(0.5)), 50)).t(phone(m_rng));
            else
                r.i(clientOtherThan(owners)).null().null();
            // Total is days × daily rate: 7 days at 450 give 3150.
            r.date(entered).i(season).i(days).d(rate).d(round2(days * rate)).run();
        }
    }

    void saleDetails(int code, int type)
    {
        static const char* const occupancy[] = {"Desocupado", "Ocupado pelo proprietário", "Alugado", " "};
        static const char* const delivery[] = {"Imediata", "30 dias", "Na escritura", "A combinar", " "};
        static const char* const title[] = {"Escritura pública", "Contrato de compra e venda", "Cessão de direitos",
                                            "Inventário em andamento"};
        static const char* const building[] = {"Averbada", "Não averbada", "Em averbação"};
        static const char* const keys[] = {"Na imobiliária", "Com o proprietário", "Com o zelador", "Na portaria"};
        static const char* const visits[] = {"Comercial", "Após as 18h", "Fins de semana", "Agendar com o proprietário"};
        const bool exclusive = m_rng.chance(0.3);
        const bool flat = type == 1;
        // Booleans, then numbers, then texts, in the column order of IMOVEL_VENDA; apartment-only
        // features are false for other types.
        ins("IMOVEL_VENDA").i(code).b(exclusive).b(flat && m_rng.chance(0.6)).b(m_rng.chance(0.2))
            .b(m_rng.chance(0.15)).b(flat && m_rng.chance(0.7)).b(m_rng.chance(0.8)).b(m_rng.chance(0.1))
            .b(flat && m_rng.chance(0.5)).b(flat && m_rng.chance(0.3)).i(exclusive ? m_rng.pick({3, 6, 6, 12}) : 0)
            .i(m_rng.range(0, 1)).i(type == 6 ? 0 : 1).d(type == 6 || type == 2 ? m_rng.range(300, 1200) : 0)
            .t(m_rng.pick(occupancy)).t(m_rng.pick(delivery)).t(m_rng.pick(title)).t(m_rng.pick(building))
            .t(m_rng.pick(keys)).t(m_rng.pick(visits)).run();
    }

    void photos(int code, int purpose)
    {
        // Sale properties get 0 to 5 photos, seasonal ones 0 to 4, and the rest 0 or 1 (30%).
        const int count = purpose == 4 ? m_rng.range(0, 5) : purpose == 2 ? m_rng.range(0, 4)
                                                                         : (m_rng.chance(0.3) ? 1 : 0);
        for (int k = 1; k <= count; ++k) {
            char name[64];
            // Property 42's first photo becomes "/imovel000042_1.jpg" after the photo folder.
            std::snprintf(name, sizeof name, "/imovel%06d_%d.jpg", code, k);
            ins("FOTO").i(++m_photoNumber).i(code).t(m_opt.photoFolder.toStdString() + name).run();
        }
    }

    // Purchase interests from random clients, numbered from 1; types 4 and up except 6 get use 2
    // and no bedroom count.
    void interests()
    {
        static const char* const remarks[] = {"Prefere andar alto", "Precisa de duas vagas", "Aceita financiamento",
                                              "Pagamento à vista", "Próximo a escolas", "Com vista para o mar",
                                              "Aceita permuta por imóvel menor", ""};
        for (int k = 1; k <= m_size.interests; ++k) {
            const int type = m_rng.pick({1, 1, 1, 2, 2, 3, 4, 5, 6});
            const int use = type >= 4 && type != 6 ? 2 : m_rng.chance(0.9) ? 1 : 3;
            ins("INTERESSE_COMPRA").i(k).i(randomClient()).i(type).i(use).d(m_rng.range(15, 250) * 10000.0)
                .t(m_rng.pick(kPlaces)).d(type >= 4 ? 0 : m_rng.range(1, 4)).b(m_rng.chance(0.6))
                .t(withBlank(m_rng.pick(remarks))).date(daysBefore(0, 900)).run();
        }
    }

    sqlite3* m_h;
    // A single sequence for the whole register; any extra or missing draw shifts every value after
    // it.
    Rng m_rng;
    GeneratorOptions m_opt;
    RegisterSize m_size;
    QDate m_today;
    std::string m_hash;
    // Declared before m_ins, so it is destroyed after the statements that refer to it.
    IsoDays m_days;
    std::map<std::string, std::unique_ptr<Insert>> m_ins;
    // User codes that sales may name as broker, filled by users().
    std::vector<int> m_brokers;
    int m_leasesLeft = 0;
    // Instalments still to place; planLeases sizes each lease from what is left.
    qint64 m_instalmentsLeft = 0;
    // Leases still to visit in chargesFor's selection sampling.
    int m_leasesToVisit = 0;
    int m_chargeRemainder = 0;
    int m_seasonalNumber = 0;
    int m_reservationNumber = 0;
    int m_photoNumber = 0;
};

// On failure the message comes from sqlite3_exec, or from the handle when there is none; a null
// error pointer drops it.
bool execRaw(sqlite3* h, const char* sql, QString* error)
{
    char* msg = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &msg) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(h));
    sqlite3_free(msg);
    return false;
}

} // namespace

// Every option except the scale keeps its default.
bool generateRegister(const QString& path, int scale, QString* error)
{
    GeneratorOptions o;
    o.scale = scale;
    return generateRegister(path, o, error);
}

bool generateRegister(const QString& path, const GeneratorOptions& options, QString* error, GeneratorResult* result)
{
    QElapsedTimer timer;
    timer.start();
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // A scale below 1 would produce an empty register, so it is refused here.
    if (options.scale < 1)
        return fail(QStringLiteral("Escala inválida: %1 (use 1 ou mais)").arg(options.scale));
    // The year range keeps every date inside IsoDays: birthdays go back up to 85 × 365 days, so a
    // 1990 reference day still stays after 1900.
    if (!options.today.isValid() || options.today.year() < 1990 || options.today.year() > 2150)
        return fail(QStringLiteral("Data de referência inválida"));
    if (path.trimmed().isEmpty())
        return fail(QStringLiteral("Informe o arquivo a gerar"));
    // The generator only creates new files; an existing file is left as it is.
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("O arquivo %1 já existe; o gerador só cria arquivos novos").arg(path));

    // A ready-made hash is used as is; otherwise the password is hashed once here and then written
    // into every user row.
    QString hash = options.passwordHash;
    if (hash.isEmpty()) {
        hash = Password::hash(options.password);
        if (hash.isEmpty())
            return fail(QStringLiteral("Não foi possível calcular o hash da senha"));
    }

    bool ok = false;
    QString why;
    {
        // Inner scope, so the Database is closed and destroyed before the file is removed on
        // failure.
        Database db;
        const OpenResult opened = db.createSqlite(path);
        if (!opened.ok())
            return fail(QStringLiteral("Não foi possível criar %1: %2").arg(path, opened.detail));
        sqlite3* h = db.sqliteHandle();
        if (!h) {
            why = QStringLiteral("banco sem acesso nativo ao SQLite");
        } else if (!Schema::create(db, &why)) {
            // why holds the reason
        } else {
            // Speed over safety while the file is new and nobody else has it;
            // a crash now only loses a file that is removed anyway.
            int sync = 2;
            {
                sqlite3_stmt* st = nullptr;
                if (sqlite3_prepare_v2(h, "PRAGMA synchronous", -1, &st, nullptr) == SQLITE_OK
                    && sqlite3_step(st) == SQLITE_ROW)
                    sync = sqlite3_column_int(st, 0);
                sqlite3_finalize(st);
            }
            // The chain stops at the first failure, and why holds its message. Nothing is
            // generated unless BEGIN succeeded.
            ok = execRaw(h, "PRAGMA synchronous=OFF", &why) && execRaw(h, "PRAGMA journal_mode=OFF", &why)
                && execRaw(h, "PRAGMA cache_size=-65536", &why) && execRaw(h, "BEGIN", &why);
            if (ok) {
                try {
                    Generator g(h, options, hash);
                    g.run();
                    if (result)
                        result->rows = g.rowCounts();
                } catch (const GenError& e) {
                    why = e.text;
                    ok = false;
                } catch (const std::exception& e) {
                    why = QString::fromUtf8(e.what());
                    ok = false;
                }
                // Success commits; a failure rolls back, ignores any rollback error and keeps the
                // first reason.
                ok = ok ? execRaw(h, "COMMIT", &why) : (execRaw(h, "ROLLBACK", nullptr), false);
            }
            // Back to the settings every workstation expects.
            const QByteArray restore = "PRAGMA synchronous=" + QByteArray::number(sync);
            execRaw(h, "PRAGMA cache_size=-2000", nullptr);
            // Restores the journal mode and the synchronous setting; their errors overwrite why
            // only while everything else succeeded, and either error fails the whole generation.
            if (!execRaw(h, "PRAGMA journal_mode=DELETE", ok ? &why : nullptr)
                || !execRaw(h, restore.constData(), ok ? &why : nullptr))
                ok = false;
        }
        db.close();
    }
    if (!ok) {
        // Removes the partial file and any journal beside it, so a failed call leaves no file
        // behind.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        return fail(QStringLiteral("Falha ao gerar o cadastro: %1").arg(why));
    }
    if (result)
        result->elapsedMs = timer.elapsed();
    return true;
}

} // namespace zorva
