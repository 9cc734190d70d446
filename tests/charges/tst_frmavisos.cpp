// zorva-test: both engines
// The notice screens inside the main window: "Avisos de cobrança" lists the
// open instalments of the next fifteen days, rows are marked by clicking where
// they are drawn, and what is printed (here into PDFs) is read back by the
// real QR reader; the payment screen's "Aviso" prints the instalment shown;
// "Dados do Pix" checks and stores the settings.
#include "NoticeFixture.h"

#include "charges/ChargeNotice.h"
#include "charges/frmAvisos.h"
#include "common/Formats.h"
#include "common/GridWidget.h"
#include "payments/frmpagamento.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <functional>

using namespace zorva;
using namespace zorva::test;

namespace {

struct Fixture {
    SeamGuard seams;
    TempDb t;
    QTemporaryDir pdfs;
    EnvGuard pdfDir{"ZORVA_PDF_DIR", pdfs.path().toLocal8Bit()};
    MainWindow w{false};
    ScreenCloser closer{{QStringLiteral("frmAvisos"), QStringLiteral("frmpagamento"), QStringLiteral("frmPix")}};
    bool ok = false;
    // The register of `seed` on `day`, with the agency's Pix settings.
    explicit Fixture(const std::function<bool(Database&)>& seed = seedAvisos, const QDate& day = QDate(2026, 11, 10))
    {
        seams.clock.day = day;
        if (!t.ok || !seed(t.db) || !testPix().save(t.db, nullptr) || !testAgency().save(t.db, nullptr))
            return;
        ScreenContext& c = ctx();
        c.gBase = &t.db;
        c.gCdUsuario = 1;
        c.gTpUsuario = 4;
        c.gCdPrivilegio = 0;
        w.setBusinessMenusEnabled(true);
        w.resize(1200, 800);
        w.show();
        w.activateWindow();
        ok = QTest::qWaitForWindowActive(&w);
    }
    QStringList pdfFiles() const { return QDir(pdfs.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time); }
    // The transaction ids of the codes in a PDF, sorted, every code's CRC checked.
    QStringList txidsIn(const QString& pdf)
    {
        QTemporaryDir pages;
        QStringList out;
        for (const QString& png : rasterise(pdf, pages.path(), 200))
            for (const QString& code : decodeQr(png)) {
                QMap<QString, QString> f;
                if (!Pix::crcMatches(code) || !Pix::parseFields(code, &f))
                    out << QStringLiteral("(inválido)");
                else
                    out << f.value("62.05") + QLatin1Char('=') + f.value("54");
            }
        out.sort();
        return out;
    }
};

template <class T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

void press(QWidget* w, const char* name)
{
    QPushButton* b = child<QPushButton>(w, name);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

void clickRow(GridWidget* g, int gridRow, int col)
{
    const QModelIndex i = g->model()->index(gridRow - g->fixedRows(), col);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(i).center());
}

void typeInto(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(box, c.toLatin1());
        else // an accented letter, as a keyboard layout delivers it
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

class TstFrmAvisos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void listMarkAndPrint();
    void rangeTypedAndRefusals();
    void longListReadAsShown();
    void noticeFromThePaymentScreen();
    void pixSettingsScreen();
};

void TstFrmAvisos::listMarkAndPrint()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    f.w.action(QStringLiteral("mnuRecAvisos"))->trigger();
    auto* s = qobject_cast<frmAvisos*>(Shell::find(QStringLiteral("frmAvisos")));
    QVERIFY(s);
    QCOMPARE(child<QLineEdit>(s, "txtDe")->text(), QStringLiteral("10/11/2026"));
    QCOMPARE(child<QLineEdit>(s, "txtAte")->text(), QStringLiteral("25/11/2026"));
    GridWidget* g = s->grid();
    QCOMPARE(g->text(1, 2), QStringLiteral("15/11/2026"));
    QCOMPARE(g->text(1, 3), QStringLiteral("Fernanda Lima"));
    QCOMPARE(g->text(1, 4), QStringLiteral("Rua Lauro Linhares, 970"));
    QCOMPARE(g->text(1, 5), QStringLiteral("900,00 "));
    QCOMPARE(g->text(2, 2), QStringLiteral("20/11/2026"));
    QCOMPARE(g->text(2, 3), QStringLiteral("Joana D'Ávila"));
    QCOMPARE(g->text(2, 5), QStringLiteral("1.540,00 "));
    QVERIFY(g->text(3, 0).isEmpty());

    // Nothing marked: nothing printed.
    press(s, "cmdImprime");
    QVERIFY(f.seams.messages.last().contains(QStringLiteral("Marque")));
    QVERIFY(f.pdfFiles().isEmpty());

    // Joana's row, clicked where it is drawn, then marked.
    clickRow(g, 2, 3);
    QCOMPARE(g->currentRow(), 2);
    press(s, "cmdMarca");
    QCOMPARE(g->text(2, 1), QStringLiteral("x"));
    QCOMPARE(g->text(1, 1), QString());
    press(s, "cmdImprime");
    QCOMPARE(f.pdfFiles().size(), 1);
    QVERIFY(f.seams.messages.last().startsWith(QStringLiteral("Avisos gravados em")));
    QCOMPARE(f.txidsIn(s->lastFile()), QStringList{"I5L1P1=1540.00"});

