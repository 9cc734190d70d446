// The sorted client name list of the lookup: order, item data, search by
// typed beginning in the lookup's order, and in-place updates.
#include "clients/ClientListModel.h"

#include <QtTest>

using namespace zorva;

// Each test gives the model a stack QObject parent, so the model is deleted when the test returns.
class TstClientListModel : public QObject {
    Q_OBJECT

private slots:
    void sortsIgnoringCaseAndAccents();
    void itemDataIsTheCode();
    void find_data();
    void find();
    void findAgreesWithALinearSearch();
    void insertKeepsOrderAndSearch();
    void removeEntry();
    void emptyList();
    void orderAsTheFoldedTextsCompare();

private:
    static ClientListModel* make(QObject* parent, const QStringList& names);
};

// Codes are 100 plus the position in the given list, so a code shows where an entry came from. For
// example, with {"Carla", "Ana"}, "Ana" sorts to row 0 with code 101.
ClientListModel* TstClientListModel::make(QObject* parent, const QStringList& names)
{
    auto* m = new ClientListModel(parent);
    QVector<ClientListModel::Entry> e;
    for (int i = 0; i < names.size(); ++i)
        e.push_back({names[i], 100 + i});
    m->setEntries(e);
    return m;
}

void TstClientListModel::sortsIgnoringCaseAndAccents()
{
    QObject owner;
    ClientListModel* m = make(&owner, {"bruno Lima", "Zélia", "Álvaro D'Ávila", "Ana Souza", "élcio", "Eduardo", ""});
    // Sorting compares folded text. "Álvaro" folds to "alvaro" and lands before "Ana", and
    // "Eduardo" comes before "élcio" ("eduardo" < "elcio"). The empty name goes first.
    QCOMPARE(m->texts(), (QStringList{"", "Álvaro D'Ávila", "Ana Souza", "bruno Lima", "Eduardo", "élcio", "Zélia"}));
    QCOMPARE(m->rowCount(), 7);
}

void TstClientListModel::itemDataIsTheCode()
{
    QObject owner;
    ClientListModel* m = make(&owner, {"Carla", "Ana"});
    QCOMPARE(m->text(0), QStringLiteral("Ana"));
    QCOMPARE(m->code(0), 101);
    // The code travels in Qt::UserRole and the name in Qt::DisplayRole.
    QCOMPARE(m->data(m->index(0), Qt::UserRole).toInt(), 101);
    QCOMPARE(m->data(m->index(1), Qt::DisplayRole).toString(), QStringLiteral("Carla"));
    QCOMPARE(m->data(m->index(1), Qt::UserRole).toInt(), 100);
}

// find scans from the second row to the end and then tries the first. Example: "ab" matches Abel
// (0) and Abílio (1), and row 1 wins because it is tried first. An empty text matches every row,
// so it gives 1.
void TstClientListModel::find_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row"); // -1: nothing selected

    const QStringList abc{"Abel", "Abílio", "Ada", "Bia", "bianca", "Carlos"};
    QTest::newRow("first two match: the second wins") << abc << "ab" << 1;
    QTest::newRow("only the first matches") << abc << "abe" << 0;
    QTest::newRow("matches further down: first of them") << abc << "bi" << 3;
    QTest::newRow("case ignored") << abc << "BIAN" << 4;
    QTest::newRow("no match") << abc << "x" << -1;
    QTest::newRow("longer than every name") << abc << "Carlos Alberto" << -1;
    QTest::newRow("empty text: the second entry") << abc << "" << 1;
    // Sorted, the names are Alice, Álvaro, Antônio. Matching does not fold accents, so "al" skips
    // Álvaro at row 1 and Antônio, wraps around, and finds Alice at row 0.
    QTest::newRow("accents count") << QStringList{"Álvaro", "Alice", "Antônio"} << "al" << 0;
    // "Alvaro" and "Álvaro" share the fold key "alvaro". The tie goes to the text, which puts the
    // plain one at row 0, and "ÁL" then matches row 1 case-insensitively.
    QTest::newRow("accented typed") << QStringList{"Alvaro", "Álvaro", "Ana"} << "ÁL" << 1;
    QTest::newRow("single entry") << QStringList{"Ana"} << "a" << 0;
    QTest::newRow("leading blank matches nothing") << abc << " " << -1;
    // The apostrophe sorts before letters, so the rows are "D'Ávila", "Davi", "Dávila". Only row 0
    // starts with "d'", and it is found after the wrap.
    QTest::newRow("quote") << QStringList{"D'Ávila", "Dávila", "Davi"} << "d'" << 0;
}

