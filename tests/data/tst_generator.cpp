// The large-register generator: a new file only, the rows a scale asks for,
// and the invariants every screen relies on, checked by SQL on small scales.
#include "data/Database.h"
#include "data/Maintenance.h"
#include "data/Password.h"
#include "data/Schema.h"
#include "generator/RegisterGenerator.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorva;

// Builds two registers once, at scales 1 and 2, and keeps both open, so most slots only run SQL
// counts against them. A few slots generate extra files in the same temporary folder, each under a
// fresh name, because generation refuses a path that already exists.
class TstGenerator : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refusesAnExistingFile();
    void refusesABadRequest_data();
    void refusesABadRequest();
    void countsFollowTheScale_data();
    void countsFollowTheScale();
    void instalmentsLandNearThePlannedTotal();
    void scaleHundredIsALargeAgency();
    void atMostOneActiveLeasePerProperty();
    void scheduleInForceExistsForEveryLease();
    void rowNumbersGrowOverTheLifeOfALease();
    void ownersTenantsAndGuarantors();
    void reservationsNeverOverlap();
    void paymentsFillTheRowsConsistently();
    void registerHoldsEveryKindOfPayment_data();
    void registerHoldsEveryKindOfPayment();
    void nothingLiesAfterTheReferenceDay_data();
    void nothingLiesAfterTheReferenceDay();
    void storedFormsAreTheDataLayers();
    void textsFitTheirBoxesAndLookBrazilian();
    void usersOfEveryTypeAndTheAdministrator();
    void sameSeedGivesTheSameRegister();
    void databaseCheckFindsNothingWrong();

private:
    // Runs a single-value query and returns it as a number, or -1 after a warning when the
    // statement fails. A broken query therefore never passes a QCOMPARE(..., 0) or a "> 0" check.
    qint64 count(Database& db, const QString& sql);
    // SHA-256 over the rows of every schema table, read in rowid order, with each value taken as
    // text. It is empty when the file will not open. Equal digests mean the same text values in
    // the same order.
    QByteArray digest(const QString& path);
    // Generates a register with the shared password hash and returns its path, or an empty string
    // after a warning. The seed defaults to the options' own, so two calls at one scale can be
    // compared.
    QString generate(const QString& name, int scale, quint64 seed = GeneratorOptions().seed);

    // Holds every generated file. QTemporaryDir removes it with its contents when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    // Hash of the generator's default password, passed into every generation so the slow hashing
    // happens once.
    QString m_hash;
    QString m_small; // scale 1
    QString m_large; // scale 2
    Database m_db;   // open on the scale-1 register
    Database m_db2;  // open on the scale-2 register
    // The generator's default reference day. The dated checks compare against it, and generate()
    // never overrides it, so the two agree.
    const QDate m_today = GeneratorOptions().today;
};

QString TstGenerator::generate(const QString& name, int scale, quint64 seed)
{
    // Only scale, seed and hash are set; every other option keeps its default, including the
    // reference day that m_today copies.
    GeneratorOptions o;
    o.scale = scale;
    o.seed = seed;
    o.passwordHash = m_hash;
    const QString path = m_dir.filePath(name);
    QString error;
    GeneratorResult result;
    // generateRegister fills error on failure. The result is requested but not inspected here.
    const bool ok = generateRegister(path, o, &error, &result);
    if (!ok)
        qWarning("generation failed: %s", qPrintable(error));
    return ok ? path : QString();
}

qint64 TstGenerator::count(Database& db, const QString& sql)
{
    bool ok = false;
    // The statement is built from raw text with no bound values, so callers embed literals such as
    // dates and codes straight into the SQL.
    const QVariant v = db.scalar(Sql(sql), &ok);
    if (!ok)
        qWarning("statement failed: %s: %s", qPrintable(sql), qPrintable(db.lastError()));
    return ok ? v.toLongLong() : -1;
}

QByteArray TstGenerator::digest(const QString& path)
{
    Database db;
    // A register that does not open gives an empty digest, which sameSeedGivesTheSameRegister
    // rejects before comparing.
    if (!db.open(path).ok())
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    // Tables come from Schema::tables(), so only the tables listed there take part in the digest.
    for (const TableDef& t : Schema::tables()) {
        // Ordering by rowid makes the digest depend on insertion order as well as content. The
        // same rows written in a different order give a different digest.
        RecordSet rs = db.query(Sql(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t.name)));
        // The table name goes in before its rows, so a row moved from one table to the next still
        // changes the digest.
        h.addData(t.name.toUtf8());
        for (int r = 0; r < rs.recordCount(); ++r)
            for (int c = 0; c < rs.fieldCount(); ++c) {
                h.addData(rs.valueAt(r, c).toString().toUtf8());
                // A unit separator after every value keeps neighbours apart: values "ab","c" and
                // "a","bc" hash differently.
                h.addData(QByteArrayView("\x1f", 1));
            }
    }
    return h.result();
}

void TstGenerator::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // An empty hash would make every later generation meaningless, so it is checked before
    // anything is built.
    m_hash = Password::hash(GeneratorOptions().password); // once: hashing is slow on purpose
    QVERIFY(!m_hash.isEmpty());
    // Both registers are built here and shared by all slots. countsFollowTheScale compares the
    // scale-2 counts against scale 1.
    m_small = generate(QStringLiteral("escala1.mdb"), 1);
    m_large = generate(QStringLiteral("escala2.mdb"), 2);
    QVERIFY(!m_small.isEmpty());
    QVERIFY(!m_large.isEmpty());
    // Opened only after both files exist. refusesAnExistingFile later calls the generator on
    // m_small while m_db holds it open, and expects it untouched.
    QVERIFY(m_db.open(m_small).ok());
    QVERIFY(m_db2.open(m_large).ok());
}

