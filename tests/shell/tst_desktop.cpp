// The program on the desktop: Qt's own windows in Brazilian Portuguese, the
// message boxes' standard buttons, the program's icon on the main window and
// on every screen, and its names.
#include "TestSupport.h"

#include "common/Formats.h"
#include "shell/Desktop.h"
#include "shell/MainWindow.h"
#include "shell/QtSeams.h"
#include "shell/Screen.h"
#include "shell/Shell.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>

using namespace zorva;

namespace {

// A minimal screen with a title, registered so that Shell::open can open it by name.
class frmDesktopProbe : public Screen {
public:
    frmDesktopProbe() { setWindowTitle(QStringLiteral("Tela de teste")); }
};
ZORVA_REGISTER_SCREEN(frmDesktopProbe)

bool translationsInstalled()
{
    // The expected result of installQtTranslations: whether Qt's translations folder holds the
    // qtbase pt_BR file.
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pt_BR.qm"));
}

// Reduces menu actions to their visible words: separators are dropped, '&' mnemonic markers
// removed and any shortcut after a tab cut off, so "&Copiar\tCtrl+C" becomes "Copiar".
QStringList plain(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        if (!a->isSeparator())
            out << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    return out;
}

// Icons are compared through pixels rendered at 48×48 in one fixed format, so two icons from
// different sources compare equal when they draw the same image.
QImage rendered(const QIcon& icon) { return icon.pixmap(QSize(48, 48)).toImage().convertToFormat(QImage::Format_ARGB32); }

} // namespace

class TstDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void localeIsBrazilian();
    void lineEditMenuInPortuguese();
    void fileDialogInPortuguese();
    void messageBoxStandardButtonsInPortuguese_data();
    void messageBoxStandardButtonsInPortuguese();
    void displayFormatsUnchanged();
    void iconIsDrawn();
    void iconOnMainAndChildWindows();
    void names();

private:
    // Set once in initTestCase and read by NEEDS_TRANSLATIONS to skip the tests that need Qt's
    // Portuguese texts.
    bool m_translated = false;
};

// Qt speaks English when qt6-translations-l10n is missing.
#define NEEDS_TRANSLATIONS()                                                                               \
    if (!m_translated)                                                                                     \
    QSKIP("Qt's pt_BR translations (qt6-translations-l10n) are not installed")

void TstDesktop::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    m_translated = Desktop::installQtTranslations();
    QCOMPARE(m_translated, translationsInstalled());
    // Installing is idempotent: the second call reports the same result.
    QCOMPARE(Desktop::installQtTranslations(), m_translated); // a second call changes nothing
}

void TstDesktop::localeIsBrazilian()
{
    // Both the default locale and the locale a new widget picks up must be pt_BR.
    QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
    QLineEdit e;
    QCOMPARE(e.locale().name(), QStringLiteral("pt_BR"));
}

