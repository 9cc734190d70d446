// Charge notices on the large register: 1,000 notices with their Pix codes
// written to one PDF (what the night job does), compared with reading the
// same notices' rows alone in the same session.
#include "Bench.h"

#include "charges/ChargeNotice.h"
#include "common/Seams.h"

#include <QFile>
#include <QFileInfo>

using namespace zorva;
using namespace zorva::bench;

namespace {

constexpr int kNotices = 1000;

Database& noticeDb()
{
    static Database db;
    return db;
}

QDate fromDay(BenchContext& c) { return c.values.value(QStringLiteral("from")).toDate(); }
QDate toDay(BenchContext& c) { return c.values.value(QStringLiteral("to")).toDate(); }

QVector<ChargeNotice> load(BenchContext& c)
{
    QVector<ChargeNotice> list;
    QString error;
    c.check(ChargeNotices::loadRange(noticeDb(), fromDay(c), toDay(c), &list, &error), error);
    c.check(list.size() >= kNotices, QStringLiteral("only %1 open instalments in the range").arg(list.size()));
    list.resize(kNotices);
    return list;
}

} // namespace

ZORVA_BENCH("charge notices: 1000 to PDF")
{
    m.maxRatio = 0; // reported, not a target: the statements alone are a fraction of the work
    m.setup = [](BenchContext& c) {
        Database& db = noticeDb();
        c.check(db.open(c.copyOfRegister(QStringLiteral("avisos"))).ok(), QStringLiteral("copy not opened"));
        Pix::Settings pix;
        pix.kind = Pix::KeyKind::Aleatoria;
        pix.key = QStringLiteral("123e4567-e12b-12d1-a456-426655440000");
        pix.name = QStringLiteral("Imobiliária Demonstração");
        pix.city = QStringLiteral("Florianópolis");
        QString error;
        c.check(pix.save(db, &error), error);
        AgencyData a;
        a.nome = QStringLiteral("Imobiliária Demonstração Ltda.");
        a.endereco = QStringLiteral("Rua Felipe Schmidt, 515");
        a.cidade = QStringLiteral("Florianópolis");
        a.uf = QStringLiteral("SC");
        a.cnpj = QStringLiteral("11.222.333/0001-81");
        a.telefone = QStringLiteral("(48) 3222-0000");
        c.check(a.save(db, &error), error);
        // The screen's default range (the next fifteen days), widened until
        // it holds a thousand open instalments.
        const QDate from = today();
        int days = 15;
        QVector<ChargeNotice> list;
        for (;; days *= 2) {
            c.check(ChargeNotices::loadRange(db, from, from.addDays(days), &list, &error), error);
            if (list.size() >= kNotices || days > 3660)
                break;
        }
        c.check(list.size() >= kNotices, QStringLiteral("the register has fewer than 1000 open instalments ahead"));
        // Narrowed to the day of the thousandth, so that both sides read
        // about a thousand notices' rows (the whole last day comes along).
        const QDate to = list.at(kNotices - 1).due;
        c.values.insert(QStringLiteral("from"), from);
        c.values.insert(QStringLiteral("to"), to);
        c.check(ChargeNotices::loadRange(db, from, to, &list, &error), error);
        c.note = QStringLiteral("due %1 to %2: %3 open instalments, the first 1000 printed")
                     .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate))
                     .arg(list.size());
    };
    m.run = [](BenchContext& c) {
        const QVector<ChargeNotice> list = load(c);
        PrintTarget target;
        target.pdf = true;
        target.pdfPath = c.scratchDir + QStringLiteral("/avisos-%1.pdf").arg(c.runIndex);
        QString written, error;
        c.check(ChargeNotices::printFor(noticeDb(), list, target, &written, &error), error);
        const qint64 size = QFileInfo(written).size();
        c.check(size > 0, QStringLiteral("empty PDF"));
        c.values.insert(QStringLiteral("size"), size);
        QFile::remove(written);
    };
    m.baseline = [](BenchContext& c) {
        const QVector<ChargeNotice> list = load(c);
        keep(list.size());
    };
    m.teardown = [](BenchContext& c) {
        c.note += QStringLiteral(", PDF %1 KB").arg(c.values.value(QStringLiteral("size")).toLongLong() / 1024);
        noticeDb().close();
    };
}
