// zorva-test: both engines
// Property photos: the photo table, the picture reader and the photo panel on
// its three screens.
#include "TestSupport.h"

#include "data/Database.h"
#include "properties/FotoStore.h"
#include "properties/PhotoPanelUi.h"
#include "properties/frmDados.h"
#include "properties/frmDadosFoto.h"
#include "properties/frmImovelVenda.h"
#include "shell/Shell.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace zorva;

namespace {

// Writes a solid-colour picture into the temporary folder, in the format that QImage picks from
// the file suffix, so PNG, JPEG and BMP readers are all exercised. A failed save only warns, and
// the path is returned either way.
QString makePicture(const QTemporaryDir& dir, const QString& name, QSize size, QColor color)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    const QString path = dir.filePath(name);
    if (!img.save(path))
        qWarning("could not write %s", qPrintable(path));
    return path;
}

void addPhoto(Database& db, int code, int property, const QString& file)
{
    // Inserts the FOTO row directly with a chosen code rather than through FotoStore::add, so a
    // test fixes which codes exist and can predict the next code the store hands out.
    QVERIFY(db.exec(Sql("INSERT INTO FOTO (cd_imovelfoto, cd_imovel, foto) VALUES (?, ?, ?)", {code, property, file})));
}

// Gives each test a fresh database, a folder with four pictures and dialog seams. The seams record
// the messages and file dialogs shown and hand back queued answers.
struct Fixture {
    test::SeamGuard seams;
    test::TempDb t;
    QTemporaryDir pics;
    QString red, green, blue, wide;
    Fixture()
    {
        // Sets the current user before any screen is opened.
        ctx().gCdUsuario = 1;
        red = makePicture(pics, QStringLiteral("vermelha.png"), {320, 240}, Qt::red);
        green = makePicture(pics, QStringLiteral("verde.jpg"), {640, 480}, Qt::green);
        blue = makePicture(pics, QStringLiteral("azul.bmp"), {200, 200}, Qt::blue);
        wide = makePicture(pics, QStringLiteral("larga.png"), {800, 200}, Qt::yellow);
        // Adds three properties with purposes 1, 4 and 2. Property 2 is used with the sale screen
        // and property 3 with frmDados. The streets are kept with their trailing blank.
        QVERIFY(t.db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, tp_Finalidade) VALUES (1, 'Rua A ', 1),"
                              " (2, 'Rua B ', 4), (3, 'Rua C ', 2)")));
    }
    ~Fixture()
    {
        // Closes any screen a test left open and flushes deferred deletes, so the next test starts
        // with no screens. This runs in the destructor body, before the members (the database
        // among them) are destroyed.
        for (const char* n : {"frmDadosFoto", "frmImovelVenda", "frmDados"})
            if (QWidget* w = Shell::find(QString::fromLatin1(n)))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class T>
    T* open(const char* name, int property)
    {
        // The screens read the current property when they open, so it must be set before
        // Shell::open. qobject_cast yields null if the named screen is not of type T.
        ctx().gCdImovel = property;
        return qobject_cast<T*>(Shell::open(QString::fromLatin1(name)));
    }
    // Gives the stored file name of a photo row, or an empty string when the row is gone.
    QString fotoOf(int code) { return t.db.scalar(Sql("SELECT foto FROM FOTO WHERE cd_imovelfoto = ?", {code})).toString(); }
};

void click(QWidget* w, const char* name) { w->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
bool pictureShown(QWidget* w)
{
    // A null pixmap on picFoto means the picture box is empty.
    const QPixmap p = w->findChild<QLabel*>(QStringLiteral("picFoto"))->pixmap();
    return !p.isNull();
}
QColor pictureColor(QWidget* w)
{
    const QPixmap p = w->findChild<QLabel*>(QStringLiteral("picFoto"))->pixmap();
    // Samples the centre pixel, which is enough because every test picture is one colour. With no
    // picture it returns an invalid colour, which makes looksLike false.
    return p.isNull() ? QColor() : p.toImage().pixelColor(p.width() / 2, p.height() / 2);
}

// JPEG pictures come back with slightly different colours.
bool looksLike(QWidget* w, Qt::GlobalColor expected)
{
    // Each channel must be within 7 of the expected colour. For example, a decoded JPEG green of
    // (1, 254, 0) still matches Qt::green.
    const QColor got = pictureColor(w), want(expected);
    return got.isValid() && std::abs(got.red() - want.red()) < 8 && std::abs(got.green() - want.green()) < 8
        && std::abs(got.blue() - want.blue()) < 8;
}

} // namespace

