#pragma once
// A small register for the lease tests: owner 7 of properties 1 and 3,
// clients 8 and 9 (tenant and guarantor candidates), property 2 without
// owner, property 3 without rent.
#include "TestSupport.h"

#include "data/Database.h"
#include "leases/LocacaoStore.h"

#include <QtTest>

namespace leasetest {

using namespace zorva;

inline QDate d(const char* text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy")); }

inline bool seed(Database& db)
{
    const Sql rows[] = {
        Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, cd_EstadoCivil) VALUES (7, 'Ana Souza', 1), "
            "(8, 'Bruno Lima', 2), (9, 'Carla Dias', 3), (10, 'Álvaro Nunes', 0)"),
        Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, tp_Imovel, tp_Finalidade,"
            " vl_Imovel, tx_Bonific, tx_Comissao, cd_SitImovel) VALUES"
            " (1, 'Rua Bocaiúva ', '1250 ', 'Centro ', 1, 1, 900, 10, 10, ?),"
            " (2, 'Rua Lauro Linhares ', '970 ', 'Trindade ', 1, 3, 1600, 0, 8, ?),"
            " (3, 'Rua Frei Caneca ', '77 ', 'Agronômica ', 2, 1, NULL, NULL, 10, ?)",
            {true, true, true}),
        Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (7, 1), (7, 3)"),
    };
    for (const Sql& s : rows)
        if (!db.exec(s)) {
            qWarning("seed: %s", qPrintable(db.lastError()));
            return false;
        }
    return true;
}

// A new lease on property 1 for tenant 8, start 10/03/1999, end 10/03/2000,
// payment day 10, "Mês corrente", as the screen shows it.
inline LeaseForm newForm()
{
    LeaseForm f;
    f.novo = true;
    f.tenant = 8;
    f.guarantor = 9;
    f.garantia = QStringLiteral("Fiança");
    f.alugBonif = QStringLiteral("900,00 ");
    f.bonific = QStringLiteral("10");
    f.caucao = QString();
    f.multaAtraso = QStringLiteral("10,00");
    f.multaResc = QStringLiteral("20,00");
    f.dtContrato = QStringLiteral("10/03/1999");
    f.dtTermino = QStringLiteral("10/03/2000");
    f.diaPgto = QStringLiteral("10");
    f.compet = true;
    return f;
}

// The form of the active lease as the screen holds it after loading.
inline LeaseForm activeForm(const LeaseView& v)
{
    LeaseForm f;
    f.novo = false;
    f.sqLocacao = v.sqLocacao;
    f.tenant = v.tenant;
    f.guarantor = v.guarantor;
    f.garantia = v.garantia;
    f.alugBonif = v.alugBonif;
    f.bonific = v.bonific;
    f.caucao = v.caucao;
    f.multaAtraso = v.multaAtraso;
    f.multaResc = v.multaResc;
    f.jurosAtraso = v.jurosAtraso;
    f.dtContrato = v.dtContrato;
    f.dtTermino = v.dtTermino;
    f.diaPgto = v.diaPgto;
    f.compet = v.compet;
    return f;
}

// Due dates of the lease's rows in sq_Pagto order (optionally of one version).
inline QList<QDate> dues(Database& db, int imovel, int sq, const QDate& movto = QDate())
{
    Sql s("SELECT dt_Vencimento FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?", {imovel, sq});
    if (movto.isValid())
        s.add(QStringLiteral(" AND dt_Movto = ?"), {movto});
    s.add(QStringLiteral(" ORDER BY sq_Pagto"));
    RecordSet rs = db.query(s);
    QList<QDate> out;
    for (; rs.hasCurrent(); rs.moveNext())
        out << rs.date(QStringLiteral("dt_Vencimento"));
    return out;
}

inline QList<int> seqs(Database& db, int imovel, int sq, const QDate& movto)
{
    RecordSet rs = db.query(Sql("SELECT sq_Pagto FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ? AND dt_Movto = ?"
                                " ORDER BY sq_Pagto",
                                {imovel, sq, movto}));
    QList<int> out;
    for (; rs.hasCurrent(); rs.moveNext())
        out << rs.intValue(QStringLiteral("sq_Pagto"));
    return out;
}

// `count` dates a month apart from `first`, each on `day` or the month's last day.
inline QList<QDate> monthly(const QDate& first, int count, int day)
{
    QList<QDate> out;
    for (int i = 0; i < count; ++i) {
        const QDate m = QDate(first.year(), first.month(), 1).addMonths(i);
        out << QDate(m.year(), m.month(), std::min(day, m.daysInMonth()));
    }
    return out;
}

// Everything the lease tables and the property's rent hold, as text, to
// show that a refused or failed save changed nothing.
inline QString snapshot(Database& db)
{
    QString out;
    for (const char* q : {"SELECT * FROM LOCACAO ORDER BY cd_Imovel, sq_Locacao",
                          "SELECT * FROM MOV_LOCACAO ORDER BY cd_Imovel, sq_Locacao, dt_Movto",
                          "SELECT * FROM ALUGUEL ORDER BY cd_Imovel, sq_Locacao, sq_Pagto",
                          "SELECT cd_Imovel, vl_Imovel, tx_Bonific FROM IMOVEL ORDER BY cd_Imovel",
                          "SELECT * FROM VALOR_IMOVEL ORDER BY cd_Imovel, dt_Atual"}) {
        RecordSet rs = db.query(Sql(q));
        out += QString::fromLatin1(q) + QStringLiteral(" valid=%1\n").arg(rs.isValid());
        for (; rs.hasCurrent(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << rs.value(i).toString();
            out += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace leasetest
