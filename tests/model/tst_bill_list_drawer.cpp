// labels: unit
// The bill list's filter record in its stored form: a round trip of the defaults and of a
// record with every field set, the keys whose absence or kind makes the stored filter
// unreadable, "invoice" 0 against null; and the merge dialog's targets.
#include "model/bill/bill_list_drawer_data.h"
#include "model/core_wiring.h"
#include "test_env.h"
#include "util/time_utils.h"

#include <QtTest>

namespace tst_bill_list_drawer {

using Json = nlohmann::ordered_json;

class TstBillListDrawer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { wireCore(); }

    void defaultsRoundTrip()
    {
        const Json stored = BillListDrawerData().toJson();
        QCOMPARE(stored.size(), size_t(32));
        const QStringList keys{"status", "settle", "source", "goods_list", "tp_list", "warehouse", "shop_data", "owner",
                               "goods_class", "type_id_list", "attr_dict", "label_id_list", "min_qty", "max_qty",
                               "min_total", "max_total", "beg_date", "end_date", "comment", "delivery_name",
                               "beg_create_time", "end_create_time", "beg_send_time", "end_send_time", "warehouse_ex",
                               "goods_comment", "sn_code", "batch_code", "custom_str", "invoice", "address_name",
                               "address_tel"};
        QStringList order;
        for (const auto &[key, value] : stored.items())
            order << QString::fromStdString(key);
        QCOMPARE(order, keys);
        QCOMPARE(stored["beg_create_time"], Json(""));
        QVERIFY(stored["invoice"].is_null());
        const std::optional<BillListDrawerData> back = BillListDrawerData::fromJson(stored);
        QVERIFY(back);
        QCOMPARE(back->status, 3);
        QCOMPARE(back->settle, 3);
        QCOMPARE(back->source, 2);
        QVERIFY(!back->createStart && !back->sendEnd && !back->invoice && !back->toWarehouse);
        QVERIFY(back->typeIdList.isEmpty());
    }

    void everyFieldRoundTrip()
    {
        BillListDrawerData f;
        f.status = 1;
        f.source = 0;
        f.typeIdList = {std::nullopt};
        f.labelIdList = {4, 5};
        f.attrDict = Json{{"3", Json::array({7, 8})}};
        f.createStart = QDateTime(QDate(2024, 5, 1), QTime(8, 30, 45));
        f.sendEnd = QDateTime(QDate(2024, 5, 3), QTime(18, 5));
        WhseData second;
        second.id = 12;
        second.name = QStringLiteral("二号仓");
        f.toWarehouse = second;
        f.goodsComment = QStringLiteral("加急");
        f.snCode = QStringLiteral("SN1");
        f.batchCode = QStringLiteral("B2");
        f.customText = QStringLiteral("红");
        f.invoice = 0;
        f.addressName = QStringLiteral("王");
        f.addressTel = QStringLiteral("138");
        f.specId = 9;
        UserData placer;
        placer.id = 3;
        f.placer = placer;
        const Json stored = f.toJson();
        QCOMPARE(stored["type_id_list"], Json::array({nullptr}));
        QCOMPARE(stored["invoice"], Json(0));
        const std::optional<BillListDrawerData> back = BillListDrawerData::fromJson(stored);
        QVERIFY(back);
        QCOMPARE(back->status, 1);
        QCOMPARE(back->typeIdList, (QList<std::optional<qint64>>{std::nullopt}));
        QCOMPARE(back->labelIdList, (QList<qint64>{4, 5}));
        QCOMPARE(back->attrDict, f.attrDict);
        // Only what the firm's formats show comes back: with "HH:mm" the seconds are lost.
        if (TimeUtils::timeFormat() == QStringLiteral("HH:mm"))
            QCOMPARE(back->createStart, std::optional<QDateTime>(QDateTime(QDate(2024, 5, 1), QTime(8, 30))));
        else
            QCOMPARE(back->createStart->date(), QDate(2024, 5, 1));
        QCOMPARE(back->sendEnd->date(), QDate(2024, 5, 3));
        QCOMPARE(back->toWarehouse->id, std::optional<qint64>(12));
        QCOMPARE(back->goodsComment + back->snCode + back->batchCode + back->customText + back->addressName + back->addressTel,
                 QStringLiteral("加急SN1B2红王138"));
        // "未开票" is not "全部".
        QCOMPARE(back->invoice, std::optional<qint64>(0));
        // Memory-only fields come back empty.
        QVERIFY(!back->specId && !back->placer && !back->sender);
    }