// Each slot builds its own Fixture, so the tests share no rows, files or open screens.
class TestPhotos : public QObject {
    Q_OBJECT
private slots:
    void codesAcrossProperties();
    void variantsNeedTheirRow();
    void scaledKeepingProportions();
    void filterFromReaderFormats();
    void loadsInCodeOrderAndBrowses();
    void addWithNovoAndIncluir();
    void incluirWithoutFileAsks();
    void replaceOnlyThatPhoto();
    void removeAsksAndKeepsFile();
    void removeOnlyPhotoEmptiesBox();
    void missingFileAsksForAnother();
    void unreadableChoiceIsRefused();
    void saleVariant();
    void seasonalVariant();
    void consultaOnlyLooks();
};

void TestPhotos::codesAcrossProperties()
{
    Fixture f;
    // Photo codes are counted across the whole FOTO table, not per property. Property 1 gets 1.
    // The loop alternates properties 2 (even i) and 3 (odd i) and takes 2 to 7. Property 1's
    // second photo then gets 8.
    QCOMPARE(*FotoStore::add(f.t.db, 1, f.red), 1);
    for (int i = 2; i <= 7; ++i)
        QCOMPARE(*FotoStore::add(f.t.db, i % 2 ? 3 : 2, f.green), i);
    QCOMPARE(*FotoStore::add(f.t.db, 1, f.blue), 8);
    // The general load returns only property 1's rows, 1 and 8.
    RecordSet rs = FotoStore::load(f.t.db, 1, FotoStore::Variant::Geral);
    QCOMPARE(rs.recordCount(), 2);
    QCOMPARE(rs.value(2).toString(), f.red); // file name is the third column
}

void TestPhotos::variantsNeedTheirRow()
{
    Fixture f;
    addPhoto(f.t.db, 1, 2, f.red);
    // The sale and seasonal loads show nothing for property 2 while it has no variant row,
    // although the photo exists. The general load still finds it.
    QCOMPARE(FotoStore::load(f.t.db, 2, FotoStore::Variant::Venda).recordCount(), 0);
    QCOMPARE(FotoStore::load(f.t.db, 2, FotoStore::Variant::Temporada).recordCount(), 0);
    QCOMPARE(FotoStore::load(f.t.db, 2, FotoStore::Variant::Geral).recordCount(), 1);
    QVERIFY(f.t.db.exec(Sql("INSERT INTO IMOVEL_VENDA (cd_imovel) VALUES (2)")));
    QCOMPARE(FotoStore::load(f.t.db, 2, FotoStore::Variant::Venda).recordCount(), 1);
}