    // A double click on the first row marks it too; then all, to a PDF.
    clickRow(g, 1, 3);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier,
                       g->visualRect(g->model()->index(1 - g->fixedRows(), 3)).center());
    QCOMPARE(g->text(1, 1), QStringLiteral("x"));
    press(s, "cmdDesmarca");
    QCOMPARE(g->text(1, 1), QString());
    QCOMPARE(g->text(2, 1), QString());
    press(s, "cmdMarcaTodos");
    QCOMPARE(g->text(1, 1), QStringLiteral("x"));
    QCOMPARE(g->text(2, 1), QStringLiteral("x"));
    QCOMPARE(g->text(3, 1), QString()); // empty rows get no mark
    press(s, "cmdPdf");
    QCOMPARE(f.pdfFiles().size(), 2);
    QCOMPARE(f.txidsIn(s->lastFile()), (QStringList{"I2L1P6=900.00", "I5L1P1=1540.00"}));

    // Without Pix settings: a clear message, and no file.
    QVERIFY(f.t.db.exec(Sql("DELETE FROM CONFIGURACAO WHERE de_Chave LIKE 'pix.%'")));
    press(s, "cmdImprime");
    QCOMPARE(f.seams.messages.last(), Pix::kMsgSemPix);
    QCOMPARE(f.pdfFiles().size(), 2);
}

void TstFrmAvisos::rangeTypedAndRefusals()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    f.w.action(QStringLiteral("mnuRecAvisos"))->trigger();
    auto* s = qobject_cast<frmAvisos*>(Shell::find(QStringLiteral("frmAvisos")));
    QVERIFY(s);
    auto* de = child<QLineEdit>(s, "txtDe");
    auto* ate = child<QLineEdit>(s, "txtAte");
    GridWidget* g = s->grid();

    typeInto(de, QStringLiteral("01/12/2026"));
    typeInto(ate, QStringLiteral("31/01/2027"));
    QTest::keyClick(ate, Qt::Key_Return); // Enter shows, as the button does
    QCOMPARE(g->text(1, 2), QStringLiteral("15/12/2026"));
    QCOMPARE(g->text(1, 5), QStringLiteral("985,50 "));
    QCOMPARE(g->text(2, 2), QStringLiteral("15/01/2027"));
    QVERIFY(g->text(3, 0).isEmpty());

    const int before = int(f.seams.messages.shown.size());
    typeInto(de, QStringLiteral("31/02/2026"));
    press(s, "cmdMostra");
    QVERIFY(f.seams.messages.last().startsWith(QStringLiteral("Data inválida")));
    // The list stays as it was.
    QCOMPARE(g->text(1, 2), QStringLiteral("15/12/2026"));

    typeInto(de, QStringLiteral("01/02/2027"));
    typeInto(ate, QStringLiteral("01/01/2027"));
    press(s, "cmdMostra");
    QVERIFY(f.seams.messages.last().contains(QStringLiteral("anterior")));

    typeInto(de, QStringLiteral("01/01/2030"));
    typeInto(ate, QStringLiteral("31/01/2030"));
    press(s, "cmdMostra");
    QCOMPARE(f.seams.messages.last(), ChargeNotices::kMsgNenhum);
    QVERIFY(g->text(1, 0).isEmpty());
    QCOMPARE(f.seams.messages.shown.size(), before + 3);
}

// A list longer than a page: the first rows come first, the count as soon as
// they are drawn; a row far down is marked where it is drawn, then all, and
// the total marked is that of the notices.
void TstFrmAvisos::longListReadAsShown()
{
    const int leases = 230;
    Fixture f([](Database& db) { return seedManyLeases(db, leases); }, QDate(2026, 2, 25));
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    TempDb& t = f.t;
    MainWindow& w = f.w;
    w.action(QStringLiteral("mnuRecAvisos"))->trigger();
    auto* s = qobject_cast<frmAvisos*>(Shell::find(QStringLiteral("frmAvisos")));
    QVERIFY(s);
    auto* total = child<QLabel>(s, "lblTotal");
    GridWidget* g = s->grid();
    // March holds the third instalment of every lease.
    typeInto(child<QLineEdit>(s, "txtDe"), QStringLiteral("01/03/2026"));
    typeInto(child<QLineEdit>(s, "txtAte"), QStringLiteral("31/03/2026"));
    press(s, "cmdMostra");
    QVERIFY(g->rowsRead() < leases);
    QTRY_COMPARE(s->listed(), leases);
    QCOMPARE(g->rows(), leases + 1);
    QCOMPARE(total->text(), QStringLiteral("230 parcela(s), 0 marcada(s), total marcado R$ 0,00"));

    QVector<ChargeNotice> all;
    QString error;
    QVERIFY2(ChargeNotices::loadRange(t.db, QDate(2026, 3, 1), QDate(2026, 3, 31), &all, &error), qPrintable(error));
    QCOMPARE(all.size(), leases);
    Money sum;
    for (const ChargeNotice& n : all)
        sum += n.onTime();

    // The last row, scrolled to and clicked where it is drawn.
    clickRow(g, leases, 3);
    QCOMPARE(g->currentRow(), leases);
    QCOMPARE(g->text(leases, 2), formatDate(all.last().due));
    press(s, "cmdMarca");
    QCOMPARE(g->text(leases, 1), QStringLiteral("x"));
    QCOMPARE(total->text(), QStringLiteral("230 parcela(s), 1 marcada(s), total marcado R$ %1")
                                .arg(formatNumber(all.last().onTime(), QStringLiteral("#,##0.00"))));

    press(s, "cmdMarcaTodos");
    QCOMPARE(g->text(1, 1), QStringLiteral("x"));
    QCOMPARE(g->text(120, 1), QStringLiteral("x"));
    QCOMPARE(total->text(), QStringLiteral("230 parcela(s), 230 marcada(s), total marcado R$ %1")
                                .arg(formatNumber(sum, QStringLiteral("#,##0.00"))));
    press(s, "cmdDesmarca");
    QCOMPARE(g->text(leases, 1), QString());
    QCOMPARE(g->text(120, 1), QString());
    QCOMPARE(total->text(), QStringLiteral("230 parcela(s), 0 marcada(s), total marcado R$ 0,00"));
}

