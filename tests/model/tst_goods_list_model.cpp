// labels: integration
// The goods list model against the stand-in: the query of a page and of the whole list, the
// sort choice and its preference, the selection with select-all, shelving the selection and
// the stateless look-ups.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_list_model.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_goods_routes.h"
#include "test_env.h"
#include "util/sp_util.h"

#include <QtTest>
#include <functional>

namespace tst_goods_list_model {

using Json = nlohmann::ordered_json;

namespace {
QStringList queryOf(const standin::Request &r) {
    QStringList out;
    for (const auto &[k, v] : r.query)
        if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
            out << k + QLatin1Char('=') + v;
    return out;
}

Json goods(qint64 id, const QString &name, double price, double stock, const QString &created, qint64 attr = 3) {
    Json g = Json::object();
    g["id"] = id;
    g["name"] = name.toStdString();
    g["code"] = QStringLiteral("C%1").arg(id).toStdString();
    g["barcode"] = QStringLiteral("69%1").arg(id).toStdString();
    g["class_id"] = 7;
    g["class_name"] = "饮料";
    g["def_price"] = price;
    g["stock_qty"] = stock;
    g["status"] = 1;
    g["on_shelves"] = false;
    g["create_time"] = created.toStdString();
    g["price"] = Json::array({{{"price", price}, {"price_id", 2}, {"price_name", "批发价"}}});
    g["attr_list"] = Json::array({{{"id", attr}, {"name", "甲"}, {"type_id", 5}}});
    return g;
}
} // namespace

class TstGoodsListModel : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    QList<standin::Request> sent(const QString &path) { return server().requestsTo(path); }

    void seedMany(int n) {
        QList<Json> list;
        for (int i = 1; i <= n; ++i)
            list << goods(1000 + i, QStringLiteral("货%1").arg(i), i, i, QStringLiteral("2026-02-01 08:00:00"));
        rows("goods") = list;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsListRoutes(server());
        standin::installGoodsRoutes(server());
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.modifyGoods = true;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        Firm::config->defaultPriceLevelId = 2;
        m_standin->signIn();
        SpUtil::remove(QString::fromLatin1(GoodsListModel::kSortPref));
        rows("goods") = {goods(1, "可乐", 3, 10, "2026-03-01 09:00:00"), goods(2, "雪碧", 12, 0, "2026-03-31 22:00:00", 4),
                         goods(3, "橙汁", 25, 4, "2026-04-01 00:00:01")};
        rows("batch_edit_mall").clear();
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() { m_dialogs.reset(); }

    // What one page request sends, key by key in the order sent, and how many rows the
    // service finds with it.
    void pageQuery_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<int>("found");
        const QStringList head{"page=1", "page_size=100", "default_lvl_id=2"};
        QTest::newRow("fresh: newest first") << "none" << head + QStringList{"desc=create_time"} << 3;
        QTest::newRow("库存 once: descending") << "stock1" << head + QStringList{"desc=stock_qty"} << 3;
        QTest::newRow("库存 twice: ascending") << "stock2" << head + QStringList{"asc=stock_qty"} << 3;
        QTest::newRow("grid sort for one request") << "grid" << head + QStringList{"asc=name"} << 3;
        QTest::newRow("default filter adds no key") << "defaults" << head + QStringList{"desc=create_time"} << 3;
        QTest::newRow("class 0 adds no key") << "class0" << head + QStringList{"desc=create_time"} << 3;
        QTest::newRow("class and search") << "class7" << head + QStringList{"desc=create_time", "q=可", "class_id=7"} << 1;
        QTest::newRow("lower stock bound only, as typed")
            << "minStock" << head + QStringList{"desc=create_time", "min_stock=4.0"} << 2;
        QTest::newRow("March 1 to 31")
            << "march" << head + QStringList{"desc=create_time", "min_date=2026-03-01 00:00:00", "max_date=2026-03-31 23:59:59"}
            << 2;
        QTest::newRow("price map: price_list and get_price")
            << "prices" << head + QStringList{"desc=create_time", R"(price_list={"2":{"min":"10","max":""}})", "get_price=true"}
            << 2;
        QTest::newRow("attribute groups keyed by type id as text")
            << "attrs" << head + QStringList{"desc=create_time", R"(attr_dict={"5":[4]})"} << 1;
        QTest::newRow("status and shelves below 2")
            << "states" << head + QStringList{"desc=create_time", "status=1", "on_shelves=0"} << 3;
        QTest::newRow("switches in order")
            << "switches"
            << head + QStringList{"whse_id=3", "show_stock=true", "get_price=true", "show_class=true", "show_attr=true",
                                  "expand_sku=true", "type=0", "desc=create_time"}
            << 3;
    }
    void pageQuery() {
        QFETCH(QString, setup);
        QFETCH(QStringList, query);
        QFETCH(int, found);
        GoodsListModel model;
        GoodsPageOptions options;
        auto &f = *model.drawerData;
        const QHash<QString, std::function<void()>> setups = {
            {"none", [] {}},
            {"stock1", [&model] { model.setSortType(1); }},
            {"stock2", [&model] { model.setSortType(1); model.setSortType(1); }},
            {"grid", [&options] { options.gridSortField = QStringLiteral("name"); options.gridSortAsc = true; }},
            {"defaults", [&f] { f = GoodsListDrawerData{}; }},
            {"class0", [&model] { model.classId = 0; model.searchText.clear(); }},
            {"class7", [&model] { model.classId = 7; model.searchText = QStringLiteral("可"); }},
            {"minStock", [&f] { f.minStock = QStringLiteral("4.0"); }},
            {"march", [&f] { f.begDate = QDateTime(QDate(2026, 3, 1), QTime(15, 0)); f.endDate = QDateTime(QDate(2026, 3, 31), QTime()); }},
            {"prices", [&f] { f.priceMap = {{QStringLiteral("2"), GoodsPriceRange{QStringLiteral("10"), QString()}}}; }},
            {"attrs",
             [&f] {
                 AttrPackageData g;
                 g.typeId = 5;
                 AttrPackageDataAttrList v;
                 v.id = 4;
                 v.select = true;
                 g.attrList << v;
                 f.attrList << g;
             }},
            {"states", [&f] { f.status = 1; f.onShelves = 0; }},
            {"switches",
             [&options] {
                 options = {.expandSku = true, .getPrice = true, .showAttr = true, .showClass = true, .showStock = true,
                            .type = 0, .whseId = 3};
             }},
        };
        setups.value(setup)();
        const QList<GoodsListData> page = testenv::wait(model.loadPageData(1, 100, options));
        const auto requests = sent("base/goods/list");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(queryOf(requests[0]), query);
        QCOMPARE(page.size(), found);
        QCOMPARE(int(model.queryParams.size()), int(query.size()));
    }