void TstGenerator::refusesAnExistingFile()
{
    // The file holds arbitrary bytes, not a database, so the check shows that an existing path is
    // refused and left byte for byte as it was.
    const QString path = m_dir.filePath(QStringLiteral("existente.mdb"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("dados do escritório");
    }
    QString error;
    // This overload takes the scale directly instead of a GeneratorOptions.
    QVERIFY(!generateRegister(path, 1, &error));
    QVERIFY(!error.isEmpty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("dados do escritório"));

    // The register itself is not generated over either.
    const QByteArray before = digest(m_small);
    // The same refusal on a real register that m_db holds open. Equal digests before and after
    // show that no row changed.
    QVERIFY(!generateRegister(m_small, 1, &error));
    QCOMPARE(digest(m_small), before);
}

void TstGenerator::refusesABadRequest_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("file");
    QTest::newRow("scale 0") << 0 << m_today << "recusado.mdb";
    QTest::newRow("negative scale") << -3 << m_today << "recusado.mdb";
    // An invalid QDate means no reference day is given.
    QTest::newRow("no reference day") << 1 << QDate() << "recusado.mdb";
    // The folder is never created, so the path cannot be written.
    QTest::newRow("missing folder") << 1 << m_today << "pasta-inexistente/recusado.mdb";
}

void TstGenerator::refusesABadRequest()
{
    QFETCH(int, scale);
    QFETCH(QDate, today);
    QFETCH(QString, file);
    GeneratorOptions o;
    o.scale = scale;
    o.today = today;
    o.passwordHash = m_hash;
    const QString path = m_dir.filePath(file);
    QString error;
    QVERIFY(!generateRegister(path, o, &error));
    QVERIFY(!error.isEmpty());
    // Besides failing with a message, a refused request must leave no file behind, not even an
    // empty one.
    QVERIFY(!QFile::exists(path));
}

void TstGenerator::countsFollowTheScale_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("planned1");
    QTest::addColumn<int>("planned2");
    QTest::addColumn<bool>("proportional");
    const RegisterSize a = registerSizeForScale(1), b = registerSizeForScale(2);
    // Each row reads its planned numbers for both scales from the same RegisterSize member,
    // through a pointer to member. Only users are not expected to double with the scale.
    auto row = [&](const char* name, const char* sql, int RegisterSize::*field) {
        QTest::newRow(name) << QString::fromUtf8(sql) << a.*field << b.*field << (field != &RegisterSize::users);
    };
    row("clients", "SELECT COUNT(*) FROM CLIENTE", &RegisterSize::clients);
    row("properties", "SELECT COUNT(*) FROM IMOVEL", &RegisterSize::properties);
    row("annual (with sold)", "SELECT COUNT(*) FROM IMOVEL WHERE tp_Finalidade = 1", &RegisterSize::annualProperties);
    row("commercial", "SELECT COUNT(*) FROM IMOVEL WHERE tp_Finalidade = 3", &RegisterSize::commercialProperties);
    row("seasonal", "SELECT COUNT(*) FROM IMOVEL WHERE tp_Finalidade = 2", &RegisterSize::seasonalProperties);
    // ITEM_TEMPORADA must hold as many rows as there are seasonal properties.
    row("seasonal data", "SELECT COUNT(*) FROM ITEM_TEMPORADA", &RegisterSize::seasonalProperties);
    row("for sale", "SELECT COUNT(*) FROM IMOVEL WHERE tp_Finalidade = 4", &RegisterSize::saleProperties);
    // Sales must equal sold properties, which the annual row above includes.
    row("sales", "SELECT COUNT(*) FROM VENDAS", &RegisterSize::soldProperties);
    row("leases", "SELECT COUNT(*) FROM LOCACAO", &RegisterSize::leases);
    // This counts distinct properties, not leases, since one property can have several leases in
    // sequence.
    row("leased properties", "SELECT COUNT(DISTINCT cd_Imovel) FROM LOCACAO", &RegisterSize::leasedProperties);
    row("other charges", "SELECT COUNT(*) FROM ALUGUEL WHERE cd_Pagtoinq = 3", &RegisterSize::otherCharges);
    row("reservations", "SELECT COUNT(*) FROM RES_TEMPORADA", &RegisterSize::reservations);
    row("purchase interests", "SELECT COUNT(*) FROM INTERESSE_COMPRA", &RegisterSize::interests);
    row("users", "SELECT COUNT(*) FROM USUARIO", &RegisterSize::users);
}

void TstGenerator::countsFollowTheScale()
{
    QFETCH(QString, sql);
    QFETCH(int, planned1);
    QFETCH(int, planned2);
    QFETCH(bool, proportional);
    // A planned zero would let an empty table pass, so every kind must be planned.
    QVERIFY(planned1 > 0);
    // The plan itself is checked first. If clients are planned at n for scale 1, they must be 2n
    // at scale 2, while users stay the same.
    QCOMPARE(planned2, proportional ? 2 * planned1 : planned1);
    // Then the real counts must match the plan exactly, at both scales.
    QCOMPARE(count(m_db, sql), qint64(planned1));
    QCOMPARE(count(m_db2, sql), qint64(planned2));
}

