#pragma once
// The start-up sequence: settings, opening the database (repairing it or
// asking where it lies), the word-processor path, then the login window.
#include <QString>

namespace zorva {

class Database;
class MainWindow;

namespace StartUp {

enum class Outcome {
    LoginShown,  // the login window is up
    Stopped,     // "Problema na abertura do banco de dados - " was shown
    EndProgram   // the user chose no database file of this program
};

// Runs the sequence with the main window; ends the program on EndProgram.
bool run(MainWindow& w);
// The sequence itself (without showing the login window when showLogin is false).
Outcome sequence(bool showLogin = true);

// The database opened at start-up (gBase), owned here.
Database* database();
void closeDatabase();

// Whether a stored word-processor path is usable on this platform.
bool wordPathAccepted(const QString& path);
// The name the word-processor dialog is pre-filled with.
QString wordPrefill();
void setWordPrefillForTests(const QString& name);

inline const QString kMsgNaoEncontrada =
    QStringLiteral("Base não encontrada, localize o arquivo dorvelnew.mdb para continuar.");
inline const QString kMsgProblema = QStringLiteral("Problema na abertura do banco de dados - ");

} // namespace StartUp
} // namespace zorva
