#pragma once
// The help file "Varelo" (HTML) in the program's folder and its viewer, with
// the four calls the shell makes of it.
#include <QString>

class QWidget;

namespace zorva::Help {

// Path of the help file: the program's folder joined with the file name.
QString helpFilePath(const QString& folder);
void setup(QWidget* owner);
void contents();
void topic(int contextNumber);
void popup(int contextNumber);
void quit();
// The viewer window, when open (tests).
QWidget* viewer();

} // namespace zorva::Help
