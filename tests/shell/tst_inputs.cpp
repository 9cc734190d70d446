// The input conventions every screen shares: key filters, whole-text
// selection on focus, date checks and amount formats on leaving a box,
// status-panel hints and record navigation.
#include "TestSupport.h"

#include "shell/Inputs.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace zorva;

namespace {

// A small form: boxes in a row, shown and active so that focus moves.
struct Form {
    // Every box and the layout are created with w as parent, so Qt deletes them when the form is
    // destroyed.
    QWidget w;
    // Kept in creation order, which is also the default Tab order: box 0 is the one focused by
    // show(), and Tab moves from box i to box i+1.
    QList<QLineEdit*> boxes;
    explicit Form(int n)
    {
        auto* lay = new QHBoxLayout(&w);
        for (int i = 0; i < n; ++i) {
            auto* b = new QLineEdit(&w);
            b->setObjectName(QStringLiteral("txt%1").arg(i));
            lay->addWidget(b);
            boxes << b;
        }
    }
    // Returns false if the window never becomes active or box 0 never takes focus, so callers wrap
    // it in QVERIFY. Key clicks, Tab moves and focus-out handlers need an active window with a
    // focused box.
    bool show()
    {
        w.show();
        if (!QTest::qWaitForWindowActive(&w))
            return false;
        boxes.first()->setFocus();
        // qWaitFor keeps polling the condition while processing events, and returns false once its
        // timeout passes.
        return QTest::qWaitFor([this]() { return boxes.first()->hasFocus(); });
    }
};

// Delivers a synthetic enter event straight to the widget without moving the real mouse, so hover
// handlers run even on widgets that are never shown.
void enter(QWidget* w)
{
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(w, &e);
}

// Four unparented buttons that are never shown, so only their enabled state matters; Qt buttons
// start enabled, which is why an untouched set reads "1111".
struct Buttons {
    QPushButton first, previous, next, last;
    // Returns pointers into this struct, so the Buttons object must outlive every navigate call
    // that receives them.
    Inputs::NavButtons nav() { return {&first, &previous, &next, &last}; }
    // "1" enabled, "0" disabled, in the order first, previous, next, last.
    QString states() const
    {
        QString s;
        // For example, with first and previous disabled and next and last enabled, the result is
        // "0011".
        for (const QPushButton* b : {&first, &previous, &next, &last})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
};

} // namespace

class TstInputs : public QObject {
    Q_OBJECT

private slots:
    // Keeps the closing of the last window from asking the application to quit, since forms are
    // shown and destroyed in every test.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void filtraNumero_data();
    void filtraNumero();
    void numericFilterTyping_data();
    void numericFilterTyping();
    void pastedTextNotFiltered();
    void digitsOnly_data();
    void digitsOnly();
    void selTexto();
    void selectOnFocusByTab();
    void selectOnFocusByClick();
    void dateCheck_data();
    void dateCheck();
    void dateCheckOnlyWhenAsked();
    void formatOnLeave_data();
    void formatOnLeave();
    void hints();
    void hintFollowsCaption();
    void hintBackground();
    void hintsInMainWindowPanel();
    void enterClicks();
    void onUserChange();
    void navigate_data();
    void navigate();
    void navigateEmptySet();
};

// Each row pairs a character code with the value FiltraNumero must return: the code itself when
// the key is accepted, 0 when it is rejected.
void TstInputs::filtraNumero_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("result");
    // 48 to 57 are the ASCII codes of '0' to '9', and every one is returned unchanged.
    for (int c = 48; c <= 57; ++c)
        QTest::addRow("digit %c", char(c)) << c << c;
    // Backspace, comma and minus are the only non-digits kept. Point, slash and colon sit right
    // next to the digit range, and plus sits next to comma, yet all of them must give 0.
    QTest::newRow("backspace") << 8 << 8;
    QTest::newRow("comma") << 44 << 44;
    QTest::newRow("minus") << 45 << 45;
    QTest::newRow("point") << 46 << 0;
    QTest::newRow("slash") << 47 << 0;
    QTest::newRow("colon") << 58 << 0;
    QTest::newRow("plus") << 43 << 0;
    QTest::newRow("blank") << 32 << 0;
    QTest::newRow("enter") << 13 << 0;
    QTest::newRow("tab") << 9 << 0;
    QTest::newRow("letter A") << 65 << 0;
    QTest::newRow("letter e") << 101 << 0;
    QTest::newRow("delete") << 127 << 0;
    QTest::newRow("c cedilla") << 231 << 0;
    // Boundary cases: 0, a negative code and 304 ('0' plus 256) must all give 0. The last row
    // proves that a code is not cut down to a byte and then taken for '0'.
    QTest::newRow("zero code") << 0 << 0;
    QTest::newRow("negative") << -48 << 0;
    QTest::newRow("beyond a byte") << 48 + 256 << 0;
}