void TstGenerator::instalmentsLandNearThePlannedTotal()
{
    // Instalments are ALUGUEL rows whose code is not 3; code 3 rows are other charges, planned
    // separately.
    for (auto [db, scale] : {std::pair<Database*, int>{&m_db, 1}, {&m_db2, 2}}) {
        const qint64 planned = registerSizeForScale(scale).instalments;
        const qint64 real = count(*db, QStringLiteral("SELECT COUNT(*) FROM ALUGUEL WHERE cd_Pagtoinq <> 3"));
        // Allowed within 5% of the plan, with both bounds excluded. With 1000 planned, 951 to 1049
        // pass; integer division rounds each bound down first.
        QVERIFY2(real > planned * 95 / 100 && real < planned * 105 / 100,
                 qPrintable(QStringLiteral("%1 instalments, %2 planned").arg(real).arg(planned)));
    }
    // Kinds the other tables hold in proportion, not by an exact plan.
    for (const char* t : {"FOTO", "VALOR_IMOVEL", "MOV_LOCACAO", "IMOVEL_VENDA", "PROPRIETARIO_IMOVEL"}) {
        const qint64 one = count(m_db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t)));
        const qint64 two = count(m_db2, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t)));
        // These tables have no planned count, so scale 2 must hold between 1.7 and 2.3 times scale
        // 1. With 100 rows at scale 1, 171 to 229 pass.
        QVERIFY2(one > 0 && two > one * 17 / 10 && two < one * 23 / 10,
                 qPrintable(QStringLiteral("%1: %2 at scale 1, %3 at scale 2").arg(QLatin1String(t)).arg(one).arg(two)));
    }
}

void TstGenerator::scaleHundredIsALargeAgency()
{
    // The volume the benchmarks are about.
    const RegisterSize s = registerSizeForScale(100);
    // Scale 100 is checked on the plan only; nothing of that size is generated here.
    QCOMPARE(s.clients, 100000);
    QCOMPARE(s.properties, 50000);
    QCOMPARE(s.leases, 20000);
    QCOMPARE(s.instalments, 1000000);
    QCOMPARE(s.reservations, 20000);
    // Leased properties must fit among the annual properties not sold plus the commercial ones,
    // the only kinds atMostOneActiveLeasePerProperty accepts a lease on.
    QVERIFY(s.leasedProperties <= s.annualProperties - s.soldProperties + s.commercialProperties);
}

void TstGenerator::atMostOneActiveLeasePerProperty()
{
    // A lease with no vacating day is active. Any property with two such leases is counted.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM (SELECT cd_Imovel FROM LOCACAO WHERE dt_Desocup IS NULL "
                                        "GROUP BY cd_Imovel HAVING COUNT(*) > 1)")),
             0);
    // Both kinds exist, and an ended lease was vacated after it began.
    QVERIFY(count(m_db, QStringLiteral("SELECT COUNT(*) FROM LOCACAO WHERE dt_Desocup IS NULL")) > 0);
    QVERIFY(count(m_db, QStringLiteral("SELECT COUNT(*) FROM LOCACAO WHERE dt_Desocup IS NOT NULL")) > 0);
    // The comparison is <=, so a lease vacated on its own start day also counts as wrong. ISO text
    // dates compare in day order.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM LOCACAO WHERE dt_Desocup <= dt_Locacao")), 0);
    // Leases of one property follow each other: an earlier one ended before the next was made.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM LOCACAO A, LOCACAO B WHERE A.cd_Imovel = B.cd_Imovel "
                                        "AND A.sq_Locacao < B.sq_Locacao "
                                        "AND (A.dt_Desocup IS NULL OR A.dt_Desocup >= B.dt_Locacao)")),
             0);
    // Numbers of a property's leases run 1, 2, 3...
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM (SELECT cd_Imovel FROM LOCACAO GROUP BY cd_Imovel "
                                        "HAVING MIN(sq_Locacao) <> 1 OR MAX(sq_Locacao) <> COUNT(*))")),
             0);
    // Only annual leases, never on a sold or seasonal property.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM LOCACAO L, IMOVEL I WHERE L.cd_Imovel = I.cd_Imovel "
                                        "AND (I.tp_Finalidade NOT IN (1, 3) OR I.cd_SitImovel = 0)")),
             0);
}

