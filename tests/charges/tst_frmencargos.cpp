// zorva-test: both engines
// The administrator's screen of late-charge rules and city holidays, opened
// from the menu inside the main window: a system administrator changes and
// saves them for every workstation; anybody else only reads them.
#include "TestSupport.h"

#include "charges/Holidays.h"
#include "charges/LateCharges.h"
#include "data/Database.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// Drives the late-charge and holiday screen the way a user would. The fixture points the shared
// screen context at t's database, sets user 2 with the given user type and privilege, shows the
// main window, triggers the mnuCadEncargos action and looks the screen up by name. ok stays false
// if the database or the window is not ready, or if the screen never appears. The slots then type
// and click by object name, check what the screen shows, and read what was saved back through the
// LateCharges and Holidays loaders and the FERIADO row count.
struct Fixture {
    SeamGuard seams;
    TempDb t;
    MainWindow w{false};
    ScreenCloser closer{{QStringLiteral("frmEncargos")}};
    QWidget* s = nullptr;
    bool ok = false;
    Fixture(int tipo, int privilegio)
    {
        if (!t.ok)
            return;
        ScreenContext& c = ctx();
        c.gBase = &t.db;
        c.gCdUsuario = 2;
        c.gTpUsuario = tipo;
        c.gCdPrivilegio = privilegio;
        w.setBusinessMenusEnabled(true);
        w.resize(1000, 760);
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return;
        w.action(QStringLiteral("mnuCadEncargos"))->trigger();
        flushEvents();
        s = Shell::find(QStringLiteral("frmEncargos"));
        ok = s != nullptr;
    }
    template <class T = QWidget>
    T* get(const char* name) { return s->findChild<T*>(QString::fromLatin1(name)); }
    void type(const char* name, const QString& value)
    {
        QLineEdit* b = get<QLineEdit>(name);
        // Clicking near the left edge gives the box focus as a user would, and selectAll makes the
        // typed keys replace what the screen had filled in, such as the default 1,00.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
        b->selectAll();
        QTest::keyClicks(b, value);
        flushEvents();
    }
    void click(const char* name)
    {
        QAbstractButton* b = get<QAbstractButton>(name);
        QVERIFY2(b && b->isVisible() && b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
        flushEvents();
    }
};

} // namespace

