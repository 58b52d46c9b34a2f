// labels: integration gui
// The statement window's search, driven through the whole program against the stand-in with the
// demo firm: a demo sale's bill window from the milk's stock detail (the dashboard's expiry
// block), the head's trade history opening the customer's statement window. A bill code typed
// key by key into the search's own input dialog leaves that bill's card alone in the statement.
#include "pages/bill/page/bill_info_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"

#include <QLineEdit>
#include <QtTest>

namespace tst_road_statement_search {

// The statement's bill cards on show and the texts of each.
QStringList shownCards(QWidget *statement) {
    QStringList cards;
    for (QWidget *w : statement->findChildren<QWidget *>())
        if (w->objectName().startsWith(QStringLiteral("statementBill")) && w->isVisible())
            cards << roads::shownTexts(w).join(QLatin1Char('|'));
    return cards;
}

class TstRoadStatementSearch : public QObject {
    Q_OBJECT
    roads::App m_app;

private Q_SLOTS:
    void initTestCase() {
        m_app.start();
    }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() { m_app.closeScreens(); }

    // Typed key by key and as a scanner's burst.
    void typedCodeFindsItsBill_data() { roads::typingWays(); }
    void typedCodeFindsItsBill() {
        QFETCH(bool, burst);
        // A demo sale of the milk that the expiry block warns of, from the milk's stock ledger.
        QString code;
        {
            StockQueryInfoPage *stock = roads::openStockDetailFromExpiryBlock(m_app.server());
            QVERIFY(stock);
            QTRY_VERIFY_WITH_TIMEOUT(!roads::ledgerCodes(stock).isEmpty(), 15000);
            code = roads::ledgerCodes(stock).first();
            m_app.closeScreens();
        }
        BillInfoPage *sale = roads::openBillFromLedger(m_app.server(), code);
        QVERIFY(sale);
        QPointer<DialogRoute> saleRoute = roads::topDialog();
        QWidget *history = roads::waitForName(QStringLiteral("history"), sale);
        QVERIFY(history);
        roads::click(history);
        QPointer<DialogRoute> statementRoute = roads::waitForDialog(15000, saleRoute);
        QVERIFY(statementRoute);
        QWidget *statement = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((statement = statementRoute->findChild<QWidget *>(QStringLiteral("StatementDetailPage"))),
                                 10000);
        // The customer has older bills too: the search has something to leave out.
        QTRY_VERIFY_WITH_TIMEOUT(shownCards(statement).size() >= 2, 15000);
        QVERIFY(roads::settle(m_app.server()));

        roads::click(roads::findByName(QStringLiteral("statementSearch"), statement));
        QPointer<DialogRoute> input = roads::waitForDialog(10000, statementRoute);
        QVERIFY(input);
        QWidget *field = roads::findByName(QStringLiteral("inputField"), input);
        QLineEdit *line = field ? field->findChild<QLineEdit *>() : nullptr;
        QVERIFY(line);
        QTRY_COMPARE(roads::focused(), line);
        if (burst)
            roads::burst(code);
        else
            roads::type(code);
        QTRY_COMPARE(line->text(), code);
        roads::press(Qt::Key_Return);
        QTRY_VERIFY(!input || roads::topDialog() == statementRoute.data());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QStringList cards = shownCards(statement);
                return cards.size() == 1 && cards.first().contains(code);
            }(),
            15000);
        // The service was asked with the text as typed.
        QVERIFY(roads::settle(m_app.server()));
        std::optional<QString> asked;
        for (const auto &r : m_app.server().requests())
            if (r.path == QLatin1String("report/statement/detail"))
                asked = r.queryValue(QStringLiteral("q"));
        QCOMPARE(asked, std::optional<QString>(code));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadStatementSearch)

#include "tst_road_statement_search.moc"

} // namespace tst_road_statement_search