void TstInputs::filtraNumero()
{
    QFETCH(int, code);
    QFETCH(int, result);
    // The function is called directly, with no widget involved.
    QCOMPARE(MODULE1::FiltraNumero(code), result);
}

void TstInputs::numericFilterTyping_data()
{
    // typed is sent one key at a time; shown is the text the box must hold afterwards.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("point discarded") << "1.234" << "1234";
    QTest::newRow("comma kept") << "1234,56" << "1234,56";
    QTest::newRow("minus first") << "-12" << "-12";
    QTest::newRow("minus anywhere") << "1-2-3-" << "1-2-3-";
    // R, $, the blanks and the 'a' are dropped and the comma stays, leaving "1500,0".
    QTest::newRow("letters and blanks") << "R$ 1 500,0a" << "1500,0";
}

// After filtering, editing keys must still pass. With "1.234", shown is "1234": Backspace gives
// "123", then Home followed by '9' gives "9123".
void TstInputs::numericFilterTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Form f(1);
    Inputs::numericFilter(f.boxes[0]);
    QVERIFY(f.show());
    // keyClicks sends one press and one release per character to the box itself.
    QTest::keyClicks(f.boxes[0], typed);
    QCOMPARE(f.boxes[0]->text(), shown);
    // Backspace, arrows and Home still work.
    QTest::keyClick(f.boxes[0], Qt::Key_Backspace);
    QCOMPARE(f.boxes[0]->text(), shown.chopped(1));
    QTest::keyClick(f.boxes[0], Qt::Key_Home);
    QTest::keyClicks(f.boxes[0], QStringLiteral("9"));
    QCOMPARE(f.boxes[0]->text(), QStringLiteral("9") + shown.chopped(1));
}

// The filter acts only on key presses: a typed non-ASCII character is dropped, while pasted text
// and text set by the program reach the box unchanged.
void TstInputs::pastedTextNotFiltered()
{
    Form f(1);
    Inputs::numericFilter(f.boxes[0]);
    QVERIFY(f.show());
    // A typed character beyond ASCII is discarded.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ç"));
    QCoreApplication::sendEvent(f.boxes[0], &typed);
    QVERIFY(f.boxes[0]->text().isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("R$ 1.5a"));
    // Ctrl+V pastes the clipboard. The point, the blank and the letters all arrive, because no key
    // press carries them.
    QTest::keyClick(f.boxes[0], Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.boxes[0]->text(), QStringLiteral("R$ 1.5a"));
    // Text set by the program is not filtered either.
    f.boxes[0]->setText(QStringLiteral("x.y"));
    QCOMPARE(f.boxes[0]->text(), QStringLiteral("x.y"));
}

void TstInputs::digitsOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits") << "0123456789" << "0123456789";
    // Unlike numericFilter, digitsOnly also drops comma, minus and point, so "1,2-3.4" becomes
    // "1234".
    QTest::newRow("no comma, no minus, no point") << "1,2-3.4" << "1234";
    QTest::newRow("letters") << "dia 10" << "10";
}

void TstInputs::digitsOnly()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Form f(1);
    Inputs::digitsOnly(f.boxes[0]);
    QVERIFY(f.show());
    QTest::keyClicks(f.boxes[0], typed);
    QCOMPARE(f.boxes[0]->text(), shown);
    // Backspace still deletes, so "1234" becomes "123".
    QTest::keyClick(f.boxes[0], Qt::Key_Backspace);
    QCOMPARE(f.boxes[0]->text(), shown.chopped(1));
}