void TstGenerator::scheduleInForceExistsForEveryLease()
{
    // Every lease has at least one version in MOV_LOCACAO.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM LOCACAO L WHERE NOT EXISTS (SELECT 1 FROM MOV_LOCACAO M "
                                        "WHERE M.cd_Imovel = L.cd_Imovel AND M.sq_Locacao = L.sq_Locacao)")),
             0);
    // The version in force is the one with the latest dt_Movto. Each lease must have at least one
    // instalment, a row with a code other than 3, under that version.
    QCOMPARE(count(m_db, QStringLiteral(
                             "SELECT COUNT(*) FROM LOCACAO L WHERE NOT EXISTS (SELECT 1 FROM ALUGUEL A "
                             "WHERE A.cd_Imovel = L.cd_Imovel AND A.sq_Locacao = L.sq_Locacao AND A.cd_Pagtoinq <> 3 "
                             "AND A.dt_Movto = (SELECT MAX(dt_Movto) FROM MOV_LOCACAO M "
                             "WHERE M.cd_Imovel = L.cd_Imovel AND M.sq_Locacao = L.sq_Locacao))")),
             0);
    // Every row belongs to a version of its lease, and every version has its schedule.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM ALUGUEL A WHERE NOT EXISTS (SELECT 1 FROM MOV_LOCACAO M "
                                        "WHERE M.cd_Imovel = A.cd_Imovel AND M.sq_Locacao = A.sq_Locacao "
                                        "AND M.dt_Movto = A.dt_Movto)")),
             0);
    // Other charges alone, code 3, do not count as a schedule for a version.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM MOV_LOCACAO M WHERE NOT EXISTS (SELECT 1 FROM ALUGUEL A "
                                        "WHERE M.cd_Imovel = A.cd_Imovel AND M.sq_Locacao = A.sq_Locacao "
                                        "AND M.dt_Movto = A.dt_Movto AND A.cd_Pagtoinq <> 3)")),
             0);
    // Versions of one lease: the contractual rent follows from the bonus, the end never moves back.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM MOV_LOCACAO WHERE "
                                        "ABS(vl_Locacao * (1 - tx_Bonificacao / 100.0) - vl_Imovel) > 0.005")),
             0);
    // Pairs the versions of one lease by movement date; an earlier version ending later than a
    // newer one is counted.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM MOV_LOCACAO A, MOV_LOCACAO B WHERE A.cd_Imovel = B.cd_Imovel "
                                        "AND A.sq_Locacao = B.sq_Locacao AND A.dt_Movto < B.dt_Movto "
                                        "AND A.dt_Termino > B.dt_Termino")),
             0);
    // At least one lease must have more than one version; otherwise the version-pair checks above
    // would pass without testing anything.
    QVERIFY(count(m_db, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM MOV_LOCACAO GROUP BY cd_Imovel, sq_Locacao "
                                       "HAVING COUNT(*) > 1)")) > 0);
    // The property shows the terms of its latest lease version.
    QCOMPARE(count(m_db, QStringLiteral(
                             "SELECT COUNT(*) FROM IMOVEL I, LOCACAO L, MOV_LOCACAO M WHERE L.cd_Imovel = I.cd_Imovel "
                             "AND L.sq_Locacao = (SELECT MAX(sq_Locacao) FROM LOCACAO X WHERE X.cd_Imovel = I.cd_Imovel) "
                             "AND M.cd_Imovel = L.cd_Imovel AND M.sq_Locacao = L.sq_Locacao "
                             "AND M.dt_Movto = (SELECT MAX(dt_Movto) FROM MOV_LOCACAO Y "
                             "WHERE Y.cd_Imovel = L.cd_Imovel AND Y.sq_Locacao = L.sq_Locacao) "
                             "AND (ABS(I.vl_Imovel - M.vl_Imovel) > 0.005 OR I.tx_Bonific <> M.tx_Bonificacao)")),
             0);
}

// The numbering check needs all three conditions, because MIN = 1 and MAX = COUNT alone let 1, 1,
// 3 through; only the distinct count, 2 against 3, catches it.
void TstGenerator::rowNumbersGrowOverTheLifeOfALease()
{
    // 1 for the first, then one more for every row: no gap, no repeat.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM ALUGUEL GROUP BY cd_Imovel, sq_Locacao "
                                        "HAVING MIN(sq_Pagto) <> 1 OR MAX(sq_Pagto) <> COUNT(*) "
                                        "OR COUNT(DISTINCT sq_Pagto) <> COUNT(*))")),
             0);
    // A later version's rows come after every row of an earlier one.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM ALUGUEL A, ALUGUEL B WHERE A.cd_Imovel = B.cd_Imovel "
                                        "AND A.sq_Locacao = B.sq_Locacao AND A.dt_Movto < B.dt_Movto "
                                        "AND A.sq_Pagto > B.sq_Pagto")),
             0);
    // Within a version, instalments are numbered in order of their due dates.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM ALUGUEL A, ALUGUEL B WHERE A.cd_Imovel = B.cd_Imovel "
                                        "AND A.sq_Locacao = B.sq_Locacao AND A.dt_Movto = B.dt_Movto "
                                        "AND A.cd_Pagtoinq <> 3 AND B.cd_Pagtoinq <> 3 "
                                        "AND A.dt_Vencimento < B.dt_Vencimento AND A.sq_Pagto > B.sq_Pagto")),
             0);
    // Other charges come after the instalments of their version.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM ALUGUEL A, ALUGUEL B WHERE A.cd_Imovel = B.cd_Imovel "
                                        "AND A.sq_Locacao = B.sq_Locacao AND A.cd_Pagtoinq = 3 AND B.cd_Pagtoinq <> 3 "
                                        "AND A.sq_Pagto < B.sq_Pagto")),
             0);
}

