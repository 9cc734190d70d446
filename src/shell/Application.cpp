/*
 * Reads the command line and either runs one maintenance command and returns its exit status, or
 * opens the main window. The commands share a convention: 2 for a bad or missing argument, 1 when
 * the work fails, and 0 on success. They run on a QCoreApplication, or on an offscreen
 * QGuiApplication when fonts or PDFs are needed, so they need no display. Each one that works on a
 * database goes through openForCommand, which picks the named database or this workstation's,
 * opens it and migrates it. Options are checked in a fixed order, so the first command present in
 * that order is the one that runs.
 */
#include "shell/Application.h"

#include "adjustments/AdjustCommands.h"
#include "charges/ChargeNotice.h"
#include "common/HeapReuse.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "data/DatabaseCopy.h"
#include "data/DbCreate.h"
#include "demo/DemoData.h"
#include "dimob/DimobStore.h"
#include "mail/Outbox.h"
#include "shell/Desktop.h"
#include "data/Maintenance.h"
#include "data/Migrations.h"
#include "shell/MainWindow.h"
#include "shell/QtSeams.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QTextStream>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace zorva {

namespace {

// Printed on stderr for --help, for an unknown option and for a command missing its values.
void usage()
{
    std::fprintf(stderr,
                 "Uso:\n"
                 "  zorva                                   inicia o programa\n"
                 "  zorva --create-database CAMINHO [--demo] cria um banco de dados novo\n"
                 "  zorva --use-database CAMINHO            grava o banco de dados desta estação\n"
                 "  zorva --backup DESTINO [--database CAMINHO]\n"
                 "                                          copia o banco de dados com as outras estações trabalhando\n"
                 "  zorva --check-database [CAMINHO] [--repair]\n"
                 "                                          verifica o arquivo e as regras do cadastro; com --repair,\n"
                 "                                          antes atualiza as cópias de busca gravadas por outras ferramentas\n"
                 "  zorva --dimob ANO ARQUIVO [--database CAMINHO]\n"
                 "                                          gera o arquivo da DIMOB do ano; havendo problemas,\n"
                 "                                          lista-os e não grava o arquivo\n"
                 "  zorva --charge-notices DE ATE ARQUIVO.pdf [--database CAMINHO]\n"
                 "                                          grava os avisos de cobrança com Pix das parcelas em aberto\n"
                 "                                          que vencem de DE a ATE (dd/mm/aaaa)\n"
                 "  zorva --import-index INDICE ARQUIVO [--confirm-changes] [--database CAMINHO]\n"
                 "                                          importa as taxas mensais de um índice (IGPM, IPCA, INPC,\n"
                 "                                          IGPDI, IVAR) do arquivo CSV ou JSON do Banco Central; taxas\n"
                 "                                          diferentes das gravadas só com --confirm-changes\n"
                 "  zorva --adjust-rents AAAA-MM [--dry-run] [--database CAMINHO]\n"
                 "                                          reajusta os aluguéis com aniversário no mês; --dry-run só\n"
                 "                                          lista; termina com 1 quando alguma locação não foi reajustada\n"
                 "  zorva --send-pending [--database CAMINHO]\n"
                 "                                          envia os e-mails da fila (recibos, prestações de contas,\n"
                 "                                          avisos e informes) cuja hora de tentar chegou\n"
                 "  zorva --copy-database ORIGEM DESTINO    copia todo o cadastro para um banco novo (arquivo\n"
                 "                                          que não existe ou banco PostgreSQL vazio)\n"
                 "CAMINHO: um arquivo .../DorvelNew.mdb ou um endereço postgresql://usuario@servidor/banco\n"
                 "(com parâmetros como ?sslmode=verify-full&sslrootcert=ARQUIVO);\n"
                 "sem CAMINHO, o banco de dados gravado para esta estação.\n");
}

// Reads the administrator's password: hidden on a terminal, one line otherwise.
QString readPassword(bool confirm)
{
    std::string line;
#ifdef Q_OS_UNIX
    // Only on a terminal is echo turned off, and only while each line is read; the old settings
    // are restored after every answer.
    if (isatty(STDIN_FILENO)) {
        termios old{};
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        // Only the ECHO bit is cleared, so line editing and the other modes stay as they were.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        auto ask = [&](const char* prompt) {
            std::fprintf(stderr, "%s", prompt);
            std::fflush(stderr);
            tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
            std::string s;
            std::getline(std::cin, s);
            tcsetattr(STDIN_FILENO, TCSANOW, &old);
            // The newline stands in for the Enter key, which was not echoed.
            std::fprintf(stderr, "\n");
            return s;
        };
        line = ask("Senha do administrador (até 14 caracteres): ");
        // On a mismatch the message is printed and an empty string is returned.
        if (confirm && ask("Repita a senha: ") != line) {
            std::fprintf(stderr, "As senhas não conferem.\n");
            return {};
        }
        return QString::fromStdString(line);
    }
#endif
    // Off a terminal, confirm is ignored and one line is read, so a piped password is given once.
    Q_UNUSED(confirm);
    std::getline(std::cin, line);
    // A trailing CR is dropped, so a line ended by CRLF gives the same password as one ended by
    // LF.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

int createCommand(const QString& path, bool demo)
{
    CreateOptions o;
    // A PostgreSQL address (prefix matched case-insensitively) is kept as typed, while a file path
    // is made absolute so the stored setting does not depend on the current directory.
    o.path = path.startsWith(QLatin1String("postgres"), Qt::CaseInsensitive) ? path
                                                                               : QFileInfo(path).absoluteFilePath();
    // With --demo, addDemoRegister is handed over to fill the new database.
    if (demo)
        o.addData = addDemoRegister;
    o.adminPassword = readPassword(true);
    QString error;
    const bool ok = createDatabase(o, &error);
    // The password held in the options is overwritten with NULs once creation returns, whether it
    // succeeded or not.
    o.adminPassword.fill(QLatin1Char('\0'));
    if (!ok) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    // The setting is written only on success, so a failed creation leaves this workstation's
    // database unchanged.
    writeSetting(QStringLiteral("DataSection"), QStringLiteral("Path"), o.path);
    std::printf("Banco de dados criado: %s\nAdministrador do sistema: código 1.\n", o.path.toLocal8Bit().constData());
    return 0;
}

// The database a maintenance command works on: the one named, or this
// workstation's. Prints why when it cannot be opened.
bool openForCommand(Database& db, const QString& named)
{
    QString path = named;
    if (path.isEmpty())
        path = readSetting(QStringLiteral("DataSection"), QStringLiteral("Path"), QString());
    // A stored "0" is treated the same as no setting.
    if (path.isEmpty() || path == QLatin1String("0")) {
        std::fprintf(stderr, "Nenhum banco de dados configurado nesta estação; informe o caminho.\n");
        return false;
    }
    const OpenResult r = db.open(path);
    if (!r.ok()) {
        std::fprintf(stderr, "Problema na abertura do banco de dados - %d (%s): %s\n", r.errorNumber,
                     r.detail.toLocal8Bit().constData(), path.toLocal8Bit().constData());
        return false;
    }
    // As at start-up, a database made by an earlier version is brought to
    // this version's tables first.
    QString why;
    // A database that cannot be brought forward is refused, and the reason is printed.
    if (!Migrations::bringForward(db, &why)) {
        std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
        return false;
    }
    return true;
}

int backupCommand(const QString& destination, const QString& database)
{
    Database db;
    if (!openForCommand(db, database))
        return 1;
    const Maintenance::Result r = Maintenance::backup(db, destination);
    // The message goes to stdout on success and to stderr on failure.
    std::fprintf(r.ok ? stdout : stderr, "%s\n", r.message.toLocal8Bit().constData());
    return r.ok ? 0 : 1;
}

int checkCommand(const QString& database, bool repair)
{
    Database db;
    if (!openForCommand(db, database))
        return 1;
    // With --repair the search copies are refreshed first, and a failed refresh ends the command
    // with 1 before any check runs.
    if (repair) {
        const Maintenance::Result refreshed = Maintenance::refreshSearchCopies(db);
        std::fprintf(refreshed.ok ? stdout : stderr, "%s\n", refreshed.message.toLocal8Bit().constData());
        if (!refreshed.ok)
            return 1;
    }
    const Maintenance::CheckReport report = Maintenance::check(db);
    std::fprintf(report.ok() ? stdout : stderr, "%s", report.text().toLocal8Bit().constData());
    return report.ok() ? 0 : 1;
}

// Shared by the signal handler and the copy; being atomic, the handler's store is seen by the copy
// loop.
std::atomic_bool g_copyInterrupted{false};

extern "C" void interruptCopy(int signal)
{
    g_copyInterrupted.store(true);
    // After the first signal the default action is back, so a second one terminates the process.
    std::signal(signal, SIG_DFL); // a second one ends the program at once
}

int copyCommand(const QString& from, const QString& to)
{
    // Ctrl+C stops the copy between two batches, and the target is left
    // without tables; a second Ctrl+C ends the program at once.
    std::signal(SIGINT, interruptCopy);
    // SIGTERM is treated like Ctrl+C, so a stopped night job also ends between batches.
    std::signal(SIGTERM, interruptCopy);
    DatabaseCopy::Options o;
    o.cancel = &g_copyInterrupted;
#ifdef Q_OS_UNIX
    const bool terminal = isatty(STDERR_FILENO);
#else
    const bool terminal = false;
#endif
    // On a terminal one line that counts up; in a log, one line per table.
    o.progress = [terminal](const QString& table, qint64 done, qint64 total, bool finished) {
        if (terminal) {
            // \r returns to the start of the line, so each report overwrites the last, and %-22s
            // pads the table name to 22 columns so the counts line up. The newline comes only when
            // the table is finished.
            std::fprintf(stderr, "\r%-22s %lld de %lld registros%s", table.toLocal8Bit().constData(),
                         static_cast<long long>(done), static_cast<long long>(total), finished ? "\n" : "");
            std::fflush(stderr);
        } else if (finished) {
            std::fprintf(stderr, "%s: %lld de %lld registros\n", table.toLocal8Bit().constData(),
                         static_cast<long long>(done), static_cast<long long>(total));
        }
    };
    std::fprintf(stderr, "Copiando %s para %s\n", from.toLocal8Bit().constData(), to.toLocal8Bit().constData());
    const DatabaseCopy::Result r = DatabaseCopy::copy(from, to, o);
    // The default handlers are restored once the copy returns, whatever its result.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (!r.ok) {
        // A failed copy on a terminal may leave a progress line without its newline; this ends it
        // before the message.
        if (terminal)
            std::fprintf(stderr, "\n");
        std::fprintf(stderr, "%s\n", r.message.toLocal8Bit().constData());
        return 1;
    }
    std::printf("Cópia terminada: %s\n%s", to.toLocal8Bit().constData(), r.report().toLocal8Bit().constData());
    return 0;
}