// SelTexto must select the whole text whatever the cursor position, must select nothing on an
// empty box, and must tolerate a null pointer.
void TstInputs::selTexto()
{
    QLineEdit box;
    box.setText(QStringLiteral("Rua das Flores"));
    // The cursor is placed in the middle, so the check below proves the selection starts at 0 and
    // not at the cursor.
    box.setCursorPosition(3);
    MODULE1::SelTexto(&box);
    QCOMPARE(box.selectedText(), QStringLiteral("Rua das Flores"));
    QCOMPARE(box.selectionStart(), 0);
    box.clear();
    MODULE1::SelTexto(&box);
    QVERIFY(box.selectedText().isEmpty());
    // Only proves that a null pointer is accepted without a crash; nothing is compared.
    MODULE1::SelTexto(nullptr);
}

void TstInputs::selectOnFocusByTab()
{
    // Every box gets the handler, so each focus move by Tab or Backtab must select the whole text
    // of the box it lands on.
    Form f(3);
    for (QLineEdit* b : f.boxes)
        Inputs::selectOnFocus(b);
    f.boxes[1]->setText(QStringLiteral("1.500,00"));
    f.boxes[2]->setText(QStringLiteral("Centro"));
    QVERIFY(f.show());
    QTest::keyClick(f.boxes[0], Qt::Key_Tab);
    QTRY_VERIFY(f.boxes[1]->hasFocus());
    // QTRY_COMPARE retries while processing events, so a selection made after the focus event
    // through the event loop also passes.
    QTRY_COMPARE(f.boxes[1]->selectedText(), QStringLiteral("1.500,00"));
    // Typing replaces the whole content.
    QTest::keyClicks(f.boxes[1], QStringLiteral("7"));
    QCOMPARE(f.boxes[1]->text(), QStringLiteral("7"));
    QTest::keyClick(f.boxes[1], Qt::Key_Tab);
    QTRY_COMPARE(f.boxes[2]->selectedText(), QStringLiteral("Centro"));
    // Backtab returns to box 1, whose new text "7" must be selected again.
    QTest::keyClick(f.boxes[2], Qt::Key_Backtab);
    QTRY_COMPARE(f.boxes[1]->selectedText(), QStringLiteral("7"));
}

// A mouse click normally places the cursor where it lands; with the handler, the box must still
// end up with all of its text selected.
void TstInputs::selectOnFocusByClick()
{
    Form f(2);
    Inputs::selectOnFocus(f.boxes[1]);
    f.boxes[1]->setText(QStringLiteral("Florianópolis"));
    QVERIFY(f.show());
    // Clicks 5 pixels from the left edge at mid-height, inside the text of box 1; only box 1 has
    // the handler.
    QTest::mouseClick(f.boxes[1], Qt::LeftButton, Qt::NoModifier, QPoint(5, f.boxes[1]->height() / 2));
    QTRY_VERIFY(f.boxes[1]->hasFocus());
    QTRY_COMPARE(f.boxes[1]->selectedText(), QStringLiteral("Florianópolis"));
}

void TstInputs::dateCheck_data()
{
    // Dates are read day first. 2000 is a leap year and 2001 is not, so 29/02 is accepted only in
    // 2000.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::newRow("31 february") << "31/02/2000" << false;
    QTest::newRow("29 february, leap year") << "29/02/2000" << true;
    QTest::newRow("29 february, common year") << "29/02/2001" << false;
    // Empty and blank-only text are both invalid, so a date box cannot be left blank.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("day first") << "13/12/2026" << true;
    // "13/12/2026" passes and "12/13/2026" fails, which shows the first field is the day and 13 is
    // rejected as a month.
    QTest::newRow("month 13") << "12/13/2026" << false;
    QTest::newRow("text") << "ontem" << false;
}

