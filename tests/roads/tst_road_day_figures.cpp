// labels: integration gui
// The figures a day leaves, driven through the whole program against the stand-in with the demo
// firm: a sale with a reduction typed on its line, then the sales totals, the customer's
// statement, the statement list, the home panel's receipts and the receipt form's customer card,
// opened as a user opens them, each checked against the bills the firm stores.
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/money_bill_form.h"
#include "nav/form_routes.h"
#include "forms/report/bill/bill_total_form.h"
#include "forms/report/statement/statement_detail_form.h"
#include "forms/report/statement/statement_list_form.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QDateTime>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace tst_road_day_figures {

using Json = nlohmann::ordered_json;

const QString kCustomer = QStringLiteral("李氏批发");

qint64 cents(double v) { return qRound64(v * 100); }
qint64 cents(const QString &shown) {
    QString t = shown;
    t.remove(QLatin1Char(',')).remove(QStringLiteral("¥")).remove(QLatin1Char('+')).remove(QLatin1Char(' '));
    return qRound64(t.toDouble() * 100);
}
double num(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

// What a goods line of a stored bill adds to the sales totals: its deal amount, its reductions and
// what its goods cost the bill.
struct LineFigures {
    double qty = 0, amount = 0, reduction = 0, cost = 0;
    void add(const Json &line) {
        qty += num(line, "qty");
        amount += line.contains("cart_total") ? num(line, "cart_total") : num(line, "total");
        for (const Json &d : line.value("details", Json::array())) {
            reduction += num(d, "round");
            cost += num(d, "bill_cost_price") * num(d, "qty") * (d.contains("unit_rate") ? num(d, "unit_rate") : 1.0);
        }
    }
};

class TstRoadDayFigures : public QObject {
    Q_OBJECT
    roads::App m_app;
    QString m_sale;

    // The period of the last request to a path, as the stand-in read it.
    std::pair<QDateTime, QDateTime> periodOf(const QString &path) {
        const QList<standin::Request> sent = m_app.server().requestsTo(path);
        if (sent.isEmpty())
            return {};
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
        return {QDateTime::fromString(sent.last().queryValue(QStringLiteral("start_time")).value_or(QString()), format),
                QDateTime::fromString(sent.last().queryValue(QStringLiteral("end_time")).value_or(QString()), format)};
    }

    template <typename W> static W *selected() { return qobject_cast<W *>(FormRoutes::formTabController().selectedContent()); }

    // The bill count the customer's card shows in a new receipt ("交易 ┋N┋ 单"); -1 when none shows.
    int receiptCardCount() {
        m_app.openFromMenu(QStringLiteral("资金"), QStringLiteral("收款单"));
        MoneyBillForm *receipt = nullptr;
        if (!QTest::qWaitFor([&] { return (receipt = selected<MoneyBillForm>()) && receipt->moneyGrid(); }, 15000) ||
            !roads::settle(m_app.server()))
            return -1;
        m_app.activate();
        roads::pickPartner(m_app.server(), receipt, QStringLiteral("李氏"), kCustomer);
        if (QTest::currentTestFailed() || !roads::settle(m_app.server()))
            return -1;
        static const QRegularExpression bills(QStringLiteral("交易[^0-9]*(\\d+)[^0-9单]*单"));
        int count = -1;
        QString text;
        (void)QTest::qWaitFor([&] {
            auto *card = receipt->findChild<PartnerSelector *>();
            text = card ? card->summaryText() : QString();
            const QRegularExpressionMatch m = bills.match(text);
            if (m.hasMatch())
                count = m.captured(1).toInt();
            return m.hasMatch();
        }, 10000);
        if (count < 0)
            qWarning() << "the customer's card reads" << text;
        return count;
    }

    // The trade bills the firm stores for the customer: posted purchases, sales and their returns.
    qint64 storedTrades(const QString &name) {
        const QList<Json> partner = roads::storedWhere(m_app.server(), QStringLiteral("tp"), QStringLiteral("name"), name);
        if (partner.isEmpty())
            return -1;
        const qint64 id = partner.first().value("id", qint64(0));
        qint64 n = 0;
        for (const Json &b : roads::stored(m_app.server(), QStringLiteral("bill_info"))) {
            const qint64 type = b.value("type_id", qint64(-1));
            if (b.value("tp_id", Json()).is_number_integer() && b.value("tp_id", qint64(0)) == id &&
                b.value("status", 0) >= 1 && (type == 1 || type == 2 || type == 4 || type == 5))
                ++n;
        }
        return n;
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    // The home panel's sales block: "销售回款共 N 笔" counts the day's collections, the sales that
    // took money and the receipts, and sums what they took.
    void homePanelCountsTheDaysReceipts() {
        QLabel *line = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((line = qobject_cast<QLabel *>(roads::findByName(QStringLiteral("saleReceipts")))), 15000);
        QVERIFY(roads::settle(m_app.server()));
        const QString today = QDateTime::fromMSecsSinceEpoch(m_app.server().now()).date().toString(Qt::ISODate);
        qint64 count = 0, money = 0;
        for (const Json &b : roads::stored(m_app.server(), QStringLiteral("bill_info"))) {
            if (b.value("status", 0) < 1 || QString::fromStdString(b.value("date", std::string())).left(10) != today)
                continue;
            const qint64 type = b.value("type_id", qint64(-1));
            qint64 took = 0;
            if (type == 4) {
                took = cents(num(b, "cash_money"));
            } else if (type == 14) {
                for (const Json &line : b.value("subject", Json::array()))
                    if (QString::fromStdString(line.value("code", std::string())).startsWith(QStringLiteral("10")))
                        took += cents(num(line, "money"));
            }
            if (took != 0) {
                ++count;
                money += took;
            }
        }
        QVERIFY2(count > 0, "the demo firm took money today");
        static const QRegularExpression figures(QStringLiteral("销售回款共\\s*(\\d+)\\s*笔，合计\\s*(\\S+)"));
        QTRY_VERIFY_WITH_TIMEOUT(figures.match(line->text()).hasMatch(), 10000);
        const QRegularExpressionMatch m = figures.match(line->text());
        QCOMPARE(m.captured(1).toLongLong(), count);
        QCOMPARE(cents(m.captured(2)), money);
    }

    // A sale of 李氏批发 with 2 taken off its line (the line's "优惠").
    void aSaleWithAReduction() {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), kCustomer);
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("10"),
                             QStringLiteral("3"));
        if (QTest::currentTestFailed())
            return;
        LatticeGrid *grid = roads::goodsGrid(form);
        QVERIFY(grid);
        roads::retypeCell(m_app.server(), grid, 0, QStringLiteral("sku_round"), QStringLiteral("2"));
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(roads::gridCells(grid).cell(0, QStringLiteral("sku_cart_total")), QStringLiteral("28"));
        m_sale = roads::postAndLeave(form);
        QVERIFY(!m_sale.isEmpty());
        const Json bill = roads::storedBill(m_app.server(), m_sale);
        QVERIFY(!QTest::currentTestFailed());
        LineFigures f;
        for (const Json &r : bill.value("rows", Json::array()))
            f.add(r);
        QCOMPARE(cents(f.amount), 2800);
        QCOMPARE(cents(f.reduction), 200);
    }

    // 销售 › 销售统计 with no box ticked: one row, the period's posted sales, whose 金额 is their
    // lines' deal amounts, 优惠 their reductions, 成本总额 what their goods cost them, 成本均价 that
    // over the quantity and 毛利 the amount less the cost.
    void salesTotalsAgreeWithTheBills() {
        QVERIFY(!m_sale.isEmpty());
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售统计"));
        BillTotalForm *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = selected<BillTotalForm>()), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.server().requestsTo(QStringLiteral("report/center/bill")).isEmpty(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(form)) && !roads::gridCells(grid).rows.isEmpty(), 15000);
        const auto [from, to] = periodOf(QStringLiteral("report/center/bill"));
        QVERIFY(from.isValid() && to.isValid());
        LineFigures want;
        QMap<QString, LineFigures> byCustomer;
        for (const Json &bill : roads::postedBills(m_app.server(), 4, from, to))
            for (const Json &r : bill.value("rows", Json::array())) {
                want.add(r);
                byCustomer[QString::fromStdString(bill.value("tp_name", std::string()))].add(r);
            }
        QVERIFY(want.reduction > 0);
        const roads::GridCells shown = roads::gridCells(grid);
        QCOMPARE(shown.rows.size(), 1);
        QCOMPARE(cents(shown.cell(0, QStringLiteral("qty"))), cents(want.qty));
        QCOMPARE(cents(shown.cell(0, QStringLiteral("cart_total"))), cents(want.amount));
        QCOMPARE(cents(shown.cell(0, QStringLiteral("sum_round"))), cents(want.reduction));
        QCOMPARE(cents(shown.cell(0, QStringLiteral("cost_total"))), cents(want.cost));
        QCOMPARE(cents(shown.cell(0, QStringLiteral("profit"))), cents(want.amount - want.cost));
        // The average cost as the firm's price digits show it (a cent either way from rounding twice).
        QVERIFY2(qAbs(cents(shown.cell(0, QStringLiteral("cost_price"))) - cents(want.cost / want.qty)) <= 1,
                 qPrintable(shown.cell(0, QStringLiteral("cost_price"))));

        // Totalled by customer: each row names its customer and holds its sales.
        QWidget *groups = roads::waitForName(QStringLiteral("billTotalGroups"), form);
        QVERIFY(groups);
        roads::clickText(QStringLiteral("客户"), groups);
        QTRY_VERIFY_WITH_TIMEOUT(m_app.server().requestsTo(QStringLiteral("report/center/bill")).last().queryValue(
                                     QStringLiteral("grp_tp")) == QStringLiteral("true"),
                                 15000);
        QVERIFY(roads::settle(m_app.server()));
        QTRY_COMPARE_WITH_TIMEOUT(roads::gridCells(roads::findGrid(form)).rows.size(), byCustomer.size(), 15000);
        const roads::GridCells perCustomer = roads::gridCells(roads::findGrid(form));
        for (int r = 0; r < perCustomer.rows.size(); ++r) {
            const QString name = perCustomer.cell(r, QStringLiteral("tp_name"));
            QVERIFY2(byCustomer.contains(name), qPrintable(perCustomer.rows.at(r).join(u'|')));
            QCOMPARE(cents(perCustomer.cell(r, QStringLiteral("cart_total"))), cents(byCustomer.value(name).amount));
            QCOMPARE(cents(perCustomer.cell(r, QStringLiteral("sum_round"))), cents(byCustomer.value(name).reduction));
        }
        // Unticked again, for the next opening.
        roads::clickText(QStringLiteral("客户"), groups);
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.server().requestsTo(QStringLiteral("report/center/bill")).last().queryValue(
                                     QStringLiteral("grp_tp")),
                                 15000);
        QVERIFY(roads::settle(m_app.server()));
    }

    // The customer's statement, opened from the customer's card in a new sale: the sale's 均价 is
    // its amount over its quantity.
    void statementPriceIsTheAverage() {
        QVERIFY(!m_sale.isEmpty());
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *sale = roads::shownGoodsBill(4);
        QVERIFY(sale);
        roads::pickPartner(m_app.server(), sale, QStringLiteral("李氏"), kCustomer);
        QVERIFY(roads::settle(m_app.server()));
        roads::click(roads::waitForName(QStringLiteral("partnerSummaryButton"), sale));
        StatementDetailForm *statement = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((statement = selected<StatementDetailForm>()), 15000);
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(statement)) &&
                                     roads::gridCells(grid).column(QStringLiteral("code")).contains(m_sale),
                                 15000);
        QVERIFY(roads::settle(m_app.server()));
        const roads::GridCells shown = roads::gridCells(roads::findGrid(statement));
        const int row = int(shown.column(QStringLiteral("code")).indexOf(m_sale));
        QVERIFY(row >= 0);
        QCOMPARE(cents(shown.cell(row, QStringLiteral("qty"))), 1000);
        QCOMPARE(cents(shown.cell(row, QStringLiteral("price"))), 280);
        QCOMPARE(cents(shown.cell(row, QStringLiteral("final_total"))),
                 cents(num(roads::storedBill(m_app.server(), m_sale), "final_total")));
    }

    // 销售 › 客户对账: a customer's "累计交易单" counts its trade bills, as its bill card does.
    void statementListCountsTrades() {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("客户对账"));
        StatementListForm *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = selected<StatementListForm>()), 15000);
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(list)) &&
                                     roads::gridCells(grid).column(QStringLiteral("name")).contains(kCustomer),
                                 15000);
        QVERIFY(roads::settle(m_app.server()));
        const roads::GridCells shown = roads::gridCells(roads::findGrid(list));
        for (const QString &name : {kCustomer, QStringLiteral("张记便利店")}) {
            const int row = int(shown.column(QStringLiteral("name")).indexOf(name));
            QVERIFY2(row >= 0, qPrintable(name));
            QCOMPARE(shown.cell(row, QStringLiteral("bill_count")).toLongLong(), storedTrades(name));
        }
    }

    // The receipt form's customer card counts the customer's trade bills, the sale just made
    // among them, and one more after another sale.
    void receiptCardFollowsTheSales() {
        const int before = receiptCardCount();
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(qint64(before), storedTrades(kCustomer));
        m_app.closeScreens();
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), kCustomer);
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("1"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!roads::postAndLeave(form).isEmpty());
        m_app.closeScreens();
        const int after = receiptCardCount();
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(after, before + 1);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadDayFigures)
#include "tst_road_day_figures.moc"

} // namespace tst_road_day_figures