void TstClientListModel::find()
{
    QFETCH(QStringList, names);
    QFETCH(QString, typed);
    QFETCH(int, row);
    QObject owner;
    ClientListModel* m = make(&owner, names);
    QCOMPARE(m->find(typed), row);
}

// Builds 400 names from ten starts and seven digits, giving long runs of duplicates and of case
// and accent variants. For example, i = 0 gives "a0x" and i = 11 gives "A4x". The lambda
// reproduces the list box's own search order as a reference.
void TstClientListModel::findAgreesWithALinearSearch()
{
    // The indexed search gives what the list box's own search would: from the
    // second entry to the end, then the first.
    QObject owner;
    QStringList names;
    const QStringList starts{"a", "A", "á", "Á", "ab", "Ab", "b", "ç", "C", "é"};
    for (int i = 0; i < 400; ++i)
        names << starts[i % starts.size()] + QString::number(i % 7) + QStringLiteral("x");
    ClientListModel* m = make(&owner, names);
    auto linear = [m](const QString& typed) {
        for (int r = 1; r < m->count(); ++r)
            if (m->text(r).startsWith(typed, Qt::CaseInsensitive))
                return r;
        return m->text(0).startsWith(typed, Qt::CaseInsensitive) ? 0 : -1;
    };
    // "é5xy" is longer than any name and must give -1. The empty text must give 1, as in the
    // lambda.
    for (const QString& typed : {"a", "A", "á", "ab", "AB3", "b", "ç", "c", "é5x", "é5xy", "z", ""})
        QCOMPARE(m->find(typed), linear(typed));
}

