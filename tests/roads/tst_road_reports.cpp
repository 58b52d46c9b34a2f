// labels: integration gui
// The reports road, driven through the whole program by keys against the stand-in with the demo
// firm: two sales (the first typed with Tab, its row amount watched as it is typed), a purchase
// and a receipt; then the goods sales totals and the customer's statement, opened as a user
// opens them, show what the stored bills add up to; the sales and purchase totals by class show
// the firm's classes with what their bills add up to.
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/goods_bill_overlay.h"
#include "forms/bill/money_bill_form.h"
#include "nav/form_routes.h"
#include "forms/report/bill/bill_total_form.h"
#include "forms/report/goods/goods_total_class_form.h"
#include "forms/report/goods/goods_total_list_form.h"
#include "forms/report/statement/statement_detail_form.h"
#include "model/bill/bill_model.h"
#include "model/bill/goods_bill_overlay_model.h"
#include "road_bill_support.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QDateTime>
#include <QMap>
#include <QPushButton>
#include <QSysInfo>
#include <QtTest>

namespace tst_road_reports {

using Json = nlohmann::ordered_json;

const QString kCustomer = QStringLiteral("李氏批发");

qint64 cents(double v) { return qRound64(v * 100); }
qint64 cents(const QString &shown) {
    QString t = shown;
    t.remove(QLatin1Char(',')).remove(QStringLiteral("¥")).remove(QLatin1Char('+'));
    return qRound64(t.toDouble() * 100);
}

class TstRoadReports : public QObject {
    Q_OBJECT
    roads::App m_app;
    QStringList m_sales;
    QString m_purchase;

    Json storedBill(const QString &code) { return roads::storedBill(m_app.server(), code); }

    // The period of the last request to a report path, as the stand-in read it.
    std::pair<QDateTime, QDateTime> periodOf(const QString &path) {
        const QList<standin::Request> sent = m_app.server().requestsTo(path);
        if (sent.isEmpty())
            return {};
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
        return {QDateTime::fromString(sent.last().queryValue(QStringLiteral("start_time")).value_or(QString()), format),
                QDateTime::fromString(sent.last().queryValue(QStringLiteral("end_time")).value_or(QString()), format)};
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() { roads::setTyping(roads::Typing::paced); }

    // A sale typed with Tab: each row shows its amount as soon as its quantity and price are in,
    // before the bill is saved or loaded again.
    void rowAmountFollowsTyping_data() { roads::typingWays(); }
    void rowAmountFollowsTyping() {
        roads::useTyping();
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), kCustomer);
        LatticeGrid *grid = roads::goodsGrid(form);
        QVERIFY(grid);
        // The customer's pick leaves the keyboard in the goods grid, on the entry row's code.
        QTRY_VERIFY_WITH_TIMEOUT(grid == roads::focused() || grid->isAncestorOf(roads::focused()), 10000);
        QTRY_COMPARE(roads::currentField(grid), QStringLiteral("code"));
        QCOMPARE(roads::currentRow(grid), int(grid->stateManager().rows().size()) - 1);
        const struct {
            const char *code, *qty, *price, *amount;
        } lines[] = {{"G2001", "6", "3", "18"}, {"G2003", "4", "5", "20"}, {"G2002", "2", "4.5", "9"}};
        for (int i = 0; i < 3; ++i) {
            const int entry = int(grid->stateManager().rows().size()) - 1;
            QVERIFY(roads::settle(m_app.server(), 150));
            roads::clickCell(grid, entry, QStringLiteral("code"));
            QTRY_COMPARE(roads::currentField(grid), QStringLiteral("code"));
            const bool burst = roads::typing() == roads::Typing::burst;
            if (burst) {
                // The code, its Enter, the quantity and the Tab to the price in one go.
                roads::burst(QString::fromLatin1(lines[i].code) + u'\r' + QString::fromLatin1(lines[i].qty) + u'\t');
                QTRY_COMPARE_WITH_TIMEOUT(int(grid->stateManager().rows().size()), entry + 2, 15000);
                QTRY_COMPARE_WITH_TIMEOUT(roads::currentField(grid), QStringLiteral("sku_cart_price"), 15000);
            } else {
                roads::type(QString::fromLatin1(lines[i].code));
                QTRY_VERIFY_WITH_TIMEOUT(form->overlay() && !form->overlay()->model()->loading() &&
                                             form->overlay()->model()->searchText() == QLatin1String(lines[i].code) &&
                                             !form->overlay()->model()->goodsList().isEmpty(),
                                         15000);
                roads::press(Qt::Key_Down);
                QTRY_VERIFY_WITH_TIMEOUT(form->overlay() && form->overlay()->model()->selectedIndex() == 0, 10000);
                roads::press(Qt::Key_Return);
                QTRY_COMPARE_WITH_TIMEOUT(roads::currentField(grid), QStringLiteral("sku_qty"), 15000);
                QTRY_VERIFY_WITH_TIMEOUT(grid->stateManager().isEditing(), 10000);
                roads::type(QString::fromLatin1(lines[i].qty));
                // One Tab to the price (the key is handled once the form has looked at it),
                // typed over; Tab on.
                roads::press(Qt::Key_Tab);
                QTRY_COMPARE(roads::currentField(grid), QStringLiteral("sku_cart_price"));
            }
            QTRY_VERIFY(grid->stateManager().isEditing());
            roads::press(Qt::Key_A, Qt::ControlModifier);
            if (burst) {
                roads::burst(QString::fromLatin1(lines[i].price) + u'\t');
            } else {
                roads::type(QString::fromLatin1(lines[i].price));
                QTRY_COMPARE(roads::gridCells(grid).cell(entry, QStringLiteral("sku_cart_price")),
                             QString::fromLatin1(lines[i].price));
                roads::press(Qt::Key_Tab);
            }
            QTRY_VERIFY(roads::currentField(grid) != QLatin1String("sku_cart_price"));
            QTRY_COMPARE(roads::gridCells(grid).cell(entry, QStringLiteral("sku_cart_price")), QString::fromLatin1(lines[i].price));
            QTRY_COMPARE(roads::gridCells(grid).cell(entry, QStringLiteral("sku_qty")), QString::fromLatin1(lines[i].qty));
            QTRY_COMPARE(roads::gridCells(grid).cell(entry, QStringLiteral("sku_cart_total")),
                         QString::fromLatin1(lines[i].amount));
            if (grid->stateManager().isEditing())
                roads::press(Qt::Key_Escape);
        }
        QTRY_COMPARE(roads::billTotalShown(form), QStringLiteral("¥47"));
        const QString code = roads::postAndLeave(form);
        QVERIFY(!code.isEmpty());
        QCOMPARE(cents(storedBill(code).value("final_total", 0.0)), 4700);
        m_sales << code;
    }

