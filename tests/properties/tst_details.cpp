// zorva-test: both engines
// The sale details and the seasonal details of a property.
#include "TestSupport.h"

#include "data/Database.h"
#include "properties/DetailsStore.h"
#include "properties/frmDados.h"
#include "properties/frmImovelVenda.h"
#include "shell/Shell.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace zorva;

namespace {

// Sets user 1 and inserts property 1 (purpose 4), used by the sale form, and property 2 (purpose
// 2), used by the seasonal form. The destructor closes both forms so the next test opens fresh
// ones.
struct Fixture {
    test::SeamGuard seams;
    test::TempDb t;
    Fixture()
    {
        ctx().gCdUsuario = 1;
        QVERIFY(t.db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, tp_Finalidade) VALUES (1, 'Rua A ', 4),"
                              " (2, 'Rua B ', 2)")));
    }
    ~Fixture() { closeAll(); }
    static void closeAll()
    {
        for (const char* n : {"frmImovelVenda", "frmDados"})
            if (QWidget* w = Shell::find(QString::fromLatin1(n)))
                w->close();
        // Runs pending deleteLater calls, so Shell::find no longer returns the closed forms.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The form takes its property from the global context, so the code is set before Shell::open.
    QWidget* open(const char* name, int property)
    {
        ctx().gCdImovel = property;
        return Shell::open(QString::fromLatin1(name));
    }
};

// These helpers return null when no child has that name; the tests dereference the result
// directly.
QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
QCheckBox* check(QWidget* w, const char* name) { return w->findChild<QCheckBox*>(QString::fromLatin1(name)); }
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }

} // namespace

class TestDetails : public QObject {
    Q_OBJECT
private slots:
    void saleRowCreatedOnce();
    void saleStoresEveryColumn();
    void saleNumbers_data();
    void saleNumbers();
    void saleDeleteThenStoreFails();
    void saleStoreFailureKeepsRow();
    void seasonalRowAndCapacity();
    void seasonalStoresCountsOnly();
    void seasonalNotANumberRollsBack();
    void consultaCreatesNothing();
};

void TestDetails::saleRowCreatedOnce()
{
    Fixture f;
    QWidget* w = f.open("frmImovelVenda", 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Dados complementares"));
    // Opening the form creates a single IMOVEL_VENDA row with its columns NULL.
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL_VENDA")), 1);
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL_VENDA"), Sql("cd_imovel = 1 AND tempo_exclusivo IS NULL")), 1);
    QCOMPARE(box(w, "txtOcup")->text(), QStringLiteral(" ")); // as designed
    QVERIFY(!check(w, "cbExclusivo")->isChecked());
    // Store stays disabled until something is changed.
    QVERIFY(!button(w, "cmdAlterar")->isEnabled());
    QCOMPARE(button(w, "cmdSair")->text(), QStringLiteral("Re&torna"));
    button(w, "cmdSair")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Shell::find(QStringLiteral("frmImovelVenda")));
    // Filled in directly so that reopening shows stored values; reopening does not add a second
    // row.
    QVERIFY(f.t.db.exec(Sql("UPDATE IMOVEL_VENDA SET chaves = 'Portaria', elevador = ?, copa = 1", {true})));
    w = f.open("frmImovelVenda", 1);
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL_VENDA")), 1);
    QCOMPARE(box(w, "txtChaves")->text(), QStringLiteral("Portaria"));
    // The occupation box shows a blank after the row is created, but shows empty when the column
    // is read back as NULL.
    QCOMPARE(box(w, "txtOcup")->text(), QString()); // NULL shows empty
    QCOMPARE(box(w, "txtqdCopa")->text(), QStringLiteral("1"));
    QVERIFY(check(w, "cbElevador")->isChecked());
    QVERIFY(!button(w, "cmdAlterar")->isEnabled());
    QVERIFY(button(w, "cmdExcluir")->isEnabled());
}

