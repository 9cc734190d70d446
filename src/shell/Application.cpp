#include "shell/Application.h"

#include <QApplication>

namespace zorva {
int runApplication(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
}
