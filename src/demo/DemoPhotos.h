#pragma once
// Photos of the demonstration data set: the pictures shipped in the
// program's "demo" folder are copied into a folder of the agency and named in
// FOTO for the demonstration properties.
#include <QString>

namespace zorva {

class Database;

// Copies the demonstration pictures into `folder` (created when missing) and
// adds their FOTO rows, codes continuing after the highest in the table.
// Properties missing from IMOVEL get no photo. False with a Portuguese
// message in *err when a picture cannot be written or a row not added.
bool addDemoPhotos(Database& db, const QString& folder, QString* err);

// Where the shipped pictures are read from: the program's "demo" folder,
// else the source tree's resources/demo; empty when neither exists.
QString demoPicturesFolder();

} // namespace zorva
