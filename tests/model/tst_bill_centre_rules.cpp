// The bill centre's rules without a screen: what its openers pass, the filter key, title and
// "新增", the row-menu entries by bill type, the column and dialog texts, and the marking of
// every hit of the detail search.
#include "model/bill/bill_centre_rules.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "test_env.h"

#include <QtTest>

namespace tst_bill_centre_rules {

using Json = nlohmann::ordered_json;

class TstBillCentreRules : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        for (const auto &[type, name] : {std::pair{qint64(4), "销售单"}, std::pair{qint64(12), "组装拆卸单"},
                                         std::pair{qint64(1), "进货单"}, std::pair{qint64(17), "账户调整单"}}) {
            BillConfigData c;
            c.typeName = QString::fromUtf8(name);
            Firm::billConfigList.insert(type, c);
        }
    }
    void cleanupTestCase() {
        Firm::reset();
        m_prefs.reset();
    }

    // The openers: the left menu's "typeList", the bill form's "billTypeList", the route's
    // status, source and settle, a report's filter record.
    void openers_data() {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("key");   // "<none>": the arguments do not read
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("add");
        QTest::addColumn<int>("status"); // -1: none
        QTest::newRow("all bills") << "null" << "billListFilter" << "" << false << -1;
        QTest::newRow("one type") << R"({"billTypeList":[4]})" << "billListFilter_4" << "销售单" << true << -1;
        QTest::newRow("left menu") << R"({"typeList":[1]})" << "billListFilter_1" << "进货单" << true << -1;
        QTest::newRow("type 12 adds nothing") << R"({"typeList":[12]})" << "billListFilter_12" << "组装拆卸单" << false << -1;
        QTest::newRow("two types") << R"({"typeList":[4,5]})" << "billListFilter_4" << "" << false << -1;
        QTest::newRow("type 0 chooses") << R"({"typeList":[0]})" << "billListFilter_0" << "" << true << -1;
        QTest::newRow("type without configuration") << R"({"typeList":[9]})" << "billListFilter_9" << "" << true << -1;
        QTest::newRow("route status") << R"({"billStatus":2,"billSettle":"x"})" << "billListFilter" << "" << false << 2;
        QTest::newRow("with a filter record") << R"({"typeList":[3,6],"billStatus":1,"filter":{}})" << "" << "" << false
                                              << 1;
        QTest::newRow("not a map") << "[1]" << "<none>" << "" << false << -1;
    }
    void openers() {
        QFETCH(QString, args);
        QFETCH(QString, key);
        const auto in = billcentre::inputsFromArgs(Json::parse(args.toStdString()));
        if (key == QLatin1String("<none>")) {
            QVERIFY(!in);
            return;
        }
        QVERIFY(in);
        QCOMPARE(billcentre::filterKey(*in), key);
        QTEST(billcentre::titleSuffix(*in), "suffix");
        QTEST(billcentre::showsAdd(*in), "add");
        QFETCH(int, status);
        QCOMPARE(in->status, status < 0 ? std::nullopt : std::optional<qint64>(status));
        QVERIFY(!in->settle); // a text is no settlement
    }

    void newTypesLeaveOut12() { QCOMPARE(billcentre::newBillTypes(), (QList<qint64>{4, 1, 17})); }

    void menuByType_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QStringList>("entries");
        const QString place = QStringLiteral("批量下单"), ship = QStringLiteral("批量发货"),
                      merge = QStringLiteral("合并复制转换"), del = QStringLiteral("删除草稿"),
                      share = QStringLiteral("单据分享"), clear = QStringLiteral("清空选择");
        QTest::newRow("sale") << qint64(4) << QStringList{place, ship, merge, del, share, clear};
        QTest::newRow("purchase: no shipping, no sharing") << qint64(1) << QStringList{place, merge, del, clear};
        QTest::newRow("sales order") << qint64(6) << QStringList{place, merge, del, share, clear};
        QTest::newRow("assembly") << qint64(19) << QStringList{place, merge, del, clear};
        QTest::newRow("receipt") << qint64(14) << QStringList{place, del, clear};
        QTest::newRow("account transfer: no merge") << qint64(18) << QStringList{place, del, clear};
        QTest::newRow("account adjustment") << qint64(17) << QStringList{place, del, clear};
    }
    void menuByType() {
        QFETCH(qint64, type);
        QTEST(billcentre::menuEntries(BillType{type}), "entries");
    }

    void texts_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("settle");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("source");
        QTest::newRow("none") << "null" << "" << "" << "";
        QTest::newRow("0") << "0" << "" << "未开票" << "";
        QTest::newRow("1") << "1" << "部分结清" << "已开票" << "线下";
        QTest::newRow("2") << "2" << "已结清" << "无需票" << "微商";
        QTest::newRow("2.0 from the service") << "2.0" << "已结清" << "无需票" << "微商";
        QTest::newRow("7") << "7" << "" << "无需票" << "";
    }
    void texts() {
        QFETCH(QString, value);
        const Json v = Json::parse(value.toStdString());
        QTEST(billcentre::settleText(v), "settle");
        QTEST(billcentre::invoiceText(v), "invoice");
        QTEST(billcentre::sourceText(v), "source");
    }

    void cartTotalsOnlyForTradeBills() {
        for (qint64 t : {4, 5, 1, 2})
            QVERIFY(billcentre::showsCartTotals(BillType{t}));
        for (qint64 t : {3, 6, 7, 13, 17})
            QVERIFY(!billcentre::showsCartTotals(BillType{t}));
    }

    void dialogTexts() {
        const Json bill{{"type_id", 4}, {"code", "XS-001"}, {"summary", "两件"}, {"status", 1}};
        QCOMPARE(billcentre::deleteConfirmText(bill),
                 QStringLiteral("销售单：XS-001 \n两件\n\n警告！单据删除后将不可恢复\n确认删除吗？"));
        QCOMPARE(billcentre::deleteRefusedText(bill),
                 QStringLiteral("销售单：XS-001 已下单或入账，不能直接删除，如需强制删除，请打开单据进行确认，"
                                "然后在底部功能按钮找到【改为草稿】后再删除。"));
        QVERIFY(billcentre::batchRefusedText(bill).startsWith(
            QStringLiteral("销售单：XS-001已下单或入账，不能直接删除，需要先改为草稿再删除。\n为了谨慎起见")));
    }

    void marking_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("marked");
        QTest::newRow("every occurrence") << "G100 货品100 行备注100" << "100" << "G┋100┋ 货品┋100┋ 行备注┋100┋";
        QTest::newRow("any case, text kept") << "Tea tea" << "TEA" << "┋Tea┋ ┋tea┋";
        QTest::newRow("no hit") << "货品" << "x" << "货品";
        QTest::newRow("service marks dropped") << "a┋b┋c" << "c" << "ab┋c┋";
        QTest::newRow("empty needle") << "abc" << "" << "abc";
        QTest::newRow("a mark typed") << "abc" << "┋" << "abc";
    }
    void marking() {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QTEST(billcentre::markOccurrences(text, needle), "marked");
    }

    void nextBills() {
        const Json list = billcentre::nextBillList({Json{{"id", 7}, {"type_id", 4}}, Json{{"id", 9}, {"type_id", 17}}});
        QCOMPARE(QString::fromStdString(list.dump()), QStringLiteral(R"([{"id":7,"typeId":4},{"id":9,"typeId":17}])"));
    }

    void labelColours() {
        const QColor p(10, 20, 30);
        const auto draft = billcentre::statusLabelColors(0, 1, p, false);
        QCOMPARE(draft.background.rgb(), QColor::fromRgba(0xFF59B21E).rgb());
        QCOMPARE(qRound(draft.background.alphaF() * 100), 40);
        QVERIFY(!draft.text && !draft.border);
        const auto placed = billcentre::statusLabelColors(1, 1, p, false);
        QCOMPARE(placed.background, p);
        QCOMPARE(*placed.text, QColor(Qt::white));
        QCOMPARE(qRound(billcentre::statusLabelColors(2, 1, p, true).background.alphaF() * 100), 70);
        const auto shop = billcentre::statusLabelColors(1, 2, p, false);
        QCOMPARE(shop.background, QColor::fromRgba(0xFFFFE6EB));
        QCOMPARE(*shop.border, QColor::fromRgba(0xFFF13D92));
        // A status the table has no row for is drawn as a draft.
        QCOMPARE(billcentre::statusLabelColors(5, 1, p, false).background, draft.background);
    }
};

QTEST_GUILESS_MAIN(TstBillCentreRules)

#include "tst_bill_centre_rules.moc"

} // namespace tst_bill_centre_rules