    void strictness_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Json>("value"); // null: the key is removed
        QTest::addColumn<bool>("reads");
        QTest::newRow("no address_tel") << "address_tel" << Json() << false;
        QTest::newRow("no sn_code") << "sn_code" << Json() << false;
        QTest::newRow("no status") << "status" << Json() << false;
        QTest::newRow("status as text") << "status" << Json("1") << false;
        QTest::newRow("no type_id_list") << "type_id_list" << Json() << false;
        QTest::newRow("no label_id_list") << "label_id_list" << Json() << false;
        QTest::newRow("no goods_list") << "goods_list" << Json() << true;
        QTest::newRow("no tp_list") << "tp_list" << Json() << true;
        QTest::newRow("no attr_dict") << "attr_dict" << Json() << true;
        QTest::newRow("invoice as text") << "invoice" << Json("1") << false;
        QTest::newRow("unreadable date-time") << "beg_send_time" << Json("昨天") << true;
    }
    void strictness()
    {
        QFETCH(QString, key);
        QFETCH(Json, value);
        QFETCH(bool, reads);
        Json stored = BillListDrawerData().toJson();
        if (value.is_null())
            stored.erase(key.toStdString());
        else
            stored[key.toStdString()] = value;
        const std::optional<BillListDrawerData> back = BillListDrawerData::fromJson(stored);
        QCOMPARE(back.has_value(), reads);
        if (back)
            QVERIFY(!back->sendStart);
    }

    void mergeTargets()
    {
        const BillMergeTargets order = BillMergeTargets::of({6});
        QCOMPARE(order.offered, (QList<qint64>{4, 5, 1, 2, 8, 9, 10, 7, 11, 19, 3, 6}));
        QCOMPARE(order.preselected, std::optional<qint64>(6));
        QVERIFY(order.refusal.isEmpty());
        QCOMPARE(BillMergeTargets::of({13, 4}).refusal, QStringLiteral("你选择多张不同种类的单据，无法进行数据合并转换"));
        const BillMergeTargets transfers = BillMergeTargets::of({18, 18});
        QVERIFY(transfers.offered.isEmpty());
        QCOMPARE(transfers.preselected, std::optional<qint64>(18));
        QVERIFY(!transfers.canConfirm());
        QCOMPARE(BillMergeTargets::of({}).refusal, QStringLiteral("你没有选择任何单据，无法进行合并转换"));
    }

    void mergeTargetsOfSelections()
    {
        const BillMergeTargets goods = BillMergeTargets::of({1, 5});
        QCOMPARE(goods.offered.size(), 12);
        QCOMPARE(goods.preselected, std::optional<qint64>(1));
        QVERIFY(goods.canConfirm());
        QVERIFY(!BillMergeTargets::of({14, 15}).canConfirm());
        const BillMergeTargets cash = BillMergeTargets::of({14, 14, 14, 13});
        QCOMPARE(cash.offered, (QList<qint64>{14, 13}));
        QCOMPARE(cash.preselected, std::optional<qint64>(14));
        // A cost adjustment first: 12 is never offered, so the first offered type is chosen.
        const BillMergeTargets cost = BillMergeTargets::of({12, 4});
        QVERIFY(!cost.offered.contains(12));
        QCOMPARE(cost.preselected, std::optional<qint64>(4));
        // Goods bills with transfers count as goods bills only.
        QVERIFY(BillMergeTargets::of({4, 18}).canConfirm());
    }
};

QTEST_GUILESS_MAIN(TstBillListDrawer)

#include "tst_bill_list_drawer.moc"

} // namespace tst_bill_list_drawer