    void sortChoiceIsKept() {
        {
            GoodsListModel model;
            GoodsPageOptions grid{.gridSortField = QStringLiteral("name"), .gridSortAsc = true};
            testenv::wait(model.loadPageData(1, 100, grid));
            QVERIFY(!SpUtil::getObject(QString::fromLatin1(GoodsListModel::kSortPref)));
            model.setSortType(3);
            model.setSortType(3);
            model.setSortType(1); // a new column starts descending
        }
        QCOMPARE(QString::fromStdString(SpUtil::getObject(QString::fromLatin1(GoodsListModel::kSortPref))->dump()),
                 QStringLiteral(R"({"sort_index":1,"sort_asc":false})"));
        GoodsListModel again;
        QCOMPARE(again.sortIndex, 1);
        QCOMPARE(again.sortAsc, false);
        QCOMPARE(again.sortNames.value(1), QStringLiteral("库存"));
    }

    void selection() {
        seedMany(350);
        GoodsListModel model;
        model.goodsList = testenv::wait(model.loadPageData(1, 100));
        QCOMPARE(model.goodsList.size(), 100);
        model.selectSingleGoods(2);
        model.selectSingleGoods(5);
        const QList<qint64> before = model.selectedIds();
        model.selectSingleGoods(7);
        model.selectSingleGoods(7);
        QCOMPARE(model.selectedIds(), before);
        QCOMPARE(model.selectCount, 2);
        model.selectSingleGoods(100); // beyond the loaded rows
        QCOMPARE(model.selectCount, 2);

        testenv::wait(model.selectAllGoods(true));
        QCOMPARE(model.selectedList().size(), 100);
        QCOMPARE(model.selectCount, 350);
        QVERIFY(model.editAll);
        // The already chosen rows keep their place ahead of the others, each once.
        QCOMPARE(model.selectedIds().mid(0, 2), before);
        const QList<qint64> all = model.selectedIds();
        QCOMPARE(QSet<qint64>(all.begin(), all.end()).size(), 100);
        const auto count = sent("base/goods/count");
        QCOMPARE(count.size(), 1);
        QCOMPARE(queryOf(count[0]), queryOf(sent("base/goods/list")[0]));

        model.selectSingleGoods(0); // a single toggle ends select-all
        QVERIFY(!model.editAll);
        QCOMPARE(model.selectCount, 99);
        // Two rows toggled off, then every loaded row chosen again: each once, the two last;
        // chosen again once more: the same selection.
        model.selectSingleGoods(3);
        const qint64 id0 = model.goodsList[0].id.value_or(-1), id3 = model.goodsList[3].id.value_or(-1);
        model.selectLoadedRows();
        const QList<qint64> back = model.selectedIds();
        QCOMPARE(QSet<qint64>(back.begin(), back.end()).size(), 100);
        QCOMPARE(back.size(), 100);
        QCOMPARE(back.mid(98), (QList<qint64>{id0, id3}));
        model.selectLoadedRows();
        QCOMPARE(model.selectedIds(), back);
        QCOMPARE(model.selectCount, 100);
        testenv::wait(model.selectAllGoods(false));
        QCOMPARE(model.selectedList().size(), 0);
        QCOMPARE(model.selectCount, 0);
    }

