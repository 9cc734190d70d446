/*
 * Gives the demonstration properties their photos. For each entry of a fixed table whose property
 * exists in IMOVEL, a picture file is put into the chosen folder and a FOTO row naming it is
 * added. The picture is copied from the folder demoPicturesFolder finds, or drawn as a plain
 * colour image when that fails. A file already in the target folder is kept as it is, and FOTO
 * codes are numbered on from the table's highest.
 */
#include "demo/DemoPhotos.h"

#include "data/Database.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace zorva {

namespace {

// One table entry: the property it belongs to, its file name in both the source and target
// folders, and the colour used to fill a drawn picture.
struct DemoPhoto {
    int property; // code in the demonstration register
    const char* file;
    QRgb color;   // stand-in colour when the shipped picture is missing
};

// In the order they are shown on each property's photo panel.
const DemoPhoto kPhotos[] = {
    {1, "apto_bocaiuva_fachada.jpg", 0xffc9c2b6},
    {1, "apto_bocaiuva_sala.jpg", 0xff6d7f91},
    {3, "casa_coqueiros.jpg", 0xfff1e3c6},
    {5, "casa_gaivotas.jpg", 0xff3b6ea5},
    {5, "praia_ingleses.jpg", 0xff1f6fa8},
    {9, "apto_carvoeira_fachada.jpg", 0xffe0ded8},
    {9, "apto_carvoeira_sala.jpg", 0xff9aa5ad},
    {10, "casa_lagoa_azul_piscina.jpg", 0xff2fa4d9},
    {11, "cobertura_esteves.jpg", 0xffd8d3c8},
};

// Stores the text in *err only when a pointer is given and returns false, so each failure path is
// a single return.
bool fail(QString* err, const QString& text)
{
    if (err)
        *err = text;
    return false;
}

} // namespace

QString demoPicturesFolder()
{
    QStringList candidates;
    // applicationDirPath needs a running application object, so that candidate is only added when
    // one exists.
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/demo");
#ifdef ZORVA_SOURCE_DIR
    candidates << QStringLiteral(ZORVA_SOURCE_DIR "/resources/demo");
#endif
    // A candidate counts only if it holds the table's first picture, so an empty or unrelated
    // folder of that name is passed over.
    for (const QString& c : candidates)
        if (QFileInfo(c).isDir() && QFileInfo::exists(c + QLatin1Char('/') + QString::fromLatin1(kPhotos[0].file)))
            return c;
    return {};
}

bool addDemoPhotos(Database& db, const QString& folder, QString* err)
{
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        return fail(err, QStringLiteral("Não foi possível criar a pasta de fotos %1").arg(folder));
    const QString source = demoPicturesFolder();

    bool ok = false;
    const QVariant maior = db.scalar(Sql("SELECT MAX(cd_imovelfoto) AS maior FROM FOTO"), &ok);
    if (!ok)
        return fail(err, db.lastError());
    // An empty FOTO gives a NULL maximum, so numbering starts at 0 and the first row gets 1; with
    // a highest code of 40, the rows get 41, 42 and so on.
    int code = maior.isNull() ? 0 : maior.toInt();

    for (const DemoPhoto& p : kPhotos) {
        if (db.scalar(Sql("SELECT 1 FROM IMOVEL WHERE cd_Imovel = ?", {p.property})).isNull())
            continue;
        const QString name = QString::fromLatin1(p.file);
        const QString target = QDir(dir.absolutePath()).filePath(name);
        if (!QFileInfo::exists(target)) {
            const QString shipped = source.isEmpty() ? QString() : QDir(source).filePath(name);
            bool written = !shipped.isEmpty() && QFile::copy(shipped, target);
            if (!written) {
                // Without the shipped pictures the demonstration still gets
                // a picture to show.
                QImage img(480, 320, QImage::Format_RGB32);
                img.fill(QColor::fromRgb(p.color));
                written = img.save(target, "JPG", 80);
            }
            if (!written)
                return fail(err, QStringLiteral("Não foi possível gravar a foto %1").arg(target));
        }
        if (!db.exec(Sql("INSERT INTO FOTO (cd_imovelfoto, cd_imovel, foto) VALUES (?, ?, ?)",
                         {++code, p.property, QDir::toNativeSeparators(target)})))
            return fail(err, db.lastError());
    }
    return true;
}

} // namespace zorva
