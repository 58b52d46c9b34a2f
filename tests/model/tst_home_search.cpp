// labels: integration
// The home search: the wait after typing, only the latest answer shown, the recent words and
// visits, and what opening each kind of result does in both layouts.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/home/help_center_model.h"
#include "model/home/home_search_model.h"
#include "model/partner/supplier_list_model.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"

#include <QCoroTimer>
#include <QtTest>
#include <chrono>
#include <functional>

namespace tst_home_search {

using Json = nlohmann::ordered_json;
using Kind = HomeSearchAction::Kind;

namespace {
// One line of what an action does: kind|route|arguments|id|typeId|text|notFound.
QString describe(const HomeSearchAction &a) {
    static const char *names[] = {"None",     "Bill", "Route", "Browser", "StockInfo", "GoodsInfo", "Supplier",
                                  "Customer", "Warehouse", "Unit", "Attr", "Sku",     "Toast"};
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(QString::fromLatin1(names[int(a.kind)]), a.route, QString::fromStdString(a.arguments.dump()))
        .arg(a.id)
        .arg(a.typeId)
        .arg(a.text, a.notFound);
}

// An answer naming the text it answers.
Json answerFor(const QString &text) {
    return Json{{"货品", Json::array({Json{{"id", 1}, {"name", text.toStdString()}}})}};
}
} // namespace

class TstHomeSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    QStringList m_asked;
    QList<std::function<void()>> m_timers;
    std::map<QString, int> m_delays; // ms before the fake answers a text

    // A model over the fake search with the timer held by the test.
    std::unique_ptr<HomeSearchModel> model(const QString &initial = QString()) {
        auto m = std::make_unique<HomeSearchModel>(initial);
        m->searcher = [this](QString text) -> QCoro::Task<std::optional<Json>> {
            m_asked.append(text);
            const auto delay = m_delays.find(text);
            if (delay != m_delays.end())
                co_await QCoro::sleepFor(std::chrono::milliseconds(delay->second));
            co_return answerFor(text);
        };
        m->debounce()->startTimer = [this](int ms, std::function<void()> fire) {
            QCOMPARE(ms, HomeSearchModel::delayMs);
            m_timers.append(std::move(fire));
        };
        return m;
    }
    void fireTimers() {
        const auto timers = std::exchange(m_timers, {});
        for (const auto &fire : timers)
            fire();
    }
    static QString shownName(const HomeSearchModel &m) {
        const QList<Json> goods = m.results(QStringLiteral("货品"));
        return goods.isEmpty() ? QString() : QString::fromStdString(goods.first().value("name", std::string()));
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        ENV::isDesktop = true;
    }
    void init() {
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_asked.clear();
        m_timers.clear();
        m_delays.clear();
    }
    void cleanup() { m_prefs.reset(); }

    void typingWaitsForTheLastChange() {
        auto m = model();
        m->textChanged(QStringLiteral("a"));
        m->textChanged(QStringLiteral("ab"));
        QVERIFY(m_asked.isEmpty());
        fireTimers();
        QCOMPARE(m_asked, QStringList{QStringLiteral("ab")});
        QCOMPARE(shownName(*m), QStringLiteral("ab"));

        // Emptied: the answer goes at once, nothing is asked.
        m->textChanged(QString());
        QVERIFY(m->answer().empty());
        fireTimers();
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m->showsRecent());

