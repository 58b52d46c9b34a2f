// What bill types do with stock and money, how statuses read and are coloured, goods-type marks.
#include "entity/bill/bt.h"
#include "model/bill/bill_status.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "test_env.h"
#include "util/language.h"

#include <QtTest>

namespace tst_bill_helpers {

using Json = nlohmann::ordered_json;

class TstBillHelpers : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    QHash<QString, QString> m_assets;

    static void setFlow(qint64 flow) {
        FirmDataConfig config;
        config.batchGoodsFlow = flow;
        Firm::config = config;
    }
    static LanguageItem language(const QString &code) {
        for (const auto &i : Language::lanList())
            if (i.code == code)
                return i;
        return {};
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_assets[QStringLiteral("assets/json/zh_CN.json")] = QStringLiteral("{}");
        m_assets[QStringLiteral("assets/json/en.json")] =
            QStringLiteral(R"({"完成":"Completed","全部":"All","商城订单":"Shop order","入货仓":"Into"})");
        Language::assetReader = [this](const QString &path) -> std::optional<QString> {
            if (!m_assets.contains(path))
                return std::nullopt;
            return m_assets.value(path);
        };
        testenv::wait(Language::init());
        BillConfigData sales;
        sales.statusName = sales.rawStatusName = QStringLiteral("草稿,下单,发货");
        Firm::billConfigList.insert(4, sales);
        BillConfigData order;
        order.statusName = order.rawStatusName = QStringLiteral("草稿,下单,完成");
        Firm::billConfigList.insert(6, order);
    }
    void cleanupTestCase() {
        Firm::reset();
        Language::reset();
        Language::assetReader = nullptr;
        m_prefs.reset();
    }

