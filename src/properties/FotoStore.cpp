/*
 * Keeps the photos of a property in the FOTO table, one row per picture, holding the file path in
 * the foto column and not the image itself. photoSet builds the query behind load, add, replace
 * and remove change single rows by photo code, and the remaining functions read image files from
 * disk for display and for the open-file dialog.
 */
#include "properties/FotoStore.h"

#include "data/Database.h"

#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

namespace zorva::FotoStore {

Sql photoSet(int cdImovel, Variant v)
{
    QString where = QStringLiteral(" WHERE cd_imovel = ?");
    QVariantList binds{cdImovel};
    // For Venda or Temporada the photos are returned only when the property also has a row in that
    // details table. The code is bound a second time for the subquery, so the binds follow the
    // order of the placeholders.
    if (v == Variant::Venda) {
        where += QStringLiteral(" AND EXISTS (SELECT 1 FROM IMOVEL_VENDA V WHERE V.cd_imovel = ?)");
        binds << cdImovel;
    } else if (v == Variant::Temporada) {
        where += QStringLiteral(" AND EXISTS (SELECT 1 FROM ITEM_TEMPORADA T WHERE T.cd_Imovel = ?)");
        binds << cdImovel;
    }
    return Sql(QStringLiteral("SELECT cd_imovelfoto, cd_imovel, foto FROM FOTO") + where
                   + QStringLiteral(" ORDER BY cd_imovelfoto"),
               binds);
}

RecordSet load(Database& db, int cdImovel, Variant v) { return db.query(photoSet(cdImovel, v)); }

std::optional<int> add(Database& db, int cdImovel, const QString& file)
{
    Transaction tx(db);
    if (!tx.started())
        return std::nullopt;
    bool ok = false;
    const QVariant maior = db.scalar(Sql("SELECT MAX(cd_imovelfoto) AS maior FROM FOTO"), &ok);
    if (!ok)
        return std::nullopt;
    // The new code is the largest code plus one, read inside the transaction: an empty table gives
    // 1, and a largest code of 41 gives 42.
    const int code = (maior.isNull() ? 0 : maior.toInt()) + 1;
    if (!db.exec(Sql("INSERT INTO FOTO (cd_imovelfoto, cd_imovel, foto) VALUES (?, ?, ?)", {code, cdImovel, file})))
        return std::nullopt;
    if (!tx.commit())
        return std::nullopt;
    return code;
}

bool replace(Database& db, int cdImovelFoto, const QString& file)
{
    int rows = 0;
    // True only when exactly one row changed, so an unknown photo code returns false.
    return db.exec(Sql("UPDATE FOTO SET foto = ? WHERE cd_imovelfoto = ?", {file, cdImovelFoto}), &rows) && rows == 1;
}

bool remove(Database& db, int cdImovelFoto)
{
    return db.exec(Sql("DELETE FROM FOTO WHERE cd_imovelfoto = ?", {cdImovelFoto}));
}

QImage loadScaled(const QString& path, const QSize& box)
{
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    // Applies the orientation stored in the file.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    const bool canScale = box.width() > 0 && box.height() > 0;
    // Decoding at the shown size keeps large camera pictures cheap.
    if (canScale && full.isValid() && !reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio));
    QImage img = reader.read();
    if (img.isNull())
        return {};
    // The fit also enlarges small pictures: 4000x3000 in a 400x400 box becomes 400x300, and
    // 200x100 becomes 400x200.
    if (canScale && img.size() != img.size().scaled(box, Qt::KeepAspectRatio))
        img = img.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return img;
}

bool isReadableImage(const QString& path)
{
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    return reader.canRead();
}

QString fileFilter()
{
    QStringList patterns;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(f).toLower();
    patterns.removeDuplicates();
    patterns.sort();
    return QStringLiteral("Imagens (%1);;Todos os arquivos (*)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace zorva::FotoStore