    // The selection holds each record as it was when chosen, whatever the screen then does to
    // its loaded rows: edits them, loads a page more, starts the list anew.
    void selectionKeepsChosenRecords() {
        seedMany(350);
        GoodsListModel model;
        model.goodsList = testenv::wait(model.loadPageData(1, 100));
        const QString name0 = model.goodsList[0].name;
        const qint64 id7 = model.goodsList[7].id.value_or(-1);
        model.selectLoadedRows();
        model.selectSingleGoods(7); // off
        model.goodsList[0].name = QStringLiteral("edited");
        model.goodsList[7].name = QStringLiteral("edited");
        model.goodsList.append(testenv::wait(model.loadPageData(2, 100)));
        QCOMPARE(model.selectedList().size(), 99);
        QCOMPARE(model.selectedList()[0].name, name0);
        model.selectSingleGoods(7); // on again, as the list shows it now
        model.selectSingleGoods(150);
        QCOMPARE(model.selectedList().size(), 101);
        QCOMPARE(model.selectedList()[99].id, id7);
        QCOMPARE(model.selectedList()[99].name, QStringLiteral("edited"));
        QCOMPARE(model.selectedList()[100].id, model.goodsList[150].id);
        model.goodsList = testenv::wait(model.loadPageData(3, 100));
        model.selectLoadedRows();
        QCOMPARE(model.selectedList().size(), 201);
        QCOMPARE(model.selectedList()[0].name, name0);
        QCOMPARE(model.selectedList()[200].id, model.goodsList[99].id);
        QCOMPARE(model.selectCount, 201);
        QCOMPARE(model.selectedIds().size(), 201);
        QCOMPARE(model.selectedIds()[99], id7);
    }

    // The loaded list grows page by page, moved as bytes where it is alone and copied where the
    // selection shares it: every record, its prices and stock included, reads back as loaded.
    void loadedRowsSurviveGrowth() {
        const auto record = [](int n) {
            GoodsListData g;
            g.id = n;
            g.name = QStringLiteral("货品%1").arg(n);
            g.createTime = QStringLiteral("2026-01-01 09:00:%1").arg(n % 60);
            g.price = QList<GoodsListDataPrice>{{n * 1.5, 1, QStringLiteral("零售价")}, {std::nullopt, 2, QStringLiteral("批发价")}};
            g.whseList = QList<GoodsListDataWhseList>{{double(n), 3, QStringLiteral("仓%1").arg(n)}};
            return g;
        };
        GoodsListModel model;
        for (int page = 0; page < 40; ++page) {
            QList<GoodsListData> rows;
            for (int i = 0; i < 100; ++i)
                rows << record(page * 100 + i);
            model.goodsList.append(rows);
            if (page == 9)
                model.selectLoadedRows();
        }
        QCOMPARE(model.goodsList.size(), 4000);
        for (int n = 0; n < 4000; ++n) {
            const GoodsListData &g = model.goodsList.at(n);
            QCOMPARE(g.id, std::optional<qint64>(n));
            QCOMPARE(g.name, QStringLiteral("货品%1").arg(n));
            QCOMPARE(g.price->size(), 2);
            QCOMPARE(g.price->at(0).price, std::optional<double>(n * 1.5));
            QCOMPARE(g.whseList->at(0).whseName, QStringLiteral("仓%1").arg(n));
        }
        QCOMPARE(model.selectedList().size(), 1000);
        QCOMPARE(model.selectedList().last().name, QStringLiteral("货品999"));
    }