// Leaving the box with a valid date lets focus pass without a message. With an invalid date,
// exactly one exclamation message with title kTitulo appears, focus returns to the date box, and
// its text is kept and fully selected.
void TstInputs::dateCheck()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    // The guard collects every message raised during the test in seams.messages, where the test
    // reads its texts, icons and titles.
    test::SeamGuard seams;
    Form f(2);
    const QString message = QStringLiteral("data do contrato inválida, verifique");
    Inputs::dateCheck(f.boxes[0], message);
    QVERIFY(f.show());
    // No key filter on date boxes.
    QTest::keyClicks(f.boxes[0], typed);
    QCOMPARE(f.boxes[0]->text(), typed);
    QTest::keyClick(f.boxes[0], Qt::Key_Tab);
    if (valid) {
        QTRY_VERIFY(f.boxes[1]->hasFocus());
        // Processing pending events first means the check that follows also catches a message or
        // refocus that would arrive late.
        QCoreApplication::processEvents();
        QVERIFY(seams.messages.shown.isEmpty());
        QVERIFY(f.boxes[1]->hasFocus());
        return;
    }
    // Exactly one message, whose text is the one passed to dateCheck.
    QTRY_COMPARE(seams.messages.texts(), QStringList{message});
    QCOMPARE(seams.messages.shown.first().icon, MsgIcon::Exclamation);
    QCOMPARE(seams.messages.shown.first().title, kTitulo);
    // The focus goes back to the date, whose text is kept and selected.
    QTRY_VERIFY(f.boxes[0]->hasFocus());
    QCOMPARE(f.boxes[0]->text(), typed);
    QCOMPARE(f.boxes[0]->selectedText(), typed);
    // Corrected, the box can be left.
    f.boxes[0]->setText(QStringLiteral("28/02/2000"));
    QTest::keyClick(f.boxes[0], Qt::Key_Tab);
    QTRY_VERIFY(f.boxes[1]->hasFocus());
    QCoreApplication::processEvents();
    QCOMPARE(seams.messages.shown.size(), 1);
}

// The predicate is asked each time the box is left. While it returns false, even "99/99/9999"
// passes with no message.
void TstInputs::dateCheckOnlyWhenAsked()
{
    test::SeamGuard seams;
    Form f(2);
    bool checking = false;
    Inputs::dateCheck(f.boxes[0], QStringLiteral("data inválida"), [&checking]() { return checking; });
    QVERIFY(f.show());
    QTest::keyClicks(f.boxes[0], QStringLiteral("99/99/9999"));
    QTest::keyClick(f.boxes[0], Qt::Key_Tab);
    QTRY_VERIFY(f.boxes[1]->hasFocus());
    QCoreApplication::processEvents();
    QVERIFY(seams.messages.shown.isEmpty());
    // Because the flag is read only when the box is left, changing it here takes effect on the
    // very next Tab.
    checking = true;
    f.boxes[0]->setFocus();
    QTRY_VERIFY(f.boxes[0]->hasFocus());
    QTest::keyClick(f.boxes[0], Qt::Key_Tab);
    QTRY_COMPARE(seams.messages.texts(), QStringList{QStringLiteral("data inválida")});
    QTRY_VERIFY(f.boxes[0]->hasFocus());
    // A disabled box is never checked.
    seams.messages.clear();
    // Disabling the focused box takes its focus away. That focus loss must raise no message, even
    // though the text is still invalid and checking is true.
    f.boxes[0]->setEnabled(false);
    QTRY_VERIFY(!f.boxes[0]->hasFocus());
    QCoreApplication::processEvents();
    QVERIFY(seams.messages.shown.isEmpty());
}