void TstFrmAvisos::noticeFromThePaymentScreen()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    ScreenContext& c = ctx();
    c.gCdImovel = 2;
    c.gSqLocacao = 1;
    c.gCdCliente = 0;
    c.gTpCliente = 1;
    auto* p = qobject_cast<frmpagamento*>(Shell::open(QStringLiteral("frmpagamento")));
    flushEvents();
    QVERIFY(p);
    // The screen opens on the instalment of this month: 15/11/2026, row 6.
    QCOMPARE(p->currentSqPagto(), 6);
    press(p, "cmdAviso");
    QCOMPARE(f.pdfFiles().size(), 1);
    QCOMPARE(f.txidsIn(QDir(f.pdfs.path()).filePath(f.pdfFiles().first())), QStringList{"I2L1P6=900.00"});

    // A paid instalment has no notice.
    p->clickEntry(0);
    QCOMPARE(p->currentSqPagto(), 4);
    press(p, "cmdAviso");
    QVERIFY(f.seams.messages.last().contains(QStringLiteral("já foi paga")));
    QCOMPARE(f.pdfFiles().size(), 1);

    // Other charges: no instalment to send a notice for.
    QTest::mouseClick(child<QRadioButton>(p, "optAlug_1"), Qt::LeftButton);
    press(p, "cmdAviso");
    QVERIFY(f.seams.messages.last().contains(QStringLiteral("Escolha na lista")));
    QCOMPARE(f.pdfFiles().size(), 1);
}

void TstFrmAvisos::pixSettingsScreen()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    f.w.action(QStringLiteral("mnuCadPix"))->trigger();
    QWidget* s = Shell::find(QStringLiteral("frmPix"));
    QVERIFY(s);
    auto* tipo = child<QComboBox>(s, "cboTipo");
    auto* chave = child<QLineEdit>(s, "txtChave");
    QCOMPARE(chave->text(), kChaveTeste);
    QCOMPARE(child<QLineEdit>(s, "txtNome")->text(), testPix().name);

    // A CPF whose check digits are wrong is refused and nothing changes.
    tipo->setCurrentIndex(tipo->findData(QStringLiteral("cpf")));
    typeInto(chave, QStringLiteral("529.982.247-24"));
    press(s, "cmdGrava");
    QVERIFY(f.seams.messages.last().contains(QStringLiteral("CPF")));
    QCOMPARE(Pix::Settings::load(f.t.db).key, kChaveTeste);

    typeInto(chave, QStringLiteral("529.982.247-25"));
    typeInto(child<QLineEdit>(s, "txtCidade"), QStringLiteral("São José"));
    press(s, "cmdGrava");
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Dados do Pix gravados."));
    const Pix::Settings saved = Pix::Settings::load(f.t.db);
    QCOMPARE(saved.kind, Pix::KeyKind::Cpf);
    QCOMPARE(saved.key, QStringLiteral("52998224725"));
    QCOMPARE(saved.city, QStringLiteral("São José"));
    QCOMPARE(chave->text(), QStringLiteral("52998224725"));
    Shell::close(s);
    flushEvents();

    // Anyone else sees the settings but cannot change them.
    ctx().gTpUsuario = 2;
    f.w.action(QStringLiteral("mnuCadPix"))->trigger();
    s = Shell::find(QStringLiteral("frmPix"));
    QVERIFY(s);
    QVERIFY(child<QPushButton>(s, "cmdGrava")->isHidden());
    QVERIFY(!child<QLineEdit>(s, "txtChave")->isEnabled());
}

QTEST_MAIN(TstFrmAvisos)
#include "tst_frmavisos.moc"
