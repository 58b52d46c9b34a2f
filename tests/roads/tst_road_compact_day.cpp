// labels: integration gui
// timeout: 1200
// A compact day after the sign-in, the program started as main starts it with "--compact" on the
// demo firm: a saved sale opened from the bill tab's list and printed from its bill page (the
// receipt to a Bluetooth printer fake, this machine has none, its bytes
// receipt equal to the golden file; then a label job), a report page of the stock, customer,
// finance and staff families opened from the home navigator showing the rows the service
// answered (the goods totals follow the purchase in tst_road_compact_trade), and the settings and
// staff pages opened from the drawer and saved unchanged.
#include "fake_bluetooth_printer.h"
#include "model/bill/bill_page_actions.h"
#include "model/bill/bill_page_controller.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "model/print/print_jobs.h"
#include "model/print/printer_bytes.h"
#include "pages/bill/info/bill_action_bar.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/home/home_navigator.h"
#include "pages/home/home_report_page.h"
#include "nav/page_routes.h"
#include "pages/print/print_bill_page.h"
#include "pages/print/print_label_page.h"
#include "pages/print/print_scan_page.h"
#include "platform/barcode_scanner_service.h"
#include "platform/services.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/dialog/dialog_route.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTabBar>
#include <QtTest>

namespace tst_road_compact_day {

using Json = nlohmann::ordered_json;

namespace {
class NoCameraScanner : public BarcodeScannerService {
public:
    bool available() const override { return false; }
    void start() override {}
    void pause() override {}
    void resume() override {}
    void stop() override {}
};

const BluetoothPrinterDevice kPrinter{QStringLiteral("BT-58"), QStringLiteral("00:11:22:33:44:58"), 3};

template <class Page> Page *waitForScreen(roads::App &app, int timeoutMs = 15000) {
    Page *page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = qobject_cast<Page *>(app.screen())) && page->isVisible(); }, timeoutMs))
        return nullptr;
    return page;
}

// The list rows an answer holds: "data" as a list, or the first list inside it.
QList<Json> answeredRows(const standin::Request &r) {
    const Json a = Json::parse(r.answer.constData(), nullptr, false);
    if (!a.is_object())
        return {};
    const Json data = a.value("data", Json());
    const auto rowsOf = [](const Json &list) {
        QList<Json> out;
        for (const Json &row : list)
            if (row.is_object())
                out << row;
        return out;
    };
    if (data.is_array())
        return rowsOf(data);
    if (data.is_object())
        for (const char *key : {"list", "rows", "data", "records"})
            if (data.contains(key) && data[key].is_array())
                return rowsOf(data[key]);
    return {};
}

// The fields of a stored record that differ, "key: before -> after".
QString changedFields(const Json &before, const Json &after) {
    QStringList out;
    if (before.is_object())
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!after.contains(it.key()) || after[it.key()] != it.value())
                out << QString::fromStdString(it.key() + ": " + it.value().dump() + " -> " +
                                              (after.contains(it.key()) ? after[it.key()].dump() : std::string("absent")));
    if (after.is_object())
        for (auto it = after.begin(); it != after.end(); ++it)
            if (!before.contains(it.key()))
                out << QString::fromStdString(it.key() + ": absent -> " + it.value().dump());
    return out.join(QStringLiteral("; "));
}

// The name a report row is shown by.
QString rowName(const Json &row, const QStringList &keys) {
    for (const QString &k : keys)
        if (const auto it = row.find(k.toStdString()); it != row.end() && it->is_string() && !it->get<std::string>().empty())
            return QString::fromStdString(it->get<std::string>());
    return QString();
}
} // namespace

class TstRoadCompactDay : public QObject {
    Q_OBJECT
    std::unique_ptr<roads::App> m_app;
    std::shared_ptr<testenv::FakeBluetoothPrinter> m_printer;

    HomeNavigator *home() const { return roads::compactHome(*m_app); }