        // Only spaces: no request, the answer empty.
        m->loadData(QStringLiteral("x"));
        QVERIFY(!m->answer().empty());
        m->textChanged(QStringLiteral("  "));
        fireTimers();
        QCOMPARE(m_asked, (QStringList{QStringLiteral("ab"), QStringLiteral("x")}));
        QVERIFY(m->answer().empty());
    }

    void aLateOlderAnswerIsDropped() {
        auto m = model();
        m_delays[QStringLiteral("a")] = 60;
        m->loadData(QStringLiteral("a"));
        m->loadData(QStringLiteral("ab"));
        QCOMPARE(shownName(*m), QStringLiteral("ab"));
        QTest::qWait(150); // past the older answer, which must not be shown: a fixed wait is the check
        QCOMPARE(m_asked, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
        QCOMPARE(shownName(*m), QStringLiteral("ab"));

        // Emptied while a search is out: its answer stays away too.
        m->loadData(QStringLiteral("a"));
        m->textChanged(QString());
        QTest::qWait(150); // an answer that must not come has had its time
        QVERIFY(m->answer().empty());
    }

    void anInitialTextSearchesAtOnceWithoutFocus() {
        SpUtil::putStringList(QStringLiteral("searchHomeName"), {QStringLiteral("old")});
        auto m = model(QStringLiteral("6901234567892"));
        QVERIFY(!m->autofocus());
        QVERIFY(!m->showsRecent());
        m->start();
        QCOMPARE(m_asked, QStringList{QStringLiteral("6901234567892")});
        m->openResult(QStringLiteral("货品"), Json{{"id", 1}}, true);
        QCOMPARE(m->recentWords(), (QStringList{QStringLiteral("6901234567892"), QStringLiteral("old")}));
        QVERIFY(model()->autofocus());
    }

    void recentWordsKeepTwentyAndShowTen() {
        auto m = model();
        for (int i = 1; i <= 21; ++i)
            m->saveRecentName(QStringLiteral("w%1").arg(i));
        QStringList stored = SpUtil::getStringList(QStringLiteral("searchHomeName"));
        QCOMPARE(stored.size(), 20);
        QCOMPARE(stored.first(), QStringLiteral("w21"));
        QCOMPARE(stored.last(), QStringLiteral("w2"));
        m->saveRecentName(QStringLiteral("w5")); // again: moved first, not doubled
        m->saveRecentName(QString());
        stored = SpUtil::getStringList(QStringLiteral("searchHomeName"));
        QCOMPARE(stored.size(), 20);
        QCOMPARE(stored.count(QStringLiteral("w5")), 1);
        QCOMPARE(stored.first(), QStringLiteral("w5"));

        m_prefs->reopen();
        auto again = model();
        QCOMPARE(again->recentWords(), stored.mid(0, 10));
        // What the reopened page stores back is its ten plus the new one.
        again->saveRecentName(QStringLiteral("new"));
        QCOMPARE(SpUtil::getStringList(QStringLiteral("searchHomeName")).size(), 11);
    }

    void selectedWordTogglesAndKeepsNoNewWord() {
        SpUtil::putStringList(QStringLiteral("searchHomeName"), {QStringLiteral("衬衫")});
        auto m = model();
        m->tapWord(QStringLiteral("衬衫"));
        QCOMPARE(m->selectedWord(), QStringLiteral("衬衫"));
        QCOMPARE(m->term(), QStringLiteral("衬衫"));
        QCOMPARE(m_asked, QStringList{QStringLiteral("衬衫")});
        QVERIFY(!m->answer().empty());

        // A visit opened from the selected word: the visit is kept, no word is added.
        m->openResult(QStringLiteral("货品"), Json{{"id", 9}, {"name", "衬衫"}}, true);
        QCOMPARE(m->recentWords(), QStringList{QStringLiteral("衬衫")});
        QCOMPARE(m->recentVisits().size(), 1);

        m->tapWord(QStringLiteral("衬衫"));
        QVERIFY(m->selectedWord().isEmpty());
        QVERIFY(m->answer().empty());
        QCOMPARE(m_asked.size(), 1);
    }

    void oneVisitPerId() {
        auto m = model();
        m->textChanged(QStringLiteral("g"));
        m->openResult(QStringLiteral("货品"), Json{{"id", 5}, {"name", "A"}}, true);
        m->openResult(QStringLiteral("仓库"), Json{{"id", 6}}, true);
        m->openResult(QStringLiteral("库存"), Json{{"id", 5}, {"name", "A"}}, true);
        const QList<Json> stored = SpUtil::getObjectList(QStringLiteral("searchHomeItem")).value_or(QList<Json>());
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.first().value("key", std::string()), std::string("库存"));
        QCOMPARE(stored.last().value("id", 0), 6);
        QCOMPARE(m->recentVisits(), stored);
        QCOMPARE(m->recentWords(), QStringList{QStringLiteral("g")});
        QCOMPARE(model()->recentVisits(), stored);
        m->clearRecentVisits();
        QVERIFY(SpUtil::getObjectList(QStringLiteral("searchHomeItem")).value_or(QList<Json>{Json()}).isEmpty());
    }

    void goModule_data() {
        QTest::addColumn<QString>("result"); // JSON with its "key"
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QString>("expected"); // kind|route|arguments|id|typeId|text|notFound
        const QString bill = R"({"key":"单据","id":9001,"type_id":4})";
        QTest::newRow("bill, desktop") << bill << true << "Bill||{}|9001|4||";
        QTest::newRow("bill, compact") << bill << false << R"(Bill|BillInfoPage|{"typeId":4,"billId":9001}|9001|4||)";
        const QString module = R"({"key":"功能模块","form_names":"GoodsBillForm,BillListForm","page_names":"BillInfoPage","arguments":{"typeId":4}})";
        QTest::newRow("module, first form name") << module << true << R"(Route|GoodsBillForm|{"typeId":4}|0|0||)";
        QTest::newRow("module, page name") << module << false << R"(Route|BillInfoPage|{"typeId":4}|0|0||)";
        QTest::newRow("module without names") << R"({"key":"功能模块"})" << true << "None||{}|0|0||";
        QTest::newRow("video") << R"({"key":"帮助视频","video":"bill.mp4"})" << false << "Browser||{}|0|0|sys/help/bill.mp4|";
        QTest::newRow("video without path") << R"({"key":"帮助视频","video":""})" << true << "None||{}|0|0||";
        QTest::newRow("stock") << R"({"key":"库存","id":11})" << true << "StockInfo||{}|11|0||";
        QTest::newRow("goods") << R"({"key":"货品","id":11})" << false << "GoodsInfo||{}|11|0||";
        QTest::newRow("goods class, desktop") << R"({"key":"货品分类"})" << true << "Route|GoodsClassListForm|{}|0|0||";
        QTest::newRow("goods class, compact") << R"({"key":"货品分类"})" << false << "Route|GoodsClassListPage|{}|0|0||";
        QTest::newRow("partner type 0") << R"({"key":"往来单位","id":21,"type":0})" << true << "Supplier||{}|21|0||";
        QTest::newRow("partner type 1") << R"({"key":"往来单位","id":31,"type":1})" << false << "Customer||{}|31|0||";
        QTest::newRow("partner type 2") << R"({"key":"往来单位","id":41,"type":2})" << true << "None||{}|0|0||";
        QTest::newRow("partner without type") << R"({"key":"往来单位","id":41})" << true << "None||{}|0|0||";
        QTest::newRow("address") << R"({"key":"客户地址","id":31})" << true << "Customer||{}|31|0||没有找到";
        QTest::newRow("warehouse") << R"({"key":"仓库","id":"1"})" << false << "Warehouse||{}|1|0||没有找到";
        QTest::newRow("unit") << R"({"key":"单位规格","id":2})" << true << "Unit||{}|2|0||";
        QTest::newRow("attribute") << R"({"key":"辅助属性","id":4})" << true << "Attr||{}|4|0||";
        QTest::newRow("colour") << R"({"key":"颜色","id":5})" << true << "Sku||{}|5|2|色系|";
        QTest::newRow("size") << R"({"key":"尺码","id":6})" << false << "Sku||{}|6|1|码段|";
        QTest::newRow("income account") << R"({"key":"科目","code":"6001"})" << true
                                        << R"(Route|SubjectListForm|{"title":"收入科目","parCode":"60"}|0|0||)";
        QTest::newRow("expense account") << R"({"key":"科目","code":"6401"})" << false
                                         << R"(Route|SubjectListPage|{"title":"费用科目","parCode":"64"}|0|0||)";
        QTest::newRow("settlement account") << R"({"key":"科目","code":"1001"})" << true
                                            << R"(Route|SubjectListForm|{"title":"结算账户","parCode":"10"}|0|0||)";
        QTest::newRow("deeper account") << R"({"key":"科目","code":"600101"})" << true
                                        << R"(Route|SubjectListForm|{"title":"收入科目","parCode":"6001"}|0|0||)";
        QTest::newRow("internal account") << R"({"key":"科目","code":"1101"})" << true << "Toast||{}|0|0|内部科目不能打开|";
        QTest::newRow("two-character code") << R"({"key":"科目","code":"60"})" << false << "Toast||{}|0|0|内部科目不能打开|";
        QTest::newRow("one-character code") << R"({"key":"科目","code":"1"})" << true << "Toast||{}|0|0|内部科目不能打开|";
        QTest::newRow("code absent") << R"({"key":"科目"})" << false << "Toast||{}|0|0|内部科目不能打开|";
        QTest::newRow("code null") << R"({"key":"科目","code":null})" << true << "Toast||{}|0|0|内部科目不能打开|";
        QTest::newRow("shop, desktop") << R"({"key":"机构"})" << true << "Route|ShopListForm|{}|0|0||";
        QTest::newRow("shop, compact") << R"({"key":"机构"})" << false << "Route|ShopListPage|{}|0|0||";
        QTest::newRow("unknown kind") << R"({"key":"其他","id":1})" << true << "None||{}|0|0||";
        QTest::newRow("no kind") << R"({"id":1})" << false << "None||{}|0|0||";
    }
    void goModule() {
        QFETCH(QString, result);
        QFETCH(bool, desktop);
        QFETCH(QString, expected);
        FirmDataConfig config;
        config.colorTypeName = QStringLiteral("色系");
        config.sizeTypeName = QStringLiteral("码段");
        Firm::config = config;
        const HomeSearchAction a = HomeSearchModel::goModule(Json::parse(result.toStdString()), desktop);
        Firm::config.reset();
        QCOMPARE(describe(a), expected);
        QCOMPARE(a.closeFirst, desktop);
    }

    // Against the stand-in: the request's keys, every kind of the answer, and the supplier
    // look-up by id.
    void searchesTheService() {
        testenv::StandinFixture standin;
        standin::installCustomerRoutes(standin.server());
        QVERIFY2(standin->fixtureErrors().isEmpty(), qPrintable(standin->fixtureErrors().join('\n')));
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        Firm::signIn(record);
        FirmDataConfig config;
        config.openSn = true;
        Firm::config = config;
        standin.signIn();

        HomeSearchModel m;
        testenv::wait(m.loadData(QStringLiteral("衬 衫")));
        const auto sent = standin->requestsTo(QStringLiteral("home/search/list"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().queryValue(QStringLiteral("str")), std::optional<QString>(QStringLiteral("衬 衫")));
        QCOMPARE(sent.first().queryValue(QStringLiteral("open_sn")), std::optional<QString>(QStringLiteral("true")));
        QCOMPARE(sent.first().queryValue(QStringLiteral("open_batch")), std::optional<QString>(QStringLiteral("false")));
        QCOMPARE(m.kinds().size(), 15);
        const QList<Json> accounts = m.results(QStringLiteral("科目"));
        QCOMPARE(accounts.size(), 2);
        Json internal = accounts.last();
        internal["key"] = "科目";
        QCOMPARE(HomeSearchModel::goModule(internal, false).kind, Kind::Toast);

        standin->store().create(QStringLiteral("tp"), Json{{"name", "华东供应"}, {"type", 0}});
        const Json customer = standin->store().create(QStringLiteral("tp"), Json{{"name", "张三"}, {"type", 1}});
        const Json supplier = standin->store().create(QStringLiteral("tp"), Json{{"name", "华南供应"}, {"type", 0}});
        SupplierListModel suppliers;
        const auto found = testenv::wait(suppliers.loadList(1, {.id = supplier["id"].get<qint64>()}));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().name, QStringLiteral("华南供应"));
        QVERIFY(testenv::wait(suppliers.loadList(1, {.id = customer["id"].get<qint64>()})).isEmpty());
        const auto last = standin->requestsTo(QStringLiteral("base/supplier/list")).last();
        QCOMPARE(last.queryValue(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("20")));
        QCOMPARE(last.queryValue(QStringLiteral("desc")), std::optional<QString>(QStringLiteral("create_time")));
        QVERIFY(!last.queryValue(QStringLiteral("q")));
        Firm::config.reset();
        Firm::reset();
    }
};

QTEST_GUILESS_MAIN(TstHomeSearch)

#include "tst_home_search.moc"

} // namespace tst_home_search
