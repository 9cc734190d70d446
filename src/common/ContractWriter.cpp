/*
 * Produces contract documents. writeContract first writes the merge data file, then finds the
 * template without regard to case. It fills a dated copy when the template is RTF with «field»
 * placeholders, and starts the word processor through the launcher seam. Every failure after the
 * data file keeps that file and names it in the error text. produceContract wraps this with the
 * wait cursor and one message box. The other helpers encode text to Windows-1252, normalise line
 * breaks to CR LF and escape RTF. Paths come from contractPathOverrides when set.
 */
#include "common/ContractWriter.h"

#include "common/Context.h"
#include "common/Seams.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>

namespace zorva {

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The Windows-1252 byte of a character; -1 when the code page lacks it.
int cp1252Byte(char16_t u)
{
    // Below 0x80 and from 0xA0 to 0xFF, Windows-1252 and Unicode share values, so the character is
    // its own byte. Anything else is searched in the table, where position i stands for byte 0x80
    // + i. U+0100, for one, is found nowhere and gives -1.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == u)
            return 0x80 + i;
    return -1;
}

// Line breaks as the multi-line boxes of the first platform gave them: CR LF.
QString withCrLf(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    // CR alone, LF alone and the pair CR LF each become one CR LF. Skipping the LF after a CR
    // keeps the pair from doubling: "a\r\nb\nc\r" becomes "a\r\nb\r\nc\r\n".
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("\r\n");
            if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

const QRegularExpression& placeholderPattern()
{
    // «name» as our templates write it (\'ab ... \'bb), as raw bytes of the
    // code page, or as Unicode escapes with or without their fallback
    // character (\u171? or \u171\'ab, the way word processors save them).
    static const QRegularExpression re(QString::fromLatin1(
        R"re((?:\\u171 ?(?:\\'[aA][bB]|\?)?|\\'[aA][bB]|\x{00AB})\s*([A-Za-z_][A-Za-z0-9_]*)\s*)re"
        R"re((?:\\u187 ?(?:\\'[bB][bB]|\?)?|\\'[bB][bB]|\x{00BB}))re"));
    // The file is read as Latin-1, so a raw code-page « or » byte appears as U+00AB or U+00BB,
    // which the plain-character alternatives match. Group 1 is the field name, and blanks inside
    // the marks belong to the match. The expression is compiled once and shared.
    return re;
}

// The path is a string literal made from ZORVA_SOURCE_DIR when the program is compiled.
QString shippedTemplateFolder() { return QStringLiteral(ZORVA_SOURCE_DIR "/resources/contracts"); }

// The file of `name` in `folder` without regard to case. Where a case-blind
// match finds several files, the all-lower-case one wins, otherwise the first
// by name, so that every spelling of the name reaches the same file.
QString findInFolder(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // An empty path would make QDir mean the working directory, so it is refused before any
    // lookup.
    if (folder.isEmpty() || !dir.exists())
        return {};
    QStringList matches;
    // Hidden and system files count too, and the name-sorted listing makes "first" the same on
    // every run. If "CONTRANO.doc" and "contrano.doc" both exist, "contrano.doc" is returned for
    // either spelling.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            matches << e;
    if (matches.isEmpty())
        return {};
    for (const QString& m : matches)
        if (m == m.toLower())
            return dir.filePath(m);
    return dir.filePath(matches.first());
}

QString filledCopyPath(const QString& folder, const QString& templatePath)
{
    // "Contrano.doc" gives "contrano-" plus the clock seam's time as yyyyMMdd-hhmmss and ".rtf". A
    // second copy in the same second becomes "...-2.rtf", then "-3", never overwriting. A template
    // with no base name yields "contrato".
    QString stem = QFileInfo(templatePath).completeBaseName().toLower();
    if (stem.isEmpty())
        stem = QStringLiteral("contrato");
    stem += QLatin1Char('-') + seams().clock->now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const QDir dir(folder);
    QString path = dir.filePath(stem + QStringLiteral(".rtf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(stem + QStringLiteral("-%1.rtf").arg(n));
    return path;
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    // Truncates any existing file, and counts as written only when every byte went out, the flush
    // succeeded and the device reports no error.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (f.write(bytes) != bytes.size())
        return false;
    return f.flush() && f.error() == QFileDevice::NoError;
}

} // namespace

ContractPaths& contractPathOverrides()
{
    // Created on first use and shared by every caller; empty fields leave the defaults in force.
    static ContractPaths paths;
    return paths;
}

QString mergeFilePath()
{
    const QString& forced = contractPathOverrides().mergeFile;
    if (!forced.isEmpty())
        return forced;
#if defined(Q_OS_WIN)
    return QStringLiteral("c:/zecont.txt");
#else
    return QDir::homePath() + QStringLiteral("/zecont.txt");
#endif
}

QString contractOutputFolder()
{
    const QString& forced = contractPathOverrides().outputFolder;
    if (!forced.isEmpty())
        return forced;
    // Without a documents location the home folder is used. The "Contratos" folder is only named
    // here; writeContract creates it.
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    return QDir(docs).filePath(QStringLiteral("Contratos"));
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // One output byte per character. A surrogate pair is one character outside the code page and
    // becomes a single "?", as does a lone surrogate; "é" becomes byte 0xE9.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character outside the code page
        const int b = cp1252Byte(u);
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

QByteArray mergeFileBytes(const ContractRecord& record)
{
    QStringList names;
    QStringList values;
    names.reserve(record.size());
    values.reserve(record.size());
    // Names and values each get CR LF line breaks before joining. Fields a="x" and b="y\nz" give
    // "a|b\r\nx|y\r\nz\r\n", so the value line runs on past a physical line.
    for (const ContractField& f : record) {
        names << withCrLf(f.name);
        values << withCrLf(f.value);
    }
    const QString text = names.join(QLatin1Char('|')) + QLatin1String("\r\n") + values.join(QLatin1Char('|'))
                         + QLatin1String("\r\n");
    return toWindows1252(text);
}

QString findContractTemplate(const QString& name, const QString& folder)
{
    // Surrounding blanks and leading slashes are stripped, so "\contrano.doc" becomes
    // "contrano.doc". Any separator still left, an empty name, "." or ".." is refused, so the
    // lookup never leaves the listed folders.
    QString n = name.trimmed();
    while (n.startsWith(QLatin1Char('\\')) || n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    if (n.isEmpty() || n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || n == QLatin1String(".")
        || n == QLatin1String(".."))
        return {};
    // A given folder is the only one searched. Otherwise the program's folder comes first when an
    // application exists, then the shipped templates, and the first hit wins.
    QStringList folders;
    if (!folder.isEmpty()) {
        folders << folder;
    } else {
        if (QCoreApplication::instance())
            folders << QCoreApplication::applicationDirPath();
        folders << shippedTemplateFolder();
    }
    for (const QString& f : folders) {
        const QString path = findInFolder(f, n);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QStringList listContractTemplates(const QString& folder)
{
    auto list = [](const QString& f) {
        if (f.isEmpty())
            return QStringList();
        QStringList names;
        // A name filter would follow the file system's case rules; ".DOC" counts everywhere.
        for (const QString& n : QDir(f).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
            if (n.endsWith(QLatin1String(".doc"), Qt::CaseInsensitive))
                names << n;
        return names;
    };
    if (!folder.isEmpty())
        return list(folder);
    QStringList names;
    // The shipped templates are listed only when the program's folder gives no ".doc" at all, or
    // there is no application instance to ask.
    if (QCoreApplication::instance())
        names = list(QCoreApplication::applicationDirPath());
    return names.isEmpty() ? list(shippedTemplateFolder()) : names;
}

bool isFillableTemplate(const QByteArray& content)
{
    // Leading whitespace is allowed before "{\rtf". Reading the bytes as Latin-1 maps each byte to
    // one character, so the expression sees the file exactly as stored.
    if (!content.trimmed().startsWith("{\\rtf"))
        return false;
    return placeholderPattern().match(QString::fromLatin1(content)).hasMatch();
}

QByteArray rtfEscape(const QString& value)
{
    QByteArray out;
    out.reserve(value.size() + 16);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t u = value.at(i).unicode();
        // "a{b}\r\nc" becomes "a\{b\}\line c"; a CR LF pair gives a single \line.
        switch (u) {
        case '\\': out += "\\\\"; continue;
        case '{': out += "\\{"; continue;
        case '}': out += "\\}"; continue;
        case '\t': out += "\\tab "; continue;
        case '\r':
            if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += "\\line ";
            continue;
        case '\n': out += "\\line "; continue;
        default: break;
        }
        if (u < 0x20)
            continue; // other control characters have no place in a document
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        const int b = cp1252Byte(u);
        if (b >= 0) {
            out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            // RTF wants the UTF-16 unit as a signed 16-bit number.
            out += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
        }
    }
    return out;
}

QByteArray fillRtfTemplate(const QByteArray& rtf, const ContractRecord& record)
{
    // Latin-1 makes each character one byte, so the match positions are byte offsets and toLatin1
    // gives back the original bytes untouched.
    const QString text = QString::fromLatin1(rtf);
    QByteArray out;
    out.reserve(rtf.size() + 1024);
    qsizetype last = 0;
    auto it = placeholderPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString field = m.captured(1);
        const ContractField* found = nullptr;
        // Field names compare without regard to case, and the first matching field of the record
        // wins. Where the template holds "\'abNM_LOCADOR\'bb" and the record has nm_locador =
        // "José", the whole match becomes "Jos\'e9".
        for (const ContractField& f : record)
            if (f.name.compare(field, Qt::CaseInsensitive) == 0) {
                found = &f;
                break;
            }
        // last is not moved, so an unknown placeholder is copied out unchanged with the next
        // stretch of text.
        if (!found)
            continue; // not a field of this record: left for the reader to see
        out += text.mid(last, m.capturedStart() - last).toLatin1();
        out += rtfEscape(found->value);
        last = m.capturedEnd();
    }
    out += text.mid(last).toLatin1();
    return out;
}

ContractResult writeContract(const ContractRecord& record, const QString& templateName, const ContractOptions& options)
{
    ContractResult r;
    // The window hint is copied first so the caller gets it back whatever happens.
    r.window = options.window;
    r.mergeFilePath = mergeFilePath();
    const QString shownMerge = QDir::toNativeSeparators(r.mergeFilePath);

    // The data file comes first; when it cannot be written, nothing else is tried and
    // mergeFileWritten stays false.
    if (!writeWhole(r.mergeFilePath, mergeFileBytes(record))) {
        r.error = QStringLiteral("Não foi possível gravar o arquivo de dados do contrato \"%1\".").arg(shownMerge);
        return r;
    }
    r.mergeFileWritten = true;

    if (templateName.trimmed().isEmpty()) {
        r.ok = true; // the data file is all that was asked for
        return r;
    }

    // The error repeats the stripped name and the folder that was searched first (the given folder
    // or the program's folder), and says where the data file went.
    r.templatePath = findContractTemplate(templateName, options.templateFolder);
    if (r.templatePath.isEmpty()) {
        QString name = templateName.trimmed();
        while (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')))
            name.remove(0, 1);
        const QString folder = options.templateFolder.isEmpty()
                                   ? (QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString())
                                   : options.templateFolder;
        r.error = QStringLiteral("Modelo de contrato \"%1\" não encontrado na pasta \"%2\".\n"
                                 "O arquivo de dados do contrato foi gravado em \"%3\".")
                      .arg(name, QDir::toNativeSeparators(folder), shownMerge);
        return r;
    }

    r.documentPath = r.templatePath;
    // An unreadable template gives empty content, which is not fillable, so the template path
    // itself is what the word processor receives.
    QFile tf(r.templatePath);
    const QByteArray content = tf.open(QIODevice::ReadOnly) ? tf.readAll() : QByteArray();
    if (isFillableTemplate(content)) {
        // A filled copy goes to a fresh path in the output folder. When it cannot be written, the
        // error names the copy and the word processor is not started.
        const QString folder = contractOutputFolder();
        QDir().mkpath(folder);
        const QString copy = filledCopyPath(folder, r.templatePath);
        if (!writeWhole(copy, fillRtfTemplate(content, record))) {
            r.error = QStringLiteral("Não foi possível gravar o contrato preenchido \"%1\".\n"
                                     "O arquivo de dados do contrato foi gravado em \"%2\".")
                          .arg(QDir::toNativeSeparators(copy), shownMerge);
            return r;
        }
        r.documentPath = copy;
        r.filledCopy = true;
    }

    r.program = options.wordProcessor.isEmpty() ? ctx().gCaminhoWord : options.wordProcessor;
    r.arguments = QStringList{QDir::toNativeSeparators(r.documentPath)};
    Launcher* launcher = seams().launcher;
    // The program is options.wordProcessor, else the stored gCaminhoWord, with the document path
    // in native separators as its one argument. A blank program or a missing launcher fails before
    // startProgram is called.
    r.started = !r.program.trimmed().isEmpty() && launcher && launcher->startProgram(r.program, r.arguments);
    if (!r.started) {
        r.error = QStringLiteral("Não foi possível iniciar o processador de textos \"%1\".\n"
                                 "O arquivo de dados do contrato foi gravado em \"%2\".")
                      .arg(QDir::toNativeSeparators(r.program), shownMerge);
        return r;
    }
    r.ok = true;
    return r;
}

ContractResult produceContract(const ContractRecord& record, const QString& templateName, const ContractOptions& options)
{
    // The wait cursor is set only under a QGuiApplication. It is restored before the message box,
    // so the box shows the normal cursor; the error appears once, as a warning.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ContractResult r = writeContract(record, templateName, options);
    if (gui)
        QGuiApplication::restoreOverrideCursor();
    if (!r.error.isEmpty())
        msgBox(r.error, MsgIcon::Exclamation);
    return r;
}

} // namespace zorva
