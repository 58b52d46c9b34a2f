// The shared picker record, unit kind names, fixed value lists and enumerations.
#include "util/language.h"
#include "util/pub_enums.h"
#include "util/pub_item.h"
#include "util/pub_value.h"

#include <QtTest>

namespace tst_pub_item {

using Json = nlohmann::ordered_json;

namespace {
void useEnglish(const TransMap &table) {
    Language::setFrameTables({{QStringLiteral("en"), std::make_shared<TransMap>(table)}});
    Language::setFrameLocale(FrameLocale{QStringLiteral("en"), {}, {}});
}
} // namespace

class TstPubItem : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Language::reset(); }

    void pubItem() {
        const auto item = PubItem<>::fromJson(Json{{"id", 7}, {"name", "甲"}, {"photo", "a.png"}, {"data", {{"x", 1}}}});
        QVERIFY(item);
        QCOMPARE(item->id, 7);
        QCOMPARE(item->name, QStringLiteral("甲"));
        QVERIFY(!item->code);
        QCOMPARE(QString::fromStdString(item->toJson().dump()),
                 QStringLiteral(R"({"id":7,"name":"甲","code":null,"data":{"x":1},"photo":"a.png"})"));
        PubSelectItem<> bare;
        bare.id = 3;
        QCOMPARE(QString::fromStdString(bare.toJson().dump()),
                 QStringLiteral(R"({"id":3,"name":null,"code":null,"data":null,"photo":null})"));
        QVERIFY(!PubItem<>::fromJson(Json{{"name", "no id"}}));
        QVERIFY(!PubItem<>::fromJson(Json{{"id", "7"}}));
        QVERIFY(!PubItem<>::fromJson(Json::array()));
    }

    void unitType_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        QTest::newRow("0") << qint64(0) << "普通" << "Normal";
        QTest::newRow("1") << qint64(1) << "主副单位" << "Main and secondary units";
        QTest::newRow("2") << qint64(2) << "多规格" << "Multiple specifications";
        QTest::newRow("3") << qint64(3) << "多包装" << "Multiple packages";
        QTest::newRow("-1") << qint64(-1) << "多包装" << "Multiple packages";
        QTest::newRow("99") << qint64(99) << "多包装" << "Multiple packages";
    }
    void unitType() {
        QFETCH(qint64, type);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        QCOMPARE(UnitType::getTypeName(type), chinese);
        useEnglish({{"普通", "Normal"}, {"主副单位", "Main and secondary units"}, {"多规格", "Multiple specifications"},
                    {"多包装", "Multiple packages"}});
        QCOMPARE(UnitType::getTypeName(type), english);
    }

    void valueLists() {
        QCOMPARE(ExpenseTypes(), (QStringList{"我方垫付", "对方垫付", "我方自付"}));
        QCOMPARE(SRC_LIST(), (QStringList{"线下", "微商", "全部"}));
        QStringList first = SETT_LIST();
        first[0] = QStringLiteral("changed by a caller");
        QCOMPARE(SETT_LIST(), (QStringList{"未结算", "部分结清", "已结清", "全部"})); // each read is new
        QCOMPARE(APP_NAME(), QStringLiteral("Quenlo进销存"));
        useEnglish({{"未结算", "Unsettled"}, {"全部", "All"}});
        QCOMPARE(SETT_LIST(), (QStringList{"Unsettled", "部分结清", "已结清", "All"}));
        QCOMPARE(APP_NAME(), QStringLiteral("Vorlex ERP"));
    }

    void skuTypes() {
        QCOMPARE(SkuType::openTypes(true, "颜色", true, "尺码"),
                 (QList<SkuType>{{SkuType::color, "颜色"}, {SkuType::size, "尺码"}}));
        QCOMPARE(SkuType::openTypes(false, "颜色", true, "尺码"), (QList<SkuType>{{1, "尺码"}}));
        QVERIFY(SkuType::openTypes(false, {}, false, {}).isEmpty());
    }

    void enums() {
        QCOMPARE(enumText(TableStyle::LEVEL), QStringLiteral("TableStyle.LEVEL"));
        QCOMPARE(enumText(WrapType::bottom), QStringLiteral("WrapType.bottom"));
        QCOMPARE(enumName(GoodsItemType::BATCH), QStringLiteral("BATCH"));
        // Stored positions.
        QCOMPARE(int(TableStyle::DETAIL), 1);
        QCOMPARE(int(TableBorderStyle::FULL), 3);
        QCOMPARE(int(WrapType::expand), 2);
        QCOMPARE(enumAt<TableBorderStyle>(2), TableBorderStyle::HEAD);
        QVERIFY(!enumAt<TableBorderStyle>(4));
        QVERIFY(!enumAt<WrapType>(-1));
        QCOMPARE(tableStyleText(TableStyle::TOTAL), QStringLiteral("汇总风格"));
        QCOMPARE(tableBorderStyleText(TableBorderStyle::LINE), QStringLiteral("网格横线边框"));
        QCOMPARE(wrapTypeText(WrapType::cut), QStringLiteral("列文本超长截断和换行"));
    }
};

QTEST_GUILESS_MAIN(TstPubItem)

#include "tst_pub_item.moc"

} // namespace tst_pub_item