void TstGenerator::ownersTenantsAndGuarantors()
{
    // Every property has at least one owner row.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM IMOVEL I WHERE NOT EXISTS "
                                        "(SELECT 1 FROM PROPRIETARIO_IMOVEL P WHERE P.cd_Imovel = I.cd_Imovel)")),
             0);
    // One client listed twice as owner of the same property is counted.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM PROPRIETARIO_IMOVEL "
                                        "GROUP BY cd_Imovel, cd_Cliente HAVING COUNT(*) > 1)")),
             0);
    // Owner rows must point to existing clients.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM PROPRIETARIO_IMOVEL P WHERE NOT EXISTS "
                                        "(SELECT 1 FROM CLIENTE C WHERE C.cd_Cliente = P.cd_Cliente)")),
             0);
    // The lease names the property's (first) owner, who is never its tenant nor its guarantor.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM LOCACAO L WHERE L.cd_Prop <> (SELECT P.cd_Cliente FROM "
                                        "PROPRIETARIO_IMOVEL P WHERE P.cd_Imovel = L.cd_Imovel ORDER BY P.rowid LIMIT 1)")),
             0);
    // The tenant is checked against every owner of the property, not only the first.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM LOCACAO L WHERE EXISTS (SELECT 1 FROM PROPRIETARIO_IMOVEL P "
                                        "WHERE P.cd_Imovel = L.cd_Imovel AND P.cd_Cliente = L.cd_Inquilino)")),
             0);
    // The guarantor is checked on every version against the lease's tenant and its named owner.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM MOV_LOCACAO M, LOCACAO L WHERE M.cd_Imovel = L.cd_Imovel "
                                        "AND M.sq_Locacao = L.sq_Locacao AND M.cd_Fiador IN (L.cd_Inquilino, L.cd_Prop)")),
             0);
    // Tenants must exist in CLIENTE.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM LOCACAO L WHERE NOT EXISTS "
                                        "(SELECT 1 FROM CLIENTE C WHERE C.cd_Cliente = L.cd_Inquilino)")),
             0);
    // A sold property is withdrawn, annual, and its first owner is the buyer.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM VENDAS V, IMOVEL I WHERE V.cd_imovel = I.cd_Imovel "
                                        "AND (I.tp_Finalidade <> 1 OR I.cd_SitImovel <> 0 OR V.cd_comprador <> "
                                        "(SELECT P.cd_Cliente FROM PROPRIETARIO_IMOVEL P WHERE P.cd_Imovel = I.cd_Imovel "
                                        "ORDER BY P.rowid LIMIT 1) OR V.cd_comprador = V.cd_proprietario)")),
             0);
    // A broker code of 0 is exempt; any other must belong to a user of type 1 or 3.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE cd_corretor <> 0 AND cd_corretor NOT IN "
                                        "(SELECT cd_Usuario FROM USUARIO WHERE tp_Usuario IN (1, 3))")),
             0);
}

void TstGenerator::reservationsNeverOverlap()
{
    // Two reservations of one property overlap when each starts on or before the other's end, so
    // even one shared day counts. Each overlapping pair is counted in both orders.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM RES_TEMPORADA A, RES_TEMPORADA B "
                                        "WHERE A.cd_Imovel = B.cd_Imovel AND A.sq_LocTemp <> B.sq_LocTemp "
                                        "AND A.dt_Inicio <= B.dt_Fim AND B.dt_Inicio <= A.dt_Fim")),
             0);
    // A reservation's property must be seasonal, purpose 2, and also have an ITEM_TEMPORADA row.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM RES_TEMPORADA R WHERE NOT EXISTS (SELECT 1 FROM IMOVEL I, "
                                        "ITEM_TEMPORADA T WHERE I.cd_Imovel = R.cd_Imovel AND T.cd_Imovel = R.cd_Imovel "
                                        "AND I.tp_Finalidade = 2)")),
             0);
    // Both days count; the total is days times the daily rate; states 1 or 2.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM RES_TEMPORADA WHERE dt_Inicio > dt_Fim "
                                        "OR qt_Dias <> julianday(dt_Fim) - julianday(dt_Inicio) + 1 "
                                        "OR ABS(vl_Total - qt_Dias * vl_Diaria) > 0.005 OR st_Movto NOT IN (1, 2) "
                                        "OR tp_Diaria NOT IN (0, 1, 2) OR dt_Movto > dt_Inicio")),
             0);
    // A guest is a client, or, on an old row, only a name.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM RES_TEMPORADA WHERE (cd_Cliente IS NULL AND nm_Cliente IS NULL) "
                                        "OR (cd_Cliente IS NOT NULL AND cd_Cliente NOT IN (SELECT cd_Cliente FROM CLIENTE))")),
             0);
    // Reservation numbers run 1, 2, 3... over the whole table.
    QCOMPARE(count(m_db, QStringLiteral("SELECT MIN(sq_LocTemp) = 1 AND MAX(sq_LocTemp) = COUNT(*) FROM RES_TEMPORADA")), 1);
}