void TestDetails::saleStoresEveryColumn()
{
    Fixture f;
    QWidget* w = f.open("frmImovelVenda", 1);
    check(w, "cbExclusivo")->click();
    QVERIFY(button(w, "cmdAlterar")->isEnabled());
    box(w, "txtTempo")->setText(QStringLiteral("6 meses"));
    box(w, "txtAreaTerreno")->setText(QStringLiteral("450.5"));
    box(w, "txtqdCozinha")->setText(QStringLiteral("2"));
    box(w, "txtChaves")->setText(QStringLiteral("Com o zelador"));
    box(w, "txtTitProp")->setText(QStringLiteral("Escritura pública"));
    box(w, "txtViabConst")->setText(QStringLiteral("4 pavimentos"));
    box(w, "txtOcup")->setText(QStringLiteral("Desocupado"));
    box(w, "txtHorVisita")->setText(QStringLiteral("9h às 17h"));
    for (const char* c : {"cbDepEmp", "cbmobil", "cbElevador", "cbHabit", "cbSacada", "cbVMar", "cbSFesta", "cbPGround"})
        check(w, c)->setChecked(true);
    // Ticked and then unticked, so mobiliado is stored false.
    check(w, "cbmobil")->setChecked(false);
    button(w, "cmdAlterar")->click();
    QCOMPARE(f.seams.messages.texts(), QStringList{QStringLiteral("Alteração executada com sucesso")});
    QCOMPARE(f.seams.messages.shown.last().icon, MsgIcon::None);
    QVERIFY(!button(w, "cmdAlterar")->isEnabled());
    RecordSet r = f.t.db.query(Sql("SELECT * FROM IMOVEL_VENDA WHERE cd_imovel = 1"));
    QCOMPARE(r.flag(QStringLiteral("exclusivo")), true);
    // The leading number of "6 meses" is stored as 6.
    QCOMPARE(r.intValue(QStringLiteral("tempo_exclusivo")), 6);
    QCOMPARE(r.doubleValue(QStringLiteral("area_terreno")), 450.5);
    // An empty quantity box is stored as 0.
    QCOMPARE(r.intValue(QStringLiteral("copa")), 0);
    QCOMPARE(r.intValue(QStringLiteral("cozinha")), 2);
    QCOMPARE(r.text(QStringLiteral("chaves")), QStringLiteral("Com o zelador"));
    QCOMPARE(r.text(QStringLiteral("tit_prop")), QStringLiteral("Escritura pública"));
    QCOMPARE(r.text(QStringLiteral("via_const")), QStringLiteral("4 pavimentos"));
    QCOMPARE(r.text(QStringLiteral("ocupacao")), QStringLiteral("Desocupado"));
    // The untouched delivery field is stored as a single blank.
    QCOMPARE(r.text(QStringLiteral("entrega")), QStringLiteral(" "));
    QCOMPARE(r.text(QStringLiteral("hr_visita")), QStringLiteral("9h às 17h"));
    for (const char* c : {"dep_empreg", "elevador", "habite_se", "sacada", "v_mar", "s_festas", "p_ground"})
        QVERIFY2(r.flag(QString::fromLatin1(c)), c);
    QVERIFY(!r.flag(QStringLiteral("mobiliado")));
}

// Only leading digits count: "12,5" stores 12, and words or an empty box store 0.
void TestDetails::saleNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("6 meses") << "6 meses" << 6;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("12,5") << "12,5" << 12;
    QTest::newRow("words") << "seis" << 0;
}

void TestDetails::saleNumbers()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    Fixture f;
    QWidget* w = f.open("frmImovelVenda", 1);
    box(w, "txtTempo")->setText(typed);
    button(w, "cmdAlterar")->click();
    QCOMPARE(f.t.db.scalar(Sql("SELECT tempo_exclusivo FROM IMOVEL_VENDA WHERE cd_imovel = 1")).toInt(), stored);
}

