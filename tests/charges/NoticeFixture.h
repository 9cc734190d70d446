#pragma once
// The lease of the payment tests (property 2, rent 1.000,00 full / 900,00
// with the 10% bonus, due on the 15th) with a 2% late fine and IPTU 85,50 on
// the instalment of 15/12/2026; open instalments of the version in force are
// rows 6-9 (15/11/2026 .. 15/02/2027). A second tenant's lease (property 5)
// has one open instalment on 20/11/2026. And the real QR reader (zbarimg) and
// PDF rasteriser (pdftoppm) the checks run.
#include "../payments/PagamentoFixture.h"

#include "charges/PixCode.h"
#include "data/SharedSettings.h"

#include <QDir>
#include <QProcess>
#include <optional>
#include <QStandardPaths>

namespace zorva::test {

inline const QString kChaveTeste = QStringLiteral("123e4567-e12b-12d1-a456-426655440000");

inline bool seedAvisos(Database& db)
{
    if (!seedPagamentos(db))
        return false;
    bool ok = db.exec(Sql("UPDATE MOV_LOCACAO SET tx_Atraso = 2 WHERE cd_Imovel = 2"));
    ok = ok && db.exec(Sql("UPDATE ALUGUEL SET vl_Iptuinq = 85.5 WHERE cd_Imovel = 2 AND sq_Pagto = 7"));
    ok = ok && db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, de_Cgc) VALUES (12, 'Joana D''Ávila', '111.444.777-35')"));
    ok = ok && db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, de_Cidade, cd_Uf,"
                           " tp_Finalidade, vl_Imovel, tx_Bonific, tx_Comissao, cd_SitImovel)"
                           " VALUES (5, 'Rua Esteves Júnior ', '44 ', 'Centro ', 'Florianópolis ', 'SC', 1, 1500, 0, 10, ?)",
                           {true}));
    ok = ok && db.exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop) VALUES (5,1,?,12,7)",
                           {QDate(2026, 10, 20)}));
    ok = ok && db.exec(Sql("INSERT INTO MOV_LOCACAO (cd_Imovel, sq_Locacao, dt_Movto, cd_Fiador, vl_Locacao, vl_Imovel,"
                           " tx_Bonificacao, tx_Atraso, dt_DiaPagto, dt_Termino) VALUES (5,1,?,0,1500,1500,0,0,20,?)",
                           {QDate(2026, 10, 20), QDate(2027, 10, 19)}));
    ok = ok && db.exec(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento, cd_Pagtoinq,"
                           " vl_Iptuinq, vl_Iptu_prop, vl_Diversoinq, vl_Diversoprop) VALUES (5,1,1,?,?,0,0,0,40,0)",
                           {QDate(2026, 10, 20), QDate(2026, 11, 20)}));
    return ok;
}

// `leases` one-year leases of 1.000,00 (property n, contract on day 1 + n % 28
// of January 2026, tenant 1), four monthly instalments each: the third of
// every lease falls in March 2026, in its own lease's period. More leases
// than a page of a list or a statement of schedules holds.
inline bool seedManyLeases(Database& db, int leases)
{
    if (!db.beginTransaction())
        return false;
    bool ok = db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (1, 'Inquilina')"));
    for (int im = 1; ok && im <= leases; ++im) {
        const QDate start(2026, 1, 1 + im % 28);
        ok = db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, tp_Finalidade, cd_SitImovel)"
                         " VALUES (?, 'Rua', ?, 1, ?)",
                         {im, QString::number(im), true}))
             && db.exec(Sql("INSERT INTO LOCACAO (cd_Imovel, sq_Locacao, dt_Locacao, cd_Inquilino, cd_Prop) VALUES (?,1,?,1,1)",
                            {im, start}))
             && db.exec(Sql("INSERT INTO MOV_LOCACAO (cd_Imovel, sq_Locacao, dt_Movto, vl_Locacao, vl_Imovel, tx_Bonificacao,"
                            " tx_Atraso, dt_DiaPagto, dt_Termino) VALUES (?,1,?,1000,1000,0,0,?,?)",
                            {im, start, start.day(), start.addYears(1).addDays(-1)}));
        for (int n = 1; ok && n <= 4; ++n)
            ok = db.exec(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto, dt_Movto, dt_Vencimento, cd_Pagtoinq)"
                             " VALUES (?,1,?,?,?,0)",
                             {im, n, start, start.addMonths(n - 1)}));
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

inline Pix::Settings testPix()
{
    Pix::Settings s;
    s.kind = Pix::KeyKind::Aleatoria;
    s.key = kChaveTeste;
    s.name = QStringLiteral("Imobiliária São João");
    s.city = QStringLiteral("Florianópolis");
    return s;
}

inline AgencyData testAgency()
{
    AgencyData a;
    a.nome = QStringLiteral("Imobiliária São João Ltda.");
    a.endereco = QStringLiteral("Rua Felipe Schmidt, 100");
    a.cidade = QStringLiteral("Florianópolis");
    a.uf = QStringLiteral("SC");
    a.cnpj = QStringLiteral("11.222.333/0001-81");
    a.telefone = QStringLiteral("(48) 3222-1111");
    return a;
}

// Runs a Debian tool; its standard output, or nothing when it failed.
inline std::optional<QString> runTool(const QString& program, const QStringList& args)
{
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) {
        qWarning("%s is not installed (scripts/common.sh installs it)", qPrintable(program));
        return std::nullopt;
    }
    QProcess p;
    p.start(exe, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    // zbarimg ends with 4 when it found no symbol.
    if (p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The QR symbols zbarimg reads in an image file, top to bottom.
inline QStringList decodeQr(const QString& imageFile)
{
    const std::optional<QString> out = runTool(QStringLiteral("zbarimg"),
                                               {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                                                QStringLiteral("-Sdisable"), QStringLiteral("-Sqrcode.enable"), imageFile});
    return out ? out->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

// Every page of a PDF as PNG files at `dpi` (pdftoppm), in page order.
inline QStringList rasterise(const QString& pdf, const QString& folder, int dpi)
{
    const QString prefix = folder + QStringLiteral("/pagina");
    if (!runTool(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix}))
        return {};
    QDir dir(folder);
    QStringList files;
    for (const QString& f : dir.entryList({QStringLiteral("pagina*.png")}, QDir::Files, QDir::Name))
        files << dir.filePath(f);
    return files;
}

// The payload's fields a bank app checks, as "id=value" texts in a fixed order.
inline QString payloadSummary(const QString& payload)
{
    QMap<QString, QString> f;
    if (!Pix::parseFields(payload, &f))
        return QStringLiteral("(TLV inválido)");
    QStringList out;
    for (const char* id : {"00", "26.00", "26.01", "52", "53", "54", "58", "59", "60", "62.05"})
        out << QString::fromLatin1(id) + QLatin1Char('=') + f.value(QString::fromLatin1(id));
    return out.join(QLatin1Char('|'));
}

} // namespace zorva::test
