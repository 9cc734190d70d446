// The demonstration register's sales: past sales that handed their property
// over, and buyer interests that match some properties for sale and not others.
// zorva-test: both engines
#include "TestSupport.h"

#include "demo/DemoData.h"
#include "sales/InterestMatch.h"
#include "sales/InteressadoList.h"

#include <QtTest>

using namespace zorva;

class TstSalesDemo : public QObject {
    Q_OBJECT
private slots:
    // Builds the demonstration register and checks it from two sides: the stored sales and the
    // stored buyer interests.
    void pastSalesAndMatchingInterests()
    {
        test::SeamGuard g;
        test::TempDb t;
        QVERIFY(t.ok);
        QString error;
        QVERIFY2(addDemoData(t.db, QStringLiteral("x"), &error), qPrintable(error));
        // Joins each sale to its property and to that property's owner rows; two rows are
        // expected.
        const RecordSet sales = t.db.query(Sql("SELECT V.*, I.tp_Finalidade, I.cd_SitImovel, P.cd_Cliente FROM VENDAS V"
                                               " JOIN IMOVEL I ON I.cd_Imovel = V.cd_imovel"
                                               " JOIN PROPRIETARIO_IMOVEL P ON P.cd_Imovel = V.cd_imovel"));
        QCOMPARE(sales.recordCount(), 2);
        for (int r = 0; r < sales.recordCount(); ++r) {
            RecordSet s = sales;
            s.setAbsolutePosition(r);
            // A sold property is for rent (purpose 1) with a false situation flag, and its owner
            // row names the buyer, who is not the seller.
            QCOMPARE(s.intValue(QStringLiteral("tp_Finalidade")), 1);
            QCOMPARE(s.flag(QStringLiteral("cd_SitImovel")), false);
            QCOMPARE(s.intValue(QStringLiteral("cd_Cliente")), s.intValue(QStringLiteral("cd_comprador")));
            QVERIFY(s.intValue(QStringLiteral("cd_proprietario")) != s.intValue(QStringLiteral("cd_comprador")));
        }
        // Every interest through the matching statement: some find properties, some none.
        RecordSet list = InteressadoList::open(t.db);
        // The list comes back column by column; columns 2, 3, 5, 7 and 8 are passed as the area,
        // rooms, type, use and price texts.
        const std::vector<QStringList> cols = InteressadoList::columns(list);
        int matching = 0, empty = 0;
        for (int r = 0; r < list.recordCount(); ++r) {
            const auto c = InterestMatch::fromTexts(cols[2][r], cols[3][r], cols[5][r], cols[7][r], cols[8][r]);
            QVERIFY(c);
            const RecordSet found = t.db.query(InterestMatch::statement(*c, t.db));
            QVERIFY(found.isValid());
            (found.isEmpty() ? empty : matching)++;
        }
        // The register must hold at least three interests with matches and at least one with none.
        QVERIFY(matching >= 3);
        QVERIFY(empty >= 1);
    }
};

QTEST_GUILESS_MAIN(TstSalesDemo)
#include "tst_salesdemo.moc"
