// Help, trade, system goods class and receipt printer records.
#include "entity/home/help_entity.h"
#include "entity/home/receipt_config_entity.h"
#include "entity/home/sys_goods_class_entity.h"
#include "entity/home/sys_trade_entity.h"
#include "log_capture.h"

#include <QtTest>

namespace {
Json j(const char *text) { return parseJson(std::string_view(text)); }
} // namespace

class TstReferenceRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpTwinKeysRoundTrip() {
        const Json answer = j(R"({"data":[{"items":[{"title":"开单","content":"c","url":"u","video":"v",)"
                              R"("video_thumbnail":"t","mod_id":401,"ex_id":null,"id":7}],"type_name":"电脑端"}],)"
                              R"("msg":"ok","retCode":0})");
        const auto e = HelpEntityFromJson(answer);
        QVERIFY(e && e->data && e->data->size() == 1);
        const HelpData &g = e->data->first();
        QCOMPARE(g.typeName, std::optional<QString>(QStringLiteral("电脑端")));
        QCOMPARE(g.rawTypeName, QStringLiteral("电脑端"));
        const HelpDataItems &item = g.items->first();
        QCOMPARE(item.title, QStringLiteral("开单"));
        QCOMPARE(item.rawTitle, QStringLiteral("开单"));
        QCOMPARE(item.modId, std::optional<qint64>(401));
        QCOMPARE(item.id, std::optional<qint64>(7));
        // A twin key is written once, at its first place.
        QCOMPARE(jsonDump(*HelpDataItemsToJson(item)),
                 std::string(R"({"title":"开单","content":"c","url":"u","video":"v","video_thumbnail":"t",)"
                             R"("mod_id":401,"ex_id":null,"id":7})"));
    }

    void oneBadTopicFailsTheAnswer() {
        testenv::LogCapture log;
        QVERIFY(!HelpEntityFromJson(j(R"({"data":[{"type_name":"a","items":[null]}]})")));
        QVERIFY(!HelpEntityFromJson(j(R"({"data":[{"type_name":"a","items":{}}]})")));
    }

    void tradesAndSystemClasses() {
        const auto t = SysTradeEntityFromJson(j(R"({"data":[{"id":1,"name":"服装鞋帽"}]})"));
        QVERIFY(t);
        QCOMPARE(t->data.size(), 1);
        QCOMPARE(t->data.first().name, QStringLiteral("服装鞋帽"));
        QVERIFY(SysTradeEntityFromJson(Json::object())->data.isEmpty());

        const auto c = SysGoodsClassDataFromJson(j(R"({"id":3,"name":"鞋","tips":"运动鞋"})"));
        QVERIFY(c);
        QCOMPARE(c->rawName, QStringLiteral("鞋"));
        QCOMPARE(c->rawTips, QStringLiteral("运动鞋"));
        QCOMPARE(c->name, QStringLiteral("鞋"));
    }

    void receiptSettingsHaveNoDefaults() {
        const auto full = ReceiptConfigEntityFromJson(
            j(R"({"firm_id":1,"ini_feed_lines":2,"end_feed_lines":3,"open_till":true,"cut_paper":"1"})"));
        QVERIFY(full);
        QCOMPARE(full->endFeedLines, std::optional<qint64>(3));
        QCOMPARE(full->cutPaper, std::optional<bool>(true));
        QCOMPARE(jsonDump(*ReceiptConfigEntityToJson(*full)),
                 std::string(R"({"firm_id":1,"ini_feed_lines":2,"end_feed_lines":3,"open_till":true,"cut_paper":true})"));
        testenv::LogCapture log;
        const auto partial = ReceiptConfigEntityFromJson(j(R"({"firm_id":1})"));
        QVERIFY(partial && !partial->openTill);
        QVERIFY(!ReceiptConfigEntityToJson(*partial)); // an unset setting cannot be written
    }
};

QTEST_MAIN(TstReferenceRecords)
#include "tst_reference_records.moc"