    // The device record kept at sign-in names the system the program runs on.
    void deviceRecordNamesThisSystem() {
        const std::optional<Json> device = SpUtil::getObject(QStringLiteral("device"));
        QVERIFY(device);
        QCOMPARE(QString::fromStdString(device->value("manufacturer", std::string())), QSysInfo::productType());
        QCOMPARE(QString::fromStdString(device->value("osVer", std::string())), QSysInfo::productVersion());
    }

    // Road 9: after a second sale, a purchase and a receipt, the reports agree with the bills.
    void reportsAgreeWithTheBills_data() { roads::typingWays(); }
    void reportsAgreeWithTheBills() {
        roads::useTyping();
        QVERIFY(!m_sales.isEmpty());
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *sale = roads::shownGoodsBill(4);
        QVERIFY(sale);
        roads::pickPartner(m_app.server(), sale, QStringLiteral("李氏"), kCustomer);
        roads::typeGoodsLine(m_app.server(), sale, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("5"));
        const QString second = roads::postAndLeave(sale);
        QVERIFY(!second.isEmpty());
        m_sales << second;

        m_app.openFromMenu(QStringLiteral("进货"), QStringLiteral("进货单"));
        GoodsBillForm *purchase = roads::shownGoodsBill(1);
        QVERIFY(purchase);
        roads::pickPartner(m_app.server(), purchase, QStringLiteral("宏达"), QStringLiteral("宏达食品厂"));
        roads::typeGoodsLine(m_app.server(), purchase, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("10"));
        m_purchase = roads::postAndLeave(purchase);
        QVERIFY(!m_purchase.isEmpty());

        m_app.openFromMenu(QStringLiteral("资金"), QStringLiteral("收款单"));
        MoneyBillForm *receipt = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (receipt = qobject_cast<MoneyBillForm *>(FormRoutes::formTabController().selectedContent())) && receipt->moneyGrid(),
            15000);
        QVERIFY(roads::settle(m_app.server()));
        m_app.activate();
        roads::pickPartner(m_app.server(), receipt, QStringLiteral("李氏"), kCustomer);
        LatticeGrid *money = roads::findGrid(receipt->moneyGrid());
        QVERIFY(money);
        const int cash = int(roads::gridCells(money).column(QStringLiteral("name")).indexOf(QStringLiteral("现金")));
        QVERIFY(cash >= 0);
        // The amount typed into the cash row; the footer built again as it changes takes the
        // keyboard focus with it, so the post button is clicked.
        roads::clickCell(money, cash, QStringLiteral("money"));
        QTRY_COMPARE(roads::currentField(money), QStringLiteral("money"));
        // Typed while the partner's open bills still load: their answer leaves the keys here.
        roads::type(QStringLiteral("2"));
        QVERIFY(roads::settle(m_app.server()));
        roads::type(QStringLiteral("0"));
        QTRY_COMPARE(roads::gridCells(money).cell(cash, QStringLiteral("money")), QStringLiteral("20"));
        QVERIFY(roads::settle(m_app.server()));
        // Looked up now: the footer is built again as the amount changes.
        auto *postReceipt = qobject_cast<QPushButton *>(roads::waitForName(QStringLiteral("saveButton"), receipt));
        QVERIFY(postReceipt);
        roads::click(postReceipt);
        QStringList asked;
        QTRY_VERIFY(roads::topDialog());
        m_app.activate();
        QVERIFY2(roads::answerUntilSaved(&asked), qPrintable(asked.join('|') + roads::shownToast()));
        roads::chooseAfterSave(QStringLiteral("退出"));
        if (QTest::currentTestFailed())
            return;

