// Purchase interests and the interested-buyers list without widgets.
// zorva-test: both engines
#include "SalesFixture.h"

#include "common/GridWidget.h"
#include "common/ListLayout.h"
#include "common/PagePrinter.h"
#include "sales/InteressadoList.h"
#include "sales/InteresseStore.h"

using namespace zorva;
using namespace salesfx;

namespace {

// Builds a form that passes every check; the "area with a quote" row expects no message with only
// the area changed. Each data row of checks spoils just one field of this baseline.
InteresseStore::Form form()
{
    InteresseStore::Form f;
    f.tipo = 1;
    f.finalidade = 1;
    f.valor = QStringLiteral("300.000,00");
    f.local = QStringLiteral("Centro");
    f.quartos = QStringLiteral("2");
    f.escPublica = true;
    f.obs = QStringLiteral("Andar alto");
    return f;
}

} // namespace

class TstInteresseStore : public QObject {
    Q_OBJECT
private slots:
    void checks_data();
    void checks();
    void amountsInDisplayConvention_data();
    void amountsInDisplayConvention();
    void includeNumbersOverTheTable();
    void includeOnEmptyTable();
    void alterRewritesAndKeepsOneBlank();
    void removeDeletesOnlyThatInterest();
    void showsStoredValues();
    void listColumns();
    void listSorts();
    void sheetLines();
    void printedListBreaksPages();
};

void TstInteresseStore::checks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("no type") << "tipo" << "0" << InteresseStore::kMsgTipo;
    QTest::newRow("no use") << "finalidade" << "0" << InteresseStore::kMsgFinalidade;
    // Use codes 0 and 4 are refused, while stored interests use 1, 2 and 3.
    QTest::newRow("use 4") << "finalidade" << "4" << InteresseStore::kMsgFinalidade;
    QTest::newRow("price abc") << "valor" << "abc" << InteresseStore::kMsgValor;
    QTest::newRow("price -1") << "valor" << "-1" << InteresseStore::kMsgValor;
    // "1.5" is refused even though "1.500,00" is accepted, so a dot cannot serve as the decimal
    // mark.
    QTest::newRow("price 1.5") << "valor" << "1.5" << InteresseStore::kMsgValor;
    QTest::newRow("rooms três") << "quartos" << "três" << InteresseStore::kMsgQuartos;
    QTest::newRow("rooms 2,5") << "quartos" << "2,5" << InteresseStore::kMsgQuartos;
    // Rooms must be a whole number that is not negative: words, decimals and "-1" are all refused.
    QTest::newRow("rooms -1") << "quartos" << "-1" << InteresseStore::kMsgQuartos;
    QTest::newRow("area with a quote") << "local" << "D'Ávila" << QString();
    // Price and rooms may both be empty; they are then stored as 0, as includeOnEmptyTable shows.
    QTest::newRow("empty price and rooms") << "valor+quartos" << "" << QString();
}

void TstInteresseStore::checks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    InteresseStore::Form f = form();
    if (field == QLatin1String("tipo"))
        f.tipo = value.toInt();
    else if (field == QLatin1String("finalidade"))
        f.finalidade = value.toInt();
    else if (field == QLatin1String("valor"))
        f.valor = value;
    else if (field == QLatin1String("quartos"))
        f.quartos = value;
    else if (field == QLatin1String("local"))
        f.local = value;
    else
        f.valor = f.quartos = value;
    const auto p = InteresseStore::check(f);
    // A message is expected exactly when the row names one, and then its text must match.
    QCOMPARE(p.has_value(), !message.isEmpty());
    if (p)
        QCOMPARE(p->message, message);
}

// Amounts use dots for thousands and a comma for decimals. For example "1.500,00" gives 1500,
// "300,5" gives 300.5, and an empty text gives 0.
void TstInteresseStore::amountsInDisplayConvention_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::newRow("1.500,00") << "1.500,00" << 1500.0;
    QTest::newRow("300.000,00") << "300.000,00" << 300000.0;
    QTest::newRow("950") << "950" << 950.0;
    QTest::newRow("300,5") << "300,5" << 300.5;
    QTest::newRow("empty") << "" << 0.0;
}

void TstInteresseStore::amountsInDisplayConvention()
{
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QCOMPARE(InteresseStore::valorOf(typed), stored);
}

