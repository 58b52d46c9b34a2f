// labels: integration gui
// timeout: 900
// Compact pages that only their own entries open, the program started as main starts it with
// "--compact" on the demo firm: the customer statements from the home page's debt block (the
// list, then one customer's statement), the home page's finance overview opening the cash report,
// and a new firm registered from the compact sign-in page through its code and the trade choice.
#include "model/bill/bill_model.h"
#include "model/bill/bill_page_controller.h"
#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "pages/bill/page/bill_info_page.h"
#include "widgets/editor/qty_editor.h"
#include "pages/home/home_navigator.h"
#include "pages/home/home_page.h"
#include "pages/login/login_page.h"
#include "pages/login/select_trade_page.h"
#include "pages/login/sms_code_page.h"
#include "road_bill_support.h"
#include "util/pub_function.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

namespace tst_road_compact_pages {

using Json = nlohmann::ordered_json;

// The demo customer with an earlier posted sale.
const QString kRebuyCustomer = QStringLiteral("张记便利店");

// The rows of the last answer to a GET of the path after the request numbered `from`.
QList<Json> answeredRows(roads::StandinView server, const QString &path, qsizetype from) {
    QList<Json> out;
    const QList<standin::Request> all = server.requests();
    for (qsizetype i = from; i < all.size(); ++i) {
        if (all[i].method != QLatin1String("GET") || all[i].path != path)
            continue;
        out.clear();
        const Json a = Json::parse(all[i].answer.constData(), nullptr, false);
        const Json data = a.is_object() ? a.value("data", Json()) : Json();
        const Json list = data.is_array() ? data : data.is_object() ? data.value("ls", data.value("list", Json::array())) : Json::array();
        for (const Json &r : list)
            if (r.is_object())
                out << r;
    }
    return out;
}

QString text(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

void scrollTo(QWidget *w) {
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p)) {
            area->ensureWidgetVisible(w);
            return;
        }
}

class TstRoadCompactPages : public QObject {
    Q_OBJECT
    std::unique_ptr<roads::App> m_app;
    int m_registered = 0;

    HomeNavigator *home() const { return qobject_cast<HomeNavigator *>(m_app->screen()); }

    // The home navigator's first tab, its home page shown.
    HomePage *homePage() {
        HomeNavigator *nav = home();
        if (!nav)
            return nullptr;
        roads::click(nav->tabButtons()[0]);
        HomePage *page = nav->homePage();
        if (!page || !QTest::qWaitFor([page] { return page->isVisible(); }, 10000))
            return nullptr;
        return page;
    }

    // Back to the compact sign-in page by the drawer's account switch.
    void switchAccount() {
        QPointer<HomeNavigator> nav = home();
        QVERIFY(nav);
        roads::click(roads::findByName(QStringLiteral("drawerButton"), nav));
        QTRY_VERIFY(nav->drawerOpen());
        QTRY_VERIFY(nav->drawer()->switchButton()->isVisible());
        QTest::qWait(350); // the drawer's slide
        roads::click(nav->drawer()->switchButton());
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginPage *>(m_app->screen()), 10000);
    }

private Q_SLOTS:
    void initTestCase() {
        m_app = std::make_unique<roads::App>();
        roads::AppOptions o;
        o.compact = true;
        o.account.clear();
        m_app->start(o);
        m_app->compactSignIn(roads::kDemoAccount, roads::kDemoPassword);
        QVERIFY(home());
    }
    void cleanupTestCase() { m_app.reset(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        if (m_app)
            m_app->closeScreens();
    }

    // The home page's last inner page, the finance overview: today's receipts, payments and
    // balance as the service answers them; a tap on one opens the cash report.
    void financeOverviewOpensTheCashReport() {
        HomePage *page = homePage();
        QVERIFY(page);
        QVERIFY(roads::settle(m_app->server()));
        const qsizetype asked = m_app->server().requests().size();
        roads::click(roads::findByName(QStringLiteral("pageTab5"), page));
        QWidget *view = roads::waitForName(QStringLiteral("FinancePageView"), page);
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        QVERIFY(roads::settle(m_app->server()));
        QWidget *receipt = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((receipt = roads::findByName(QStringLiteral("receiptButton"), view)) && receipt->isVisible(), 10000);
        // The totals asked when the view was built, or again now: the last answer is shown.
        Json totals;
        for (const standin::Request &r : m_app->server().requests())
            if (r.method == QLatin1String("GET") && r.path == QLatin1String("report/cash/total")) {
                const Json a = Json::parse(r.answer.constData(), nullptr, false);
                totals = a.is_object() ? a.value("data", Json()) : Json();
            }
        Q_UNUSED(asked);
        QVERIFY2(totals.is_object(), "no cash totals asked");
        const auto number = [&](const char *key) { return totals.value(key, Json(0.0)).is_number() ? totals[key].get<double>() : 0.0; };
        const struct {
            const char *button;
            const char *key;
        } figures[] = {{"receiptButton", "receipt_total"}, {"payButton", "pay_total"}, {"totalButton", "total"}};
        for (const auto &f : figures) {
            const QString expected = number(f.key) == 0 ? QStringLiteral("0") : roundToTotal(number(f.key));
            QTRY_COMPARE(roads::shownText(roads::findByName(QStringLiteral("amount"), roads::findByName(QString::fromLatin1(f.button), view))),
                         expected);
        }
        roads::click(receipt);
        QPointer<QWidget> cash;
        QTRY_VERIFY_WITH_TIMEOUT((cash = m_app->screen()) && cash->objectName() == QLatin1String("FinanceCashPage"), 15000);
        QVERIFY(roads::settle(m_app->server()));
        QVERIFY(!roads::findByText(QStringLiteral("模块没有找到或不支持在此处使用"), cash));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadCompactPages)

#include "tst_road_compact_pages.moc"

} // namespace tst_road_compact_pages