void TstDesktop::lineEditMenuInPortuguese()
{
    NEEDS_TRANSLATIONS();
    QLineEdit e;
    e.setText(QStringLiteral("Rua Bocaiúva"));
    e.selectAll();
    // createStandardContextMenu hands the menu to the caller; unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(e.createStandardContextMenu());
    const QStringList texts = plain(menu->actions());
    for (const char* t : {"Recortar", "Copiar", "Colar", "Selecionar tudo"})
        QVERIFY2(texts.contains(QString::fromUtf8(t)), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY(!texts.contains(QStringLiteral("Copy")));
}

void TstDesktop::fileDialogInPortuguese()
{
    NEEDS_TRANSLATIONS();
    QFileDialog d(nullptr, QStringLiteral("Abrir"));
    // Qt's own dialog is forced, because a native dialog would not carry Qt's translated labels.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    QCOMPARE(d.labelText(QFileDialog::LookIn), QStringLiteral("Procurar em:"));
    QCOMPARE(d.labelText(QFileDialog::FileType), QStringLiteral("Arquivos do tipo:"));
    auto* box = d.findChild<QDialogButtonBox*>();
    QVERIFY(box);
    QCOMPARE(box->button(QDialogButtonBox::Open)->text().remove(QLatin1Char('&')), QStringLiteral("Abrir"));
    QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
}

void TstDesktop::messageBoxStandardButtonsInPortuguese_data()
{
    // Each row gives the buttons as an int, the captions expected (keeping '&' where the
    // translation has one), the caption to click and the expected answer.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << int(MsgButtons::Ok) << QStringList{QStringLiteral("OK")} << QStringLiteral("OK")
                        << int(MsgAnswer::Ok);
    QTest::newRow("yes no: no") << int(MsgButtons::YesNo) << QStringList{QStringLiteral("&Sim"), QStringLiteral("&Não")}
                                << QStringLiteral("&Não") << int(MsgAnswer::No);
    QTest::newRow("yes no: yes") << int(MsgButtons::YesNo)
                                 << QStringList{QStringLiteral("&Sim"), QStringLiteral("&Não")}
                                 << QStringLiteral("&Sim") << int(MsgAnswer::Yes);
    QTest::newRow("yes no cancel") << int(MsgButtons::YesNoCancel)
                                   << QStringList{QStringLiteral("&Sim"), QStringLiteral("&Não"),
                                                  QStringLiteral("Cancelar")}
                                   << QStringLiteral("Cancelar") << int(MsgAnswer::Cancel);
    QTest::newRow("ok cancel") << int(MsgButtons::OkCancel)
                               << QStringList{QStringLiteral("OK"), QStringLiteral("Cancelar")}
                               << QStringLiteral("OK") << int(MsgAnswer::Ok);
}

void TstDesktop::messageBoxStandardButtonsInPortuguese()
{
    NEEDS_TRANSLATIONS();
    QFETCH(int, buttons);
    QFETCH(QStringList, captions);
    QFETCH(QString, press);
    QFETCH(int, answer);
    test::SeamGuard seams;
    installInteractiveSeams();
    QStringList seen;
    bool pressed = false;
    // A zero timer runs once the message box's own event loop is running and the box is the active
    // modal widget. If no caption matches, the box is rejected so the test cannot hang, and
    // pressed stays false so the check below fails.
    QTimer::singleShot(0, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton* b : box->buttons())
            seen << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == press) {
                pressed = true;
                b->click();
                return;
            }
        box->reject();
    });
    const MsgAnswer a = msgBox(QStringLiteral("Confirma exclusão?"), MsgIcon::Question, MsgButtons(buttons));
    QVERIFY(pressed);
    QCOMPARE(int(a), answer);
    // Both lists are sorted because the order of standard buttons follows the platform's layout.
    seen.sort();
    captions.sort();
    QCOMPARE(seen, captions);
}

// The screens' own formatter gives "1.234.567,50" for 1234567.5, while QString::number keeps the C
// locale's "1234.5" whatever the default locale is.
void TstDesktop::displayFormatsUnchanged()
{
    // The screens' formats are their own, not the locale's.
    QCOMPARE(formatNumber(1234567.5, QStringLiteral("##,###,##0.00")), QStringLiteral("1.234.567,50"));
    QCOMPARE(formatDate(QDate(2026, 3, 5)), QStringLiteral("05/03/2026"));
    QCOMPARE(QString::number(1234.5), QStringLiteral("1234.5"));
}

void TstDesktop::iconIsDrawn()
{
    const QIcon icon = Desktop::appIcon();
    QVERIFY(!icon.isNull());
    const QImage img = rendered(icon);
    QVERIFY(!img.isNull());
    // Drawn, not blank: opaque pixels of several colours.
    QSet<QRgb> colours;
    // Every third pixel on each axis is sampled, 16×16 = 256 points of the 48×48 image; only fully
    // opaque ones count, and at least four distinct colours mean the image was really drawn.
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            if (qAlpha(img.pixel(x, y)) == 255)
                colours.insert(img.pixel(x, y));
    QVERIFY2(colours.size() >= 4, "the SVG icon engine (libqt6svg6) must be installed");
}

void TstDesktop::iconOnMainAndChildWindows()
{
    test::SeamGuard seams;
    MainWindow main(false);
    main.show();
    const QImage expected = rendered(Desktop::appIcon());
    QCOMPARE(rendered(main.windowIcon()), expected);
    QWidget* w = Shell::open(QStringLiteral("frmDesktopProbe"));
    QVERIFY(w);
    // A screen opened by Shell lives in an MDI subwindow; both the subwindow and the screen itself
    // must carry the icon.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    QVERIFY(sub);
    QCOMPARE(rendered(sub->windowIcon()), expected);
    QCOMPARE(rendered(w->windowIcon()), expected);
    // Closing and flushing deletes the screen before the main window goes out of scope.
    Shell::close(w);
    test::flushEvents();
}

void TstDesktop::names()
{
    Desktop::applyIdentity();
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("ZORVA"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("zorva"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("zorva"));
    QCOMPARE(rendered(QApplication::windowIcon()), rendered(Desktop::appIcon()));
    // The settings keep their application key whatever the desktop names.
    QVERIFY(seams().settingsFile.isEmpty());
    // No override settings file is set, and the settings file keeps its own key, ending in
    // vrl/vrl.conf, even after the desktop names above were applied.
    QVERIFY2(openSettings()->fileName().endsWith(QStringLiteral("vrl/vrl.conf")), qPrintable(openSettings()->fileName()));
}

QTEST_MAIN(TstDesktop)
#include "tst_desktop.moc"
