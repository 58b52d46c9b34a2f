// labels: integration
// What runs before a bill is saved: the compact pages' extra checks, the summary, the service
// total of a side, names typed into a line, goods typed into a bill created on the stand-in
// (one record for two lines, the spec order, blank names, a failed look-up), and spreadsheet
// rows matched to goods.
#include "entity/bill/bill_import_entity.h"
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_fixture.h"
#include "standin_goods_routes.h"
#include "test_env.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_bill_before_save {

namespace {
using Json = nlohmann::ordered_json;
// A type of its own: another test of the same program declares the plain function type.
struct CheckSetup : std::function<void(BM &)> {
    using std::function<void(BM &)>::function;
};

struct CheckSku {
    double qty = 1;
    double cartPrice = 10;
    double cost = 0;
    double unitRate = 1;
    qint64 state = CartState::normal;
    QStringList sn;
    QString spec = QStringLiteral("个");
    QString colour;
    QString size;
};

CartGoods *checkLine(BM &bill, const QString &name, const QList<CheckSku> &skus, qint64 goodsId = 601)
{
    auto *line = new CartGoods(&bill);
    line->id = goodsId;
    line->name = name;
    line->code = QStringLiteral("C") + name;
    line->whseId = 1;
    line->unitId = 5;
    for (const CheckSku &s : skus) {
        auto sku = std::make_shared<GoodsSku>(line);
        sku->idMap[SkuKey::spec] = line->itemList.size() + 1;
        sku->nameMap[SkuKey::spec] = s.spec;
        sku->nameMap[SkuKey::colour] = s.colour;
        sku->nameMap[SkuKey::size] = s.size;
        sku->cartPrice = s.cartPrice;
        sku->billCostPrice = s.cost;
        sku->unitRate = s.unitRate;
        sku->setQty(s.qty);
        sku->setCartState(s.state);
        sku->snList = s.sn;
        line->itemList.append(sku);
    }
    bill.cartGoodsList.append(line);
    return line;
}

// A line of goods typed into the bill: new, with SKUs of these spec names and rates.
CartGoods *newGoodsLine(BM &bill, const QString &code, const QString &name, const QList<QPair<QString, double>> &specs,
                        const QString &colour = QString())
{
    auto *line = new CartGoods(&bill);
    line->newGoods = true;
    line->code = code;
    line->name = name;
    line->whseId = 1;
    for (const auto &spec : specs) {
        auto sku = std::make_shared<GoodsSku>(line);
        const auto entry = line->findAddSpec(spec.first);
        sku->idMap[SkuKey::spec] = entry ? entry->id.value_or(0) : 0;
        sku->nameMap[SkuKey::spec] = spec.first;
        if (!colour.isEmpty()) {
            sku->idMap[SkuKey::colour] = line->findAddColor(colour)->id.value_or(0);
            sku->nameMap[SkuKey::colour] = colour;
        }
        sku->unitRate = spec.second;
        sku->cartPrice = 12;
        sku->setQty(1);
        line->itemList.append(sku);
    }
    bill.cartGoodsList.append(line);
    return line;
}
} // namespace

} // namespace tst_bill_before_save
Q_DECLARE_METATYPE(tst_bill_before_save::CheckSetup)
namespace tst_bill_before_save {

class TstBillBeforeSave : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }

private Q_SLOTS:
    void initTestCase()
    {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsRoutes(server());
        standin::installBillGoodsRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("other/config/default_goods_info"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::object());
                            });
    }
    void cleanupTestCase()
    {
        m_bill.reset();
        Firm::reset();
        firmFormat() = FirmFormat{};
        m_standin.reset();
        m_prefs.reset();
    }
    void init()
    {
        FirmData record;
        record.firmId = 1001;
        record.userId = 7;
        record.shopId = 1;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        Firm::config->defaultClassId = 3;
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        firmFormat().decimalDiscount = 2;
        server().clearRequests();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
    }
    void cleanup()
    {
        m_bill.reset();
        m_dialogs.reset();
    }

    void mobileCheckData_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<CheckSetup>("setup");
        QTest::addColumn<QStringList>("tips");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("passes"); // with every question confirmed
        const auto line = [](QList<CheckSku> skus, bool sn = false) {
            return CheckSetup([skus, sn](BM &b) { checkLine(b, QStringLiteral("杯"), skus)->snState = sn; });
        };
        QTest::newRow("stocktake without quantity") << qint64(10) << line({{.qty = 0}}) << QStringList{} << QStringList{}
                                                    << true;
        QTest::newRow("sale without quantity")
            << qint64(4) << line({{.qty = 0, .colour = QStringLiteral("红"), .size = QStringLiteral("M")}})
            << QStringList{QStringLiteral("杯/个/红M没有输入数量")} << QStringList{} << false;
        QTest::newRow("zero price asked") << qint64(4) << line({{.cartPrice = 0}}) << QStringList{}
                                          << QStringList{QStringLiteral(
                                                 "C杯杯/个/\n单价为 0，你可以放弃后点击单价进行修改，确定以 0 单价处理吗？")}
                                          << true;
        QTest::newRow("gift at zero") << qint64(4) << line({{.cartPrice = 0, .state = CartState::gift}}) << QStringList{}
                                      << QStringList{} << true;
        QTest::newRow("type 19 at zero") << qint64(19) << line({{.cartPrice = 0}}) << QStringList{} << QStringList{} << true;
        QTest::newRow("eleven zero prices") << qint64(1) << CheckSetup([](BM &b) {
            for (int i = 0; i < 11; ++i)
                checkLine(b, QString::number(i), {{.cartPrice = 0}});
        }) << QStringList{} << QStringList{QStringLiteral("C00/个/,C11/个/,C22/个/,C33/个/,C44/个/,C55/个/,C66/个/,C77/个/,"
                                                          "C88/个/,C99/个/等11个\n单价为 0，你可以放弃后点击单价进行修改，确定以 0 单价处理吗？")}
           << true;
        QTest::newRow("below cost") << qint64(4) << line({{.cartPrice = 10, .cost = 2.5, .unitRate = 4.01}})
                                    << QStringList{} << QStringList{QStringLiteral("杯/个 售价 10，低于成本价，确认继续吗？")}
                                    << true;
        QTest::newRow("cost exactly met") << qint64(4) << line({{.cartPrice = 0.3, .cost = 0.1, .unitRate = 3}})
                                          << QStringList{} << QStringList{} << true;
        QTest::newRow("returned below cost") << qint64(5) << line({{.qty = -1, .cost = 20, .state = CartState::returned}})
                                             << QStringList{} << QStringList{} << true;
        QTest::newRow("serial count") << qint64(4) << line({{.qty = 2, .sn = {QStringLiteral("A")}}}, true)
                                      << QStringList{QStringLiteral("杯 序列号个数和货品数量不一致，输入序列号调整")}
                                      << QStringList{} << false;
        QTest::newRow("serial twice") << qint64(4)
                                      << line({{.qty = 2, .sn = {QStringLiteral("A"), QStringLiteral("A")}}}, true)
                                      << QStringList{QStringLiteral("杯 存在重复的序列号，请修改调整")} << QStringList{}
                                      << false;
        // A returned line counts −2; its two serial numbers match it.
        QTest::newRow("returned, two serials")
            << qint64(4)
            << line({{.qty = -2, .state = CartState::returned, .sn = {QStringLiteral("A"), QStringLiteral("B")}}}, true)
            << QStringList{} << QStringList{} << true;
        QTest::newRow("returned, one serial")
            << qint64(4) << line({{.qty = -2, .state = CartState::returned, .sn = {QStringLiteral("A")}}}, true)
            << QStringList{QStringLiteral("杯 序列号个数和货品数量不一致，输入序列号调整")} << QStringList{} << false;
        QTest::newRow("returned, the same serial twice")
            << qint64(4)
            << line({{.qty = -2, .state = CartState::returned, .sn = {QStringLiteral("A"), QStringLiteral("A")}}}, true)
            << QStringList{QStringLiteral("杯 存在重复的序列号，请修改调整")} << QStringList{} << false;
        QTest::newRow("order: serials not needed") << qint64(6) << line({{.qty = 2}}, true) << QStringList{}
                                                   << QStringList{} << true;
        QTest::newRow("cost adjustment at zero") << qint64(12) << line({{.cartPrice = 0}}) << QStringList{}
                                                 << QStringList{} << false;
    }
    void mobileCheckData()
    {
        QFETCH(qint64, type);
        QFETCH(CheckSetup, setup);
        QFETCH(QStringList, tips);
        QFETCH(QStringList, asked);
        QFETCH(bool, passes);
        m_bill->typeId = BillType{type};
        setup(*m_bill);
        m_dialogs->confirmAnswers = QList<bool>(asked.size(), true);
        QCOMPARE(testenv::wait(m_bill->mobileCheckData()), passes);
        QCOMPARE(m_dialogs->toasts.first(), QStringLiteral("正在检查单据数据..."));
        QCOMPARE(m_dialogs->toastDurations.first(), 100000);
        QCOMPARE(m_dialogs->tips, tips);
        QCOMPARE(m_dialogs->confirms, asked);
        if (type == 12)
            QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("成本调整单调整的价格不能为零"));
        if (asked.size() == 1 && asked.first().contains(QStringLiteral("单价为 0")))
            QCOMPARE(m_dialogs->confirmRequests.first().fontSize, std::optional<double>(13));
        // Declined, the check stops there.
        if (!asked.isEmpty()) {
            m_dialogs->confirms.clear();
            QVERIFY(!testenv::wait(m_bill->mobileCheckData()));
        }
    }

    void summary_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<CheckSetup>("setup");
        QTest::addColumn<QString>("summary");
        const auto money = [](BM &b, const QString &code, const QString &name, const QString &comment) {
            auto item = b.expenses.findAddItem(code, 0, {.money = 5.0, .name = name});
            item->comment = comment;
        };
        QTest::newRow("goods, service first") << qint64(4) << CheckSetup([](BM &b) {
            checkLine(b, QStringLiteral("运费"), {{}})->type = 1;
            checkLine(b, QStringLiteral("茶杯"), {{}});
        }) << QStringLiteral("王五 茶杯等");
        QTest::newRow("service lines only") << qint64(4) << CheckSetup([](BM &b) {
            checkLine(b, QStringLiteral("运费"), {{}})->type = 1;
        }) << QStringLiteral("王五 ");
        QTest::newRow("receipt, two lines") << qint64(14) << CheckSetup([money](BM &b) {
            money(b, QStringLiteral("1001"), QStringLiteral("现金"), QStringLiteral("首付"));
            money(b, QStringLiteral("1002"), QStringLiteral("银行"), QString());
        }) << QStringLiteral("王五 现金  首付 等");
        QTest::newRow("expense") << qint64(15) << CheckSetup([money](BM &b) {
            money(b, QStringLiteral("1001"), QStringLiteral("现金"), QString());
            money(b, QStringLiteral("640301"), QStringLiteral("房租"), QStringLiteral("六月"));
        }) << QStringLiteral("王五 房租 六月 等");
        QTest::newRow("expense without subject") << qint64(16) << CheckSetup([money](BM &b) {
            money(b, QStringLiteral("1001"), QStringLiteral("现金"), QStringLiteral("x"));
        }) << QStringLiteral("王五   ");
        QTest::newRow("transfer") << qint64(17) << CheckSetup([money](BM &b) {
            money(b, QStringLiteral("1001"), QStringLiteral("现金"), QString());
        }) << QString();
    }
    void summary()
    {
        QFETCH(qint64, type);
        QFETCH(CheckSetup, setup);
        QFETCH(QString, summary);
        m_bill->typeId = BillType{type};
        TpData partner;
        partner.name = QStringLiteral("王五");
        m_bill->tp = partner;
        setup(*m_bill);
        Json subjects = Json::array();
        for (const auto &item : m_bill->expenses.itemList)
            subjects.push_back(item->toJson());
        QCOMPARE(m_bill->buildBillSummary(m_bill->cartGoodsList, subjects), summary);
    }

    void serviceTotal()
    {
        m_bill->typeId = BillType::Production;
        auto serviceLine = [&](double total, bool expand) {
            CartGoods *line = checkLine(*m_bill, QStringLiteral("加工"), {{}});
            line->type = 1;
            line->expand = expand;
            line->cartTotal = total;
        };
        serviceLine(0.1, true);
        serviceLine(0.2, true);
        serviceLine(5, false);
        checkLine(*m_bill, QStringLiteral("布"), {{}})->cartTotal = 100;
        QCOMPARE(m_bill->getServiceTotal(true), 0.3);
        QCOMPARE(m_bill->getServiceTotal(), 5.0);
        m_bill->typeId = BillType::Receipt;
        QCOMPARE(m_bill->getServiceTotal(true), 0.0);
    }

    // Names typed into a line: found whatever the case, else added with the next temporary id.
    void namesTypedIntoALine()
    {
        CartGoods *line = checkLine(*m_bill, QStringLiteral("衫"), {});
        BillGoodsDataColor red;
        red.id = 3;
        red.name = QStringLiteral("RED");
        line->goodsRecord->color = {red};
        QCOMPARE(line->findAddColor(QStringLiteral("Red"))->id, std::optional<qint64>(3));
        QCOMPARE(line->findAddColor(QStringLiteral("蓝"))->id, std::optional<qint64>(-1));
        QCOMPARE(line->findAddColor(QStringLiteral("绿"))->id, std::optional<qint64>(-2));
        QCOMPARE(line->colorList().size(), 3);
        QVERIFY(!line->findAddColor(QString()));
        QCOMPARE(line->findAddSize(QStringLiteral("XL"))->id, std::optional<qint64>(-1));
        // An empty spec name: the only spec of existing goods, nothing for new goods.
        BillGoodsDataSpec only;
        only.id = 61;
        only.name = QStringLiteral("件");
        line->goodsRecord->spec = {only};
        line->specCount = 1;
        QCOMPARE(line->findAddSpec(QString())->id, std::optional<qint64>(61));
        const auto box = line->findAddSpec(QStringLiteral("箱"));
        QCOMPARE(box->id, std::optional<qint64>(-1));
        QCOMPARE(box->unitRate, 1.0);
        QCOMPARE(box->discount, 1.0);
        line->newGoods = true;
        QVERIFY(!line->findAddSpec(QString()));
        // A record the bill's cache shares is copied before a name is added.
        auto cached = std::make_shared<BillGoodsData>();
        line->goodsRecord = cached;
        line->findAddSize(QStringLiteral("S"));
        QVERIFY(cached->size.isEmpty());

        CartGoods *skus = checkLine(*m_bill, QStringLiteral("裤"),
                                    {{.colour = QStringLiteral("红"), .size = QStringLiteral("M")}, {.spec = QStringLiteral("箱")}});
        SkuNameMap wanted{{SkuKey::spec, QStringLiteral("箱")}};
        QCOMPARE(skus->findSkuByName(wanted), skus->itemList[1].get());
        QCOMPARE(wanted.size(), 3); // completed
        SkuNameMap other{{SkuKey::spec, QStringLiteral("个")}, {SkuKey::colour, QStringLiteral("红")}};
        QVERIFY(!skus->findSkuByName(other));
    }

    // Two lines of one new goods make one record; both lines take its id and unit; the specs
    // go by rate with the rates in SKU order.
    void newGoodsRecord()
    {
        CartGoods *first = newGoodsLine(*m_bill, QStringLiteral("N1"), QStringLiteral("新杯"),
                                        {{QStringLiteral("箱"), 12}, {QStringLiteral("个"), 1}}, QStringLiteral("蓝"));
        CartGoods *second = newGoodsLine(*m_bill, QStringLiteral("N1"), QStringLiteral("新杯"), {{QStringLiteral("个"), 1}},
                                         QStringLiteral("蓝"));
        checkLine(*m_bill, QStringLiteral("空"), {})->unitId.reset(); // no SKU, no unit: removed
        QVERIFY(testenv::wait(m_bill->saveNewGoods()));
        QVERIFY2(m_dialogs->tips.isEmpty(), qPrintable(m_dialogs->tips.join('\n')));
        QCOMPARE(m_bill->cartGoodsList.size(), 2);
        const auto units = server().requestsTo(QStringLiteral("base/unit/search_add_unit"));
        QCOMPARE(units.size(), 1);
        QCOMPARE(units.first().queryValue(QStringLiteral("spec_names")), std::optional<QString>(QStringLiteral("个,箱")));
        QCOMPARE(units.first().queryValue(QStringLiteral("unit_rates")), std::optional<QString>(QStringLiteral("12,1")));
        QCOMPARE(units.first().queryValue(QStringLiteral("unit_name")), std::optional<QString>(QStringLiteral("个")));
        const auto posts = server().requestsTo(QStringLiteral("base/goods/info"));
        QCOMPARE(posts.size(), 1);
        const Json body = Json::parse(posts.first().body.toStdString());
        QCOMPARE(body["class_id"].get<qint64>(), 3);
        QCOMPARE(body["price"].get<double>(), 12.0);
        QCOMPARE(body["color_list"].size(), 1u);
        QCOMPARE(body["spec_data_list"].size(), 2u);
        QVERIFY(first->id > 0);
        QCOMPARE(second->id, first->id);
        QVERIFY(!first->newGoods && !second->newGoods);
        QCOMPARE(first->unitId, second->unitId);
        QVERIFY(first->itemList[0]->specId() > 0 && first->itemList[1]->specId() > 0);
        QVERIFY(first->itemList[0]->colorId() > 0);
        QCOMPARE(second->itemList[0]->specId(), first->itemList[1]->specId());
        QTRY_COMPARE(server().requestsTo(QStringLiteral("other/config/default_goods_info")).size(), 1);
        // Nothing new any more: a second run sends nothing.
        server().clearRequests();
        QVERIFY(testenv::wait(m_bill->saveNewGoods()));
        QVERIFY(server().requestsTo(QStringLiteral("base/goods/info")).isEmpty());
    }

    void newGoodsRefused_data()
    {
        QTest::addColumn<CheckSetup>("setup");
        QTest::addColumn<QString>("tips");
        QTest::newRow("blank spec name") << CheckSetup([](BM &b) {
            newGoodsLine(b, QStringLiteral("N2"), QStringLiteral("无名"), {{QStringLiteral(" "), 1}});
        }) << QStringLiteral("新商品【无名】规格名称不能为空，请输入后再保存。");
        QTest::newRow("batch without batch") << CheckSetup([](BM &b) {
            newGoodsLine(b, QStringLiteral("N3"), QStringLiteral("奶"), {{QStringLiteral("盒"), 1}})->batchState = true;
        }) << QStringLiteral("新商品【奶】批次号不能为空，请输入后再保存。");
        QTest::newRow("spec of existing goods not added") << CheckSetup([](BM &b) {
            CartGoods *line = checkLine(b, QStringLiteral("旧杯"), {{.spec = QStringLiteral("板")}});
            line->itemList[0]->idMap[SkuKey::spec] = line->findAddSpec(QStringLiteral("板"))->id.value_or(0);
            line->unitId = 999; // a unit the service does not know
        }) << QStringLiteral("商品【旧杯】的【板】添加失败，请删除后重新添加。");
    }
    void newGoodsRefused()
    {
        QFETCH(CheckSetup, setup);
        QFETCH(QString, tips);
        setup(*m_bill);
        QVERIFY(!testenv::wait(m_bill->saveNewGoods()));
        QCOMPARE(m_dialogs->tips, QStringList{tips});
        QVERIFY(server().requestsTo(QStringLiteral("base/goods/info")).isEmpty());
        QVERIFY(!m_bill->isSaving());
    }

    // A blank unit name takes the first spec name.
    void blankUnitName()
    {
        CartGoods *line = newGoodsLine(*m_bill, QStringLiteral("N4"), QStringLiteral("碗"), {{QStringLiteral("只"), 1}});
        line->unitName = QStringLiteral("  ");
        QVERIFY(testenv::wait(m_bill->saveNewGoods()));
        const auto units = server().requestsTo(QStringLiteral("base/unit/search_add_unit"));
        QCOMPARE(units.first().queryValue(QStringLiteral("unit_name")), std::optional<QString>(QStringLiteral("只")));
    }

    // Spreadsheet rows: the goods recognised, one per goods; a failure is an empty list.
    void importRows()
    {
        server().store().seed(QStringLiteral("bill_goods"),
                              {Json{{"id", 801}, {"name", "Tea"}, {"code", "T801"}, {"unit_id", 5},
                                    {"spec", Json::array({Json{{"id", 81}, {"name", "box"}, {"unit_rate", 6.0}}})}}});
        const Json rows = Json::array({Json{{"code", "T801"}, {"name", "TEA"}, {"whse_id", 1}},
                                       Json{{"code", "X1"}, {"name", "NONE"}, {"whse_id", 1}}});
        const QList<BillImportGoodsData> found = testenv::wait(BM::prepareImportGoodsList(rows));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().id, std::optional<qint64>(801));
        QCOMPARE(found.first().specList.first().unitRate, 6.0);
        QCOMPARE(Json::parse(server().requestsTo(QStringLiteral("bill/goods/excel_import")).first().body.toStdString())
                     ["import_list"].size(),
                 2u);
        standin::Fault fault;
        fault.kind = standin::Fault::Kind::NegativeCode;
        fault.path = QStringLiteral("bill/goods/excel_import");
        server().addFault(fault);
        QVERIFY(testenv::wait(BM::prepareImportGoodsList(rows)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstBillBeforeSave)

#include "tst_bill_before_save.moc"

} // namespace tst_bill_before_save