// A new interest gets one more than the table's largest number, so 41 gives 42. The number is
// returned and the record set is left on the new row. The observation "Andar alto" is stored with
// one trailing blank.
void TstInteresseStore::includeNumbersOverTheTable()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    // Elisa has no interest yet; the table's largest number is 41.
    RecordSet rs = InteresseStore::openClient(t.db, Elisa);
    QVERIFY(rs.isValid() && rs.isEmpty());
    const int n = InteresseStore::include(t.db, rs, Elisa, form(), QDate(2026, 12, 12));
    QCOMPARE(n, 42);
    QCOMPARE(rs.intValue(QStringLiteral("cd_intcompra")), 42);
    const RecordSet r = t.db.query(Sql("SELECT * FROM INTERESSE_COMPRA WHERE cd_intcompra = 42"));
    QCOMPARE(r.intValue(QStringLiteral("cd_interessado")), int(Elisa));
    QCOMPARE(r.intValue(QStringLiteral("tp_imovel")), 1);
    QCOMPARE(r.intValue(QStringLiteral("finalidade")), 1);
    QCOMPARE(r.doubleValue(QStringLiteral("vl_imovel")), 300000.0);
    QCOMPARE(r.text(QStringLiteral("localidade")), QStringLiteral("Centro"));
    QCOMPARE(r.doubleValue(QStringLiteral("qd_quartos")), 2.0);
    QCOMPARE(r.flag(QStringLiteral("esc_publica")), true);
    QCOMPARE(r.text(QStringLiteral("obs")), QStringLiteral("Andar alto "));
    QCOMPARE(r.date(QStringLiteral("dt_interesse")), QDate(2026, 12, 12));
    // Bad input stores nothing.
    InteresseStore::Form bad = form();
    bad.quartos = QStringLiteral("três");
    // A form that fails the check returns 0 and stores nothing. The table keeps the 3 seeded
    // interests plus interest 42, which makes 4.
    QCOMPARE(InteresseStore::include(t.db, rs, Elisa, bad, QDate(2026, 12, 12)), 0);
    QCOMPARE(count(t, "INTERESSE_COMPRA"), 4);
}

// On an empty table numbering starts at 1, and no client row needs to exist for client 3.
void TstInteresseStore::includeOnEmptyTable()
{
    test::SeamGuard g;
    test::TempDb t;
    RecordSet rs = InteresseStore::openClient(t.db, 3);
    InteresseStore::Form f = form();
    f.valor.clear();
    f.quartos.clear();
    QCOMPARE(InteresseStore::include(t.db, rs, 3, f, QDate(2026, 12, 12)), 1);
    const RecordSet r = t.db.query(Sql("SELECT vl_imovel, qd_quartos FROM INTERESSE_COMPRA"));
    QCOMPARE(r.doubleValue(QStringLiteral("vl_imovel")), 0.0);
    QCOMPARE(r.doubleValue(QStringLiteral("qd_quartos")), 0.0);
}

// Altering interest 7 three times, dated the 10th, 11th and 12th, rewrites the same row. The last
// date wins, the observation stays a single blank instead of growing, the area read back by
// fromRow is kept, and the count of 3 shows that no row was added.
void TstInteresseStore::alterRewritesAndKeepsOneBlank()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    RecordSet rs = InteresseStore::openClient(t.db, Bruno);
    QCOMPARE(rs.recordCount(), 2);
    rs.moveFirst();
    // Bruno's interests are 7 and 40, and 7 comes first.
    QCOMPARE(rs.intValue(QStringLiteral("cd_intcompra")), 7);
    for (int i = 0; i < 3; ++i) {
        InteresseStore::Form f = InteresseStore::fromRow(rs);
        f.tipo = 2;
        f.valor = QStringLiteral("1.500,00");
        QVERIFY(InteresseStore::alter(t.db, rs, Bruno, f, QDate(2026, 12, 10 + i)));
    }
    const RecordSet r = t.db.query(Sql("SELECT * FROM INTERESSE_COMPRA WHERE cd_intcompra = 7"));
    QCOMPARE(r.intValue(QStringLiteral("tp_imovel")), 2);
    QCOMPARE(r.doubleValue(QStringLiteral("vl_imovel")), 1500.0);
    QCOMPARE(r.text(QStringLiteral("obs")), QStringLiteral(" "));
    QCOMPARE(r.date(QStringLiteral("dt_interesse")), QDate(2026, 12, 12));
    QCOMPARE(r.text(QStringLiteral("localidade")), QStringLiteral("Trindade"));
    QCOMPARE(count(t, "INTERESSE_COMPRA"), 3);
}

