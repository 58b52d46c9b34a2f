// labels: gui
#include "widget_test_main.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/bill_list_form.h"
#include "nav/form_routes_list.h"
#include "forms/report/stock/batch_exp_query_form.h"
#include "forms/report/statement/expire_statement_list_form.h"
#include "forms/report/statement/statement_list_form.h"
#include "main/my_app.h"
#include "pages/mall/mall_qr_code_page.h"
#include "util/startup_hooks.h"
#include "navigation/route_samples.h"

#include "widgets/state_page/bill_form_state.h"
#include <QSet>
#include <QtTest>

namespace tst_form_routes_list {

using Json = nlohmann::ordered_json;

class TstFormRoutesList : public QObject {
    Q_OBJECT

    static std::unique_ptr<QWidget> build(const QString &route, const Json &args) {
        const RouteBuilder *b = FormRouteList::pageRoutes().find(route);
        return std::unique_ptr<QWidget>(b ? (*b)(nullptr, args) : nullptr);
    }

private Q_SLOTS:
    // The table holds exactly the named routes, in their order.
    void namesInOrder() {
        QStringList expected;
        for (const RouteName *r : route::all)
            expected << r->path();
        QCOMPARE(FormRouteList::pageRoutes().names(), expected);
        QCOMPARE(QSet<QString>(expected.begin(), expected.end()).size(), expected.size());
    }

    // A name kept as text finds its route; a name the table lacks (a tab-only module) is no route.
    void namedFindsTheRoute() {
        for (const RouteName *r : route::all)
            QCOMPARE(&route::named(r->text()), r);
        QCOMPARE(&route::named(route::FinanceDetailForm.text()), &route::NotFound);
        QCOMPARE(&route::named(QStringLiteral("GoodsListFor")), &route::NotFound);
        QCOMPARE(&route::named(QString()), &route::NotFound);
    }

    // Every route builds its real screen from what its callers pass; no route stands in with the
    // placeholder.
    void everyRouteBuildsItsScreen() {
        Routes::routesList = FormRouteList::pageRoutes();
        // Names served by a screen of another name.
        const QMap<QString, QString> servedBy = {{"GoodsClassListPage", "GoodsClassListForm"},
                                                 {"SubjectListPage", "SubjectListForm"},
                                                 {"ShopListPage", "ShopListForm"},
                                                 {"CustomerListPage", "CustomerListForm"},
                                                 {"MallGoodsListPage", "GoodsListForm"}};
        for (const RouteName *r : route::all) {
            const QString name = r->text();
            std::unique_ptr<QWidget> form(FormRouteList::buildForm(*r, route_samples::of(*r)));
            QVERIFY2(form, qPrintable(name));
            QVERIFY2(!qobject_cast<PlaceholderForm *>(form.get()), qPrintable(name));
            if (r == &route::NotFound)
                QVERIFY(qobject_cast<UnknownPage *>(form.get()));
            else
                QCOMPARE(Routes::pageName(form.get()), servedBy.value(name, name));
        }
    }

    // A sample names only keys its route reads (the callers' keys that a screen ignores aside),
    // so the declared keys keep up with the builders.
    void samplesUseDeclaredKeys() {
        const QSet<QString> ignored = {"WxCustomerApplyPage.apply"};
        for (const RouteName *r : route::all) {
            const Json args = route_samples::of(*r);
            if (!args.is_object())
                continue;
            for (auto it = args.begin(); it != args.end(); ++it) {
                const std::string key = it.key();
                const QString entry = r->text() + QLatin1Char('.') + QString::fromStdString(key);
                QVERIFY2(r->reads(key) || ignored.contains(entry), qPrintable(entry));
            }
        }
    }

    // A name from the service without a route says that the module is not found.
    void unknownNameSaysSo() {
        std::unique_ptr<QWidget> form(FormRouteList::buildNamed(QStringLiteral("NoSuchForm"), Json{{"x", 1}}));
        auto *p = qobject_cast<PlaceholderForm *>(form.get());
        QVERIFY(p);
        QCOMPARE(p->formName(), QStringLiteral("NoSuchForm"));
        QCOMPARE(p->text(), QStringLiteral("模块没有找到或不支持在此处使用"));
        std::unique_ptr<QWidget> known(FormRouteList::buildNamed(QStringLiteral("WarehouseListForm")));
        QCOMPARE(Routes::pageName(known.get()), QStringLiteral("WarehouseListForm"));
    }