// The payment codes, as the checks below use them: 0 open, 1 full rent, 2 rent with bonus, 3 other
// charges. Code 1 takes the version's vl_Locacao and code 2 its vl_Imovel. Money is compared
// within 0.005, but the owner's total, built from six stored amounts, within 0.011.
void TstGenerator::paymentsFillTheRowsConsistently()
{
    // An instalment still open has nothing but its key, version and due date.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM ALUGUEL WHERE cd_Pagtoinq = 0 AND (cd_Pagtoprop IS NOT NULL "
                                        "OR dt_DataPgtoRealInq IS NOT NULL OR dt_DataPgtoRealProp IS NOT NULL "
                                        "OR dt_InicioPeriodo IS NOT NULL OR vl_aluguelInq IS NOT NULL)")),
             0);
    // A rent payment: the tenant's day, the period, the same code on both sides, one commission.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM ALUGUEL WHERE cd_Pagtoinq IN (1, 2) AND ("
                                        "dt_DataPgtoRealInq IS NULL OR cd_Pagtoprop <> cd_Pagtoinq "
                                        "OR dt_InicioPeriodo IS NULL OR dt_FimPeriodo <= dt_InicioPeriodo "
                                        "OR vl_Adminprop <> vl_Admininq "
                                        "OR ABS(vl_aluguelInq - vl_Iptuinq - vl_Diversoinq - "
                                        "(SELECT CASE WHEN ALUGUEL.cd_Pagtoinq = 1 THEN M.vl_Locacao ELSE M.vl_Imovel END "
                                        " FROM MOV_LOCACAO M WHERE M.cd_Imovel = ALUGUEL.cd_Imovel "
                                        " AND M.sq_Locacao = ALUGUEL.sq_Locacao AND M.dt_Movto = ALUGUEL.dt_Movto)) > 0.005)")),
             0);
    // Passed on: the owner's total is the rent less the commission plus the owner's amounts;
    // not yet passed on: the owner's total is the tenant's.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM ALUGUEL A WHERE A.cd_Pagtoinq IN (1, 2) "
                                        "AND A.dt_DataPgtoRealProp IS NOT NULL AND ABS(A.vl_aluguelprop - "
                                        "(A.vl_aluguelInq - A.vl_Iptuinq - A.vl_Diversoinq + A.vl_Iptu_prop "
                                        "+ A.vl_Diversoprop - A.vl_Adminprop)) > 0.011")),
             0);
    // Compared with <> and no tolerance, so the two stored values must be identical.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM ALUGUEL WHERE cd_Pagtoinq IN (1, 2) "
                                        "AND dt_DataPgtoRealProp IS NULL AND vl_aluguelprop <> vl_aluguelInq")),
             0);
    // A NULL on either side leaves the comparison unknown, so only rows holding both days are
    // checked.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM ALUGUEL WHERE dt_DataPgtoRealProp < dt_DataPgtoRealInq")), 0);
    // Commission: the property's rate on the rent received.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM ALUGUEL A, IMOVEL I WHERE A.cd_Imovel = I.cd_Imovel "
                                        "AND A.cd_Pagtoinq <> 0 AND A.tx_Comissao <> I.tx_Comissao")),
             0);
    // Periods of a version's payments follow each other, starting on the contract day.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM ALUGUEL A, LOCACAO L WHERE A.cd_Imovel = L.cd_Imovel "
                                        "AND A.sq_Locacao = L.sq_Locacao AND A.cd_Pagtoinq IN (1, 2) "
                                        "AND A.dt_InicioPeriodo <> L.dt_Locacao AND NOT EXISTS (SELECT 1 FROM ALUGUEL B "
                                        "WHERE B.cd_Imovel = A.cd_Imovel AND B.sq_Locacao = A.sq_Locacao "
                                        "AND B.dt_Movto = A.dt_Movto AND B.dt_FimPeriodo = A.dt_InicioPeriodo)")),
             0);
    // Other charges: code 3 on both sides, dated by the tenant's payment, else the owner's.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM ALUGUEL WHERE cd_Pagtoinq = 3 AND (cd_Pagtoprop <> 3 "
                                        "OR dt_Vencimento <> COALESCE(dt_DataPgtoRealInq, dt_DataPgtoRealProp) "
                                        "OR dt_InicioPeriodo IS NOT NULL)")),
             0);
}

void TstGenerator::registerHoldsEveryKindOfPayment_data()
{
    QTest::addColumn<QString>("where");
    // Appended to the kinds that must appear on the version in force, not only on some superseded
    // schedule.
    const QString inForce = QStringLiteral(" AND A.dt_Movto = (SELECT MAX(dt_Movto) FROM MOV_LOCACAO M "
                                           "WHERE M.cd_Imovel = A.cd_Imovel AND M.sq_Locacao = A.sq_Locacao)");
    QTest::newRow("full rent paid") << QStringLiteral("A.cd_Pagtoinq = 1");
    QTest::newRow("rent with bonus paid") << QStringLiteral("A.cd_Pagtoinq = 2");
    QTest::newRow("passed on to the owner") << QStringLiteral("A.cd_Pagtoinq IN (1, 2) AND A.dt_DataPgtoRealProp IS NOT NULL");
    QTest::newRow("not yet passed on")
        << QStringLiteral("A.cd_Pagtoinq <> 0 AND A.dt_DataPgtoRealInq IS NOT NULL AND A.dt_DataPgtoRealProp IS NULL")
               + inForce;
    // The reference day as ISO text, compared with the stored dates as text.
    const QString today = m_today.toString(Qt::ISODate);
    QTest::newRow("in arrears") << QStringLiteral("A.dt_DataPgtoRealInq IS NULL AND A.dt_Vencimento < '%1'").arg(today)
                                          + inForce;
    QTest::newRow("open and due later")
        << QStringLiteral("A.cd_Pagtoinq = 0 AND A.dt_Vencimento >= '%1'").arg(today) + inForce;
    QTest::newRow("with property tax") << QStringLiteral("A.vl_Iptuinq > 0");
    // A single blank or NULL counts as no message.
    QTest::newRow("tenant message") << QStringLiteral("A.de_Mensageminq <> ' '");
    QTest::newRow("other charges paid by the tenant") << QStringLiteral("A.cd_Pagtoinq = 3 AND A.dt_DataPgtoRealInq IS NOT NULL");
}