    // Back to the page under the top one by the top page's back arrow, as the user leaves it.
    void leave(QWidget *page) {
        QPointer<QWidget> top(page);
        QVERIFY(top);
        QWidget *back = nullptr;
        for (QWidget *b : top->findChildren<QWidget *>(QStringLiteral("backButton")))
            if (b->isVisible())
                back = b;
        if (back)
            roads::click(back);
        else
            Routes::inst().back();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->screen() != top.data(), 10000);
    }

    // On the scan page: the search, the fake's device found, "连接", the fake's connection; the
    // page goes with the printer current.
    void connectPrinter() {
        PrintScanPage *scan = waitForScreen<PrintScanPage>(*m_app);
        QVERIFY2(scan, "no printer scan page");
        QPointer<PrintScanPage> shown(scan);
        roads::click(roads::waitForName(QStringLiteral("searchBluetooth"), scan));
        QTRY_VERIFY_WITH_TIMEOUT(m_printer->scanStarts > 0, 10000);
        m_printer->found({kPrinter});
        roads::click(roads::waitForName(QStringLiteral("connectDevice"), scan));
        QTRY_VERIFY_WITH_TIMEOUT(!m_printer->connectRequests.isEmpty(), 10000);
        QCOMPARE(m_printer->connectRequests.last(), kPrinter);
        m_printer->setConnected(true);
        QTRY_VERIFY_WITH_TIMEOUT(!shown || m_app->screen() != shown.data(), 10000);
    }

    // The bill tab's list, scrolled down page by page until the row of the bill shows; tapped.
    BillInfoPage *openFromBillTab(const QString &code) {
        QPointer<HomeNavigator> nav = home();
        if (!nav)
            return nullptr;
        roads::click(nav->tabButtons()[1]);
        QWidget *list = nav->page(1);
        if (!QTest::qWaitFor([&] { return list->isVisible(); }, 10000))
            return nullptr;
        roads::settle(m_app->server());
        QWidget *row = nullptr;
        for (int turn = 0; turn < 15 && !row; ++turn) {
            for (QWidget *r : list->findChildren<QWidget *>(QStringLiteral("billRow")))
                if (r->isVisible())
                    if (QWidget *c = roads::findByName(QStringLiteral("rowCode"), r); c && roads::shownText(c) == code)
                        row = r;
            if (row)
                break;
            // Further down the list loads its next page.
            for (QScrollArea *area : list->findChildren<QScrollArea *>())
                if (area->isVisible())
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            roads::settle(m_app->server());
        }
        if (!row)
            return nullptr;
        if (auto *area = qobject_cast<QScrollArea *>(row->parentWidget() ? row->parentWidget()->parentWidget() : nullptr))
            area->ensureWidgetVisible(row);
        roads::click(row);
        BillInfoPage *page = waitForScreen<BillInfoPage>(*m_app);
        return page;
    }