// insertEntry returns the row it chose and emits one rowsInserted. "bruno" lands at 1 because case
// is ignored. The find that follows checks that the search index is updated together with the
// rows.
void TstClientListModel::insertKeepsOrderAndSearch()
{
    QObject owner;
    ClientListModel* m = make(&owner, {"Ana", "Carla", "Eva"});
    QSignalSpy inserted(m, &QAbstractItemModel::rowsInserted);
    QCOMPARE(m->insertEntry(QStringLiteral("bruno"), 7), 1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(m->texts(), (QStringList{"Ana", "bruno", "Carla", "Eva"}));
    QCOMPARE(m->code(1), 7);
    QCOMPARE(m->find(QStringLiteral("BR")), 1);
    // "Zé" folds past every other name and goes to the end, row 4.
    QCOMPARE(m->insertEntry(QStringLiteral("Zé"), 8), 4);
    QCOMPARE(m->find(QStringLiteral("z")), 4);
}

void TstClientListModel::removeEntry()
{
    QObject owner;
    ClientListModel* m = make(&owner, {"Ana", "Carla", "Eva"});
    m->removeEntry(1);
    QCOMPARE(m->texts(), (QStringList{"Ana", "Eva"}));
    QCOMPARE(m->find(QStringLiteral("c")), -1);
    m->removeEntry(5); // out of range: nothing
    QCOMPARE(m->count(), 2);
}

// With no rows, even the empty text finds nothing.
void TstClientListModel::emptyList()
{
    QObject owner;
    ClientListModel* m = make(&owner, {});
    QCOMPARE(m->count(), 0);
    QCOMPARE(m->find(QStringLiteral("a")), -1);
    QCOMPARE(m->find(QString()), -1);
}

void TstClientListModel::orderAsTheFoldedTextsCompare()
{
    // Names kept as their bytes sort and search as their texts would: by the
    // folded text, then the text, then the code, each compared unit by unit
    // (a character beyond U+FFFF, two units, sorts before U+E000..U+FFFF).
    const QStringList names{QStringLiteral("Oz"),          QStringLiteral("Øyvind"),     QStringLiteral("øyvind"),
                            QStringLiteral("Ole"),         QStringLiteral("JOÃO"),       QStringLiteral("João"),
                            QStringLiteral("joao"),        QStringLiteral("Straße"),     QStringLiteral("STRASSE"),
                            QStringLiteral("Ωmega"),       QStringLiteral("ωmega"),      QStringLiteral("A\U0001F600"),
                            QStringLiteral("A\uE000"),     QStringLiteral("A\uFFFD"),    QStringLiteral("Ab"),
                            QStringLiteral("a"),           QStringLiteral(""),           QStringLiteral("İlker"),
                            QStringLiteral("ilker"),       QStringLiteral("Ǆemal"),      QStringLiteral("ǆemal"),
                            QStringLiteral("Maria da Silva"), QStringLiteral("MARIA DA SILVA"), QStringLiteral("Maria")};
    // The reference order: fold key, then the name, then the code, each compared case-sensitively
    // unit by unit with QString::compare.
    struct Ref {
        QString key, name;
        int code;
    };
    QVector<Ref> ref;
    for (int i = 0; i < names.size(); ++i)
        ref.push_back({ClientListModel::foldKey(names[i]), names[i], 100 + i});
    std::sort(ref.begin(), ref.end(), [](const Ref& a, const Ref& b) {
        if (const int c = QString::compare(a.key, b.key, Qt::CaseSensitive))
            return c < 0;
        if (const int c = QString::compare(a.name, b.name, Qt::CaseSensitive))
            return c < 0;
        return a.code < b.code;
    });
    QStringList expected;
    QList<int> expectedCodes;
    for (const Ref& r : ref) {
        expected << r.name;
        expectedCodes << r.code;
    }
    // Given in their own order, reversed (each pair out of order) and in list
    // order (taken as it comes).
    QVector<ClientListModel::Entry> given;
    for (int i = 0; i < names.size(); ++i)
        given.push_back({names[i], 100 + i});
    // Three inputs: the given order, its reverse and the reference order. All must yield the same
    // rows and codes, so the order has to be total. Exact ties such as two identical fold keys are
    // settled by name and then code, never by input position.
    QVector<ClientListModel::Entry> reversed(given.rbegin(), given.rend());
    QVector<ClientListModel::Entry> sorted;
    for (const Ref& r : ref)
        sorted.push_back({r.name, r.code});
    for (const auto& entries : {given, reversed, sorted}) {
        QObject owner;
        auto* m = new ClientListModel(&owner);
        m->setEntries(entries);
        QCOMPARE(m->texts(), expected);
        QList<int> codes;
        for (int r = 0; r < m->count(); ++r)
            codes << m->code(r);
        QCOMPARE(codes, expectedCodes);
        // The search agrees with the list box's own: second entry to the end,
        // then the first.
        for (const QString& typed : {QStringLiteral("ø"), QStringLiteral("o"), QStringLiteral("JOÃ"),
                                     QStringLiteral("joa"), QStringLiteral("straß"), QStringLiteral("ω"),
                                     QStringLiteral("A\U0001F600"), QStringLiteral("a\uE000"), QStringLiteral("ǅ"),
                                     QStringLiteral("maria da"), QStringLiteral("i")}) {
            // The same scan order as the list box: rows 1 to the end, then row 0, stopping at the
            // first case-insensitive prefix match.
            int linear = -1;
            for (int r = 1; r < m->count() && linear < 0; ++r)
                if (m->text(r).startsWith(typed, Qt::CaseInsensitive))
                    linear = r;
            if (linear < 0 && m->text(0).startsWith(typed, Qt::CaseInsensitive))
                linear = 0;
            QCOMPARE(m->find(typed), linear);
        }
        // A new entry goes where the order puts it.
        const int row = m->insertEntry(QStringLiteral("Øle"), 7);
        QCOMPARE(m->text(row), QStringLiteral("Øle"));
        QVERIFY(ClientListModel::foldKey(m->text(row - 1)) <= ClientListModel::foldKey(QStringLiteral("Øle")));
        QVERIFY(ClientListModel::foldKey(m->text(row + 1)) > ClientListModel::foldKey(QStringLiteral("Øle")));
    }
}

QTEST_GUILESS_MAIN(TstClientListModel)
#include "tst_clientlistmodel.moc"