        checkGoodsSales();
        if (QTest::currentTestFailed())
            return;
        checkSalesTotals();
        if (QTest::currentTestFailed())
            return;
        checkStatement();
    }

    // "销售分类统计" and "进货分类统计": one report asked for with its own total type, whose top
    // level is the firm's classes, each the sum of the period's posted bills of that kind over
    // the goods of the class and of the classes below it.
    void classReportsAddUpTheirBills_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("totalType");
        QTest::addColumn<qint64>("billType");
        QTest::newRow("sales") << QStringLiteral("销售") << QStringLiteral("销售分类统计") << QStringLiteral("销售") << qint64(4);
        QTest::newRow("purchases") << QStringLiteral("进货") << QStringLiteral("进货分类统计") << QStringLiteral("进货") << qint64(1);
    }
    void classReportsAddUpTheirBills() {
        QFETCH(QString, group);
        QFETCH(QString, entry);
        QFETCH(QString, totalType);
        QFETCH(qint64, billType);
        const QString path = QStringLiteral("report/goods_pur/class");
        const qsizetype before = m_app.server().requestsTo(path).size();
        m_app.openFromMenu(group, entry);
        GoodsTotalClassForm *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = qobject_cast<GoodsTotalClassForm *>(FormRoutes::formTabController().selectedContent())),
                                 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_app.server().requestsTo(path).size() > before, 15000);
        QVERIFY(roads::settle(m_app.server()));
        const standin::Request asked = m_app.server().requestsTo(path).last();
        QCOMPARE(asked.queryValue(QStringLiteral("total_type")), std::optional<QString>(totalType));
        QCOMPARE(asked.queryValue(QStringLiteral("class_id")), std::optional<QString>(QStringLiteral("0")));
        const auto [from, to] = periodOf(path);
        QVERIFY(from.isValid() && to.isValid());

        // What a level under a parent class shows, from the firm's class tree: for each goods
        // the class right under the parent on its way to the top, or the goods itself (its code
        // and name) when its class is the parent.
        QMap<qint64, Json> classes;
        for (const Json &c : roads::stored(m_app.server(), QStringLiteral("goods_class")))
            classes.insert(c.value("id", qint64(0)), c);
        const QList<Json> bills = roads::postedBills(m_app.server(), billType, from, to);
        const auto level = [&](qint64 parent) {
            QMap<QString, double> rows;
            for (const Json &bill : bills)
                for (const Json &r : bill["rows"]) {
                    const auto goods = roads::storedRow(m_app.server(), QStringLiteral("bill_goods"),
                                                        QString::number(r.value("goods_id", qint64(0))));
                    qint64 cls = goods ? goods->value("class_id", qint64(0)) : 0;
                    QString label;
                    if (cls == parent)
                        label = QString::fromStdString(r.value("goods_code", std::string()) + r.value("goods_name", std::string()));
                    for (int depth = 0; label.isEmpty() && classes.contains(cls) && depth < 64; ++depth) {
                        if (classes[cls].value("par_id", qint64(0)) == parent)
                            label = QString::fromStdString(classes[cls].value("name", std::string()));
                        cls = classes[cls].value("par_id", qint64(0));
                    }
                    if (!label.isEmpty())
                        rows[label] += r.value("total", r.value("cart_total", 0.0));
                }
            return rows;
        };
        const auto compareShown = [&](const QMap<QString, double> &want) {
            LatticeGrid *grid = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(form)) &&
                                         roads::gridCells(grid).column(QStringLiteral("name")).size() == want.size(),
                                     15000);
            const roads::GridCells shown = roads::gridCells(grid);
            QStringList names = shown.column(QStringLiteral("name"));
            std::sort(names.begin(), names.end());
            QCOMPARE(names, want.keys());
            for (int r = 0; r < shown.rows.size(); ++r) {
                const QString name = shown.cell(r, QStringLiteral("name"));
                QVERIFY2(cents(shown.cell(r, QStringLiteral("total"))) == cents(want.value(name)),
                         qPrintable(name + QLatin1Char(' ') + shown.cell(r, QStringLiteral("total")) + QLatin1Char(' ') +
                                    QString::number(want.value(name))));
            }
        };
        const QMap<QString, double> top = level(0);
        // The top classes, and a goods without a class (the milk the demo sold) at the top too.
        QVERIFY2(top.contains(QStringLiteral("日化")) && top.contains(QStringLiteral("食品")), qPrintable(QStringList(top.keys()).join('|')));
        compareShown(top);
        if (QTest::currentTestFailed())
            return;

        // A double-click on 食品 lists what lies under it: the class 饮料 and its own goods.
        LatticeGrid *grid = roads::findGrid(form);
        const int food = int(roads::gridCells(grid).column(QStringLiteral("name")).indexOf(QStringLiteral("食品")));
        LatticeColumnPtr nameColumn;
        for (const LatticeColumnPtr &c : grid->stateManager().columns())
            if (c && c->field == QLatin1String("name"))
                nameColumn = c;
        QVERIFY(nameColumn);
        const std::optional<QRectF> at = grid->cellRect(food, *nameColumn);
        QVERIFY(at);
        const qsizetype asks = m_app.server().requestsTo(path).size();
        // A click, then the second press as a double-click, the way the window system sends them.
        QTest::qWait(LatticeGrid::kDoubleTapMs + 50); // apart from the earlier press
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, at->center().toPoint());
        QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, at->center().toPoint());
        QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, at->center().toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(m_app.server().requestsTo(path).size() > asks, 15000);
        QVERIFY(roads::settle(m_app.server()));
        const standin::Request below = m_app.server().requestsTo(path).last();
        QCOMPARE(below.queryValue(QStringLiteral("total_type")), std::optional<QString>(totalType));
        QCOMPARE(below.queryValue(QStringLiteral("class_id")), std::optional<QString>(QStringLiteral("8")));
        const QMap<QString, double> under = level(8);
        QVERIFY2(under.contains(QStringLiteral("饮料")) && under.size() > 1, qPrintable(QStringList(under.keys()).join('|')));
        compareShown(under);
    }