// The DIMOB of a year: the problems on standard output and exit status 1
// when a check fails (no file is written then).
int dimobCommand(const QString& yearText, const QString& file, const QString& database)
{
    bool isNumber = false;
    const int year = yearText.toInt(&isNumber);
    // A year that is not a number or lies outside 2000..2999 (for example "1999" or "abc") gives
    // exit 2 before any database is opened.
    if (!isNumber || year < 2000 || year > 2999) {
        std::fprintf(stderr, "Ano inválido: %s\n", yearText.toLocal8Bit().constData());
        return 2;
    }
    Database db;
    if (!openForCommand(db, database))
        return 1;
    QString error;
    Dimob::Options options;
    options.year = year;
    options.includeCharges = DimobStore::includeCharges(db);
    const DimobStore::Prepared p = DimobStore::prepare(db, options);
    if (!p.ok) {
        std::fprintf(stderr, "%s\n", p.error.toLocal8Bit().constData());
        return 1;
    }
    // Problems are listed on stdout with exit 1, and DimobStore::write is never reached.
    if (!p.problems.isEmpty()) {
        std::printf("%s", Dimob::reportText(year, p.problems).toLocal8Bit().constData());
        return 1;
    }
    const QString path = QFileInfo(file).absoluteFilePath();
    if (!DimobStore::write(p, path, &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s\n", DimobStore::writtenMessage(p, path).toLocal8Bit().constData());
    return 0;
}

int chargeNoticesCommand(const QString& fromText, const QString& toText, const QString& file, const QString& database)
{
    const QDate from = ChargeNotices::parseDate(fromText);
    const QDate to = ChargeNotices::parseDate(toText);
    // Both dates are checked, and the first invalid one is reported with exit 2 before the
    // database is opened.
    for (const auto& [typed, date] : {std::pair{fromText, from}, std::pair{toText, to}})
        if (!date.isValid()) {
            std::fprintf(stderr, "Data inválida: %s (use dd/mm/aaaa).\n", typed.toLocal8Bit().constData());
            return 2;
        }
    // Equal dates are accepted and cover a single day.
    if (to < from) {
        std::fprintf(stderr, "A data final é anterior à inicial.\n");
        return 2;
    }
    Database db;
    if (!openForCommand(db, database))
        return 1;
    // The settings are checked before anything is read or written, so that a
    // night job without a usable Pix key leaves no file behind.
    bool ok = false;
    const Pix::Settings settings = Pix::Settings::load(db, &ok);
    if (!ok) {
        std::fprintf(stderr, "Problema na base de dados - %s\n", db.lastError().toLocal8Bit().constData());
        return 1;
    }
    // No Pix data gives kMsgSemPix; incomplete or invalid data lists every problem, one per line.
    if (settings.isEmpty() || !settings.problems().isEmpty()) {
        const QString why = settings.isEmpty() ? Pix::kMsgSemPix
                                               : QStringLiteral("Os dados do Pix estão incompletos ou inválidos:\n")
                + settings.problems().join(QLatin1Char('\n'));
        std::fprintf(stderr, "%s\nNenhum arquivo foi gravado.\n", why.toLocal8Bit().constData());
        return 1;
    }
    QVector<ChargeNotice> notices;
    QString error;
    if (!ChargeNotices::loadRange(db, from, to, &notices, &error)) {
        std::fprintf(stderr, "Problema na base de dados - %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    // No due instalments is not a failure: exit 0 and no file.
    if (notices.isEmpty()) {
        std::printf("%s Nenhum arquivo foi gravado.\n", ChargeNotices::kMsgNenhum.toLocal8Bit().constData());
        return 0;
    }
    PrintTarget target;
    target.pdf = true;
    // The path is made absolute, and written receives the path actually used, which is then
    // printed.
    target.pdfPath = QFileInfo(file).absoluteFilePath();
    QString written;
    if (!ChargeNotices::printFor(db, notices, target, &written, &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%lld aviso(s) de cobrança gravado(s) em %s\n", static_cast<long long>(notices.size()),
                written.toLocal8Bit().constData());
    return 0;
}

// The night job: sends what the outbox holds and is due. Exit 0 when every
// message went, 1 when something failed (it stays queued with its error).
int sendPendingCommand(const QString& database)
{
    Database db;
    if (!openForCommand(db, database))
        return 1;
    QString error;
    const auto config = Mail::SenderConfig::load(db, &error);
    // Without a usable sender configuration nothing is sent and the reason is printed.
    if (!config) {
        std::fprintf(stderr, "%s\nNenhuma mensagem foi enviada.\n", error.toLocal8Bit().constData());
        return 1;
    }
    const Mail::SendReport r = Mail::sendPending(db, *config);
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", r.fatal.toLocal8Bit().constData());
        return 1;
    }
    // Per-message errors go to stderr and the counts to stdout; a single failed message makes the
    // exit status 1.
    for (const QString& e : r.errors)
        std::fprintf(stderr, "%s\n", e.toLocal8Bit().constData());
    std::printf("%d mensagem(ns) enviada(s), %d com falha (ficam na fila).\n", r.sent, r.failed);
    return r.failed > 0 ? 1 : 0;
}

// The value after an option, or empty when the option is absent or last.
QString optionValue(const QStringList& args, const QString& option)
{
    // For example, with {"--backup", "--database", "x"} the value of "--backup" is empty because
    // the next word starts with "--", and the caller then prints the usage.
    const int i = int(args.indexOf(option));
    return i >= 0 && i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1String("--")) ? args.at(i + 1)
                                                                                             : QString();
}

// The options of the program and their values; every other option must be
// one of Qt's own (a window system's, a style's), which QApplication takes.
// The first option that is neither, or empty when there is none.
QString unknownOption(const QStringList& args)
{
    // Names are compared without their leading dashes, so "-demo", "--demo" and "--demo=x" are all
    // taken as ours.
    static const QStringList ours = {QStringLiteral("create-database"), QStringLiteral("demo"),
                                     QStringLiteral("use-database"),    QStringLiteral("backup"),
                                     QStringLiteral("database"),        QStringLiteral("check-database"),
                                     QStringLiteral("copy-database"),
                                     QStringLiteral("repair"),          QStringLiteral("dimob"),
                                     QStringLiteral("charge-notices"),  QStringLiteral("send-pending"),
                                     QStringLiteral("import-index"),    QStringLiteral("confirm-changes"),
                                     QStringLiteral("adjust-rents"),    QStringLiteral("dry-run"),
                                     QStringLiteral("help"),            QStringLiteral("h")};
    // Qt's options that take a value, then those that take none.
    static const QStringList qtWithValue = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("geometry"), QStringLiteral("qwindowicon"), QStringLiteral("icon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("title"), QStringLiteral("session"), QStringLiteral("style"),
        QStringLiteral("stylesheet"), QStringLiteral("display"), QStringLiteral("name"), QStringLiteral("visual"),
        QStringLiteral("ncols"), QStringLiteral("cmap"), QStringLiteral("im"), QStringLiteral("inputstyle"),
        QStringLiteral("fn"), QStringLiteral("font"), QStringLiteral("bg"), QStringLiteral("background"),
        QStringLiteral("fg"), QStringLiteral("foreground"), QStringLiteral("btn"), QStringLiteral("button")};
    static const QStringList qtFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                        QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync"),
                                        QStringLiteral("testability")};
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // A word without a leading dash is skipped here, so a stray word is left for QApplication
        // and the argc check after it.
        if (!a.startsWith(QLatin1Char('-')))
            continue; // a value
        // For "--style=fusion" the name is "style" and nothing more is skipped; for "-style
        // fusion" the next word, "fusion", is skipped as its value.
        QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        name = name.section(QLatin1Char('='), 0, 0);
        if (ours.contains(name) || qtFlags.contains(name))
            continue;
        if (qtWithValue.contains(name)) {
            if (!a.contains(QLatin1Char('=')))
                ++i; // its value
            continue;
        }
        // The first unknown option is returned as typed, dashes included.
        return a;
    }
    return {};
}

} // namespace