void TstInteresseStore::removeDeletesOnlyThatInterest()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    RecordSet rs = InteresseStore::openOne(t.db, Bruno, 40);
    QCOMPARE(rs.recordCount(), 1);
    rs.moveFirst();
    // Only interest 40 is deleted, and Bruno's interest 7 and Davi's interest 41 remain.
    QVERIFY(InteresseStore::remove(t.db, rs));
    QCOMPARE(count(t, "INTERESSE_COMPRA", Sql("cd_intcompra = 40")), 0);
    QCOMPARE(count(t, "INTERESSE_COMPRA"), 2);
    QVERIFY(!InteresseStore::remove(t.db, rs)); // nothing current any more
}

// fromRow shows a stored 0 as empty text and formats 850000 as "850.000,00". Storing that text
// back with alter gives 850000 again.
void TstInteresseStore::showsStoredValues()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    RecordSet rs = InteresseStore::openClient(t.db, Davi);
    rs.moveFirst();
    InteresseStore::Form f = InteresseStore::fromRow(rs);
    QCOMPARE(f.valor, QString()); // 0 shows empty
    QCOMPARE(f.quartos, QString());
    QCOMPARE(f.finalidade, 3);
    QCOMPARE(f.local, QStringLiteral("Agronômica"));
    rs = InteresseStore::openClient(t.db, Bruno);
    rs.moveFirst();
    f = InteresseStore::fromRow(rs);
    QCOMPARE(f.tipo, 0); // no type stored
    QCOMPARE(f.valor, QStringLiteral("850.000,00"));
    QCOMPARE(f.quartos, QStringLiteral("4"));
    // What is shown is stored back unchanged.
    f.tipo = 1;
    QVERIFY(InteresseStore::alter(t.db, rs, Bruno, f, QDate(2026, 12, 12)));
    QCOMPARE(t.db.scalar(Sql("SELECT vl_imovel FROM INTERESSE_COMPRA WHERE cd_intcompra = 7")).toDouble(), 850000.0);
    const QVector<InteresseStore::Tipo> tipos = InteresseStore::tipos(t.db);
    QCOMPARE(tipos.size(), 8);
    // The type list has 8 entries, starting with code 1.
    QCOMPARE(tipos.first().code, 1);
}

// The interested-buyers list yields 10 column lists in interest-number order. Use codes 2, 1 and 3
// show as their names, and amounts get a trailing blank.
void TstInteresseStore::listColumns()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    const RecordSet rs = InteressadoList::open(t.db);
    QVERIFY(rs.isValid());
    QCOMPARE(rs.recordCount(), 3);
    const std::vector<QStringList> c = InteressadoList::columns(rs);
    QCOMPARE(int(c.size()), 10);
    // By number: 7, 40, 41.
    QCOMPARE(c[InteressadoList::ColIntCompra], QStringList({"7", "40", "41"}));
    QCOMPARE(c[InteressadoList::ColCliente], QStringList({"2", "2", "4"}));
    QCOMPARE(c[InteressadoList::ColNome][2], QStringLiteral("Davi Rocha"));
    QCOMPARE(c[InteressadoList::ColBairro][1], QStringLiteral("Cen"));
    QCOMPARE(c[InteressadoList::ColQuartos], QStringList({"4", "2", "0"}));
    QCOMPARE(c[InteressadoList::ColTipo][0], QString()); // no type
    QVERIFY(!c[InteressadoList::ColTipo][1].isEmpty());
    // The raw type code is empty where no type is stored, while ColTipo holds the type's name.
    QCOMPARE(c[InteressadoList::ColTpImovel], QStringList({"", "3", "1"}));
    QCOMPARE(c[InteressadoList::ColFinalidade], QStringList({"Comercial", "Residencial", "Res / Com"}));
    QCOMPARE(c[InteressadoList::ColCdFinalidade], QStringList({"2", "1", "3"}));
    // Here 0 prints as "0,00 ", unlike the form, which shows 0 as empty.
    QCOMPARE(c[InteressadoList::ColValor], QStringList({"850.000,00 ", "300,00 ", "0,00 "}));
    QCOMPARE(InteressadoList::titles().size(), 10);
    QCOMPARE(InteressadoList::widthsTwips()[1], 4000);
}