void TestDetails::saleDeleteThenStoreFails()
{
    Fixture f;
    QWidget* w = f.open("frmImovelVenda", 1);
    box(w, "txtChaves")->setText(QStringLiteral("Portaria"));
    check(w, "cbSacada")->setChecked(true);
    button(w, "cmdAlterar")->click();
    f.seams.messages.clear();
    // The first delete is answered No, and the row stays.
    f.seams.messages.answers.enqueue(MsgAnswer::No);
    button(w, "cmdExcluir")->click();
    QCOMPARE(f.seams.messages.texts(),
             QStringList{QStringLiteral("O imóvel selecionado será apagado da base de dados. Confirma a operação?")});
    QCOMPARE(f.seams.messages.shown.last().icon, MsgIcon::Question);
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL_VENDA")), 1);
    QVERIFY(f.t.db.exec(Sql("INSERT INTO FOTO (cd_imovelfoto, cd_imovel, foto) VALUES (1, 1, '/f.jpg')")));
    // With no answer queued, the second click deletes.
    button(w, "cmdExcluir")->click();
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Exclusão executada com sucesso"));
    QCOMPARE(f.seams.messages.shown.last().icon, MsgIcon::None);
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL_VENDA")), 0);
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL")), 2);
    // Only the detail row goes; the property and its photo stay.
    QCOMPARE(f.t.count(QStringLiteral("FOTO")), 1);
    QCOMPARE(box(w, "txtChaves")->text(), QStringLiteral("Portaria")); // still in the boxes
    box(w, "txtChaves")->setText(QStringLiteral("Portaria 2"));
    // The boxes still hold values, but storing after the row is gone fails and does not create it
    // again.
    button(w, "cmdAlterar")->click();
    QCOMPARE(f.seams.messages.last(), QStringLiteral(" Ocorreu um erro na atualização dos dados. Tente novamente"));
    QCOMPARE(f.seams.messages.shown.last().icon, MsgIcon::Critical);
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL_VENDA")), 0);
    Fixture::closeAll();
    // Reopening creates a fresh empty row, and the old values are not shown.
    w = f.open("frmImovelVenda", 1);
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL_VENDA")), 1);
    QCOMPARE(box(w, "txtChaves")->text(), QString());
    QVERIFY(!check(w, "cbSacada")->isChecked());
}

void TestDetails::saleStoreFailureKeepsRow()
{
    Fixture f;
    QVERIFY(f.t.db.exec(Sql("INSERT INTO IMOVEL_VENDA (cd_imovel, copa, chaves) VALUES (1, 2, 'Portaria')")));
    QWidget* w = f.open("frmImovelVenda", 1);
    box(w, "txtChaves")->setText(QStringLiteral("Imobiliária"));
    // The quantity does not fit the column, so the update fails as a whole. The keys text typed
    // with it is not stored either.
    box(w, "txtqdCopa")->setText(QStringLiteral("99999999999")); // beyond the column
    button(w, "cmdAlterar")->click();
    QCOMPARE(f.seams.messages.last(), DetailsStore::kMsgErro);
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL_VENDA"), Sql("copa = 2 AND chaves = 'Portaria'")), 1);
    // After the value is corrected the same form stores both fields.
    box(w, "txtqdCopa")->setText(QStringLiteral("3"));
    button(w, "cmdAlterar")->click();
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL_VENDA"), Sql("copa = 3 AND chaves = 'Imobiliária'")), 1);
}

void TestDetails::seasonalRowAndCapacity()
{
    Fixture f;
    QWidget* w = f.open("frmDados", 2);
    QCOMPARE(w->windowTitle(), QStringLiteral("Dados complementares do imóvel"));
    // Opening the seasonal form creates its row.
    QCOMPARE(f.t.count(QStringLiteral("ITEM_TEMPORADA"), Sql("cd_Imovel = 2")), 1);
    QVERIFY(!button(w, "cmdAlterar")->isEnabled());
    box(w, "txtVent")->setText(QStringLiteral("2"));
    QVERIFY(button(w, "cmdAlterar")->isEnabled());
    // Empty, zero, and "0 pessoas" are each refused with the same message, and nothing is written.
    for (const char* cap : {"", "0", "0 pessoas"}) {
        f.seams.messages.clear();
        box(w, "txtCapacidade")->setText(QString::fromUtf8(cap));
        button(w, "cmdAlterar")->click();
        QCOMPARE(f.seams.messages.texts(), QStringList{QStringLiteral("informe a capacidade")});
    }
    QCOMPARE(f.t.count(QStringLiteral("ITEM_TEMPORADA"), Sql("qt_Ventilador IS NULL")), 1);
    box(w, "txtCapacidade")->setText(QStringLiteral("4"));
    button(w, "cmdAlterar")->click();
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Alteração executada com sucesso"));
    QCOMPARE(f.seams.messages.shown.last().icon, MsgIcon::None);
    RecordSet r = f.t.db.query(Sql("SELECT * FROM ITEM_TEMPORADA WHERE cd_Imovel = 2"));
    QCOMPARE(r.intValue(QStringLiteral("qt_Capacidade")), 4);
    QCOMPARE(r.intValue(QStringLiteral("qt_Ventilador")), 2);
    // The counts left untouched are stored as 0, not NULL.
    for (const char* c : {"qt_DiasMin", "nu_Cadastro", "qt_Televisao", "qt_Camacasal", "qt_Camasolteiro", "qt_Beliche",
                          "qt_Sofacama", "qt_Bicama", "qt_Distancia"}) {
        QVERIFY2(!r.isNull(QString::fromLatin1(c)), c);
        QCOMPARE(r.intValue(QString::fromLatin1(c)), 0);
    }
}

