#pragma once
// Property photos without widgets: the photo set of a property, adding,
// replacing and removing FOTO rows, and reading a picture file scaled to the
// box it is shown in. The picture files themselves are never written.
#include "data/RecordSet.h"
#include "data/Sql.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace zorva {

class Database;

namespace FotoStore {

// Which screen holds the photo panel: the sale details show photos only
// while the property has its sale row, the seasonal details only while it has
// its seasonal row, the photo screen always.
enum class Variant { Venda, Temporada, Geral };

inline const QString kMsgRemove = QStringLiteral("A foto do imóvel será excluída. Deseja confirmar?");
inline const QString kMsgNaoEncontrada =
    QStringLiteral("A foto selecionada para este imóvel não foi encontrada. Selecione outra foto.");
// A chosen file that the picture reader cannot read.
inline const QString kMsgNaoImagem =
    QStringLiteral("O arquivo selecionado não é uma imagem que o sistema consiga ler. Selecione outra foto.");
// "&Incluir" or "&Atualizar" before any file was chosen.
inline const QString kMsgSemArquivo = QStringLiteral("Nenhuma foto foi selecionada. Escolha a foto com \"Captura\".");
inline const QString kMsgProblema = QStringLiteral("Problema na atualização - tente de novo");
inline const QString kDialogCaption = QStringLiteral("Foto do imóvel");

// The property's photos in code order; the file name is the third column.
Sql photoSet(int cdImovel, Variant v);
RecordSet load(Database& db, int cdImovel, Variant v);
// Adds a photo with the code one above the highest in the whole table; the
// code is read and used inside one transaction. Returns the new code.
std::optional<int> add(Database& db, int cdImovel, const QString& file);
bool replace(Database& db, int cdImovelFoto, const QString& file);
bool remove(Database& db, int cdImovelFoto);

// The picture in `path` decoded straight to the largest size that fits `box`
// with its proportions kept; a null image when the file cannot be read.
QImage loadScaled(const QString& path, const QSize& box);
bool isReadableImage(const QString& path);
// "Imagens (*.bmp *.jpg ...);;Todos os arquivos (*)" from the formats the
// picture reader supports.
QString fileFilter();

} // namespace FotoStore
} // namespace zorva
