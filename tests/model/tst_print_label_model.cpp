// labels: integration
// Goods labels: entries of a goods record and of bill lines against the stand-in, the filling
// of template elements, the preview cards and their keys and the template fallback.
#include "model/bill/bill_model.h"
#include "model/bill/cart_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/print/print_label_model.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_goods_routes.h"
#include "standin_label_routes.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "util/widgets_to_image.h"

#include <QScopeGuard>
#include <QtTest>

namespace tst_print_label_model {

using Json = nlohmann::ordered_json;

namespace {
LabelTemplateDataFields element(const QString &type, const QString &entity = {}, const QString &title = {}) {
    LabelTemplateDataFields f;
    f.type = type;
    if (!entity.isEmpty())
        f.entity = entity;
    f.title = title;
    f.width = 1;
    f.height = 1;
    return f;
}

} // namespace

class TstPrintLabelModel : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsRoutes(server());
        standin::installGoodsListRoutes(server());
        standin::installLabelRoutes(server());
        // 2 specs, no colours, 3 sizes; prices of two levels for each spec.
        Json prices = Json::array();
        for (qint64 spec : {11, 12})
            for (qint64 level : {1, 2})
                prices.push_back({{"price", double(spec * 10 + level)}, {"price_level_id", level}, {"spec_id", spec}});
        server().store().collection(QStringLiteral("goods_info")).rows
            << Json{{"id", 501},
                    {"name", "衬衫"},
                    {"code", "CS01"},
                    {"barcode", "6901234567892"},
                    {"photo", "goods/1/a.png"},
                    {"unit_name", "件"},
                    {"comment", ""},
                    {"color", Json::array()},
                    {"color_count", 0},
                    {"size", Json::array({{{"id", 1}, {"name", "S"}}, {{"id", 2}, {"name", "M"}}, {{"id", 3}, {"name", "L"}}})},
                    {"size_count", 3},
                    {"spec", Json::array({{{"id", 11}, {"name", "件"}, {"unit_rate", 1}},
                                          {{"id", 12}, {"name", "箱"}, {"unit_rate", 10}}})},
                    {"spec_count", 2},
                    {"attr", Json::array({{{"type_id", 7}, {"type_name", "面料"}, {"attr_list", Json::array({{{"id", 70}, {"name", "棉"}}})}}})},
                    {"price", prices}};
    }
    void cleanupTestCase() {
        m_bill.reset();
        Firm::reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 8;
        Firm::signIn(record);
        PriceLevelData level;
        level.id = 2;
        level.name = QStringLiteral("零售价");
        Firm::defaultPriceLevel = level;
        m_standin->signIn();
        server().clearRequests();
        m_bill.reset(BM::newBill());
    }

    void goodsRecordGivesOneEntryPerSpecColourAndSize() {
        const QList<LabelGoods> list = testenv::wait(PrintLabelModel::buildGoodsLabel(501));
        QCOMPARE(list.size(), 6);
        const QStringList sizes = {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")};
        for (int i = 0; i < 6; ++i) {
            const LabelGoods &e = list[i];
            QCOMPARE(e.id, 501);
            QCOMPARE(e.specId, i < 3 ? 11 : 12);
            QCOMPARE(e.sizeName, sizes[i % 3]);
            QCOMPARE(e.colorName, QString());
            QCOMPARE(e.qty, 1.0);
            QCOMPARE(e.price, i < 3 ? 112.0 : 122.0); // the default level's price of the spec
            QCOMPARE(e.cartTotal, e.price);
            QCOMPARE(e.priceList.size(), 4);
            QCOMPARE(e.attr.size(), 1);
        }
        QVERIFY(testenv::wait(PrintLabelModel::buildGoodsLabel(999)).isEmpty());
        // The JSON form has exactly the entry's keys in their order.
        QStringList keys;
        const Json j = list.first().toJson();
        for (auto it = j.begin(); it != j.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys.join(u','), QStringLiteral("id,spec_id,name,code,photo,attr,unit_name,barcode,batch_code,prod_date,"
                                                 "exp_days,exp_date,comment,spec_name,color_name,size_name,price,"
                                                 "cart_price,qty,cart_total,sn_list,price_list,custom1,custom2,custom3,"
                                                 "description"));
    }

    void billLinesGiveBatchAndSerialEntries() {
        auto *g = new CartGoods(m_bill.get(), 41);
        g->id = 501;
        g->name = QStringLiteral("衬衫");
        g->expDays = 30;
        auto record = std::make_shared<BillGoodsData>();
        record->id = 501;
        g->goodsRecord = record;
        GoodsSku *batched = g->addSku({{SkuKey::spec, 11}}, {{SkuKey::spec, QStringLiteral("件")}});
        batched->findAddBatch(QStringLiteral("B1"), {.prodDate = QStringLiteral("2024-03-01"), .qty = 3.0})->setQty(3);
        batched->findAddBatch(QStringLiteral("B2"), {.qty = 5.0})->setQty(5);
        GoodsSku *serial = g->addSku({{SkuKey::spec, 12}}, {{SkuKey::spec, QStringLiteral("箱")}});
        serial->snList = {QStringLiteral("SN1"), QStringLiteral("SN2")};
        serial->setQty(2);
        GoodsSku *plain = g->addSku({{SkuKey::spec, 13}}, {});
        plain->setQty(4);
        const QList<LabelGoods> list = testenv::wait(PrintLabelModel::buildGoodsLabelList({g}));
        QCOMPARE(list.size(), 5);
        QCOMPARE(list[0].qty, 3.0);
        QCOMPARE(list[0].batchCode, QStringLiteral("B1"));
        QCOMPARE(list[0].expDays, QStringLiteral("30天"));
        QVERIFY(!list[0].prodDate.value_or(QString()).isEmpty());
        QVERIFY(!list[0].expDate.value_or(QString()).isEmpty());
        QCOMPARE(list[1].qty, 5.0);
        QCOMPARE(list[1].expDate, QString()); // no production date
        QCOMPARE(list[2].snList, QStringLiteral("SN1"));
        QCOMPARE(list[3].snList, QStringLiteral("SN2"));
        QCOMPARE(list[3].qty, 1.0);
        QCOMPARE(list[4].qty, 4.0);
        QCOMPARE(list[0].id, 41); // the line's own number
        QCOMPARE(server().requestsTo(QStringLiteral("bill/goods/price")).size(), 1);
    }

    void fieldsAreFilledFromTheEntry_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("exValue");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("want");
        QTest::newRow("price whole") << "field" << "price" << "" << 12.0 << "价：12";
        QTest::newRow("price half") << "field" << "price" << "" << 12.5 << "价：12.5";
        QTest::newRow("qr of two keys") << "qrcode" << "code,name" << "" << 1.0 << "CS01 衬衫 ";
        QTest::newRow("qr of no key") << "qrcode" << "nothing" << "" << 1.0 << "";
        QTest::newRow("level price") << "field" << "priceType" << "1" << 1.0 << "价：111";
        QTest::newRow("attribute") << "field" << "attr" << "7" << 1.0 << "价：棉";
        QTest::newRow("barcode key") << "barcode" << "code" << "" << 1.0 << "CS01";
        QTest::newRow("barcode of a number") << "barcode" << "qty" << "" << 1.0 << "";
        QTest::newRow("unknown key") << "field" << "nothing" << "" << 1.0 << "原值";
    }
    void fieldsAreFilledFromTheEntry() {
        QFETCH(QString, type);
        QFETCH(QString, entity);
        QFETCH(QString, exValue);
        QFETCH(double, price);
        QFETCH(QString, want);
        QList<LabelGoods> list = testenv::wait(PrintLabelModel::buildGoodsLabel(501));
        QVERIFY(!list.isEmpty());
        list = {list.first()};
        list[0].price = price;
        LabelTemplateData tmpl;
        tmpl.width = 40;
        tmpl.height = 30;
        LabelTemplateDataFields f = element(type, entity, QStringLiteral("价："));
        f.value = QStringLiteral("原值");
        if (!exValue.isEmpty())
            f.exValue = exValue;
        tmpl.fields = {f};
        testenv::wait(PrintLabelModel::buildPrintData(&list, tmpl));
        QCOMPARE(list[0].labelFields.size(), 1);
        QCOMPARE(list[0].labelFields[0].value, want);
        QCOMPARE(tmpl.fields[0].value, QStringLiteral("原值")); // the template keeps its own
    }

    // A custom figure of a bill line is kept in the "." form and labelled in the firm's notation;
    // as a barcode it stays the text it is.
    void customFigureInTheFirmsNotation() {
        firmFormat().currencyStyle = 3;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        QList<LabelGoods> list = testenv::wait(PrintLabelModel::buildGoodsLabel(501));
        QVERIFY(!list.isEmpty());
        list = {list.first()};
        list[0].custom1 = QStringLiteral("12.5");
        list[0].custom3 = QStringLiteral("12.5");
        LabelTemplateData tmpl;
        tmpl.width = 40;
        tmpl.height = 30;
        tmpl.fields = {element(QStringLiteral("field"), QStringLiteral("custom1"), QStringLiteral("价：")),
                       element(QStringLiteral("barcode"), QStringLiteral("custom3"))};
        testenv::wait(PrintLabelModel::buildPrintData(&list, tmpl));
        QCOMPARE(list[0].labelFields.size(), 2);
        QCOMPARE(list[0].labelFields[0].value, QStringLiteral("价：12,5"));
        QCOMPARE(list[0].labelFields[1].value, QStringLiteral("12.5"));
    }

    void previewCardsAndKeys_data() {
        QTest::addColumn<bool>("expand");
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("copies");
        QTest::newRow("expand") << true << 3 << 3;
        QTest::newRow("one each") << false << 1 << 1;
    }
    void previewCardsAndKeys() {
        QFETCH(bool, expand);
        QFETCH(int, cards);
        QFETCH(int, copies);
        LabelTemplateData tmpl;
        tmpl.width = 40;
        tmpl.height = 30;
        tmpl.gap = 2;
        QList<LabelGoods> list(3);
        list[0].qty = 2.5;
        list[1].qty = 0;
        list[2].qty = -1;
        const LabelPreview preview = PrintLabelModel::buildLabelPreviewList(tmpl, list, expand, 3.6);
        QCOMPARE(preview.cards.size(), cards);
        QCOMPARE(preview.keys.size(), 1);
        QCOMPARE(preview.keys[0].copies, copies);
        QVERIFY(preview.cards[0].controller);
        QCOMPARE(preview.cards[0].controller, preview.keys[0].controller);
        for (int i = 1; i < preview.cards.size(); ++i)
            QVERIFY(!preview.cards[i].controller);
        QCOMPARE(preview.cards[0].margin, 3.6);
    }

    void staleTemplateIdFallsBackToTheFirst() {
        server().store().collection(standin::kLabelTemplateStore).rows.clear();
        const qint64 first = standin::seedLabelTemplate(server(), QStringLiteral("甲"));
        standin::seedLabelTemplate(server(), QStringLiteral("乙"));
        SpUtil::putInt(QString::fromLatin1(PrintLabelModel::kTemplateIdPref), 9999);
        const auto tmpl = testenv::wait(PrintLabelModel::loadTemplate());
        QVERIFY(tmpl);
        QCOMPARE(tmpl->id, first);
        QCOMPARE(SpUtil::getInt(QString::fromLatin1(PrintLabelModel::kTemplateIdPref)), first);
        QCOMPARE(server().requestsTo(QStringLiteral("other/template/label/list")).size(), 2);
        server().store().collection(standin::kLabelTemplateStore).rows.clear();
        QVERIFY(!testenv::wait(PrintLabelModel::loadTemplate()));
    }

};

QTEST_GUILESS_MAIN(TstPrintLabelModel)

#include "tst_print_label_model.moc"

} // namespace tst_print_label_model
