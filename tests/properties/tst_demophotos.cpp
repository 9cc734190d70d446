// zorva-test: both engines
// The demonstration photos: shipped pictures copied beside the agency's data
// and named in FOTO for the demonstration properties.
#include "TestSupport.h"

#include "data/Database.h"
#include "data/DbCreate.h"
#include "demo/DemoData.h"
#include "demo/DemoPhotos.h"
#include "properties/FotoStore.h"

#include <QFileInfo>
#include <QtTest>

using namespace zorva;

// Checks the shipped pictures, the photos added when a database is created with the demonstration
// register, and how photos are added to an existing database.
class TestDemoPhotos : public QObject {
    Q_OBJECT
private slots:
    void shippedPicturesAreReadable();
    void photosOfTheDemoRegister();
    void onlyExistingProperties();
};

void TestDemoPhotos::shippedPicturesAreReadable()
{
    const QString folder = demoPicturesFolder();
    QVERIFY(!folder.isEmpty());
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    // Exactly nine pictures ship, one for each FOTO row checked below.
    QCOMPARE(files.size(), 9);
    for (const QString& f : files) {
        const QString path = QDir(folder).filePath(f);
        QVERIFY2(FotoStore::isReadableImage(path), qPrintable(f));
        QVERIFY2(QFileInfo(path).size() < 40 * 1024, qPrintable(f)); // small enough to ship
    }
}

void TestDemoPhotos::photosOfTheDemoRegister()
{
    test::SeamGuard seams;
    QTemporaryDir dir;
    CreateOptions o;
    o.path = dir.filePath(QStringLiteral("DorvelNew.mdb"));
    o.adminPassword = QStringLiteral("segredo");
    // The demonstration register is added as part of creation, and the pictures are copied with
    // it.
    o.addData = addDemoRegister;
    QString err;
    QVERIFY2(createDatabase(o, &err), qPrintable(err));
    Database db;
    QVERIFY(db.open(o.path).ok());
    // Creation with the demonstration set puts the pictures beside the database.
    const QString fotos = dir.filePath(QStringLiteral("fotos"));
    QVERIFY(QDir(fotos).exists());
    // Nine rows, numbered 1 to 9 with no gaps.
    QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM FOTO")).toInt(), 9);
    QCOMPARE(db.scalar(Sql("SELECT MIN(cd_imovelfoto) FROM FOTO")).toInt(), 1);
    QCOMPARE(db.scalar(Sql("SELECT MAX(cd_imovelfoto) FROM FOTO")).toInt(), 9);
    // Photos of every purpose: annual rent, seasonal, sale.
    RecordSet rs = db.query(Sql("SELECT F.cd_imovel, F.foto, I.tp_Finalidade, I.de_Logradouro FROM FOTO F, IMOVEL I"
                                " WHERE I.cd_Imovel = F.cd_imovel ORDER BY F.cd_imovelfoto"));
    QCOMPARE(rs.recordCount(), 9);
    QSet<int> purposes;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        purposes << rs.intValue(QStringLiteral("tp_Finalidade"));
        const QString path = rs.text(QStringLiteral("foto"));
        QVERIFY2(QFileInfo(path).isAbsolute(), qPrintable(path));
        QVERIFY2(FotoStore::isReadableImage(path), qPrintable(path));
        // Each stored path is absolute, readable, and lies inside the fotos folder beside the
        // database, written with native separators.
        QVERIFY(path.startsWith(QDir::toNativeSeparators(QDir(fotos).absolutePath())));
    }
    QCOMPARE(purposes, (QSet<int>{1, 2, 4}));
    QCOMPARE(db.scalar(Sql("SELECT I.de_Logradouro FROM FOTO F, IMOVEL I WHERE I.cd_Imovel = F.cd_imovel"
                           " AND F.foto LIKE '%praia_ingleses.jpg'")).toString(),
             QStringLiteral("Rua das Gaivotas "));
    // The seasonal and sale panels show them once their rows exist, as the demo has.
    QCOMPARE(FotoStore::load(db, 5, FotoStore::Variant::Temporada).recordCount(), 2);
    QCOMPARE(FotoStore::load(db, 9, FotoStore::Variant::Venda).recordCount(), 2);
}

void TestDemoPhotos::onlyExistingProperties()
{
    test::SeamGuard seams;
    test::TempDb t;
    // Only properties 1 and 5 exist. An unrelated photo numbered 40 already exists for property 7.
    QVERIFY(t.db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel) VALUES (1), (5)")));
    QVERIFY(t.db.exec(Sql("INSERT INTO FOTO (cd_imovelfoto, cd_imovel, foto) VALUES (40, 7, '/x.jpg')")));
    QTemporaryDir dir;
    QString err;
    // The target folder a/b does not exist beforehand, and the call still succeeds.
    QVERIFY2(addDemoPhotos(t.db, dir.filePath(QStringLiteral("a/b")), &err), qPrintable(err));
    QCOMPARE(t.count(QStringLiteral("FOTO"), Sql("cd_imovel = 1")), 2);
    QCOMPARE(t.count(QStringLiteral("FOTO"), Sql("cd_imovel = 5")), 2);
    // Two photos each for properties 1 and 5 plus the existing row makes 5. No rows are added for
    // properties that do not exist.
    QCOMPARE(t.count(QStringLiteral("FOTO")), 5);
    // New numbers continue after the highest existing one, 40.
    QCOMPARE(t.db.scalar(Sql("SELECT MIN(cd_imovelfoto) FROM FOTO WHERE cd_imovel = 1")).toInt(), 41);
}

QTEST_GUILESS_MAIN(TestDemoPhotos)
#include "tst_demophotos.moc"