void TstGenerator::registerHoldsEveryKindOfPayment()
{
    // The condition is appended as raw SQL after WHERE, so each data row must be a complete
    // boolean expression over alias A.
    QFETCH(QString, where);
    // At scale 2, so that the rarer kinds surely appear.
    QVERIFY(count(m_db2, QStringLiteral("SELECT COUNT(*) FROM ALUGUEL A WHERE ") + where) > 0);
}

void TstGenerator::nothingLiesAfterTheReferenceDay_data()
{
    QTest::addColumn<QString>("sql");
    // A NULL date is never greater than the day, so rows without that date pass.
    QTest::newRow("tenant payments") << "SELECT COUNT(*) FROM ALUGUEL WHERE dt_DataPgtoRealInq > ?";
    QTest::newRow("owner payments") << "SELECT COUNT(*) FROM ALUGUEL WHERE dt_DataPgtoRealProp > ?";
    QTest::newRow("versions") << "SELECT COUNT(*) FROM MOV_LOCACAO WHERE dt_Movto > ?";
    QTest::newRow("lease starts") << "SELECT COUNT(*) FROM LOCACAO WHERE dt_Locacao > ?";
    QTest::newRow("vacating days") << "SELECT COUNT(*) FROM LOCACAO WHERE dt_Desocup > ?";
    QTest::newRow("registrations") << "SELECT COUNT(*) FROM IMOVEL WHERE dt_Cadastro > ?";
    QTest::newRow("rent history") << "SELECT COUNT(*) FROM VALOR_IMOVEL WHERE dt_Atual > ?";
    QTest::newRow("sales") << "SELECT COUNT(*) FROM VENDAS WHERE dt_venda > ?";
    QTest::newRow("reservations entered") << "SELECT COUNT(*) FROM RES_TEMPORADA WHERE dt_Movto > ?";
    QTest::newRow("interests") << "SELECT COUNT(*) FROM INTERESSE_COMPRA WHERE dt_interesse > ?";
    QTest::newRow("births") << "SELECT COUNT(*) FROM CLIENTE WHERE dt_Nascimento > ?";
}

void TstGenerator::nothingLiesAfterTheReferenceDay()
{
    QFETCH(QString, sql);
    bool ok = false;
    // The QDate is bound to the statement's only placeholder.
    const QVariant n = m_db.scalar(Sql(sql, {m_today}), &ok);
    QVERIFY2(ok, qPrintable(m_db.lastError()));
    QCOMPARE(n.toLongLong(), 0);
}

