// Measurements of the record screens on the large register: clients, the
// client lookup, properties and photos. Each opening is compared with its
// statement run alone in the same session.
#include "Bench.h"

#include "clients/ClienteStore.h"
#include "clients/frmCliente.h"
#include "common/Context.h"
#include "common/Seams.h"
#include "properties/ImovelStore.h"
#include "properties/PhotoPanelUi.h"
#include "properties/frmDadosFoto.h"
#include "properties/frmImovel.h"
#include "shell/Shell.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <functional>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace zorva;
using namespace zorva::bench;

namespace {

// Replaces the shared screen context with a fresh one on every call, so nothing set by an earlier
// screen or run carries over, then points it at db with user 1 of type 4 and the given client type
// (4 in the client measurements, 6 in the property ones).
void resetContext(Database& db, int tpCliente)
{
    ctx() = ScreenContext{};
    ctx().gBase = &db;
    ctx().gCdUsuario = 1;
    ctx().gTpUsuario = 4;
    ctx().gTpCliente = tpCliente;
}

// Processes pending events once after the shell opens the screen, so work the opening queued is
// inside the caller's timing; the result can be null, and every caller checks it.
QWidget* openAndSettle(const char* name)
{
    QWidget* w = Shell::open(QString::fromLatin1(name));
    QCoreApplication::processEvents();
    return w;
}

void typeKey(QWidget* w, Qt::Key key, const QString& text)
{
    // Press and release are sent with sendEvent, which delivers them synchronously, so the
    // widget's handlers have run when this returns without any event loop.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

} // namespace

// The way to the last record, timed apart: from the first record shown
// until the "last" button has shown the last record.
static void moveToLast(BenchContext& ctx, QWidget* w, const std::function<int()>& current)
{
    // The timer starts before the button is looked up, so the lookup counts; lastRowMs is in
    // milliseconds from nanoseconds, e.g. 2,500,000 ns gives 2.5.
    QElapsedTimer since;
    since.start();
    auto* last = w->findChild<QPushButton*>(QStringLiteral("cmdLast"));
    ctx.check(last && last->isEnabled(), QStringLiteral("no last-record button"));
    // The check below needs a different code after the click, so a screen already on its last
    // record fails the measurement.
    const int before = current();
    last->click();
    // Lets work the click deferred finish before the timer is read.
    QCoreApplication::processEvents();
    ctx.check(current() != before, QStringLiteral("did not move to the last record"));
    ctx.lastRowMs = double(since.nsecsElapsed()) / 1e6;
}

ZORVA_BENCH("open client screen, all clients")
{
    m.maxRatio = 1.5;
    m.setup = [](BenchContext&) { answerMessagesQuietly(); };
    m.run = [](BenchContext& ctx) {
        // Reset on every run, so each opening starts from the same context rather than the
        // previous run's closed screen.
        resetContext(ctx.db, 4);
        auto* w = qobject_cast<frmCliente*>(openAndSettle("frmCliente"));
        ctx.check(w != nullptr && w->recordCount() > 0, QStringLiteral("no client screen"));
        moveToLast(ctx, w, [w]() { return w->currentCode(); });
        closeScreen(ctx, w);
    };
    // What the opening needs: the ordered codes and the first client's row.
    m.baseline = [](BenchContext& ctx) {
        // The first row's code feeds the second statement, so an empty result fails the check
        // before valueAt(0, 0) is relied on.
        RecordSet rs = ctx.db.query(ClienteStore::clientSetSql(4, 0, 0, QStringLiteral("cd_Cliente")));
        ctx.check(rs.recordCount() > 0, rs.error());
        RecordSet row = ClienteStore::openClient(ctx.db, rs.valueAt(0, 0).toInt());
        ctx.check(row.hasCurrent(), row.error());
    };
}

ZORVA_BENCH("open client lookup, all clients")
{
    m.maxRatio = 1.5;
    m.setup = [](BenchContext&) { answerMessagesQuietly(); };
    m.run = [](BenchContext& ctx) {
        resetContext(ctx.db, 4);
        QWidget* w = openAndSettle("frmConsCliente");
        ctx.check(w != nullptr, QStringLiteral("no client lookup"));
        // The last name shown: the list scrolled to its end, timed apart.
        QElapsedTimer since;
        // Timed from after the opening, so lastRowMs holds only the scroll and the events it
        // caused.
        since.start();
        auto* list = w->findChild<QAbstractItemView*>(QStringLiteral("List1"));
        ctx.check(list && list->model() && list->model()->rowCount() > 0, QStringLiteral("no names"));
        list->scrollToBottom();
        QCoreApplication::processEvents();
        ctx.lastRowMs = double(since.nsecsElapsed()) / 1e6;
        closeScreen(ctx, w);
    };
    m.baseline = [](BenchContext& ctx) {
        RecordSet rs = ctx.db.query(ClienteStore::lookupSql(4, true));
        ctx.check(rs.recordCount() > 0, rs.error());
    };
}

// One keystroke of the name search in a list of every client (the median of
// the keystrokes of a typed name).
ZORVA_BENCH("client lookup type-ahead keystroke")
{
    // The lookup is opened once here and kept as a raw pointer in ctx.values; every run reuses it
    // and teardown closes it.
    m.setup = [](BenchContext& ctx) {
        answerMessagesQuietly();
        resetContext(ctx.db, 4);
        QWidget* w = openAndSettle("frmConsCliente");
        ctx.check(w != nullptr, QStringLiteral("no client lookup"));
        ctx.values[QStringLiteral("w")] = QVariant::fromValue<void*>(w);
    };
    m.run = [](BenchContext& ctx) {
        auto* w = static_cast<QWidget*>(ctx.values.value(QStringLiteral("w")).value<void*>());
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtNome"));
        ctx.check(box != nullptr, QStringLiteral("no txtNome"));
        box->setFocus();
        // Cleared first, so each run times one keystroke into an empty box rather than a growing
        // name.
        box->clear();
        const QString name = QStringLiteral("Mariana");
        // runIndex modulo 7 picks a letter of the name: run 0 types 'M', run 8 types 'a' (8 % 7 =
        // 1); the key code is the upper-case letter, the text keeps its case.
        typeKey(box, Qt::Key(name.at(ctx.runIndex % name.size()).toUpper().unicode()),
                name.at(ctx.runIndex % name.size()));
        auto* list = w->findChild<QAbstractItemView*>(QStringLiteral("List1"));
        // A valid current index shows the keystroke made the list select a row.
        ctx.check(list && list->currentIndex().isValid(), QStringLiteral("nothing selected"));
    };
    m.teardown = [](BenchContext& ctx) {
        closeScreen(ctx, static_cast<QWidget*>(ctx.values.value(QStringLiteral("w")).value<void*>()));
    };
}

ZORVA_BENCH("open property screen, all properties")
{
    m.maxRatio = 1.5;
    m.setup = [](BenchContext&) { answerMessagesQuietly(); };
    m.run = [](BenchContext& ctx) {
        resetContext(ctx.db, 6);
        auto* w = qobject_cast<frmImovel*>(openAndSettle("frmImovel"));
        ctx.check(w && w->recordCount() > 0, QStringLiteral("no properties shown"));
        ctx.note = QStringLiteral("%1 properties").arg(w->recordCount());
        moveToLast(ctx, w, [w]() { return w->currentCode(); });
        closeScreen(ctx, w);
    };
    // What the opening needs: the ordered codes and the first property's row.
    m.baseline = [](BenchContext& ctx) {
        RecordSet rs = ctx.db.query(ImovelStore::propertyKeys(6, 0, 0));
        ctx.check(rs.recordCount() > 0, rs.error());
        RecordSet row = ctx.db.query(ImovelStore::propertyRow(rs.valueAt(0, 0).toInt()));
        ctx.check(row.hasCurrent(), row.error());
    };
}

ZORVA_BENCH("property screen, next record")
{
    // Fifty runs on one screen left open, so each click moves on from where the previous run
    // stopped; a run that does not change the code fails.
    m.runs = 50;
    m.setup = [](BenchContext& ctx) {
        answerMessagesQuietly();
        resetContext(ctx.db, 6);
        QWidget* w = openAndSettle("frmImovel");
        ctx.check(w != nullptr, QStringLiteral("no property screen"));
        ctx.values[QStringLiteral("w")] = QVariant::fromValue<void*>(w);
    };
    m.run = [](BenchContext& ctx) {
        auto* w = static_cast<frmImovel*>(ctx.values.value(QStringLiteral("w")).value<void*>());
        const int before = w->currentCode();
        // No events are processed after the click, so only work done inside its handlers is timed.
        w->findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
        ctx.check(w->currentCode() != before, QStringLiteral("did not move"));
    };
    m.teardown = [](BenchContext& ctx) {
        closeScreen(ctx, static_cast<QWidget*>(ctx.values.value(QStringLiteral("w")).value<void*>()));
    };
}

// "&Alterar" on a property with a new rent: the lock, the transaction, the
// value-history row, the release; on a copy of the register.
ZORVA_BENCH("property screen, store a change")
{
    // Twenty runs write to a copy opened into a Database owned here and deleted in teardown, so
    // the shared register is not changed.
    m.runs = 20;
    m.setup = [](BenchContext& ctx) {
        answerMessagesQuietly();
        auto* db = new Database;
        ctx.check(db->open(ctx.copyOfRegister(QStringLiteral("alterar.mdb"))).ok(), QStringLiteral("copy"));
        ctx.values[QStringLiteral("db")] = QVariant::fromValue<void*>(db);
        // The context points at the copy, so the screen's store writes there.
        resetContext(*db, 6);
        // A property to rent without a running lease, so that its rent box is open.
        const int code = db->scalar(Sql("SELECT MIN(cd_Imovel) FROM IMOVEL WHERE tp_Finalidade = 1 AND cd_Imovel NOT IN "
                                        "(SELECT cd_Imovel FROM LOCACAO WHERE dt_Desocup IS NULL) AND cd_Imovel IN "
                                        "(SELECT cd_Imovel FROM PROPRIETARIO_IMOVEL)"))
                             .toInt();
        ctx.check(code > 0, QStringLiteral("no free property to rent"));
        // Code and state are set before opening, so the screen opens on that property.
        zorva::ctx().gCdImovel = code;
        zorva::ctx().gEstado = 3;
        QWidget* w = openAndSettle("frmImovel");
        ctx.check(w != nullptr, QStringLiteral("no property screen"));
        ctx.values[QStringLiteral("w")] = QVariant::fromValue<void*>(w);
        ctx.values[QStringLiteral("code")] = code;
    };
    m.run = [](BenchContext& ctx) {
        auto* w = static_cast<QWidget*>(ctx.values.value(QStringLiteral("w")).value<void*>());
        auto* db = static_cast<Database*>(ctx.values.value(QStringLiteral("db")).value<void*>());
        auto* rent = w->findChild<QLineEdit*>(QStringLiteral("txtvalorimov"));
        ctx.check(rent && rent->isEnabled(), QStringLiteral("rent box closed"));
        // Each run stores a different rent, e.g. run 5 types "1005,00", so a value left by the
        // previous run cannot pass the check below.
        rent->setText(QStringLiteral("%1,00").arg(1000 + ctx.runIndex));
        w->findChild<QPushButton*>(QStringLiteral("cmdAlterar"))->click();
        // Read back from the copy after the click to prove the change reached the table.
        const double stored = db->scalar(Sql("SELECT vl_Imovel FROM IMOVEL WHERE cd_Imovel = ?",
                                             {ctx.values.value(QStringLiteral("code"))}))
                                  .toDouble();
        ctx.check(qFuzzyCompare(stored, 1000.0 + ctx.runIndex), QStringLiteral("change not stored"));
    };
    m.teardown = [](BenchContext& ctx) {
        closeScreen(ctx, static_cast<QWidget*>(ctx.values.value(QStringLiteral("w")).value<void*>()));
        delete static_cast<Database*>(ctx.values.value(QStringLiteral("db")).value<void*>());
        // The context still points at the deleted copy; restoring the shared database keeps later
        // measurements from using that pointer.
        zorva::ctx().gBase = &ctx.db;
    };
}

ZORVA_BENCH("photo screen, property with 50 photos")
{
    m.setup = [](BenchContext& ctx) {
        answerMessagesQuietly();
        auto* db = new Database;
        ctx.check(db->open(ctx.copyOfRegister(QStringLiteral("fotos.mdb"))).ok(), QStringLiteral("copy"));
        ctx.values[QStringLiteral("db")] = QVariant::fromValue<void*>(db);
        // Codes from the table's next code upward, so the 50 new rows do not reuse existing photo
        // codes.
        const int next = db->nextCode(QStringLiteral("FOTO"), QStringLiteral("cd_imovelfoto"));
        const QString picture = QStringLiteral(ZORVA_SOURCE_DIR "/resources/demo/casa_coqueiros.jpg");
        Transaction tx(*db);
        // Deleting property 7's photos first makes the count exactly 50, which both the run and
        // the baseline check; all rows share one picture file and are committed together.
        db->exec(Sql("DELETE FROM FOTO WHERE cd_imovel = 7"));
        for (int i = 0; i < 50; ++i)
            db->exec(Sql("INSERT INTO FOTO (cd_imovelfoto, cd_imovel, foto) VALUES (?, 7, ?)", {next + i, picture}));
        ctx.check(tx.commit(), db->lastError());
    };
    m.run = [](BenchContext& ctx) {
        auto* db = static_cast<Database*>(ctx.values.value(QStringLiteral("db")).value<void*>());
        // Reset on every run and pointed at the copy, where the 50 photos were written.
        resetContext(*db, 6);
        zorva::ctx().gCdImovel = 7;
        auto* w = qobject_cast<frmDadosFoto*>(openAndSettle("frmDadosFoto"));
        ctx.check(w && w->photos() && w->photos()->photoCount() == 50, QStringLiteral("photos missing"));
        closeScreen(ctx, w);
    };
    m.baseline = [](BenchContext& ctx) {
        auto* db = static_cast<Database*>(ctx.values.value(QStringLiteral("db")).value<void*>());
        // The baseline reads the same 50 rows the screen shows, ordered by photo code.
        RecordSet rs = db->query(Sql("SELECT * FROM FOTO WHERE cd_imovel = ? ORDER BY cd_imovelfoto", {7}));
        ctx.check(rs.recordCount() == 50, rs.error());
    };
    m.teardown = [](BenchContext& ctx) {
        // Deleting the copy leaves the context pointing at it, so it is pointed back at the shared
        // database.
        delete static_cast<Database*>(ctx.values.value(QStringLiteral("db")).value<void*>());
        zorva::ctx().gBase = &ctx.db;
    };
}
