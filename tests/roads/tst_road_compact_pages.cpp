// labels: integration gui
// timeout: 900
// Compact pages that only their own entries open, the program started as main starts it with
// "--compact" on the demo firm: the customer statements from the home page's debt block (the
// list, then one customer's statement), the home page's finance overview opening the cash report,
// and a re-buy from a customer's earlier sale through the bill head's "调单".
#include "model/bill/bill_model.h"
#include "model/bill/bill_page_controller.h"
#include "model/config/firm.h"
#include "pages/bill/page/bill_info_page.h"
#include "widgets/editor/qty_editor.h"
#include "pages/home/home_navigator.h"
#include "pages/home/home_page.h"
#include "road_bill_support.h"
#include "util/pub_function.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/select_editor.h"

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

    HomeNavigator *home() const { return roads::compactHome(*m_app); }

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

private Q_SLOTS:
    void initTestCase() { roads::startCompact(m_app); }
    void cleanupTestCase() { m_app.reset(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        if (m_app)
            m_app->closeScreens();
    }

    // The home page's "客户欠款" block: its "更多" opens the customer statements, which list the
    // customers the service answers; a tap on one opens that customer's statement with the bills
    // the service answers for it.
    void statementsFromTheDebtBlock() {
        HomePage *page = homePage();
        QVERIFY(page);
        QVERIFY(roads::settle(m_app->server()));
        QWidget *block = roads::waitForName(QStringLiteral("BlockCustomerDebt"), page, 15000);
        QStringList blocks;
        for (QWidget *w : page->findChildren<QWidget *>())
            if (w->objectName().startsWith(QStringLiteral("Block")))
                blocks << w->objectName() + (w->isVisible() ? QString() : QStringLiteral("(hidden)"));
        QVERIFY2(block, qPrintable(QStringLiteral("no 客户欠款 block on the home page: ") + blocks.join(QLatin1Char(' '))));
        QWidget *more = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((more = roads::findByName(QStringLiteral("more"), block)), 10000);
        scrollTo(more);
        QTRY_VERIFY(more->isVisible());
        const qsizetype asked = m_app->server().requests().size();
        roads::click(more);
        QPointer<QWidget> list;
        QTRY_VERIFY_WITH_TIMEOUT((list = m_app->screen()) && list->objectName() == QLatin1String("StatementListPage"), 15000);
        QVERIFY(roads::settle(m_app->server()));
        const QList<Json> partners = answeredRows(m_app->server(), QStringLiteral("report/statement/list"), asked);
        QVERIFY2(!partners.isEmpty(), "the statement list asked nothing or got no rows");
        // Every answered customer is shown, in the answer's order.
        QString shown = roads::shownTexts(list).join(QLatin1Char('\n'));
        qsizetype at = 0;
        for (const Json &p : partners) {
            const QString name = text(p, "name");
            const qsizetype found = shown.indexOf(name, at);
            QVERIFY2(found >= 0, qPrintable(name + QStringLiteral(" not shown in order:\n") + shown));
            at = found + name.size();
        }

        // The first customer's row: its statement.
        const QString name = text(partners.first(), "name");
        QWidget *row = nullptr;
        for (QWidget *w : list->findChildren<QWidget *>())
            if (w->inherits("SwipeActionRow") && w->isVisible() && roads::shownTexts(w).contains(name))
                row = w;
        QVERIFY2(row, qPrintable(shown));
        const qsizetype before = m_app->server().requests().size();
        roads::click(row);
        QPointer<QWidget> detail;
        QTRY_VERIFY_WITH_TIMEOUT((detail = m_app->screen()) && detail->objectName() == QLatin1String("StatementDetailPage"), 15000);
        QVERIFY(roads::settle(m_app->server()));
        QWidget *title = roads::findByName(QStringLiteral("statementTitle"), detail);
        QVERIFY(title);
        QVERIFY2((roads::shownText(title) + roads::shownTexts(title).join(QString())).contains(name),
                 qPrintable(name + QLatin1Char(' ') + roads::shownTexts(detail).join(QLatin1Char('|'))));
        const QList<Json> bills = answeredRows(m_app->server(), QStringLiteral("report/statement/detail"), before);
        shown = roads::shownTexts(detail).join(QLatin1Char('\n'));
        for (const Json &b : bills)
            QVERIFY2(shown.contains(text(b, "code")), qPrintable(text(b, "code") + QStringLiteral(" not shown:\n") + shown));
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

    // A new sale from the bill tab for a customer with an earlier sale: its head's "调单" opens
    // the bill import on the customer's sales, one of the earlier sale's goods counted there comes
    // back into the bill as a line.
    void rebuyFromAnEarlierSale_data() { roads::typingWays(); }
    void rebuyFromAnEarlierSale() {
        QFETCH(bool, burst);
        QPointer<HomeNavigator> nav = home();
        QVERIFY(nav);
        roads::click(nav->tabButtons()[1]);
        QWidget *list = nav->page(1);
        QTRY_VERIFY(list->isVisible());
        QVERIFY(roads::settle(m_app->server()));
        QPointer<DialogRoute> before = roads::topDialog();
        roads::click(roads::findByName(QStringLiteral("billNew"), list));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<BillInfoPage *>(m_app->screen()) || (roads::topDialog() && roads::topDialog() != before),
                                 10000);
        if (DialogRoute *types = roads::topDialog(); types && types != before)
            roads::clickText(QStringLiteral("销售单"), types);
        QPointer<BillInfoPage> made;
        QTRY_VERIFY_WITH_TIMEOUT((made = qobject_cast<BillInfoPage *>(m_app->screen())) && !made->controller()->bm->id, 15000);
        QCOMPARE(made->controller()->bm->typeId, BillType::Sale);
        QVERIFY(roads::settle(m_app->server()));

        QWidget *customer = roads::findByName(QStringLiteral("BillHeadCustomer"), made);
        QVERIFY(customer);
        QLineEdit *field = customer->findChild<QLineEdit *>();
        QVERIFY(field);
        roads::click(field);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(field));
        burst ? roads::burst(QStringLiteral("张记")) : roads::type(QStringLiteral("张记"));
        QWidget *candidate = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWidget *w : customer->findChildren<QWidget *>(QStringLiteral("candidateName")))
                    if (w->isVisible() && roads::shownText(w).contains(kRebuyCustomer))
                        return (candidate = w) != nullptr;
                return false;
            }(),
            15000);
        roads::click(candidate);
        QTRY_COMPARE_WITH_TIMEOUT(made->controller()->bm->tp.name.value_or(QString()), kRebuyCustomer, 15000);
        // The text typed before the pick is still waiting for the search pause: once it is over and
        // the service is quiet, the list stays closed over the customer picked.
        QTest::qWait(SelectEditor::kSearchDelayMs + 100); // a search that must not come
        QVERIFY(roads::settle(m_app->server()));
        QVERIFY2(!made->controller()->bm->tpExpanded, "the candidate list reopened over the customer picked");
        QCOMPARE(field->text(), kRebuyCustomer);
        QVERIFY(roads::settle(m_app->server()));

        QWidget *rebuy = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((rebuy = roads::findByText(QStringLiteral("调单"), customer)) && rebuy->isVisible(),
                                  qPrintable(roads::shownTexts(customer).join(QLatin1Char('|'))), 15000);
        roads::click(rebuy);
        QPointer<QWidget> import;
        QTRY_VERIFY_WITH_TIMEOUT((import = m_app->screen()) && import->objectName() == QLatin1String("ImportBillPage"), 15000);
        QVERIFY(roads::settle(m_app->server()));
        const qsizetype listed = m_app->server().requests().size();
        roads::click(roads::findByName(QStringLiteral("tab_1"), import));
        QVERIFY(roads::settle(m_app->server()));
        // The customer's past sales as the service listed them: the first one's first goods.
        const QList<Json> bills = answeredRows(m_app->server(), QStringLiteral("bill/rebuy/import"), listed);
        QVERIFY2(!bills.isEmpty(), "the past sales asked nothing or got no bills");
        const Json earlier = bills.first();
        QCOMPARE(earlier.value("type_id", qint64(0)), qint64(4));
        const Json rows = earlier.value("row", Json::array());
        QVERIFY(!rows.empty());
        const QString code = text(earlier, "code");
        // The page rebuilds its cards on every change: each step finds the sale's card again.
        const auto saleCard = [&]() -> QWidget * {
            for (QWidget *c : import->findChildren<QWidget *>())
                if (c->objectName().startsWith(QStringLiteral("billCard_")) && c->isVisible() &&
                    roads::shownTexts(c).join(QLatin1Char('|')).contains(code))
                    return c;
            return nullptr;
        };
        const auto firstQty = [&]() -> QtyEditor * {
            QWidget *card = saleCard();
            return card ? card->findChild<QtyEditor *>(QStringLiteral("detailQty_0")) : nullptr;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(firstQty(), qPrintable(roads::shownTexts(import).join(QLatin1Char('|'))), 15000);
        scrollTo(firstQty());
        roads::click(firstQty()->plusButton());
        QTRY_VERIFY(firstQty() && firstQty()->qty() == 1.0);
        roads::click(roads::findByName(QStringLiteral("saveButton"), import));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->screen() == made.data(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(made->controller()->bm->cartGoodsList.size(), qsizetype(1), 15000);
        QCOMPARE(made->controller()->bm->cartGoodsList.first()->id, rows[0].value("goods_id", qint64(0)));
        QCOMPARE(made->controller()->bm->cartGoodsList.first()->qty, 1.0);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadCompactPages)

#include "tst_road_compact_pages.moc"

} // namespace tst_road_compact_pages