void TstInputs::formatOnLeave_data()
{
    // The pattern marks groups with ',' and decimals with '.', while the text shown uses '.' for
    // groups and ',' for decimals, as every row shows.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("amount") << "##,###,##0.00" << "1500" << "1.500,00";
    QTest::newRow("amount with decimals") << "##,###,##0.00" << "1500,5" << "1.500,50";
    // Seven integer digits get two group separators: "1234567,89" becomes "1.234.567,89".
    QTest::newRow("millions") << "##,###,##0.00" << "1234567,89" << "1.234.567,89";
    // Text already in display form is read back and left as it is, so formatting twice changes
    // nothing.
    QTest::newRow("already formatted") << "##,###,##0.00" << "1.500,00" << "1.500,00";
    QTest::newRow("negative") << "##,###,##0.00" << "-3" << "-3,00";
    // An empty box stays empty rather than becoming "0,00", and text that is not a number ("abc")
    // is left as typed.
    QTest::newRow("empty stays empty") << "##,###,##0.00" << "" << "";
    QTest::newRow("zero") << "##,###,##0.00" << "0" << "0,00";
    // A trailing blank in the pattern is carried into the output.
    QTest::newRow("trailing blank pattern") << "###,##0.00 " << "980" << "980,00 ";
    QTest::newRow("rate") << "##0.00" << "7,5" << "7,50";
    QTest::newRow("not a number stays") << "##0.00" << "abc" << "abc";
}

// The text is set by the program rather than typed, so only the formatting on focus-out is
// exercised; pressing Tab to reach box 1 triggers it.
void TstInputs::formatOnLeave()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Form f(2);
    Inputs::formatOnLeave(f.boxes[0], pattern);
    QVERIFY(f.show());
    f.boxes[0]->setText(typed);
    QTest::keyClick(f.boxes[0], Qt::Key_Tab);
    QTRY_VERIFY(f.boxes[1]->hasFocus());
    // Compared only after focus has reached box 1, so the formatting has already run.
    QCOMPARE(f.boxes[0]->text(), shown);
}

// Each registered text is written to the shell hint when the mouse enters or moves over the
// button. No colour argument means an invalid colour; kHintDelete gives red (192, 0, 0) and
// kHintBlue gives blue (0, 0, 192).
void TstInputs::hints()
{
    test::SeamGuard seams;
    QWidget form;
    QPushButton novo(QStringLiteral("&Novo"), &form);
    QPushButton excluir(QStringLiteral("E&xcluir"), &form);
    QPushButton acessa(QStringLiteral("&Acessa"), &form);
    Inputs::hint(&novo, QStringLiteral("  Para incluir mais um usuário"));
    Inputs::hint(&excluir, QStringLiteral("  Exclui dados do cliente"), Inputs::kHintDelete);
    Inputs::hint(&acessa, QStringLiteral(" acessa aos dados do contrato"), Inputs::kHintBlue);
    // Mouse tracking must be on, because without it Qt delivers move events only while a mouse
    // button is pressed.
    QVERIFY(novo.hasMouseTracking());

    enter(&novo);
    QCOMPARE(Shell::hint(), QStringLiteral("  Para incluir mais um usuário"));
    // An invalid colour means the hint has no colour of its own.
    QVERIFY(!Shell::hintColor().isValid()); // the window-text colour
    enter(&excluir);
    QCOMPARE(Shell::hint(), QStringLiteral("  Exclui dados do cliente"));
    QCOMPARE(Shell::hintColor(), QColor(192, 0, 0));
    enter(&acessa);
    QCOMPARE(Shell::hintColor(), QColor(0, 0, 192));
    // Moving over the button writes it too.
    Shell::setHint(QStringLiteral(" "));
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&novo, &move);
    QCOMPARE(Shell::hint(), QStringLiteral("  Para incluir mais um usuário"));
}

// A hint can be a function that is called on each enter, so a caption change switches the text
// without registering the button again.
void TstInputs::hintFollowsCaption()
{
    test::SeamGuard seams;
    QPushButton b(QStringLiteral("&Novo"));
    Inputs::hint(
        &b, [&b]() { return b.text() == QLatin1String("&Novo") ? QStringLiteral("  Para incluir mais um usuário")
                                                                 : QStringLiteral("  Confirma inclusão"); });
    enter(&b);
    QCOMPARE(Shell::hint(), QStringLiteral("  Para incluir mais um usuário"));
    b.setText(QStringLiteral("&Incluir"));
    enter(&b);
    QCOMPARE(Shell::hint(), QStringLiteral("  Confirma inclusão"));
}

