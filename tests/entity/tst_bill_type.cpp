// The bill type read from the service's number, and the groups of types the screens ask about.
#include "entity/bill/bill_type.h"
#include "entity/bill/bt.h"

#include <QtTest>

#include <functional>
#include <limits>

namespace tst_bill_type {

class TestBillType : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reader_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("opening entries") << true << qint64(0) << billTypeNumber(BillType::Opening);
        QTest::newRow("purchase") << true << qint64(1) << billTypeNumber(BillType::Purchase);
        QTest::newRow("sales") << true << qint64(4) << billTypeNumber(BillType::Sale);
        QTest::newRow("stock transfer") << true << qint64(7) << billTypeNumber(BillType::Transfer);
        QTest::newRow("production") << true << qint64(11) << billTypeNumber(BillType::Production);
        QTest::newRow("payment") << true << qint64(13) << billTypeNumber(BillType::Payment);
        QTest::newRow("account transfer") << true << qint64(18) << billTypeNumber(BillType::AccountTransfer);
        QTest::newRow("last known") << true << qint64(19) << billTypeNumber(BillType::OtherStockIn);
        QTest::newRow("first unknown") << true << qint64(20) << billTypeNumber(BillType::Unknown);
        QTest::newRow("far unknown") << true << std::numeric_limits<qint64>::max() << billTypeNumber(BillType::Unknown);
        QTest::newRow("minus one") << true << qint64(-1) << billTypeNumber(BillType::Unknown);
        QTest::newRow("most negative") << true << std::numeric_limits<qint64>::min() << billTypeNumber(BillType::Unknown);
        QTest::newRow("absent") << false << qint64(0) << billTypeNumber(BillType::Unknown);
    }
    void reader()
    {
        QFETCH(bool, present);
        QFETCH(qint64, id);
        QFETCH(qint64, expected);
        const std::optional<qint64> sent = present ? std::optional<qint64>(id) : std::nullopt;
        const BillType type = billTypeOf(sent);
        QCOMPARE(billTypeNumber(type), expected);
        if (present)
            QCOMPARE(billTypeNumber(billTypeOf(id)), expected);
        if (type != BillType::Unknown)
            QCOMPARE(billTypeNumber(type), id); // the number goes back to the service unchanged
    }

    // Each group against its list of type numbers, for every known type and the unknown one.
    void groups_data()
    {
        QTest::addColumn<QList<qint64>>("members");
        QTest::newRow("goods bills") << QList<qint64>{4, 5, 1, 2, 8, 9, 10, 12, 7, 11, 19, 3, 6};
        QTest::newRow("sales side") << QList<qint64>{4, 5, 6};
        QTest::newRow("purchase side") << QList<qint64>{1, 2, 3};
        QTest::newRow("outgoing goods") << QList<qint64>{4, 2, 9, 7, 6};
        QTest::newRow("money bills") << QList<qint64>{13, 14, 15, 16, 17, 18};
        QTest::newRow("orders") << QList<qint64>{3, 6};
        QTest::newRow("goods bills without partner") << QList<qint64>{8, 9, 10, 12, 7, 11, 19};
        QTest::newRow("money lines allowed") << QList<qint64>{13, 1, 2, 3, 14, 4, 5, 6, 16, 15, 11};
    }
    void groups()
    {
        QFETCH(QList<qint64>, members);
        static const QHash<QString, std::function<bool(BillType)>> group = {
            {QStringLiteral("goods bills"), isGoodsBill},
            {QStringLiteral("sales side"), isSalesSide},
            {QStringLiteral("purchase side"), isPurchaseSide},
            {QStringLiteral("outgoing goods"), isOutgoingGoods},
            {QStringLiteral("money bills"), isMoneyBill},
            {QStringLiteral("orders"), isOrderBill},
            {QStringLiteral("goods bills without partner"), isStockBill},
            {QStringLiteral("money lines allowed"), BT::allowPay},
        };
        const auto inGroup = group.value(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(inGroup);
        for (qint64 id = -2; id <= 21; ++id)
            QVERIFY2(inGroup(billTypeOf(id)) == members.contains(id), qPrintable(QString::number(id)));
        QVERIFY(!inGroup(BillType::Unknown));
        QVERIFY(!inGroup(billTypeOf(std::nullopt)));
    }
};

QTEST_GUILESS_MAIN(TestBillType)

#include "tst_bill_type.moc"

} // namespace tst_bill_type