void TstGenerator::storedFormsAreTheDataLayers()
{
    // Dates as ISO text, yes/no as 0/1, money as numbers.
    for (const TableDef& t : Schema::tables()) {
        for (const ColumnDef& c : t.columns) {
            const QString col = c.name, tab = t.name;
            // A date must be text shaped like YYYY-MM-DD and come back unchanged from date().
            // Month 13 gives NULL, and day 31 of a 30-day month gives another day, so both are
            // caught.
            if (c.type == ColType::Date)
                QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL AND (typeof(%2) <> 'text' "
                                                    "OR %2 NOT GLOB '[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' "
                                                    "OR date(%2) IS NULL OR date(%2) <> %2)")
                                         .arg(tab, col)),
                         0);
            // Stored yes/no values must be exactly 0 or 1; NULL is allowed.
            if (c.type == ColType::Bool)
                QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL AND %2 NOT IN (0, 1)")
                                         .arg(tab, col)),
                         0);
            // Money and doubles must be stored as numbers, not numeric text; integer storage is
            // accepted.
            if (c.type == ColType::Money || c.type == ColType::Double)
                QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL "
                                                    "AND typeof(%2) NOT IN ('integer', 'real')")
                                         .arg(tab, col)),
                         0);
        }
    }
    // The data layer reads them back.
    RecordSet rs = m_db.query(Sql("SELECT dt_Locacao, cd_Inquilino FROM LOCACAO ORDER BY cd_Imovel, sq_Locacao"));
    QVERIFY(rs.isValid());
    // The first lease's start day must come back as a valid QDate through the data layer.
    QVERIFY(rs.date(QStringLiteral("dt_Locacao")).isValid());
    // A rollback-journal file, sound, and nothing left beside it.
    QFile f(m_small);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The first 20 header bytes: 16 for the magic string, two for the page size, then the write
    // and read format versions.
    const QByteArray header = f.read(20);
    QCOMPARE(header.left(16), QByteArray("SQLite format 3\0", 16));
    QCOMPARE(int(header[18]), 1); // 2 would mean WAL
    QCOMPARE(int(header[19]), 1);
    QVERIFY(!QFile::exists(m_small + QStringLiteral("-journal")));
    QVERIFY(!QFile::exists(m_small + QStringLiteral("-wal")));
    // integrity_check returns the single row "ok" when it finds nothing.
    QCOMPARE(m_db.scalar(Sql("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

void TstGenerator::textsFitTheirBoxesAndLookBrazilian()
{
    // Maximum length in characters for one column.
    struct Limit {
        const char* table;
        const char* column;
        int chars;
    };
    // Property texts are stored followed by one blank.
    const Limit limits[] = {{"CLIENTE", "nm_Cliente", 50},      {"CLIENTE", "de_Profissao", 25},
                            {"CLIENTE", "de_Rg", 20},           {"CLIENTE", "de_Cgc", 20},
                            {"CLIENTE", "nm_Conjuge", 50},      {"CLIENTE", "de_LogRes", 50},
                            {"CLIENTE", "nu_LogRes", 20},       {"CLIENTE", "de_BairroRes", 20},
                            {"CLIENTE", "de_CidadeRes", 30},    {"CLIENTE", "cd_UfRes", 5},
                            {"CLIENTE", "cd_CepRes", 15},       {"CLIENTE", "nu_FoneRes", 14},
                            {"CLIENTE", "nu_FoneComl", 14},     {"CLIENTE", "de_Observacao", 200},
                            {"IMOVEL", "de_Logradouro", 51},    {"IMOVEL", "nu_Logradouro", 41},
                            {"IMOVEL", "de_Bairro", 21},        {"IMOVEL", "nu_Fone", 15},
                            {"INTERESSE_COMPRA", "localidade", 14}, {"USUARIO", "nm_Usuario", 50},
                            {"USUARIO", "nu_fone", 14},         {"RES_TEMPORADA", "nm_Cliente", 50}};
    // SQLite's length() counts characters in text, so an accented letter counts once. The column
    // name is the failure message.
    for (const Limit& l : limits)
        QVERIFY2(count(m_db2, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE length(%2) > %3")
                                  .arg(QLatin1String(l.table), QLatin1String(l.column))
                                  .arg(l.chars))
                     == 0,
                 l.column);
    // At least one client name holds an apostrophe; the doubled quote in the pattern is one
    // literal quote.
    QVERIFY(count(m_db2, QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE nm_Cliente LIKE '%''%'")) > 0);
    // A name with fewer characters than bytes holds letters outside ASCII, stored as multi-byte
    // UTF-8.
    QVERIFY(count(m_db2, QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE length(nm_Cliente) < length(CAST(nm_Cliente AS BLOB))"))
            > 0);
    // Every property lies in one city and state, compared with the trailing blank included.
    QCOMPARE(count(m_db2, QStringLiteral("SELECT COUNT(*) FROM IMOVEL WHERE de_Cidade <> 'Florianópolis ' OR cd_Uf <> 'SC '")),
             0);
    // Names repeat, as in any city, but most are different.
    const qint64 clients = count(m_db2, QStringLiteral("SELECT COUNT(*) FROM CLIENTE"));
    // More than 80% distinct: with 1000 clients, at least 801 different names.
    QVERIFY(count(m_db2, QStringLiteral("SELECT COUNT(DISTINCT nm_Cliente) FROM CLIENTE")) > clients * 8 / 10);
}

void TstGenerator::usersOfEveryTypeAndTheAdministrator()
{
    // User 1 is the administrator row.
    RecordSet admin = m_db.query(Sql("SELECT * FROM USUARIO WHERE cd_Usuario = 1"));
    QVERIFY(admin.isValid());
    QCOMPARE(admin.recordCount(), 1);
    QCOMPARE(admin.intValue(QStringLiteral("tp_Usuario")), 4);
    QCOMPARE(admin.intValue(QStringLiteral("cd_Privilegio")), 0);
    // The administrator password is accepted in upper and lower case; a different word is refused.
    QVERIFY(Password::verify(QStringLiteral("ZORVA"), admin.text(QStringLiteral("de_Senha"))));
    QVERIFY(Password::verify(QStringLiteral("zorva"), admin.text(QStringLiteral("de_Senha"))));
    QVERIFY(!Password::verify(QStringLiteral("outra"), admin.text(QStringLiteral("de_Senha"))));
    // Each of the user types 1 to 4 needs at least one user.
    for (int type = 1; type <= 4; ++type)
        QVERIFY2(count(m_db, QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE tp_Usuario = %1").arg(type)) > 0,
                 qPrintable(QString::number(type)));
    // At least one user has privilege 1.
    QVERIFY(count(m_db, QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE cd_Privilegio = 1")) > 0);
    // No password in the clear.
    QCOMPARE(count(m_db, QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE de_Senha NOT LIKE '$argon2%'")), 0);
}

void TstGenerator::sameSeedGivesTheSameRegister()
{
    // Same scale and default seed as m_small, under a new name because generation refuses existing
    // files.
    const QString again = generate(QStringLiteral("escala1-de-novo.mdb"), 1);
    // Only the seed differs from m_small.
    const QString other = generate(QStringLiteral("escala1-outra-semente.mdb"), 1, 12345);
    QVERIFY(!again.isEmpty());
    QVERIFY(!other.isEmpty());
    const QByteArray a = digest(m_small);
    QVERIFY(!a.isEmpty());
    // With equal options the output repeats exactly: the same values in the same order.
    QCOMPARE(digest(again), a);
    QVERIFY(digest(other) != a);
}

// The generated register is one a real agency could have: the database
// check finds nothing to report on it.
void TstGenerator::databaseCheckFindsNothingWrong()
{
    // Runs on the open scale-1 register; on failure the report text becomes the message.
    const Maintenance::CheckReport r = Maintenance::check(m_db);
    QVERIFY2(r.ok(), qPrintable(r.text()));
}

// Runs the tests without a GUI application object. The .moc include supplies the Q_OBJECT code for
// a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TstGenerator)
#include "tst_generator.moc"
