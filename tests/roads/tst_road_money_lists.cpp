// labels: integration gui
// The money bills and the partners' lists as the menu opens them, driven through the whole program
// against the stand-in with the demo firm: 资金 › 收款单 and 付款单 open the form of their own type
// and partner kind, the 单据 lists of each list that type's bills, the suppliers' statement list
// opens with its rows.
#include "forms/bill/bill_list_form.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/money_bill_form.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "forms/report/statement/statement_list_form.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QtTest>

namespace tst_road_money_lists {

using Json = nlohmann::ordered_json;

// The firm's default receipt account names an account the firm no longer has.

class TstRoadMoneyLists : public QObject {
    Q_OBJECT
    roads::App m_app;

    QString selectedTabText() const {
        const FormTabController &tabs = FormRoutes::formTabController();
        return tabs.selectedIndex() >= 0 ? tabs.tabs().at(tabs.selectedIndex()).text : QString();
    }

    // The partners of a kind the stand-in keeps (1 customers, 0 suppliers), by name.
    QStringList partnerNames(int kind) {
        QStringList names;
        for (const Json &p : roads::stored(m_app.server(), QStringLiteral("tp")))
            if (p.value("type", -1) == kind)
                names << QString::fromStdString(p.value("name", std::string()));
        return names;
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    // 资金 › 收款单 receives from a customer, 付款单 pays a supplier: the tab, the form's title and
    // its partner field say the same.
    void menuOpensItsOwnMoneyBill_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("customer");
        QTest::newRow("收款单") << "收款单" << qint64(14) << true;
        QTest::newRow("付款单") << "付款单" << qint64(13) << false;
    }
    void menuOpensItsOwnMoneyBill() {
        QFETCH(QString, entry);
        QFETCH(qint64, type);
        QFETCH(bool, customer);
        m_app.openFromMenu(QStringLiteral("资金"), entry);
        MoneyBillForm *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (form = qobject_cast<MoneyBillForm *>(FormRoutes::formTabController().selectedContent())) &&
                form->moneyGrid(),
            15000);
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(form->bm->typeId, BillType{type});
        QCOMPARE(selectedTabText(), entry);
        QTRY_COMPARE(roads::shownText(roads::findByName(QStringLiteral("billTypeName"), form)), entry);
        QCOMPARE(form->findChild<ComboCustomer *>() != nullptr, customer);
        QCOMPARE(form->findChild<ComboSupplier *>() != nullptr, !customer);
    }

    // 单据 › 收款单 lists the customers' receipts (SK-), 付款单 the suppliers' payments (FK-).
    void billListsHoldTheirType_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("kind");
        QTest::newRow("收款单") << "收款单" << "SK-" << 1;
        QTest::newRow("付款单") << "付款单" << "FK-" << 0;
    }
    void billListsHoldTheirType() {
        QFETCH(QString, entry);
        QFETCH(QString, prefix);
        QFETCH(int, kind);
        m_app.openFromMenu(QStringLiteral("单据"), entry);
        BillListForm *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = qobject_cast<BillListForm *>(FormRoutes::formTabController().selectedContent())),
                                 15000);
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(list)) && !roads::gridCells(grid).rows.isEmpty(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        const roads::GridCells cells = roads::gridCells(roads::findGrid(list));
        const QStringList partners = partnerNames(kind);
        for (int r = 0; r < cells.rows.size(); ++r) {
            QVERIFY2(cells.cell(r, QStringLiteral("code")).startsWith(prefix), qPrintable(cells.rows[r].join('|')));
            QVERIFY2(partners.contains(cells.cell(r, QStringLiteral("tp_name"))), qPrintable(cells.rows[r].join('|')));
        }
    }

    // Every row of a 单据 list names its bill's type in 类型 as the firm's table calls it, and a
    // draft's state reads as the table's state name with "已" before it, as every state does.
    void everyRowNamesItsType_data() {
        QTest::addColumn<QString>("entry");
        for (const char *entry : {"全部", "进货订单", "销售订单", "进货单", "收款单"})
            QTest::newRow(entry) << QString::fromUtf8(entry);
    }
    void everyRowNamesItsType() {
        QFETCH(QString, entry);
        m_app.openFromMenu(QStringLiteral("单据"), entry);
        BillListForm *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = qobject_cast<BillListForm *>(FormRoutes::formTabController().selectedContent())),
                                 15000);
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(list)) && !roads::gridCells(grid).rows.isEmpty(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        grid = roads::findGrid(list);
        const int shown = std::min<int>(int(roads::gridCells(grid).rows.size()), 12);
        const QStringList types = roads::drawnColumn(grid, QStringLiteral("type_id"), shown);
        const QStringList codes = roads::gridCells(grid).column(QStringLiteral("code"));
        for (int r = 0; r < shown; ++r) {
            const std::optional<Json> bill = [&]() -> std::optional<Json> {
                for (const Json &b : roads::stored(m_app.server(), QStringLiteral("bill_info")))
                    if (QString::fromStdString(b.value("code", std::string())) == codes.value(r))
                        return b;
                return std::nullopt;
            }();
            QVERIFY2(bill, qPrintable(codes.value(r)));
            const QString want = Firm::billTypeName(bill->value("type_id", qint64(0)));
            QVERIFY2(!want.isEmpty(), qPrintable(codes.value(r)));
            QVERIFY2(types.value(r).contains(want), qPrintable(codes.value(r) + QLatin1Char(' ') + types.value(r)));
            if (bill->value("status", -1) == 0 && bill->value("source", 0) != 2)
                QCOMPARE(roads::drawnCell(grid, r, QStringLiteral("status")), QStringLiteral("已草稿"));
        }
    }

    // 进货 › 供应商对账 lists the suppliers with their figures (the request names the partner
    // type the service knows, 0).
    void supplierStatementOpens() {
        m_app.server().clearRequests();
        m_app.openFromMenu(QStringLiteral("进货"), QStringLiteral("供应商对账"));
        StatementListForm *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (form = qobject_cast<StatementListForm *>(FormRoutes::formTabController().selectedContent())), 15000);
        QVERIFY(roads::settle(m_app.server()));
        const QStringList suppliers = partnerNames(0);
        QVERIFY(!suppliers.isEmpty());
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(form)) && !roads::gridCells(grid).rows.isEmpty(), 15000);
        const QStringList names = roads::gridCells(grid).column(QStringLiteral("name"));
        for (const QString &name : names)
            QVERIFY2(suppliers.contains(name), qPrintable(names.join(',')));
        QVERIFY2(names.contains(QStringLiteral("宏达食品厂")), qPrintable(names.join(',')));
        QVERIFY(roads::shownToast().isEmpty());
        for (const QString &path : {QStringLiteral("report/statement/list"), QStringLiteral("report/statement/list/sum")}) {
            const QList<standin::Request> sent = m_app.server().requestsTo(path);
            QVERIFY2(!sent.isEmpty(), qPrintable(path));
            QCOMPARE(sent.last().queryValue(QStringLiteral("tp_type")).value_or(QString()), QStringLiteral("0"));
            const Json answer = Json::parse(sent.last().answer.toStdString(), nullptr, false);
            QVERIFY2(answer.is_object() && answer.value("retCode", -1) == 0, sent.last().answer.constData());
        }
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadMoneyLists)
#include "tst_road_money_lists.moc"

} // namespace tst_road_money_lists