private Q_SLOTS:
    void initTestCase() {
        roads::startCompact(m_app, false);
        m_printer = std::make_shared<testenv::FakeBluetoothPrinter>();
        PlatformServices::instance().registerService(m_printer);
        PlatformServices::instance().registerService(std::make_shared<NoCameraScanner>());
        printjob::pauseHook = [](int) -> QCoro::Task<void> { co_return; };
        m_app->compactSignIn(roads::kDemoAccount, roads::kDemoPassword);
        QVERIFY(home());
    }
    void cleanupTestCase() {
        printjob::pauseHook = nullptr;
        m_app.reset();
    }
    void cleanup() {
        if (m_app)
            m_app->closeScreens();
    }

    // The sale XS-9001 from the bill tab; its bill page's "打印": the print page on the 80 mm
    // receipt, the printer chosen on the scan page, "立即打印" sends the receipt whose bytes equal
    // the golden file; then "更多" › "打印标签" sends a label job.
    void printFromTheBillPage() {
        QPointer<BillInfoPage> bill = openFromBillTab(QStringLiteral("XS-9001"));
        QVERIFY2(bill, "the bill tab lists no XS-9001 that opens");
        QTRY_VERIFY_WITH_TIMEOUT(bill->controller()->bm->id == 9001, 15000);
        QVERIFY(roads::settle(m_app->server()));

        roads::clickBillBar(bill, BillPageActions::BarButton::Print);
        PrintBillPage *print = waitForScreen<PrintBillPage>(*m_app);
        QVERIFY2(print, "打印 opened no print page");
        QTabBar *tabs = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((tabs = print->findChild<QTabBar *>()) && tabs->count() >= 2, 15000);
        int receipt = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("80mm\n80mm销售小票"))
                receipt = i;
        QVERIFY2(receipt >= 0, "no 80 mm template tab");
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(receipt).center());
        QTRY_VERIFY_WITH_TIMEOUT(print->model()->currentTemplate() &&
                                     print->model()->currentTemplate()->name == QStringLiteral("80mm销售小票"),
                                 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!print->model()->previews().isEmpty(), 15000);
        QVERIFY(roads::settle(m_app->server()));

        QTRY_COMPARE_WITH_TIMEOUT(print->printButton()->text(), QStringLiteral("选择\n打印机"), 15000);
        roads::click(print->printButton());
        connectPrinter();
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(m_app->screen(), static_cast<QWidget *>(print));
        QTRY_COMPARE_WITH_TIMEOUT(print->printButton()->text(), QStringLiteral("立即\n打印"), 15000);
        roads::click(print->printButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_printer->jobs.size(), 1, 20000);
        const testenv::FakeBluetoothPrinter::Job job = m_printer->jobs.first();
        QCOMPARE(job.kind, QStringLiteral("receipt"));
        const PrinterBytes bytes = encodeReceiptJob(job.config, job.lines);
        QVERIFY2(bytes.ok(), qPrintable(bytes.error));
        // The firm's 80 mm receipt: the firm, the code, each goods and the deal total.
        const QString text = roads::receiptText(bytes.bytes);
        for (const char *shown : {"测试商贸", "单号：XS-9001", "大米", "牛奶", "合计：290.5"})
            QVERIFY2(text.contains(QString::fromUtf8(shown)), qPrintable(QString::fromUtf8(shown) + QStringLiteral(" is not printed:\n") + text));
        QVERIFY2(roads::matchesGolden(QStringLiteral("compact_receipt.bin"), roads::withoutPrintTime(bytes.bytes)), qPrintable(text));
        QTRY_VERIFY_WITH_TIMEOUT(!m_app->server().requestsTo(QStringLiteral("bill/action/log")).isEmpty(), 10000);
        QCOMPARE(m_app->server().requestsTo(QStringLiteral("bill/action/log")).last().json().value("bill_id", qint64(0)),
                 qint64(9001));
        QVERIFY(roads::settle(m_app->server()));

        // Back on the bill page: "更多" › "打印标签", the label page on the bill's goods.
        leave(print);
        QTRY_COMPARE_WITH_TIMEOUT(m_app->screen(), static_cast<QWidget *>(bill.data()), 10000);
        roads::clickBillBar(bill, BillPageActions::BarButton::More);
        roads::clickText(QStringLiteral("打印标签"));
        PrintLabelPage *labels = waitForScreen<PrintLabelPage>(*m_app);
        QVERIFY2(labels, "打印标签 opened no label page");
        QTRY_VERIFY_WITH_TIMEOUT(labels->cardCount() > 0, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(labels->printButton() && labels->printButton()->isEnabled(), 15000);
        QVERIFY(roads::settle(m_app->server()));
        QTRY_VERIFY_WITH_TIMEOUT(!m_printer->printerConnected(), 10000);
        roads::click(labels->printButton());
        connectPrinter();
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(m_printer->jobs.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(labels->printButton()->isEnabled(), 10000);
        roads::click(labels->printButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_printer->jobs.size(), 2, 20000);
        const testenv::FakeBluetoothPrinter::Job label = m_printer->jobs.last();
        QCOMPARE(label.kind, QStringLiteral("label"));
        QString labelText;
        for (const Json &line : label.lines)
            labelText += QString::fromStdString(line.dump()) + u'\n';
        for (const char *shown : {"大米", "牛奶"})
            QVERIFY2(labelText.contains(QString::fromUtf8(shown)), qPrintable(labelText));
    }

    // From the statistics tab, one report of each family: the page shows every row of the
    // service's answer, in its order, by its name.
    void reportOfEachFamily_data() {
        QTest::addColumn<QString>("tap");  // a card or module row of the statistics page
        QTest::addColumn<QString>("page"); // the page it opens
        QTest::addColumn<QString>("path"); // the list it asks for
        QTest::addColumn<QStringList>("nameKeys");
        QTest::addColumn<bool>("ordered"); // in the answer's order (the trend table is newest first)
        QTest::newRow("stock") << "amountCard2" << "StockQueryPage" << "report/stock/list" << QStringList{"name"} << true;
        QTest::newRow("customer") << "module311" << "CustomerTrendPage" << "home/block/cust_trend" << QStringList{"date"} << false;
        QTest::newRow("finance") << "amountCard1" << "FinanceCashPage" << "report/cash/account"
                                 << QStringList{"subject_name", "shop_name"} << true;
        QTest::newRow("staff") << "module309" << "PerformancePage" << "report/performance/list" << QStringList{"name"} << true;
    }
    void reportOfEachFamily() {
        QFETCH(QString, tap);
        QFETCH(QString, page);
        QFETCH(QString, path);
        QFETCH(QStringList, nameKeys);
        QFETCH(bool, ordered);
        QPointer<HomeNavigator> nav = home();
        QVERIFY(nav);
        roads::click(nav->tabButtons()[3]);
        auto *report = qobject_cast<HomeReportPage *>(nav->page(3));
        QVERIFY(report);
        QTRY_VERIFY(report->isVisible());
        QVERIFY(roads::settle(m_app->server()));
        QWidget *target = roads::waitForName(tap, report);
        QVERIFY2(target, qPrintable(tap + " is not on the statistics page"));
        if (auto *area = report->findChild<QScrollArea *>())
            area->ensureWidgetVisible(target);
        const qsizetype before = m_app->server().requests().size();
        QTRY_VERIFY(target->isVisible());
        // A module row is pressed on its button; a card is the button.
        if (auto *row = qobject_cast<ModuleHorzIcon *>(target); row && row->button())
            target = row->button();
        roads::click(target);
        QPointer<QWidget> shown;
        QTRY_VERIFY2_WITH_TIMEOUT((shown = m_app->screen()) && shown->objectName() == page,
                                  qPrintable(page + " did not open; on top: " + (m_app->screen() ? m_app->screen()->objectName() : QString()) +
                                             " " + roads::shownToast()),
                                  15000);
        QVERIFY(roads::settle(m_app->server()));
        // The latest list answered for the page.
        QList<Json> rows;
        QStringList asked;
        const QList<standin::Request> all = m_app->server().requests();
        for (qsizetype i = before; i < all.size(); ++i) {
            asked << all[i].path;
            if (all[i].method == QLatin1String("GET") && all[i].path == path)
                rows = answeredRows(all[i]);
        }
        QVERIFY2(!rows.isEmpty(), qPrintable(page + " got no rows from " + path + "; asked: " + asked.join(QLatin1Char(' '))));
        const QString texts = roads::shownTexts(shown).join(QLatin1Char('\n'));
        qsizetype at = 0;
        for (const Json &row : rows) {
            const QString name = rowName(row, nameKeys);
            QVERIFY2(!name.isEmpty(), row.dump().c_str());
            const qsizetype found = texts.indexOf(name, ordered ? at : 0);
            QVERIFY2(found >= 0, qPrintable(page + " does not show " + name + (ordered ? " after the rows before it" : "") + ":\n" + texts));
            if (ordered)
                at = found + name.size();
        }
        leave(shown);
        QTRY_VERIFY(home());
    }

    // The drawer's "系统设置" saved as it opened, and "员工管理" › a staff member saved as it
    // opened: the stored settings and staff records stay as they were.
    void settingsAndStaffSavedUnchanged() {
        QPointer<HomeNavigator> nav = home();
        QVERIFY(nav);
        const auto openDrawerEntry = [&](const QString &key) {
            roads::click(nav->tabButtons()[0]);
            QWidget *drawerButton = roads::findByName(QStringLiteral("drawerButton"), nav);
            QVERIFY(drawerButton);
            roads::click(drawerButton);
            QTRY_VERIFY(nav->drawerOpen());
            QTest::qWait(350); // the drawer's slide; it draws its entries again on opening
            QWidget *entry = nullptr;
            QTRY_VERIFY2((entry = roads::findByName(key, nav->drawer())) && entry->isVisible(), qPrintable(key));
            roads::click(entry);
        };
        const QList<Json> settingsBefore = roads::stored(m_app->server(), QStringLiteral("system_config"));
        openDrawerEntry(QStringLiteral("SysConfigPage"));
        QVERIFY(!QTest::currentTestFailed());
        QPointer<QWidget> settings;
        QTRY_VERIFY_WITH_TIMEOUT((settings = m_app->screen()) && settings->objectName() == QLatin1String("SysConfigPage"), 15000);
        QVERIFY(roads::settle(m_app->server()));
        const qsizetype sentBefore = roads::sentBodies(m_app->server(), QStringLiteral("other/config/system")).size();
        roads::click(roads::findByName(QStringLiteral("saveButton"), settings));
        DialogRoute *ask = roads::waitForDialog(10000);
        QVERIFY2(ask, qPrintable(roads::shownToast()));
        QVERIFY(roads::shownTexts(ask).join(QLatin1Char(' ')).contains(QStringLiteral("确认保存当前配置吗？")));
        roads::answerDialog(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(roads::sentBodies(m_app->server(), QStringLiteral("other/config/system")).size(), sentBefore + 1,
                                  15000);
        QTRY_VERIFY_WITH_TIMEOUT(!settings, 15000);
        QVERIFY(roads::settle(m_app->server()));
        QTRY_VERIFY_WITH_TIMEOUT((nav = home()), 15000);
        // The demo's stored settings name no default partner while its bill defaults answer one;
        // the page shows those and an unchanged save stores what it shows, nothing else.
        QList<Json> settingsExpected = settingsBefore;
        for (Json &c : settingsExpected) {
            if (c.value("default_cust_id", Json()).is_null() && Firm::defaultCustomer && Firm::defaultCustomer->id)
                c["default_cust_id"] = *Firm::defaultCustomer->id;
            if (c.value("default_spl_id", Json()).is_null() && Firm::defaultSupplier && Firm::defaultSupplier->id)
                c["default_spl_id"] = *Firm::defaultSupplier->id;
        }
        const QList<Json> settingsAfter = roads::stored(m_app->server(), QStringLiteral("system_config"));
        QVERIFY2(settingsAfter == settingsExpected, qPrintable(changedFields(settingsExpected.value(0), settingsAfter.value(0))));

        const QList<Json> staffBefore = roads::stored(m_app->server(), QStringLiteral("owner"));
        QVERIFY(!staffBefore.isEmpty());
        openDrawerEntry(QStringLiteral("OwnerListPage"));
        QVERIFY(!QTest::currentTestFailed());
        QPointer<QWidget> list;
        QTRY_VERIFY_WITH_TIMEOUT((list = m_app->screen()) && list->objectName() == QLatin1String("OwnerListPage"), 15000);
        QVERIFY(roads::settle(m_app->server()));
        const QString name = QString::fromStdString(staffBefore.last().value("name", std::string()));
        QWidget *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            for (QWidget *n : list->findChildren<QWidget *>(QStringLiteral("name")))
                if (n->isVisible() && roads::shownText(n) == name)
                    return (row = n) != nullptr;
            return false;
        }(), 15000);
        roads::click(row);
        QPointer<QWidget> info;
        QTRY_VERIFY_WITH_TIMEOUT((info = m_app->screen()) && info->objectName() == QLatin1String("OwnerInfoPage"), 15000);
        QVERIFY(roads::settle(m_app->server()));
        const qsizetype staffSent = roads::sentBodies(m_app->server(), QStringLiteral("base/owner/list")).size();
        QWidget *save = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((save = roads::findByName(QStringLiteral("saveButton"), info)) && save->isEnabled(), 15000);
        roads::click(save);
        for (int i = 0; i < 3 && roads::sentBodies(m_app->server(), QStringLiteral("base/owner/list")).size() == staffSent; ++i)
            if (roads::waitForDialog(3000))
                roads::answerDialog(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(roads::sentBodies(m_app->server(), QStringLiteral("base/owner/list")).size() > staffSent, 15000);
        QVERIFY(roads::settle(m_app->server()));
        const QList<Json> staffAfter = roads::stored(m_app->server(), QStringLiteral("owner"));
        QCOMPARE(staffAfter.size(), staffBefore.size());
        for (qsizetype i = 0; i < staffBefore.size(); ++i)
            QVERIFY2(staffAfter[i] == staffBefore[i], qPrintable(changedFields(staffBefore[i], staffAfter[i])));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadCompactDay)

#include "tst_road_compact_day.moc"

} // namespace tst_road_compact_day