void TestDetails::seasonalStoresCountsOnly()
{
    Fixture f;
    // Daily rates and commission are not edited on this form, and the save keeps them.
    QVERIFY(f.t.db.exec(Sql("INSERT INTO ITEM_TEMPORADA (cd_Imovel, nu_Cadastro, qt_Capacidade, vl_DiariaAlta,"
                            " vl_DiariaMedia, vl_DiariaBaixa, tx_Comissao) VALUES (2, 1234, 6, 600, 450, 300, 15)")));
    QWidget* w = f.open("frmDados", 2);
    QCOMPARE(f.t.count(QStringLiteral("ITEM_TEMPORADA")), 1);
    QCOMPARE(box(w, "txtCadastro")->text(), QStringLiteral("1234"));
    QCOMPARE(box(w, "txtCapacidade")->text(), QStringLiteral("6"));
    // A NULL count shows as an empty box.
    QCOMPARE(box(w, "txtTv")->text(), QString());
    box(w, "txtTv")->setText(QStringLiteral("3"));
    button(w, "cmdAlterar")->click();
    QCOMPARE(f.t.count(QStringLiteral("ITEM_TEMPORADA"),
                       Sql("nu_Cadastro = 1234 AND qt_Televisao = 3 AND vl_DiariaAlta = 600 AND vl_DiariaMedia = 450"
                           " AND vl_DiariaBaixa = 300 AND tx_Comissao = 15")),
             1);
}

void TestDetails::seasonalNotANumberRollsBack()
{
    Fixture f;
    QVERIFY(f.t.db.exec(Sql("INSERT INTO ITEM_TEMPORADA (cd_Imovel, qt_Capacidade, qt_Beliche) VALUES (2, 6, 1)")));
    QWidget* w = f.open("frmDados", 2);
    box(w, "txtCapacidade")->setText(QStringLiteral("8"));
    // The distance is not a number, so the whole save rolls back and the new capacity 8 is lost as
    // well.
    box(w, "txtDistancia")->setText(QStringLiteral("perto"));
    button(w, "cmdAlterar")->click();
    QCOMPARE(f.seams.messages.texts(), QStringList{DetailsStore::kMsgErro});
    QCOMPARE(f.seams.messages.shown.last().icon, MsgIcon::Critical);
    QCOMPARE(f.t.count(QStringLiteral("ITEM_TEMPORADA"), Sql("qt_Capacidade = 6 AND qt_Beliche = 1 AND qt_Distancia IS NULL")),
             1);
    // Store stays enabled, so the user can correct the value and try again.
    QVERIFY(button(w, "cmdAlterar")->isEnabled());
    box(w, "txtDistancia")->setText(QStringLiteral("80"));
    button(w, "cmdAlterar")->click();
    QCOMPARE(f.t.count(QStringLiteral("ITEM_TEMPORADA"), Sql("qt_Capacidade = 8 AND qt_Distancia = 80")), 1);
}

void TestDetails::consultaCreatesNothing()
{
    Fixture f;
    ctx().gCdPrivilegio = 1;
    QWidget* w = f.open("frmDados", 2);
    // With privilege 1 opening the form creates no row.
    QCOMPARE(f.t.count(QStringLiteral("ITEM_TEMPORADA")), 0);
    QVERIFY(button(w, "cmdAlterar")->isHidden());
    box(w, "txtCapacidade")->setText(QStringLiteral("4"));
    // click() still fires on a hidden button, so this checks that the form itself writes nothing
    // and shows no message.
    button(w, "cmdAlterar")->click();
    QCOMPARE(f.t.count(QStringLiteral("ITEM_TEMPORADA")), 0);
    QVERIFY(f.seams.messages.shown.isEmpty());
}

QTEST_MAIN(TestDetails)
#include "tst_details.moc"
