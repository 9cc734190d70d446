// The sorted client name list of the lookup: order, item data, search by
// typed beginning in the lookup's order, and in-place updates.
#include "clients/ClientListModel.h"

#include <QtTest>

using namespace zorva;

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

private:
    static ClientListModel* make(QObject* parent, const QStringList& names);
};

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
    QCOMPARE(m->texts(), (QStringList{"", "Álvaro D'Ávila", "Ana Souza", "bruno Lima", "Eduardo", "élcio", "Zélia"}));
    QCOMPARE(m->rowCount(), 7);
}

void TstClientListModel::itemDataIsTheCode()
{
    QObject owner;
    ClientListModel* m = make(&owner, {"Carla", "Ana"});
    QCOMPARE(m->text(0), QStringLiteral("Ana"));
    QCOMPARE(m->code(0), 101);
    QCOMPARE(m->data(m->index(0), Qt::UserRole).toInt(), 101);
    QCOMPARE(m->data(m->index(1), Qt::DisplayRole).toString(), QStringLiteral("Carla"));
    QCOMPARE(m->data(m->index(1), Qt::UserRole).toInt(), 100);
}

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
    QTest::newRow("accents count") << QStringList{"Álvaro", "Alice", "Antônio"} << "al" << 0;
    QTest::newRow("accented typed") << QStringList{"Alvaro", "Álvaro", "Ana"} << "ÁL" << 1;
    QTest::newRow("single entry") << QStringList{"Ana"} << "a" << 0;
    QTest::newRow("leading blank matches nothing") << abc << " " << -1;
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
    for (const QString& typed : {"a", "A", "á", "ab", "AB3", "b", "ç", "c", "é5x", "é5xy", "z", ""})
        QCOMPARE(m->find(typed), linear(typed));
}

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

void TstClientListModel::emptyList()
{
    QObject owner;
    ClientListModel* m = make(&owner, {});
    QCOMPARE(m->count(), 0);
    QCOMPARE(m->find(QStringLiteral("a")), -1);
    QCOMPARE(m->find(QString()), -1);
}

QTEST_GUILESS_MAIN(TstClientListModel)
#include "tst_clientlistmodel.moc"