void TestPhotos::scaledKeepingProportions()
{
    Fixture f;
    // The pictures fit inside the box with their proportions kept. 800×200 in 200×200 scales by
    // 0.25 to 200×50. 640×480 in 320×320 scales by 0.5 to 320×240. 200×200 in 300×150 scales by
    // 0.75 to 150×150.
    QCOMPARE(FotoStore::loadScaled(f.wide, {200, 200}).size(), QSize(200, 50));
    QCOMPARE(FotoStore::loadScaled(f.green, {320, 320}).size(), QSize(320, 240));
    QCOMPARE(FotoStore::loadScaled(f.blue, {300, 150}).size(), QSize(150, 150));
    // A missing file gives a null pixmap instead of failing.
    QVERIFY(FotoStore::loadScaled(f.pics.filePath(QStringLiteral("nada.png")), {100, 100}).isNull());
    QVERIFY(FotoStore::isReadableImage(f.green));
    const QString text = f.pics.filePath(QStringLiteral("texto.txt"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("não é uma imagem");
    file.close();
    // A file is judged by its contents, so text in a file that exists is not a readable image.
    QVERIFY(!FotoStore::isReadableImage(text));
}

void TestPhotos::filterFromReaderFormats()
{
    const QString filter = FotoStore::fileFilter();
    // The dialog filter is built from the formats the image reader supports, under the label
    // "Imagens (".
    QVERIFY(filter.startsWith(QStringLiteral("Imagens (")));
    for (const char* ext : {"*.png", "*.jpg", "*.bmp"})
        QVERIFY2(filter.contains(QString::fromLatin1(ext)), ext);
}

void TestPhotos::loadsInCodeOrderAndBrowses()
{
    Fixture f;
    // The rows are inserted out of order and one belongs to property 2. The panel must show only
    // property 1's codes, 3, 5 and 9, in ascending order.
    addPhoto(f.t.db, 9, 1, f.blue);
    addPhoto(f.t.db, 3, 1, f.red);
    addPhoto(f.t.db, 5, 1, f.green);
    addPhoto(f.t.db, 4, 2, f.wide); // another property's
    auto* w = f.open<frmDadosFoto>("frmDadosFoto", 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Dados complementares do imóvel"));
    PhotoPanelUi* p = w->photos();
    QCOMPARE(p->photoCount(), 3);
    QCOMPARE(p->currentCode(), 3);
    QVERIFY(pictureShown(w));
    QVERIFY(looksLike(w, Qt::red));
    // With photos loaded a file can be chosen, but Atualizar stays disabled until one is.
    QVERIFY(button(w, "cmdCaptura")->isEnabled());
    QVERIFY(!button(w, "cdmGravaFoto")->isEnabled());
    QCOMPARE(button(w, "cmdRemove")->text(), QStringLiteral("R&emove"));
    QCOMPARE(button(w, "cdmGravaFoto")->text(), QStringLiteral("A&tualizar"));
    // Next on the last photo and Prev on the first do not move: the second Next from 5 reaches 9,
    // the third stays at 9, and Prev after First stays at 3.
    const std::pair<const char*, int> moves[] = {{"cmdNext", 5}, {"cmdNext", 9}, {"cmdNext", 9}, {"cmdPrev", 5},
                                                 {"cmdFirst", 3}, {"cmdPrev", 3}, {"cmdLast", 9}};
    for (const auto& [b, code] : moves) {
        click(w, b);
        QCOMPARE(p->currentCode(), code);
    }
    QVERIFY(looksLike(w, Qt::blue));
    QVERIFY(f.seams.messages.shown.isEmpty());
    // Retornar closes the screen. Once deferred deletes run, the shell no longer finds it.
    click(w, "cmdRetornar");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Shell::find(QStringLiteral("frmDadosFoto")));
}

void TestPhotos::addWithNovoAndIncluir()
{
    Fixture f;
    addPhoto(f.t.db, 1, 2, f.red);
    addPhoto(f.t.db, 2, 1, f.red);
    addPhoto(f.t.db, 7, 3, f.red);
    auto* w = f.open<frmDadosFoto>("frmDadosFoto", 1);
    PhotoPanelUi* p = w->photos();
    // On this screen the first click is Novo. It enters adding mode and turns the caption to
    // Incluir without opening a file dialog.
    click(w, "cmdIncluir");
    QCOMPARE(button(w, "cmdIncluir")->text(), QStringLiteral("&Incluir"));
    QVERIFY(f.seams.files.asked.isEmpty()); // the file is chosen with Captura here
    f.seams.files.answers.enqueue(f.green);
    click(w, "cmdCaptura");
    QCOMPARE(f.seams.files.asked.size(), 1);
    // The dialog request ends with FotoStore's filter.
    QVERIFY(f.seams.files.asked.first().endsWith(FotoStore::fileFilter()));
    QVERIFY(looksLike(w, Qt::green));
    QVERIFY(!button(w, "cdmGravaFoto")->isEnabled()); // not while adding
    // Moving while adding keeps the chosen file and the adding mode on this screen.
    click(w, "cmdNext"); // browsing keeps the addition here
    QVERIFY(p->adding());
    // The second click stores the photo. Codes 1, 2 and 7 already exist in the table, so the new
    // row gets 8 even though property 1 only has code 2.
    click(w, "cmdIncluir");
    QCOMPARE(button(w, "cmdIncluir")->text(), QStringLiteral("&Novo"));
    QVERIFY(!p->adding());
    QCOMPARE(f.t.count(QStringLiteral("FOTO"), Sql("cd_imovelfoto = 8 AND cd_imovel = 1")), 1);
    QCOMPARE(f.fotoOf(8), f.green);
    QCOMPARE(p->photoCount(), 2);
    // After the reload property 1 has codes 2 and 8, and the new photo, being last, stays shown.
    QCOMPARE(p->currentCode(), 8); // the new one, last, is shown
    QVERIFY(looksLike(w, Qt::green));
    QVERIFY(button(w, "cmdCaptura")->isEnabled()); // the reload found photos
    QVERIFY(!button(w, "cdmGravaFoto")->isEnabled());
}

void TestPhotos::incluirWithoutFileAsks()
{
    Fixture f;
    auto* w = f.open<frmDadosFoto>("frmDadosFoto", 1);
    // With no photos nothing can be chosen until Novo starts an addition.
    QVERIFY(!button(w, "cmdCaptura")->isEnabled());
    click(w, "cmdIncluir");
    QVERIFY(button(w, "cmdCaptura")->isEnabled());
    f.seams.files.answers.enqueue(QString()); // cancelled
    click(w, "cmdCaptura");
    // Incluir with the dialog cancelled stores nothing, shows kMsgSemArquivo and stays in adding
    // mode.
    click(w, "cmdIncluir");
    QCOMPARE(f.seams.messages.texts(), QStringList{FotoStore::kMsgSemArquivo});
    QCOMPARE(f.t.count(QStringLiteral("FOTO")), 0);
    QVERIFY(w->photos()->adding());
}

void TestPhotos::replaceOnlyThatPhoto()
{
    Fixture f;
    addPhoto(f.t.db, 1, 1, f.red);
    addPhoto(f.t.db, 2, 1, f.red);
    addPhoto(f.t.db, 3, 1, f.red);
    auto* w = f.open<frmDadosFoto>("frmDadosFoto", 1);
    click(w, "cmdLast");
    f.seams.files.answers.enqueue(f.blue);
    click(w, "cmdCaptura");
    QVERIFY(button(w, "cdmGravaFoto")->isEnabled());
    // Atualizar rewrites only the current row, code 3. After that the panel reloads and shows the
    // first photo.
    click(w, "cdmGravaFoto");
    QCOMPARE(f.fotoOf(3), f.blue);
    QCOMPARE(f.fotoOf(1), f.red);
    QCOMPARE(f.fotoOf(2), f.red);
    QCOMPARE(w->photos()->currentCode(), 1); // after the reload the first is shown
    QVERIFY(!button(w, "cdmGravaFoto")->isEnabled());
    // A cancelled dialog keeps the previous choice for Atualizar.
    f.seams.files.answers.enqueue(QString());
    // A cancelled dialog keeps blue as the chosen file, so Atualizar now writes blue into code 1,
    // the photo on display.
    click(w, "cmdCaptura");
    click(w, "cdmGravaFoto");
    QCOMPARE(f.fotoOf(1), f.blue);
}

void TestPhotos::removeAsksAndKeepsFile()
{
    Fixture f;
    addPhoto(f.t.db, 1, 1, f.red);
    addPhoto(f.t.db, 2, 1, f.green);
    auto* w = f.open<frmDadosFoto>("frmDadosFoto", 1);
    // Only one answer is queued. The first Remove gets No, and the second, with the queue empty,
    // is taken as Yes.
    f.seams.messages.answers.enqueue(MsgAnswer::No);
    click(w, "cmdRemove");
    QCOMPARE(f.seams.messages.texts(), QStringList{QStringLiteral("A foto do imóvel será excluída. Deseja confirmar?")});
    QCOMPARE(f.seams.messages.shown.last().icon, MsgIcon::Question);
    QCOMPARE(f.t.count(QStringLiteral("FOTO")), 2);
    click(w, "cmdRemove"); // Yes
    QCOMPARE(f.t.count(QStringLiteral("FOTO")), 1);
    QCOMPARE(f.t.count(QStringLiteral("FOTO"), Sql("cd_imovelfoto = 2")), 1);
    // Removing deletes only the row. The picture file stays on disk.
    QVERIFY(QFile::exists(f.red));
    QCOMPARE(w->photos()->currentCode(), 2);
}

void TestPhotos::removeOnlyPhotoEmptiesBox()
{
    Fixture f;
    addPhoto(f.t.db, 1, 1, f.red);
    auto* w = f.open<frmDadosFoto>("frmDadosFoto", 1);
    QVERIFY(pictureShown(w));
    click(w, "cmdRemove");
    // Removing the last photo empties the box and disables both file buttons.
    QVERIFY(!pictureShown(w));
    QVERIFY(!button(w, "cmdCaptura")->isEnabled());
    QVERIFY(!button(w, "cdmGravaFoto")->isEnabled());
    // Nothing to browse or remove any more.
    f.seams.messages.clear();
    click(w, "cmdNext");
    click(w, "cmdRemove");
    QVERIFY(f.seams.messages.shown.isEmpty());
}

void TestPhotos::missingFileAsksForAnother()
{
    Fixture f;
    const QString gone = makePicture(f.pics, QStringLiteral("mudou.png"), {100, 100}, Qt::red);
    addPhoto(f.t.db, 1, 1, gone);
    addPhoto(f.t.db, 2, 1, f.green);
    // The file of photo 1 is deleted after its row is stored, so opening the screen meets a path
    // that no longer exists.
    QVERIFY(QFile::remove(gone));
    f.seams.files.answers.enqueue(QString()); // the user cancels the dialog
    auto* w = f.open<frmDadosFoto>("frmDadosFoto", 1);
    // The missing file is reported once with no icon, then a file dialog is opened. Cancelling it
    // leaves the box empty and the row as it was.
    QCOMPARE(f.seams.messages.texts(), QStringList{FotoStore::kMsgNaoEncontrada});
    QCOMPARE(f.seams.messages.shown.last().icon, MsgIcon::None);
    QCOMPARE(f.seams.files.asked.size(), 1);
    QVERIFY(!pictureShown(w));
    QCOMPARE(f.fotoOf(1), gone); // nothing stored
    // Browsing back to it asks again; a chosen picture is shown, not stored.
    click(w, "cmdNext");
    QVERIFY(looksLike(w, Qt::green));
    f.seams.files.answers.enqueue(f.blue);
    // Coming back to photo 1 reports and asks again (two messages in all). The blue picture chosen
    // there is only displayed; the row still holds the old path.
    click(w, "cmdFirst");
    QCOMPARE(f.seams.messages.texts().size(), 2);
    QVERIFY(looksLike(w, Qt::blue));
    QCOMPARE(f.fotoOf(1), gone);
    // The replacement is stored with Captura and Atualizar.
    f.seams.files.answers.enqueue(f.blue);
    // Only Captura followed by Atualizar writes the replacement into the row.
    click(w, "cmdCaptura");
    click(w, "cdmGravaFoto");
    QCOMPARE(f.fotoOf(1), f.blue);
}

void TestPhotos::unreadableChoiceIsRefused()
{
    Fixture f;
    addPhoto(f.t.db, 1, 1, f.red);
    const QString text = f.pics.filePath(QStringLiteral("contrato.txt"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("texto");
    file.close();
    auto* w = f.open<frmDadosFoto>("frmDadosFoto", 1);
    f.seams.files.answers.enqueue(text);
    click(w, "cmdCaptura");
    // A chosen file that is not an image is refused with kMsgNaoImagem. The choice is cleared and
    // the current picture stays.
    QCOMPARE(f.seams.messages.texts(), QStringList{FotoStore::kMsgNaoImagem});
    QVERIFY(w->photos()->chosenFile().isEmpty());
    QVERIFY(looksLike(w, Qt::red));
}

void TestPhotos::saleVariant()
{
    Fixture f;
    addPhoto(f.t.db, 1, 2, f.red);
    addPhoto(f.t.db, 2, 2, f.green);
    auto* w = f.open<frmImovelVenda>("frmImovelVenda", 2);
    PhotoPanelUi* p = w->photos();
    // Opening the sale screen creates property 2's IMOVEL_VENDA row. That is why both photos load
    // here, unlike the sale load in variantsNeedTheirRow.
    QCOMPARE(p->photoCount(), 2); // the sale row was created on opening
    // This screen uses different accelerators for the same buttons than frmDadosFoto.
    QCOMPARE(button(w, "cmdRemove")->text(), QStringLiteral("&Remove"));
    QCOMPARE(button(w, "cdmGravaFoto")->text(), QStringLiteral("&Atualizar"));
    // "&Novo" opens the dialog at once.
    f.seams.files.answers.enqueue(f.blue);
    // Here Novo opens the file dialog at once and shows the chosen picture.
    click(w, "cmdIncluir");
    QCOMPARE(f.seams.files.asked.size(), 1);
    QVERIFY(looksLike(w, Qt::blue));
    QCOMPARE(button(w, "cmdIncluir")->text(), QStringLiteral("&Incluir"));
    // A move abandons the addition.
    click(w, "cmdNext");
    QCOMPARE(button(w, "cmdIncluir")->text(), QStringLiteral("&Novo"));
    QVERIFY(looksLike(w, Qt::green));
    f.seams.files.answers.enqueue(f.blue);
    // Novo asks for blue, then Incluir stores it as code 3, one past the table's highest code 2,
    // and shows it.
    click(w, "cmdIncluir");
    click(w, "cmdIncluir");
    QCOMPARE(f.t.count(QStringLiteral("FOTO"), Sql("cd_imovelfoto = 3 AND cd_imovel = 2")), 1);
    QCOMPARE(p->currentCode(), 3);
}

void TestPhotos::seasonalVariant()
{
    Fixture f;
    addPhoto(f.t.db, 1, 3, f.red);
    addPhoto(f.t.db, 2, 3, f.green);
    auto* w = f.open<frmDados>("frmDados", 3);
    PhotoPanelUi* p = w->photos();
    QCOMPARE(p->photoCount(), 2);
    // The seasonal screen behaves like frmDadosFoto: Novo asks nothing and a move keeps the
    // addition.
    click(w, "cmdIncluir");
    QVERIFY(f.seams.files.asked.isEmpty());
    click(w, "cmdNext");
    QCOMPARE(button(w, "cmdIncluir")->text(), QStringLiteral("&Incluir"));
    f.seams.files.answers.enqueue(f.wide);
    click(w, "cmdCaptura");
    click(w, "cmdIncluir");
    // The new row takes code 3, after the two existing codes.
    QCOMPARE(f.fotoOf(3), f.wide);
    QCOMPARE(p->photoCount(), 3);
}

void TestPhotos::consultaOnlyLooks()
{
    Fixture f;
    // With privilege 1 the sale screen only shows. It loads the photos but creates no IMOVEL_VENDA
    // row.
    ctx().gCdPrivilegio = 1;
    addPhoto(f.t.db, 1, 2, f.red);
    auto* w = f.open<frmImovelVenda>("frmImovelVenda", 2);
    QCOMPARE(w->photos()->photoCount(), 1); // shown although no sale row is created
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL_VENDA")), 0);
    // Every editing button, photo and property alike, must be hidden. Clicking each one anyway
    // must change no rows and show no message.
    for (const char* b : {"cmdRemove", "cmdCaptura", "cdmGravaFoto", "cmdIncluir", "cmdAlterar", "cmdExcluir"}) {
        QVERIFY2(button(w, b)->isHidden(), b);
        click(w, b);
    }
    QCOMPARE(f.t.count(QStringLiteral("FOTO")), 1);
    QVERIFY(f.seams.messages.shown.isEmpty());
    // Browsing still works in this mode. With one photo, Next stays on the red picture.
    click(w, "cmdNext");
    QVERIFY(looksLike(w, Qt::red));
}

// Runs every private slot of TestPhotos in declaration order under a test application.
QTEST_MAIN(TestPhotos)
#include "tst_photos.moc"