// A widget registered without text writes a single blank on enter, and one registered with text
// writes that text. A child frame keeps its own text, separate from its parent's.
void TstInputs::hintBackground()
{
    test::SeamGuard seams;
    QWidget form;
    QWidget frame(&form);
    Inputs::hintBackground(&form);
    Inputs::hintBackground(&frame, QStringLiteral("  "));
    // Starting from "x" proves that the enter on the form really writes the one-blank default.
    Shell::setHint(QStringLiteral("x"));
    enter(&form);
    QCOMPARE(Shell::hint(), QStringLiteral(" "));
    enter(&frame);
    QCOMPARE(Shell::hint(), QStringLiteral("  "));
}

// With a MainWindow alive, shell hints must reach its message panel as both text and WindowText
// colour, and horaPanel must stay empty.
void TstInputs::hintsInMainWindowPanel()
{
    test::SeamGuard seams;
    MainWindow main(false);
    QPushButton excluir(QStringLiteral("E&xcluir"));
    QPushButton sair(QStringLiteral("&Sair"));
    Inputs::hint(&excluir, QStringLiteral("  Exclui dados do imóvel"), Inputs::kHintDelete);
    Inputs::hint(&sair, QStringLiteral("Retorna à tela anterior"));
    enter(&excluir);
    QCOMPARE(main.msgPanel()->text(), QStringLiteral("  Exclui dados do imóvel"));
    QCOMPARE(main.msgPanel()->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    enter(&sair);
    QCOMPARE(main.msgPanel()->text(), QStringLiteral("Retorna à tela anterior"));
    // A hint with no colour must bring back the application's window-text colour, replacing the
    // red left by the previous hint.
    QCOMPARE(main.msgPanel()->palette().color(QPalette::WindowText),
             QApplication::palette().color(QPalette::WindowText));
    QVERIFY(main.horaPanel()->text().isEmpty());
}

// Return and keypad Enter in the box each click the enabled button once and leave the typed text
// alone; once the button is disabled, Return clicks nothing.
void TstInputs::enterClicks()
{
    Form f(1);
    QPushButton b(QStringLiteral("&Iniciar"), &f.w);
    int clicks = 0;
    // The button is the context object, so the connection is dropped together with it.
    connect(&b, &QPushButton::clicked, &b, [&clicks]() { ++clicks; });
    Inputs::enterClicks(f.boxes[0], &b);
    QVERIFY(f.show());
    QTest::keyClicks(f.boxes[0], QStringLiteral("abc"));
    QTest::keyClick(f.boxes[0], Qt::Key_Return);
    QTest::keyClick(f.boxes[0], Qt::Key_Enter);
    QCOMPARE(clicks, 2);
    QCOMPARE(f.boxes[0]->text(), QStringLiteral("abc"));
    b.setEnabled(false);
    QTest::keyClick(f.boxes[0], Qt::Key_Return);
    QCOMPARE(clicks, 2);
}

void TstInputs::onUserChange()
{
    Form f(1);
    int changes = 0;
    // The callback must run only for user edits: setText does not call it, and each typed
    // character calls it once, so "ab" counts 2.
    Inputs::onUserChange(f.boxes[0], [&changes]() { ++changes; });
    QVERIFY(f.show());
    f.boxes[0]->setText(QStringLiteral("carregado")); // loading a record is no change
    QCOMPARE(changes, 0);
    QTest::keyClicks(f.boxes[0], QStringLiteral("ab"));
    QCOMPARE(changes, 2);
}

// Record navigation over five records. Buttons start all enabled ("1111");
// states after the move in the order first, previous, next, last.
void TstInputs::navigate_data()
{
    // from and to are 0-based positions among five records, move is a NavMove stored as an int,
    // show is the expected return value, and states is the button pattern after the move.
    QTest::addColumn<bool>("withStates");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("move");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("show");
    QTest::addColumn<QString>("states");
    // The enum values are stored as ints in the data columns and cast back in navigate().
    const int F = int(Inputs::NavMove::First), P = int(Inputs::NavMove::Previous), N = int(Inputs::NavMove::Next),
              L = int(Inputs::NavMove::Last);
    QTest::newRow("plain first") << false << 3 << F << 0 << true << "1111";
    QTest::newRow("plain last") << false << 1 << L << 4 << true << "1111";
    QTest::newRow("plain next") << false << 1 << N << 2 << true << "1111";
    // In Plain, Next on the last record or Previous on the first stays in place and returns false;
    // the buttons are never touched.
    QTest::newRow("plain next on last") << false << 4 << N << 4 << false << "1111";
    QTest::newRow("plain previous") << false << 3 << P << 2 << true << "1111";
    QTest::newRow("plain previous on first") << false << 0 << P << 0 << false << "1111";
    // In WithStates, First disables first and previous ("0011") and Last disables next and last
    // ("1100").
    QTest::newRow("states first") << true << 3 << F << 0 << true << "0011";
    QTest::newRow("states last") << true << 1 << L << 4 << true << "1100";
    QTest::newRow("states next") << true << 1 << N << 2 << true << "1111";
    // Next from 3 onto the last record leaves "1111". The buttons change only on First, Last, or a
    // Next or Previous that cannot move, and that failed move still returns true.
    QTest::newRow("states next onto last") << true << 3 << N << 4 << true << "1111";
    QTest::newRow("states next on last") << true << 4 << N << 4 << true << "1100";
    QTest::newRow("states previous") << true << 3 << P << 2 << true << "1111";
    QTest::newRow("states previous on first") << true << 0 << P << 0 << true << "0011";
}

// Five CLIENTE rows with codes 10 to 50 are read in code order, so position p holds code (p + 1) *
// 10.
void TstInputs::navigate()
{
    QFETCH(bool, withStates);
    QFETCH(int, from);
    QFETCH(int, move);
    QFETCH(int, to);
    QFETCH(bool, show);
    QFETCH(QString, states);
    test::SeamGuard seams;
    test::TempDb db;
    QVERIFY(db.ok);
    for (int i = 1; i <= 5; ++i)
        QVERIFY(db.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)",
                               {i * 10, QStringLiteral("Cliente %1").arg(i)})));
    RecordSet rs = db.db.query(Sql("SELECT * FROM CLIENTE ORDER BY cd_Cliente"));
    QCOMPARE(rs.recordCount(), 5);
    // Positions are 0-based: from 3 is the fourth record, code 40.
    rs.setAbsolutePosition(from);
    Buttons b;
    const bool shown = Inputs::navigate(rs, Inputs::NavMove(move),
                                        withStates ? Inputs::NavVariant::WithStates : Inputs::NavVariant::Plain,
                                        b.nav());
    QCOMPARE(shown, show);
    QVERIFY(rs.hasCurrent());
    QCOMPARE(rs.absolutePosition(), to);
    // For example, to = 4 expects code 50.
    QCOMPARE(rs.intValue(QStringLiteral("cd_Cliente")), (to + 1) * 10);
    QCOMPARE(b.states(), states);
}

