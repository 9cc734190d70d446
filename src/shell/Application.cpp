#include "shell/Application.h"

#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "data/DbCreate.h"
#include "shell/Desktop.h"
#include "shell/MainWindow.h"
#include "shell/QtSeams.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace zorva {

namespace {

void usage()
{
    std::fprintf(stderr,
                 "Uso:\n"
                 "  zorva                                   inicia o programa\n"
                 "  zorva --create-database CAMINHO [--demo] cria um banco de dados novo\n"
                 "  zorva --use-database CAMINHO            grava o banco de dados desta estação\n"
                 "CAMINHO: um arquivo .../DorvelNew.mdb ou um endereço postgresql://usuario@servidor/banco\n");
}

// Reads the administrator's password: hidden on a terminal, one line otherwise.
QString readPassword(bool confirm)
{
    std::string line;
#ifdef Q_OS_UNIX
    if (isatty(STDIN_FILENO)) {
        termios old{};
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        auto ask = [&](const char* prompt) {
            std::fprintf(stderr, "%s", prompt);
            std::fflush(stderr);
            tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
            std::string s;
            std::getline(std::cin, s);
            tcsetattr(STDIN_FILENO, TCSANOW, &old);
            std::fprintf(stderr, "\n");
            return s;
        };
        line = ask("Senha do administrador (até 14 caracteres): ");
        if (confirm && ask("Repita a senha: ") != line) {
            std::fprintf(stderr, "As senhas não conferem.\n");
            return {};
        }
        return QString::fromStdString(line);
    }
#endif
    Q_UNUSED(confirm);
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

int createCommand(const QString& path, bool demo)
{
    CreateOptions o;
    o.path = path.startsWith(QLatin1String("postgres"), Qt::CaseInsensitive) ? path
                                                                               : QFileInfo(path).absoluteFilePath();
    o.demo = demo;
    o.adminPassword = readPassword(true);
    QString error;
    const bool ok = createDatabase(o, &error);
    o.adminPassword.fill(QLatin1Char('\0'));
    if (!ok) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    writeSetting(QStringLiteral("DataSection"), QStringLiteral("Path"), o.path);
    std::printf("Banco de dados criado: %s\nAdministrador do sistema: código 1.\n", o.path.toLocal8Bit().constData());
    return 0;
}

} // namespace

int runApplication(int argc, char** argv)
{
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        usage();
        return 0;
    }
    const int create = int(args.indexOf(QLatin1String("--create-database")));
    if (create >= 0) {
        if (create + 1 >= args.size()) {
            usage();
            return 2;
        }
        QCoreApplication app(argc, argv);
        return createCommand(args.at(create + 1), args.contains(QLatin1String("--demo")));
    }
    const int use = int(args.indexOf(QLatin1String("--use-database")));
    if (use >= 0) {
        if (use + 1 >= args.size()) {
            usage();
            return 2;
        }
        QCoreApplication app(argc, argv);
        QString p = args.at(use + 1);
        if (!p.startsWith(QLatin1String("postgres"), Qt::CaseInsensitive))
            p = QFileInfo(p).absoluteFilePath();
        writeSetting(QStringLiteral("DataSection"), QStringLiteral("Path"), p);
        std::printf("Banco de dados desta estação: %s\n", p.toLocal8Bit().constData());
        return 0;
    }

    QApplication app(argc, argv);
    // Settings keep their own key "vrl" (see openSettings); these names are
    // the desktop's: window class, menu entry, icon.
    Desktop::applyIdentity();
    Desktop::installQtTranslations();
    installInteractiveSeams();
    MainWindow w;
    w.showMaximized();
    const int rc = app.exec();
    StartUp::closeDatabase();
    return rc;
}

} // namespace zorva
