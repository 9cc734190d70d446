// zorva-test: both engines
// The database as created: tables and columns, keys, lookup rows, the first
// administrator, and the engine numbers reported when opening fails.
#include "TestSupport.h"

#include "data/Database.h"
#include "data/DbCreate.h"
#include "data/Password.h"
#include "data/Schema.h"
#include "demo/DemoData.h"

#include <QFile>
#include <QtTest>
#include <sqlite3.h>

using namespace zorva;

namespace {

// Column lists in table order, written out independently of the schema code.
const QList<QPair<QString, QString>> kExpected = {
    {"CLIENTE", "cd_Cliente nm_Cliente de_Nacionalidade dt_Nascimento cd_EstadoCivil de_Profissao de_Rg de_Cgc "
                "nm_Conjuge de_RgConjuge dt_NascConjuge de_LogRes nu_LogRes de_BairroRes de_CidadeRes cd_UfRes "
                "cd_CepRes nu_FoneRes de_LogComl nu_LogComl de_BairroComl de_CidadeComl cd_UfComl cd_CepComl "
                "nu_FoneComl de_Observacao nm_ClienteBusca de_Email"},
    {"IMOVEL", "cd_Imovel de_Logradouro nu_Logradouro de_Bairro de_Cidade cd_Uf cd_Cep nu_Fone dt_Cadastro tp_Imovel "
               "tp_Finalidade tp_uso qt_AreaUtil qt_AreaTotal qt_Sala qt_Quarto qt_Banheiro qt_Garagem qt_Suite "
               "op_Churrasq op_ArCond op_AreaServ op_Sacada op_Fone op_Piscina de_Observ vl_Imovel tx_Bonific "
               "tx_Comissao cd_SitImovel de_LogradouroBusca de_BairroBusca de_CidadeBusca"},
    {"PROPRIETARIO_IMOVEL", "cd_Cliente cd_Imovel"},
    {"TIPO_IMOVEL", "cd_TipoImovel de_TipoImovel"},
    {"FIM_IMOVEL", "cd_FimImovel de_FimImovel"},
    {"VALOR_IMOVEL", "cd_Imovel dt_Atual vl_Locacao tx_Bonific"},
    {"ITEM_TEMPORADA", "cd_Imovel nu_Cadastro qt_Capacidade qt_DiasMin qt_Televisao qt_Ventilador qt_Camacasal "
                       "qt_Camasolteiro qt_Beliche qt_Sofacama qt_Bicama qt_Distancia vl_DiariaAlta vl_DiariaMedia "
                       "vl_DiariaBaixa tx_Comissao"},
    {"IMOVEL_VENDA", "cd_imovel exclusivo sacada dep_empreg mobiliado elevador habite_se v_mar s_festas p_ground "
                     "tempo_exclusivo copa cozinha area_terreno ocupacao entrega tit_prop via_const chaves hr_visita"},
    {"FOTO", "cd_imovelfoto cd_imovel foto"},
    {"LOCACAO", "cd_Imovel sq_Locacao dt_Locacao cd_Inquilino cd_Prop dt_Desocup cd_Indice nu_Defasagem op_Reducao"},
    {"MOV_LOCACAO", "cd_Imovel sq_Locacao dt_Movto cd_Fiador vl_Locacao vl_Imovel tx_Bonificacao vl_Caucao tx_Atraso "
                    "tx_Rescisao dt_DiaPagto op_Compet dt_Termino de_Garantia tx_Juros cd_IndiceReajuste tx_Reajuste"},
    {"ALUGUEL", "cd_Imovel sq_Locacao sq_Pagto dt_Movto dt_Vencimento cd_Pagtoinq cd_Pagtoprop dt_DataPgtoRealInq "
                "dt_DataPgtoRealProp dt_InicioPeriodo dt_FimPeriodo vl_aluguelInq vl_aluguelprop tx_Comissao "
                "vl_Adminprop vl_Admininq vl_Iptuinq vl_Iptu_prop vl_Diversoinq vl_Diversoprop de_Mensageminq "
                "de_Mensagemprop vl_Multa vl_Juros vl_MultaProp vl_JurosProp cd_UsuarioDispensa"},
    {"RES_TEMPORADA", "sq_LocTemp cd_Imovel dt_Inicio dt_Fim st_Movto cd_Cliente nm_Cliente nu_Fone dt_Movto tp_Diaria "
                      "qt_Dias vl_Diaria vl_Total"},
    {"VENDAS", "cd_imovel dt_venda cd_proprietario cd_comprador cd_fiador cd_corretor vl_venda de_obs"},
    {"INTERESSE_COMPRA", "cd_intcompra cd_interessado tp_imovel finalidade vl_imovel localidade qd_quartos esc_publica "
                         "obs dt_interesse"},
    {"USUARIO", "cd_Usuario nm_Usuario de_endereco de_bairro dt_admissao nu_fone de_Senha tp_Usuario cd_Privilegio"},
    {"LOG_MOVIMENTO", "cd_cliente cd_imovel cd_corretor"},
    {"RPT_RECIBOINQUILINO", "nu_Recibo cd_Imovel dt_Vencimento nm_Inq de_LogImv nm_Locador de_CgcLocador "
                            "vl_Administracao vl_Iptu vl_Diversos vl_Pago de_Periodo de_Referente vl_Aluguel "
                            "vl_AlugcomBonif vl_PagocomBonif vl_PagosemBonif de_VlPago de_Obs1 de_Obs2 de_Obs3 "
                            "de_Obs4 de_Obs5 de_Obs6 de_Obs7 vl_Multa vl_Juros de_Juros"},
    {"RPT_IRPF", "nm_Cabeçalho end_Cabeçalho cgc_Cabeçalho cid_Cabeçalho comp_Cabeçalho creci_Cabeçalho nm_Cliente "
                 "cd_Cic dt_Ano nm_Inq cd_CicInq de_Log cd_Bairro dt_Pgto vl_Pgto vl_Admin"},
    {"ATRASO", "cd_Imovel cd_Inquilino sq_Locacao dt_PgtoAtraso"},
    {"VERSAO_ESQUEMA", "nu_Versao"},
    {"CONFIGURACAO", "de_Chave de_Valor"},
    {"INDICE_REAJUSTE", "cd_Indice dt_Mes tx_Mensal"},
    {"FERIADO", "nu_Dia nu_Mes nu_Ano de_Feriado"},
    {"EMAIL_SAIDA", "cd_Envio tp_Documento cd_Cliente nm_Destinatario de_Email de_Assunto de_Corpo nm_Anexo de_Anexo "
                    "de_Documento de_Referencia cd_Estado qt_Tentativas de_Erro dt_Criacao dt_Proxima dt_Envio "
                    "de_Reserva dt_Reserva cd_Usuario"},
};

QStringList columnsOf(Database& db, const QString& table)
{
    QStringList out;
    RecordSet rs = db.query(Sql(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.text("name");
    return out;
}

// Returns an empty string on success and the error text otherwise. Callers compare it with
// QString() so a failure prints its reason. With demo set, addDemoRegister is passed as the data
// step.
QString create(const QString& path, bool demo, const QString& pw = QStringLiteral("segredo"))
{
    CreateOptions o;
    o.path = path;
    o.adminPassword = pw;
    if (demo)
        o.addData = addDemoRegister;
    QString err;
    return createDatabase(o, &err) ? QString() : err;
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void tablesAndColumnsExactly()
    {
        // SeamGuard supplies the temporary folder used for the new file.
        test::SeamGuard g;
        const QString path = g.dir.filePath("DorvelNew.mdb");
        QCOMPARE(create(path, false), QString());
        Database db;
        QVERIFY(db.open(path).ok());
        // Both lists are sorted, so the order of kExpected does not affect the table-name
        // comparison. The column lists are then compared in their exact order.
        RecordSet tables = db.query(Sql("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        QStringList names;
        for (tables.moveFirst(); !tables.eof(); tables.moveNext())
            names << tables.text("name");
        QStringList expectedNames;
        for (const auto& e : kExpected)
            expectedNames << e.first;
        expectedNames.sort();
        QCOMPARE(names, expectedNames);
        for (const auto& e : kExpected)
            QCOMPARE(columnsOf(db, e.first), e.second.split(QLatin1Char(' ')));
    }

    void indexNamesFitPostgresAndStayApart()
    {
        QSet<QString> names;
        // The word after INDEX in each CREATE statement is taken as the index name.
        for (const QString& s : Schema::createStatements(true)) {
            const QStringList words = s.split(QLatin1Char(' '));
            const int at = words.indexOf(QStringLiteral("INDEX"));
            if (!s.startsWith(QLatin1String("CREATE ")) || at < 0)
                continue;
            const QString name = words.value(at + 1);
            // 63 characters is PostgreSQL's identifier limit; names must also be unique.
            QVERIFY2(name.size() <= 63, qPrintable(name));
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
        }
        // Requiring more than five names guards against a scan that finds no indexes at all.
        QVERIFY(names.size() > 5);
    }

    void keysRefuseDuplicatesAndNamesIgnoreCase()
    {
        test::TempDb t;
        // Table and column names are written in different cases on each pair of inserts; the
        // second insert must still hit the same key.
        QVERIFY(t.db.exec(Sql("insert into mov_locacao (CD_IMOVEL, SQ_LOCACAO, DT_MOVTO) values (1, 1, ?)", {QDate(2026, 1, 1)})));
        QVERIFY(!t.db.exec(Sql("INSERT INTO Mov_Locacao (cd_imovel, sq_locacao, dt_movto) VALUES (1, 1, ?)", {QDate(2026, 1, 1)})));
        QVERIFY(t.db.exec(Sql("INSERT INTO VALOR_IMOVEL (cd_Imovel, dt_Atual) VALUES (1, ?)", {QDate(2026, 1, 1)})));
        QVERIFY(!t.db.exec(Sql("INSERT INTO VALOR_IMOVEL (cd_Imovel, dt_Atual) VALUES (1, ?)", {QDate(2026, 1, 1)})));
        QVERIFY(t.db.exec(Sql("INSERT INTO ALUGUEL (cd_Imovel, sq_Locacao, sq_Pagto) VALUES (1, 1, 1)")));
        QVERIFY(!t.db.exec(Sql("INSERT INTO aluguel (cd_Imovel, sq_Locacao, sq_Pagto) VALUES (1, 1, 1)")));
        // The marital status defaults to 0.
        QVERIFY(t.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente) VALUES (1)")));
        QCOMPARE(t.db.scalar(Sql("SELECT cd_EstadoCivil FROM cliente")).toInt(), 0);
    }

    void lookupRowsInCodeOrder()
    {
        test::TempDb t;
        RecordSet tipos = t.db.query(Sql("SELECT * FROM TIPO_IMOVEL"));
        // There is no ORDER BY, yet the codes must come back as 1 to 8 in that order.
        QCOMPARE(tipos.recordCount(), 8);
        int expected = 1;
        for (tipos.moveFirst(); !tipos.eof(); tipos.moveNext())
            QCOMPARE(tipos.value(0).toInt(), expected++);
        // Position 7 is zero-based, so this is the eighth row.
        tipos.setAbsolutePosition(7);
        QCOMPARE(tipos.value(1).toString(), QStringLiteral("Linha telefônica"));
        RecordSet fins = t.db.query(Sql("SELECT * FROM FIM_IMOVEL"));
        QStringList d;
        for (fins.moveFirst(); !fins.eof(); fins.moveNext())
            d << fins.value(1).toString();
        QCOMPARE(d, QStringList({"Locação anual", "Temporada", "Locação comercial", "Venda"}));
    }

    void creationMakesTheAdministratorWithAHashOnly()
    {
        test::SeamGuard g;
        const QString path = g.dir.filePath("DorvelNew.mdb");
        QCOMPARE(create(path, false, QStringLiteral("Segredo7")), QString());
        Database db;
        QVERIFY(db.open(path).ok());
        RecordSet u = db.query(Sql("SELECT * FROM USUARIO"));
        QCOMPARE(u.recordCount(), 1);
        QCOMPARE(u.intValue("cd_Usuario"), 1);
        // The single user has code 1, type 4 and privilege 0.
        QCOMPARE(u.intValue("tp_Usuario"), 4);
        QCOMPARE(u.intValue("cd_Privilegio"), 0);
        const QString stored = u.text("de_Senha");
        // Only an argon2id hash is stored; the password text does not appear in the column.
        QVERIFY(!stored.contains(QLatin1String("Segredo7"), Qt::CaseInsensitive));
        QVERIFY(stored.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(Password::verify(QStringLiteral("segredo7"), stored)); // compared in upper case
        QVERIFY(!Password::verify(QStringLiteral("segredo"), stored));
        QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE")).toInt(), 0);
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // The password bytes do not appear anywhere in the raw file either.
        QVERIFY(!raw.readAll().contains("Segredo7"));
    }

    void creationRefusesExistingFilesAndBadPasswords()
    {
        test::SeamGuard g;
        const QString path = g.dir.filePath("DorvelNew.mdb");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A file that is not a database already exists at the path.
        f.write("dados de outro programa");
        f.close();
        // Creation is refused and the existing bytes are left untouched.
        QVERIFY(!create(path, false).isEmpty());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("dados de outro programa"));
        f.close();
        const QString other = g.dir.filePath("novo/DorvelNew.mdb");
        QVERIFY(!create(other, false).isEmpty()); // the folder does not exist
        // An empty administrator password is refused, and no file is left behind.
        QVERIFY(!create(g.dir.filePath("b.mdb"), false, QString()).isEmpty());
        QVERIFY(!QFile::exists(g.dir.filePath("b.mdb")));
    }

    void demoDataHasEveryClientKindAndPurpose()
    {
        test::SeamGuard g;
        const QString path = g.dir.filePath("DorvelNew.mdb");
        QCOMPARE(create(path, true), QString());
        Database db;
        QVERIFY(db.open(path).ok());
        // The demo data must cover owners, open leases, guarantors and purchase interests, plus
        // every purpose 1–4 and every user type 1–4.
        QVERIFY(db.scalar(Sql("SELECT COUNT(DISTINCT cd_Cliente) FROM PROPRIETARIO_IMOVEL")).toInt() > 0);
        QVERIFY(db.scalar(Sql("SELECT COUNT(*) FROM LOCACAO WHERE dt_Desocup IS NULL")).toInt() > 0);
        QVERIFY(db.scalar(Sql("SELECT COUNT(*) FROM MOV_LOCACAO WHERE cd_Fiador > 0")).toInt() > 0);
        QVERIFY(db.scalar(Sql("SELECT COUNT(*) FROM INTERESSE_COMPRA")).toInt() > 0);
        for (int purpose = 1; purpose <= 4; ++purpose)
            QVERIFY(db.scalar(Sql("SELECT COUNT(*) FROM IMOVEL WHERE tp_Finalidade = ?", {purpose})).toInt() > 0);
        for (int type = 1; type <= 4; ++type)
            QVERIFY(db.scalar(Sql("SELECT COUNT(*) FROM USUARIO WHERE tp_Usuario = ?", {type})).toInt() > 0);
        // Every property has an owner, every lease its instalments.
        QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM IMOVEL WHERE cd_Imovel NOT IN (SELECT cd_Imovel FROM PROPRIETARIO_IMOVEL)")).toInt(), 0);
        QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM LOCACAO L WHERE NOT EXISTS (SELECT 1 FROM ALUGUEL A WHERE A.cd_Imovel = L.cd_Imovel AND A.sq_Locacao = L.sq_Locacao)")).toInt(), 0);
    }

    void openErrorsAreTheEngineNumbers()
    {
        test::SeamGuard g;
        Database db;
        // Opening a missing file reports NotFound and must not create it.
        QCOMPARE(db.open(QStringLiteral("0")).errorNumber, DbError::NotFound);
        QVERIFY(!QFile::exists(QStringLiteral("0")));
        QCOMPARE(db.open(g.dir.filePath("nada/DorvelNew.mdb")).errorNumber, DbError::NotFound);
        // A folder or an empty path is reported as BadPath.
        QCOMPARE(db.open(g.dir.path()).errorNumber, DbError::BadPath);
        QCOMPARE(db.open(QString()).errorNumber, DbError::BadPath);
        // A text file is no database; opening it writes nothing.
        const QString text = g.dir.filePath("texto/DorvelNew.mdb");
        QDir().mkpath(QFileInfo(text).path());
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray content = QByteArray("Lista de compras\n").repeated(300);
        f.write(content);
        f.close();
        // A plain text file reports Damaged, and opening it leaves its bytes unchanged.
        QCOMPARE(db.open(text).errorNumber, DbError::Damaged);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
        f.close();
        // A database of another program.
        const QString foreign = g.dir.filePath("outro.db");
        // This is a valid SQLite file with an unrelated table, so it is reported as Unrecognized
        // rather than Damaged.
        sqlite3* h = nullptr;
        sqlite3_open(foreign.toUtf8().constData(), &h);
        sqlite3_exec(h, "CREATE TABLE pedidos (id INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        QCOMPARE(db.open(foreign).errorNumber, DbError::Unrecognized);
    }

    void repairKeepsTheDamagedFileAndRecoversReadableTables()
    {
        test::SeamGuard g;
        const QString path = g.dir.filePath("DorvelNew.mdb");
        QCOMPARE(create(path, true), QString());
        int rootPage = 0, pageSize = 0;
        {
            Database db;
            QVERIFY(db.open(path).ok());
            rootPage = db.scalar(Sql("SELECT rootpage FROM sqlite_master WHERE name = 'IMOVEL'")).toInt();
            pageSize = db.scalar(Sql("PRAGMA page_size")).toInt();
        }
        // SQLite pages are numbered from 1, so page n starts at (n − 1) × pageSize. A root page
        // above 1 keeps the file header intact.
        QVERIFY(rootPage > 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(qint64(rootPage - 1) * pageSize);
        // Overwriting the IMOVEL root page with filler bytes makes open report Damaged.
        f.write(QByteArray(pageSize, '\xA5'));
        f.close();
        Database db;
        QCOMPARE(db.open(path).errorNumber, DbError::Damaged);
        QString detail;
        QVERIFY2(Database::repairSqlite(path, &detail), qPrintable(detail));
        // The repair keeps the broken file beside the original under a ".damaged" name.
        QVERIFY(QFile::exists(path + QStringLiteral(".damaged")));
        QVERIFY2(db.open(path).ok(), "the repaired copy opens");
        // The readable tables come back with their demo counts: 30 clients, 8 property types and
        // at least one user.
        QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM CLIENTE")).toInt(), 30);
        QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM TIPO_IMOVEL")).toInt(), 8);
        QVERIFY(db.scalar(Sql("SELECT COUNT(*) FROM USUARIO")).toInt() >= 1);
    }

    void repairOfUnreadableFileTouchesNothing()
    {
        test::SeamGuard g;
        const QString path = g.dir.filePath("DorvelNew.mdb");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x' have no database header at all.
        f.write(QByteArray(8192, 'x'));
        f.close();
        // Repair fails, leaves no ".damaged" copy and does not change the file.
        QVERIFY(!Database::repairSqlite(path));
        QVERIFY(!QFile::exists(path + QStringLiteral(".damaged")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(8192, 'x'));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