    void countFailureIsZero() {
        GoodsListModel model;
        server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("base/goods/count")});
        QCOMPARE(testenv::wait(model.getGoodsCount()), 0);
    }

    void shelvingTheSelection() {
        GoodsListModel model;
        model.searchText = QStringLiteral("汁");
        model.goodsList = testenv::wait(model.loadPageData(1, 100));
        model.selectSingleGoods(0);
        QVERIFY(testenv::wait(model.batchEditShelves(true, QStringLiteral("1,2"), 6)));
        const auto req = sent("base/goods/batch_edit_mall");
        QCOMPARE(req.size(), 1);
        QCOMPARE(queryOf(req[0]), queryOf(sent("base/goods/list")[0]));
        QCOMPARE(QString::fromUtf8(req[0].body),
                 QStringLiteral(R"({"edit_all":false,"id_list":[3],"dst_shelves":true,"dst_moq":6.0,"shelves_tp":"1,2"})"));
        QVERIFY(model.selectedList()[0].onShelves);
        QCOMPARE(model.selectedList()[0].moq, 6.0);
        QVERIFY(!model.selectedList()[0].shelvesTime.value_or(QString()).isEmpty());
        QCOMPARE(server().store().find("goods", "3")->value("on_shelves", false), true);

        server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("base/goods/batch_edit_mall")});
        QVERIFY(!testenv::wait(model.batchEditShelves(false)));
        QVERIFY(model.selectedList()[0].onShelves);
    }

    void emptyListsSendNothing() {
        QVERIFY(testenv::wait(GoodsListModel::getPowerGoodsIdList({})).isEmpty());
        QVERIFY(testenv::wait(GoodsListModel::getGoodsAttrList(QString())).isEmpty());
        QVERIFY(testenv::wait(GoodsListModel::getGoodsPrice(QString())).isEmpty());
        QCOMPARE(server().requests().size(), 0);
    }

    void barcodeLength_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("sent");
        QTest::newRow("100 is looked up") << 100 << true;
        QTest::newRow("101 is refused") << 101 << false;
    }
    void barcodeLength() {
        QFETCH(int, length);
        QFETCH(bool, sent);
        testenv::wait(GoodsListModel::getGoodsIdFromBarcode(QString(length, QLatin1Char('6'))));
        QCOMPARE(this->sent("base/goods/barcode").size(), sent ? 1 : 0);
        QCOMPARE(m_dialogs->toasts.contains(QStringLiteral("条码太长，不能超过100个字符")), !sent);
    }

    void lookUps() {
        QCOMPARE(testenv::wait(GoodsListModel::getGoodsIdFromBarcode(QStringLiteral("692"))), std::optional<qint64>(2));
        QCOMPARE(queryOf(sent("base/goods/barcode")[0]), (QStringList{"barcode=692", "open_sn=false", "open_batch=false"}));
        rows("goods")[1]["no_power"] = true;
        QCOMPARE(testenv::wait(GoodsListModel::getPowerGoodsIdList({1, 2, 3})), (QList<qint64>{1, 3}));
        QCOMPARE(queryOf(sent("base/goods/power")[0]), QStringList{"id_list=1,2,3"});
        const auto attrs = testenv::wait(GoodsListModel::getGoodsAttrList(QStringLiteral("1,2")));
        QCOMPARE(attrs.size(), 2);
        QCOMPARE(attrs[1].goodsId, std::optional<qint64>(2));
        QCOMPARE(testenv::wait(GoodsListModel::getGoodsPrice(QStringLiteral("3"))).value(0).price, 25.0);
        QCOMPARE(testenv::wait(GoodsListModel::getCodeNameGoods(QStringLiteral("C2"), QString()))->code, QStringLiteral("C2"));
        QCOMPARE(queryOf(sent("base/goods/code_name")[0]), (QStringList{"code=C2", "name=", "whse_id="}));
        QCOMPARE(testenv::wait(GoodsListModel::removeTopGoods(1)), std::optional<qint64>(1));
        QVERIFY(testenv::wait(GoodsListModel::setTopGoods(1)));
        QVERIFY(testenv::wait(GoodsListModel::getGoodsInfo(3)));
        QVERIFY(!testenv::wait(GoodsListModel::getGoodsInfo(99)));
    }

    // Only "retCode" 0 is a shelving: a positive code is an answer, not a success.
    void shopShelves() {
        QVERIFY(testenv::wait(GoodsListModel::batchShelves({1, 2}, QStringLiteral("1"), 2)));
        QCOMPARE(QString::fromUtf8(sent("mall/shelves/goods")[0].body),
                 QStringLiteral(R"({"moq":2.0,"tp_list":"1","goods_id_list":[1,2]})"));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("货品上架成功！")));
        rows("goods")[0]["status"] = 0;
        QVERIFY(!testenv::wait(GoodsListModel::batchShelves({1}, QStringLiteral("1"), 2)));
    }

    void stopGoodsSendsItsQuery() {
        QVERIFY(testenv::wait(GoodsListModel::stopGoods(QStringLiteral("1,3"))));
        QCOMPARE(queryOf(sent("base/goods/status")[0]), (QStringList{"id_list=1,3", "status=0"}));
        QCOMPARE(server().store().find("goods", "3")->value("status", 1), 0);
        QCOMPARE(server().store().find("goods", "2")->value("status", 1), 1);
    }
};

QTEST_GUILESS_MAIN(TstGoodsListModel)

#include "tst_goods_list_model.moc"

} // namespace tst_goods_list_model