class TstFrmEncargos : public QObject {
    Q_OBJECT
private slots:
    // Keeps the application running when a window closes between slots, since each slot, or each
    // loop pass, builds and drops its own main window.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void administratorSavesRulesAndHolidays()
    {
        // Type 4 with privilege 0 is the only combination tested that LateCharges::mayEdit
        // accepts, so this user may change and save.
        Fixture f(4, 0);
        QVERIFY(f.ok);
        // The defaults until something is saved.
        QCOMPARE(f.get<QLineEdit>("txtJuros")->text(), QStringLiteral("1,00"));
        QVERIFY(f.get<QRadioButton>("optContagem_0")->isChecked());
        QVERIFY(f.get<QRadioButton>("optDestino_0")->isChecked());
        // The percentage box opens only once the third destination option is chosen, as the check
        // after clicking optDestino_2 shows.
        QVERIFY(!f.get<QLineEdit>("txtPercentual")->isEnabled());
        QVERIFY(!f.get("lblSomenteAdm")->isVisible());

        f.type("txtJuros", QStringLiteral("1,5"));
        f.type("txtCarencia", QStringLiteral("3"));
        f.click("optContagem_1");
        f.click("optBase_1");
        f.click("optDestino_2");
        QVERIFY(f.get<QLineEdit>("txtPercentual")->isEnabled());
        f.type("txtPercentual", QStringLiteral("25"));
        // A holiday with an impossible date is refused and not listed.
        f.type("txtFeriadoData", QStringLiteral("30/02"));
        f.type("txtFeriadoNome", QStringLiteral("Nada"));
        f.click("cmdIncluirFeriado");
        QCOMPARE(f.seams.messages.texts().size(), 1);
        QVERIFY(f.seams.messages.texts().first().startsWith(QStringLiteral("Data do feriado inválida")));
        QCOMPARE(f.get<QListWidget>("lstFeriados")->count(), 0);
        f.seams.messages.clear();
        f.type("txtFeriadoData", QStringLiteral("23/03"));
        f.type("txtFeriadoNome", QStringLiteral("Dia da cidade"));
        f.click("cmdIncluirFeriado");
        f.type("txtFeriadoData", QStringLiteral("12/06/2026"));
        f.type("txtFeriadoNome", QStringLiteral("Ponto facultativo"));
        f.click("cmdIncluirFeriado");
        QCOMPARE(f.get<QListWidget>("lstFeriados")->count(), 2);
        QCOMPARE(f.get<QListWidget>("lstFeriados")->item(0)->text(),
                 QStringLiteral("23/03 - Dia da cidade (todo ano)"));
        f.click("cmdGrava");
        QCOMPARE(f.seams.messages.texts(), QStringList{QStringLiteral("alteração ok")});

        const LateCharges::Settings s = LateCharges::Settings::load(f.t.db);
        QCOMPARE(s.juros, 1.5);
        QCOMPARE(s.carencia, 3);
        QCOMPARE(s.contagem, LateCharges::Contagem::DiaUtil);
        QCOMPARE(s.base, LateCharges::Base::AluguelEncargos);
        QCOMPARE(s.destino, LateCharges::Destino::Percentual);
        QCOMPARE(s.percentualImobiliaria, 25.0);
        bool ok = false;
        const Holidays::Calendar cal = Holidays::Calendar::load(f.t.db, &ok);
        QVERIFY(ok);
        QVERIFY(cal.isHoliday(QDate(2027, 3, 23)));
        QVERIFY(cal.isHoliday(QDate(2026, 6, 12)));
        QVERIFY(!cal.isHoliday(QDate(2027, 6, 12)));

        // A bad percentage is refused and nothing changes.
        f.seams.messages.clear();
        // The save refuses 100, so the stored share must stay at the 25 saved before.
        f.type("txtPercentual", QStringLiteral("100"));
        f.click("cmdGrava");
        QCOMPARE(f.seams.messages.texts().size(), 1);
        QVERIFY(f.seams.messages.texts().first().startsWith(QStringLiteral("Percentual da imobiliária inválido")));
        QCOMPARE(LateCharges::Settings::load(f.t.db).percentualImobiliaria, 25.0);

        // Removing a holiday and saving takes it out of the table.
        f.seams.messages.clear();
        // The percentage is set back to a valid 25 first; otherwise the next save would be refused
        // again and the removal would never reach the table.
        f.type("txtPercentual", QStringLiteral("25"));
        QListWidget* l = f.get<QListWidget>("lstFeriados");
        // Row 0 is the yearly 23/03 holiday, so row 1 is the dated one; once it is removed and
        // saved, one FERIADO row remains.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(1)).center());
        f.click("cmdExcluirFeriado");
        f.click("cmdGrava");
        QCOMPARE(f.t.count(QStringLiteral("FERIADO")), 1);
    }

    void othersOnlyRead()
    {
        // A lower user type, and a system type with a nonzero privilege, must both get the
        // read-only screen: the notice is shown, there is no save button, both frames are disabled
        // and only the exit button works.
        for (const auto& [tipo, privilegio] : {std::pair{1, 0}, std::pair{4, 1}}) {
            Fixture f(tipo, privilegio);
            QVERIFY(f.ok);
            QVERIFY(f.get("lblSomenteAdm")->isVisible());
            QVERIFY(!f.get("cmdGrava")->isVisible());
            QVERIFY(!f.get("fraJuros")->isEnabled());
            QVERIFY(!f.get("fraFeriados")->isEnabled());
            QVERIFY(f.get("cmdSair")->isEnabled());
        }
        // Who may change them.
        QVERIFY(!LateCharges::mayEdit(1, 0));
        QVERIFY(!LateCharges::mayEdit(4, 1));
        QVERIFY(LateCharges::mayEdit(4, 0));
    }
};

QTEST_MAIN(TstFrmEncargos)
#include "tst_frmencargos.moc"