    void typeRules_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("second");
        QTest::addColumn<qint64>("flow");
        QTest::addColumn<bool>("allowPay");
        QTest::addColumn<bool>("inStock");
        QTest::addColumn<bool>("selectBatch");
        QTest::addColumn<QString>("label");
        QTest::newRow("sales, flow off") << qint64(4) << false << qint64(0) << true << false << false << "出货仓";
        QTest::newRow("sales, flow on") << qint64(4) << false << qint64(1) << true << false << true << "出货仓";
        QTest::newRow("sales, second warehouse") << qint64(4) << true << qint64(1) << true << false << true << "出货仓";
        QTest::newRow("purchase") << qint64(1) << false << qint64(1) << true << true << false << "入货仓";
        QTest::newRow("purchase return, flow on") << qint64(2) << false << qint64(1) << true << false << true << "入货仓";
        QTest::newRow("transfer out") << qint64(7) << false << qint64(1) << false << false << true << "调出仓";
        QTest::newRow("transfer in") << qint64(7) << true << qint64(0) << false << false << false << "调入仓";
        QTest::newRow("production raw material") << qint64(11) << false << qint64(0) << true << false << false << "原料出";
        QTest::newRow("production finished goods") << qint64(11) << true << qint64(0) << true << true << true << "成品入";
        QTest::newRow("cost adjustment") << qint64(12) << false << qint64(0) << false << true << true << "仓\u3000库";
        QTest::newRow("stocktake") << qint64(10) << false << qint64(1) << false << true << false << "仓\u3000库";
        QTest::newRow("receipt") << qint64(14) << false << qint64(1) << true << false << false << "仓\u3000库";
        QTest::newRow("expense") << qint64(15) << false << qint64(0) << true << false << false << "仓\u3000库";
        QTest::newRow("account transfer") << qint64(18) << false << qint64(0) << false << false << false << "仓\u3000库";
        QTest::newRow("opening entries") << qint64(0) << false << qint64(0) << false << true << false << "仓\u3000库";
    }
    void typeRules() {
        QFETCH(qint64, type);
        QFETCH(bool, second);
        QFETCH(qint64, flow);
        setFlow(flow);
        QTEST(BT::allowPay(billTypeOf(type)), "allowPay");
        QTEST(BT::inStockType(billTypeOf(type), second), "inStock");
        QTEST(BT::isSelectBatch(billTypeOf(type), second), "selectBatch");
        QTEST(BT::stockTypeName(billTypeOf(type), second), "label");
    }

    void statusText_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("source");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("no configuration, draft") << "zh_CN" << qint64(9) << qint64(0) << qint64(0) << "";
        QTest::newRow("no configuration, placed") << "zh_CN" << qint64(9) << qint64(0) << qint64(1) << "全部";
        QTest::newRow("sales placed") << "zh_CN" << qint64(4) << qint64(0) << qint64(1) << "已下单";
        QTest::newRow("sales shipped") << "zh_CN" << qint64(4) << qint64(0) << qint64(2) << "已发货";
        QTest::newRow("beyond the names") << "zh_CN" << qint64(4) << qint64(0) << qint64(3) << "全部";
        QTest::newRow("shop order draft") << "zh_CN" << qint64(4) << qint64(2) << qint64(0) << "商城订单";
        QTest::newRow("shop order placed") << "zh_CN" << qint64(4) << qint64(2) << qint64(1) << "已下单";
        QTest::newRow("order completed") << "zh_CN" << qint64(6) << qint64(0) << qint64(2) << "已完成";
        QTest::newRow("en order completed") << "en" << qint64(6) << qint64(0) << qint64(2) << "Completed";
        QTest::newRow("en sales placed") << "en" << qint64(4) << qint64(0) << qint64(1) << "下单";
        QTest::newRow("en shop order draft") << "en" << qint64(6) << qint64(2) << qint64(0) << "Shop order";
        QTest::newRow("en beyond") << "en" << qint64(9) << qint64(0) << qint64(1) << "All";
    }
    void statusText() {
        QFETCH(QString, lang);
        testenv::wait(Language::changeLan(language(lang)));
        QCOMPARE(Language::currLan().code, lang);
        QFETCH(qint64, type);
        QFETCH(qint64, source);
        QFETCH(qint64, status);
        QTEST(BS::getText(BillType{type}, source, status), "text");
    }

    void actionNamesAndTranslatedLabels() {
        testenv::wait(Language::changeLan(language(QStringLiteral("zh_CN"))));
        QCOMPARE(BS::getActionName(BillType::Sale, 1), QStringLiteral("下单"));
        QCOMPARE(BS::getActionName(BillType::Sale, 3), QString());
        QCOMPARE(BS::getActionName(BillType::StockOut, 0), QString());
        QCOMPARE(BS::stateList(), (QStringList{"草稿", "已下单", "已发货", "全部"}));
        testenv::wait(Language::changeLan(language(QStringLiteral("en"))));
        QCOMPARE(BT::stockTypeName(BillType::Purchase), QStringLiteral("Into")); // passes through tt at each call
        testenv::wait(Language::changeLan(language(QStringLiteral("zh_CN"))));
    }

    void colours_data() {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<qint64>("source");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("back"); // invalid: none
        const QColor primary(0x11, 0x22, 0x33);
        const QColor deep(0x01, 0x02, 0x03);
        auto alpha = [](QRgb rgb, double a) {
            QColor c = QColor::fromRgba(rgb);
            c.setAlphaF(float(a));
            return c;
        };
        QTest::newRow("draft") << qint64(0) << qint64(0) << false << QColor::fromRgba(0xFF59B21E) << QColor();
        QTest::newRow("shop draft") << qint64(0) << qint64(2) << false << QColor::fromRgba(0xFFF13D92) << QColor();
        QTest::newRow("placed light") << qint64(1) << qint64(0) << false << primary << primary;
        QTest::newRow("placed dark") << qint64(1) << qint64(0) << true << primary << alpha(deep.rgba(), 0.5);
        QTest::newRow("shop placed dark") << qint64(1) << qint64(2) << true << QColor::fromRgba(0xFFF13D92)
                                          << alpha(0xFFF13D92, 0.5);
        QTest::newRow("shipped light") << qint64(2) << qint64(0) << false << QColor::fromRgba(0xFFEEA300)
                                       << QColor::fromRgba(0xFFFDEBBB);
        QTest::newRow("shipped dark") << qint64(2) << qint64(0) << true << QColor::fromRgba(0xFFEEA300)
                                      << alpha(0xFFEEA300, 0.7);
        QTest::newRow("other") << qint64(5) << qint64(2) << false << QColor::fromRgba(0xFFA5A5A5) << QColor();
    }
    void colours() {
        QFETCH(qint64, status);
        QFETCH(qint64, source);
        QFETCH(bool, dark);
        const QColor primary(0x11, 0x22, 0x33);
        const QColor deep(0x01, 0x02, 0x03);
        QTEST(BS::stateColor(status, source, primary), "text");
        QTEST(BS::backColor(status, source, dark, primary, deep).value_or(QColor()), "back");
    }

    void goodsTypes() {
        QCOMPARE(GT::tips(), (QStringList{"", "服务", "套件", "订单"}));
        const auto colours = GT::colors();
        QCOMPARE(colours.size(), 4);
        QVERIFY(!colours.at(0));
        QCOMPARE(*colours.at(1), QColor::fromRgba(0xFF2C9CFE));
        QCOMPARE(*colours.at(3), QColor::fromRgba(0xFFF13D92));
    }
};

QTEST_GUILESS_MAIN(TstBillHelpers)

#include "tst_bill_helpers.moc"

} // namespace tst_bill_helpers
