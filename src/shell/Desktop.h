#pragma once
// How the program presents itself on the desktop: Qt's own windows (file and
// print dialogs, context menus, standard buttons) in Brazilian Portuguese,
// the program's icon and names.
#include <QIcon>

namespace zorva::Desktop {

// Sets the application locale to pt_BR and loads Qt's translations for it.
// False when the translation files are not installed (Qt then speaks English).
bool installQtTranslations();
// The program's icon (a house with a key).
QIcon appIcon();
// Organisation and application names, desktop entry name, default icon.
void applyIdentity();

} // namespace zorva::Desktop