// The sort buttons' orders asked of the engine, as the in-memory sorts had
// them: each press in front of the order so far (rows that tie keep the
// order they were shown in), districts without case, empty values first,
// the interest number last.
void TstInteresseStore::listSorts()
{
    test::SeamGuard g;
    test::TempDb t;
    QVERIFY(seed(t.db));
    // As dear as interest 40, its district in capitals, its rooms unknown.
    QVERIFY(t.db.exec(Sql("INSERT INTO INTERESSE_COMPRA (cd_intcompra, cd_interessado, vl_imovel, localidade)"
                          " VALUES (3, ?, 300, 'CEN')",
                          {int(Davi)})));
    struct Press {
        const char* key;
        QStringList numbers;
    };
    // Each press pairs a sort key with the interest numbers expected afterwards. Interest 3 ties
    // with 40 on price and on district, since CEN matches Cen.
    const QList<Press> presses{
        {"valor", {"41", "3", "40", "7"}},   // 0, 300, 300, 850.000
        {"valor", {"7", "3", "40", "41"}},   // descending; the tie as it was
        {"bairro", {"41", "3", "40", "7"}},  // Agronômica, CEN = Cen, Trindade
        {"quartos", {"3", "41", "40", "7"}}, // unknown, 0, 2, 4
    };
    PagedQuery q = InteressadoList::pagedQuery();
    SortState sort;
    for (const Press& p : presses) {
        // Pressing the same key again gives "desc", as the second price press shows. Each term is
        // put in front of the terms from earlier presses.
        q.sortBy(InteressadoList::sortTerm(QString::fromLatin1(p.key), sort.press(QString::fromLatin1(p.key)) == "desc"));
        const std::shared_ptr<PagedRows> rows = InteressadoList::pagedRows(t.db, q);
        QCOMPARE(rows->count(), 4);
        std::vector<QStringList> got;
        // The first four rows are fetched, and the engine's error text is reported if the fetch
        // fails.
        QVERIFY2(rows->fetch(0, 4, got), qPrintable(rows->error()));
        QStringList numbers;
        for (const QStringList& r : got)
            numbers << r.value(InteressadoList::ColIntCompra);
        QCOMPARE(numbers, p.numbers);
    }
}

// The sheet prints the title and then one "label: value" line per field. The public-deed flag is
// not set here, so that line prints "Não".
void TstInteresseStore::sheetLines()
{
    InteresseStore::SheetData d;
    d.cliente = QStringLiteral("Bruno Lima");
    d.valor = QStringLiteral("300.000,00");
    d.bairro = QStringLiteral("Centro");
    d.finalidade = QStringLiteral("Residencial");
    d.quartos = QStringLiteral("2");
    d.tipo = QStringLiteral("Apartamento");
    d.obs = QStringLiteral("Andar alto ");
    RecordingPagePrinter p;
    printRecordSheet(p, InteresseStore::kSheetTitle, InteresseStore::sheetLines(d));
    const QStringList texts = p.log()->strings();
    QCOMPARE(texts, QStringList({"Características de imóveis para compra", "Cliente: Bruno Lima", "Valor: 300.000,00",
                                 "Bairro: Centro", "Finalidade: Residencial", "Nº quartos: 2", "Tipo: Apartamento",
                                 "Escr. Pública: Não", "Observação: Andar alto "}));
}

void TstInteresseStore::printedListBreaksPages()
{
    // Forty interests print on two pages.
    TableSource src;
    // The titles go in first, followed by 40 rows of 10 columns each, in the same order as the
    // interested-buyers columns.
    src.append(InteressadoList::titles());
    for (int i = 1; i <= 40; ++i)
        src.append({QString::number(i), QStringLiteral("Cliente %1").arg(i), QStringLiteral("Centro"), QStringLiteral("2"),
                    QStringLiteral("Casa"), QStringLiteral("2"), QStringLiteral("Residencial"), QStringLiteral("1"),
                    QStringLiteral("1.000,00 "), QString::number(i)});
    RecordingPagePrinter p;
    // The function returns the number of data rows printed, 40. The footers of a second page
    // appear and none of a third, so the rows fill exactly two pages.
    QCOMPARE(printStandardList(p, listParams(ListKind::InterestedBuyers), src), 40);
    const QStringList texts = p.log()->strings();
    QVERIFY(texts.contains(footerText(1)));
    QVERIFY(texts.contains(footerText(2, 1)));
    QVERIFY(!texts.contains(footerText(3, 1)));
    QCOMPARE(texts.first(), QStringLiteral("Clientes interessados em compra"));
}

QTEST_GUILESS_MAIN(TstInteresseStore)
#include "tst_interessestore.moc"