// On an empty set, every move in both variants must return false, leave no current record and
// leave all buttons enabled.
void TstInputs::navigateEmptySet()
{
    test::SeamGuard seams;
    test::TempDb db;
    RecordSet rs = db.db.query(Sql("SELECT * FROM CLIENTE"));
    // A query on an empty table is still valid; it just has no rows.
    QVERIFY(rs.isValid());
    Buttons b;
    for (auto move : {Inputs::NavMove::First, Inputs::NavMove::Previous, Inputs::NavMove::Next, Inputs::NavMove::Last})
        for (auto variant : {Inputs::NavVariant::Plain, Inputs::NavVariant::WithStates}) {
            QVERIFY(!Inputs::navigate(rs, move, variant, b.nav()));
            QVERIFY(!rs.hasCurrent());
            QCOMPARE(b.states(), QStringLiteral("1111"));
        }
    // Buttons that a screen does not have are simply left out.
    RecordSet one = db.db.query(Sql("SELECT 1 AS x"));
    QVERIFY(Inputs::navigate(one, Inputs::NavMove::Next, Inputs::NavVariant::WithStates, {}));
    QVERIFY(one.hasCurrent());
}

// QTEST_MAIN supplies main(), which creates the QApplication and runs the private slots in their
// declared order.
QTEST_MAIN(TstInputs)
#include "tst_inputs.moc"