    void arguments_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("recorded"); // "" builds nothing
        QTest::newRow("bill, new") << "/GoodsBillForm" << R"({"typeId":4})" << R"({"typeId":4,"billId":null,"tpId":null})";
        QTest::newRow("bill 12") << "/GoodsBillForm" << R"({"typeId":4,"billId":12})"
                                 << R"({"typeId":4,"billId":12,"tpId":null})";
        QTest::newRow("bill, no type") << "/GoodsBillForm" << R"({"billId":12})" << "";
        QTest::newRow("bill, no map") << "/GoodsBillForm" << "null" << "";
        QTest::newRow("bill, type as text") << "/GoodsBillForm" << R"({"typeId":"4"})" << "";
        QTest::newRow("bill, id of wrong kind") << "/MoneyBillForm" << R"({"typeId":13,"billId":"x"})" << "";
        QTest::newRow("expense takes no partner") << "/ExpenseBillForm" << R"({"typeId":15,"tpId":3})"
                                                  << R"({"typeId":15,"billId":null})";
        QTest::newRow("bill list needs a map") << "/BillListForm" << "[2]" << "";
        QTest::newRow("statements need a whole tpType") << "/StatementListForm" << R"({"tpType":"1"})" << "";
        QTest::newRow("statements without arguments") << "/StatementListForm" << "null" << "";
        QTest::newRow("subjects need a parent code") << "/SubjectListForm" << R"({"title":"收入"})" << "";
        QTest::newRow("subjects, code as a number") << "/SubjectListForm" << R"({"parCode":10})" << "";
        QTest::newRow("totals need a text") << "/GoodsTotalListForm" << R"({"totalType":1})" << "";
        QTest::newRow("service goods id as text") << "/ServiceGoodsInfoPage" << R"({"id":"8"})" << "";
        QTest::newRow("stock detail needs its goods") << "/StockQueryInfoForm" << R"({"whseId":1})" << "";
        QTest::newRow("goods totals need the kind") << "/GoodsTotalInfoForm" << R"({"id":801})" << "";
        QTest::newRow("goods totals need a whole id") << "/GoodsTotalInfoForm" << R"({"totalType":"销售","id":"801"})" << "";
        QTest::newRow("printer scan of no role") << "/PrintScanPage" << R"({"role":7})" << "";
        QTest::newRow("price track page needs its goods") << "/PriceTrackPage" << R"({"tpId":501})" << "";
        QTest::newRow("trend detail needs its kind") << "/SaleTrendDetailPage"
                                                     << R"({"startTime":"2026-12-16 00:00:00.000","endTime":"2026-12-16 23:59:59.000","type":"X"})"
                                                     << "";
    }
    void arguments() {
        QFETCH(QString, route);
        QFETCH(QString, given);
        QFETCH(QString, recorded);
        auto form = build(route, Json::parse(given.toStdString()));
        if (recorded.isEmpty()) {
            QVERIFY(!form);
            return;
        }
        if (auto *bill = qobject_cast<BillFormState *>(form.get())) {
            const BillFormArgs &a = bill->formArgs();
            const Json expected = Json::parse(recorded.toStdString());
            Json got{{"typeId", billTypeNumber(a.typeId)}};
            got["billId"] = a.billId ? Json(*a.billId) : Json(nullptr);
            if (expected.contains("tpId"))
                got["tpId"] = a.tpId ? Json(*a.tpId) : Json(nullptr);
            QCOMPARE(got, expected);
            return; // gone before it starts loading
        }
        auto *p = qobject_cast<PlaceholderForm *>(form.get());
        QVERIFY(p);
        QCOMPARE(p->arguments(), Json::parse(recorded.toStdString()));
    }

    // The bill centre reads its status, source and settlement; without arguments all bills.
    void billListArguments() {
        auto form = build(QStringLiteral("/BillListForm"), Json{{"billStatus", 2}, {"billSource", 1}});
        auto *list = qobject_cast<BillListForm *>(form.get());
        QVERIFY(list);
        QCOMPARE(list->inputs().status, std::optional<qint64>(2));
        QCOMPARE(list->inputs().source, std::optional<qint64>(1));
        QVERIFY(!list->inputs().settle && !list->inputs().typeList);
        auto all = build(QStringLiteral("/BillListForm"), Json());
        QVERIFY(qobject_cast<BillListForm *>(all.get()));
    }

    // The expiry form starts with "全部" whatever the route is given.
    void expiryFormStartsWithAll() {
        auto form = build(QStringLiteral("/BatchExpQueryForm"), Json{{"expireType", 30}});
        auto *expiry = qobject_cast<BatchExpQueryForm *>(form.get());
        QVERIFY(expiry);
        QCOMPARE(expiry->expState(), 0);
    }

    // The statement list takes its partner kind from the route; the overdue list takes nothing.
    void statementForms() {
        auto suppliers = build(QStringLiteral("/StatementListForm"), Json{{"tpType", 0}});
        auto *list = qobject_cast<StatementListForm *>(suppliers.get());
        QVERIFY(list);
        QCOMPARE(list->tpType(), 0);
        auto overdue = build(QStringLiteral("/ExpireStatementListForm"), Json{{"x", 1}});
        QVERIFY(qobject_cast<ExpireStatementListForm *>(overdue.get()));
    }

    // The shop's code routes open their pages, which take no arguments.
    void shopCodePages() {
        auto mini = build(QStringLiteral("/MallQrCodePage"), Json{{"x", 1}});
        QVERIFY(qobject_cast<MallQrCodePage *>(mini.get()));
        auto web = build(QStringLiteral("/WebMallQrCodePage"), Json());
        QVERIFY(qobject_cast<WebMallQrCodePage *>(web.get()));
    }

    void startUpInstallsTheTable() {
        Routes::routesList = RouteTable();
        startupHooks().installRoutes();
        QCOMPARE(Routes::routesList.size(), int(route::all.size()));
        QVERIFY(Routes::routesList.contains(QStringLiteral("/notfound")));
    }
};

ERP_WIDGET_TEST_MAIN(TstFormRoutesList)

#include "tst_form_routes_list.moc"

} // namespace tst_form_routes_list