int runApplication(int argc, char** argv)
{
    keepFreedMemoryForReuse();
    // argv[0] is left out, and each word is converted from the local 8-bit encoding.
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    // Help wins over everything else on the line, unknown options included.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        usage();
        return 0;
    }
    // Before any window system is reached: an unknown option is answered on
    // a terminal without a display too.
    if (const QString bad = unknownOption(args); !bad.isEmpty()) {
        std::fprintf(stderr, "Opção desconhecida: %s\n", bad.toLocal8Bit().constData());
        usage();
        return 2;
    }
    // With several commands on one line only the first in this order runs; for example,
    // "--create-database x --backup y" creates and ignores the backup.
    const int create = int(args.indexOf(QLatin1String("--create-database")));
    if (create >= 0) {
        if (create + 1 >= args.size()) {
            usage();
            return 2;
        }
        // QCoreApplication is enough for commands that draw nothing, so they run without a
        // display.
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
        // The path gets the same treatment as in createCommand, but it is only stored, never
        // opened.
        QString p = args.at(use + 1);
        if (!p.startsWith(QLatin1String("postgres"), Qt::CaseInsensitive))
            p = QFileInfo(p).absoluteFilePath();
        writeSetting(QStringLiteral("DataSection"), QStringLiteral("Path"), p);
        std::printf("Banco de dados desta estação: %s\n", p.toLocal8Bit().constData());
        return 0;
    }

    if (args.contains(QLatin1String("--backup"))) {
        // An empty value covers both an absent destination and one that starts with "--".
        const QString destination = optionValue(args, QStringLiteral("--backup"));
        if (destination.isEmpty()) {
            usage();
            return 2;
        }
        QCoreApplication app(argc, argv);
        return backupCommand(destination, optionValue(args, QStringLiteral("--database")));
    }
    const int notices = int(args.indexOf(QLatin1String("--charge-notices")));
    if (notices >= 0) {
        // Three words must follow --charge-notices: the first day, the last day and the PDF file.
        if (notices + 3 >= args.size()) {
            usage();
            return 2;
        }
        // Fonts and the PDF need the graphical side of Qt, never a window:
        // a night job may run where there is no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The platform variable is set just before the QGuiApplication is built, and a platform
        // the caller chose is kept.
        QGuiApplication app(argc, argv);
        return chargeNoticesCommand(args.at(notices + 1), args.at(notices + 2), args.at(notices + 3),
                                    optionValue(args, QStringLiteral("--database")));
    }
    if (args.contains(QLatin1String("--send-pending"))) {
        // A document kept as HTML is printed into its PDF when sent: fonts
        // need the graphical side of Qt, never a window.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return sendPendingCommand(optionValue(args, QStringLiteral("--database")));
    }
    const int copy = int(args.indexOf(QLatin1String("--copy-database")));
    if (copy >= 0) {
        // The origin and the destination must both be present and neither may start with "--".
        if (copy + 2 >= args.size() || args.at(copy + 1).startsWith(QLatin1String("--"))
            || args.at(copy + 2).startsWith(QLatin1String("--"))) {
            usage();
            return 2;
        }
        QCoreApplication app(argc, argv);
        return copyCommand(args.at(copy + 1), args.at(copy + 2));
    }
    if (args.contains(QLatin1String("--check-database"))) {
        QCoreApplication app(argc, argv);
        // The path may follow --check-database or, when another option comes straight after it,
        // --repair; for example, "--check-database --repair base.mdb" checks base.mdb. With
        // neither, openForCommand uses this workstation's database.
        QString path = optionValue(args, QStringLiteral("--check-database"));
        if (path.isEmpty())
            path = optionValue(args, QStringLiteral("--repair"));
        return checkCommand(path, args.contains(QLatin1String("--repair")));
    }

    if (args.contains(QLatin1String("--dimob"))) {
        const int i = int(args.indexOf(QLatin1String("--dimob")));
        // The year and the output file must both follow --dimob.
        if (i + 2 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--"))
            || args.at(i + 2).startsWith(QLatin1String("--"))) {
            usage();
            return 2;
        }
        QCoreApplication app(argc, argv);
        return dimobCommand(args.at(i + 1), args.at(i + 2), optionValue(args, QStringLiteral("--database")));
    }

    // The yearly adjustment's jobs: an index file, a month's rents.
    for (const QString& job : {QStringLiteral("--import-index"), QStringLiteral("--adjust-rents")}) {
        // --import-index needs an index name and a file, and --adjust-rents needs a month; only
        // the first of the two present in this list runs.
        const int i = int(args.indexOf(job));
        if (i < 0)
            continue;
        const bool import = job == QLatin1String("--import-index");
        const int values = import ? 2 : 1;
        for (int k = 1; k <= values; ++k)
            if (i + k >= args.size() || args.at(i + k).startsWith(QLatin1String("--"))) {
                usage();
                return 2;
            }
        QCoreApplication app(argc, argv);
        Database db;
        // The database is opened once here, and the exit status is whatever the adjustment command
        // returns.
        if (!openForCommand(db, optionValue(args, QStringLiteral("--database"))))
            return 1;
        return import ? AdjustCommands::importIndex(db, args.at(i + 1), args.at(i + 2),
                                                    args.contains(QLatin1String("--confirm-changes")))
                      : AdjustCommands::adjustRents(db, args.at(i + 1), args.contains(QLatin1String("--dry-run")));
    }

    // QApplication removes the Qt options it recognises from argc and argv.
    QApplication app(argc, argv);
    // Whatever Qt did not take as its own option is not ours either.
    // (QApplication has removed its own options from argc and argv.)
    if (argc > 1) {
        // Any word still left, such as a stray "foo" that unknownOption skipped for having no
        // dash, is refused with exit 2.
        std::fprintf(stderr, "Opção desconhecida: %s\n", argv[1]);
        usage();
        return 2;
    }
    // Settings keep their own key "vrl" (see openSettings); these names are
    // the desktop's: window class, menu entry, icon.
    Desktop::applyIdentity();
    Desktop::installQtTranslations();
    installInteractiveSeams();
    MainWindow w;
    w.showMaximized();
    // The event loop's result becomes the exit status once the database is closed.
    const int rc = app.exec();
    // The database is closed while the main window still exists, since w is destroyed only on
    // return.
    StartUp::closeDatabase();
    return rc;
}

} // namespace zorva