private:
    // "销售货品统计": G2001's row is the sum of its lines on the period's posted sales.
    void checkGoodsSales() {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售货品统计"));
        GoodsTotalListForm *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = qobject_cast<GoodsTotalListForm *>(FormRoutes::formTabController().selectedContent())),
                                 15000);
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(form)) &&
                                     roads::gridCells(grid).column(QStringLiteral("code")).contains(QStringLiteral("G2001")),
                                 15000);
        QVERIFY(roads::settle(m_app.server()));
        const auto [from, to] = periodOf(QStringLiteral("report/goods_sale/list"));
        QVERIFY(from.isValid() && to.isValid());
        const qint64 goodsId = roads::storedWhere(m_app.server(), QStringLiteral("bill_goods"), QStringLiteral("code"),
                                                  QStringLiteral("G2001"))
                                   .first()
                                   .value("id", qint64(0));
        double qty = 0, amount = 0;
        for (const Json &bill : roads::postedBills(m_app.server(), 4, from, to)) {
            for (const Json &r : bill["rows"])
                if (r.value("goods_id", qint64(0)) == goodsId) {
                    qty += r.value("qty", 0.0);
                    amount += r.value("total", r.value("cart_total", 0.0));
                }
        }
        const roads::GridCells shown = roads::gridCells(roads::findGrid(form));
        const int row = int(shown.column(QStringLiteral("code")).indexOf(QStringLiteral("G2001")));
        QCOMPARE(cents(shown.cell(row, QStringLiteral("qty"))), cents(qty));
        QCOMPARE(cents(shown.cell(row, QStringLiteral("total"))), cents(amount));
    }

    // "销售统计" totalled by customer (its "客户" box ticked): one row per customer, each the sum
    // of the lines of the period's posted sales to it.
    void checkSalesTotals() {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售统计"));
        BillTotalForm *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = qobject_cast<BillTotalForm *>(FormRoutes::formTabController().selectedContent())),
                                 15000);
        QWidget *groups = roads::waitForName(QStringLiteral("billTotalGroups"), form);
        QVERIFY(groups);
        QVERIFY(roads::settle(m_app.server()));
        roads::clickText(QStringLiteral("客户"), groups);
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.server().requestsTo(QStringLiteral("report/center/bill")).isEmpty() &&
                                     m_app.server().requestsTo(QStringLiteral("report/center/bill")).last().queryValue(
                                         QStringLiteral("grp_tp")) == QStringLiteral("true"),
                                 15000);
        QVERIFY(roads::settle(m_app.server()));
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(form)) &&
                                     roads::gridCells(grid).column(QStringLiteral("tp_name")).contains(kCustomer),
                                 15000);
        const auto [from, to] = periodOf(QStringLiteral("report/center/bill"));
        QVERIFY(from.isValid() && to.isValid());
        QMap<QString, double> byCustomer;
        for (const Json &bill : roads::postedBills(m_app.server(), 4, from, to)) {
            double total = 0;
            for (const Json &r : bill["rows"])
                total += r.value("total", r.value("cart_total", 0.0));
            byCustomer[QString::fromStdString(bill.value("tp_name", std::string()))] += total;
        }
        const roads::GridCells shown = roads::gridCells(grid);
        QCOMPARE(shown.column(QStringLiteral("tp_name")).size(), byCustomer.size());
        for (int r = 0; r < shown.rows.size(); ++r) {
            const QString name = shown.cell(r, QStringLiteral("tp_name"));
            QVERIFY2(byCustomer.contains(name), qPrintable(name));
            QCOMPARE(cents(shown.cell(r, QStringLiteral("cart_total"))), cents(byCustomer.value(name)));
        }
    }

    // The customer's statement, opened from the customer's summary in a new sale: each sale's
    // amount, and a closing debt that is the customer's stored debt.
    void checkStatement() {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *sale = roads::shownGoodsBill(4);
        QVERIFY(sale);
        roads::pickPartner(m_app.server(), sale, QStringLiteral("李氏"), kCustomer);
        QVERIFY(roads::settle(m_app.server()));
        roads::click(roads::waitForName(QStringLiteral("partnerSummaryButton"), sale));
        StatementDetailForm *statement = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (statement = qobject_cast<StatementDetailForm *>(FormRoutes::formTabController().selectedContent())), 15000);
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(statement)) &&
                                     roads::gridCells(grid).column(QStringLiteral("code")).contains(m_sales.last()),
                                 15000);
        QVERIFY(roads::settle(m_app.server()));
        const roads::GridCells shown = roads::gridCells(roads::findGrid(statement));
        for (const QString &code : std::as_const(m_sales)) {
            const int row = int(shown.column(QStringLiteral("code")).indexOf(code));
            QVERIFY2(row >= 0, qPrintable(code));
            QCOMPARE(cents(shown.cell(row, QStringLiteral("final_total"))), cents(storedBill(code).value("final_total", 0.0)));
        }
        const Json customer = roads::storedWhere(m_app.server(), QStringLiteral("tp"), QStringLiteral("name"), kCustomer).first();
        const QStringList figures = statement->figureTexts();
        QVERIFY2(figures.value(4).endsWith(roundToCurrency(customer.value("debt", 0.0))), qPrintable(figures.join('|')));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadReports)
#include "tst_road_reports.moc"

} // namespace tst_road_reports
