#include "TestSupport.h"

#include "data/Password.h"
#include "data/Schema.h"

namespace zorva::test {

MsgAnswer ScriptedMessages::show(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons)
{
    shown.append({text, title, icon, buttons});
    if (!answers.isEmpty())
        return answers.dequeue();
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::OkCancel:
    case MsgButtons::Ok: return MsgAnswer::Ok;
    }
    return MsgAnswer::Ok;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

QString ScriptedFiles::openFile(const QString& caption, const QString& initial, const QString& filter)
{
    asked << caption + QLatin1Char('|') + initial + QLatin1Char('|') + filter;
    return answers.isEmpty() ? QString() : answers.dequeue();
}

SeamGuard::SeamGuard() : m_saved(seams())
{
    Seams& s = seams();
    s.messages = &messages;
    s.clock = &clock;
    s.files = &files;
    s.launcher = &launcher;
    s.settingsFile = settingsPath();
    ctx() = ScreenContext{};
}

SeamGuard::~SeamGuard()
{
    seams() = m_saved;
    ctx() = ScreenContext{};
}

TempDb::TempDb()
{
    path = dir.filePath(QStringLiteral("DorvelNew.mdb"));
    QString err;
    ok = db.createSqlite(path).ok() && Schema::create(db, &err);
    if (!ok)
        qWarning("test database: %s", qPrintable(err + db.lastError()));
    ctx().gBase = &db;
}

TempDb::~TempDb()
{
    if (ctx().gBase == &db)
        ctx().gBase = nullptr;
}

void TempDb::addUser(int code, const QString& name, const QString& password, int type, int privilege)
{
    db.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, de_Senha, tp_Usuario, cd_Privilegio) VALUES (?,?,?,?,?)",
                {code, name, Password::hash(password), type, privilege}));
}

int TempDb::count(const QString& table, const Sql& where)
{
    Sql s(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    if (!where.isEmpty()) {
        s.text += QStringLiteral(" WHERE ") + where.text;
        s.binds = where.binds;
    }
    return db.scalar(s).toInt();
}

} // namespace zorva::test
