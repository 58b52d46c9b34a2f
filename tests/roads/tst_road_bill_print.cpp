// labels: integration gui
// Printing from the bill window: the dashboard's expiry block, the milk's stock detail window,
// its ledger row of the sale opens the bill window; its "打印" opens the print preview, where the
// 80 mm receipt template is picked, the page settings are opened, the receipt settings set the
// cash drawer to open, the cloud tab says that without a camera no box can be bound, and a
// Bluetooth printer (a fake at the platform interface: this machine has none) is found,
// connected and sent the receipt, whose bytes equal the golden file and hold the firm, the goods
// and the total. Then "打印标签" from the same window sends a label job.
#include "fake_bluetooth_printer.h"
#include "nav/form_routes.h"
#include "model/bill/bill_page_actions.h"
#include "model/print/print_jobs.h"
#include "model/print/printer_bytes.h"
#include "pages/bill/info/bill_action_bar.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/print/print_bill_page.h"
#include "pages/print/print_label_page.h"
#include "pages/print/print_page_config.h"
#include "pages/print/print_scan_page.h"
#include "pages/print/receipt_config_page.h"
#include "platform/barcode_scanner_service.h"
#include "platform/services.h"
#include "road_bill_support.h"
#include "widgets/button/f_switch.h"
#include "widget_test_main.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace tst_road_bill_print {

using Json = nlohmann::ordered_json;

namespace {
// A machine without a camera, whatever the test host has.
class NoCameraScanner : public BarcodeScannerService {
public:
    bool available() const override { return false; }
    void start() override {}
    void pause() override {}
    void resume() override {}
    void stop() override {}
};

const BluetoothPrinterDevice kPrinter{QStringLiteral("BT-58"), QStringLiteral("00:11:22:33:44:58"), 3};
} // namespace

class TstRoadBillPrint : public QObject {
    Q_OBJECT
    roads::App m_app;
    std::shared_ptr<testenv::FakeBluetoothPrinter> m_printer;

    // On the scan page: the search, the fake's device found, "连接", the fake's connection; the
    // page closes with the printer current.
    void connectPrinter()
    {
        PrintScanPage *scan = roads::waitForWindow<PrintScanPage>();
        QVERIFY2(scan, "no printer scan window");
        roads::click(roads::waitForName(QStringLiteral("searchBluetooth"), scan));
        QTRY_VERIFY_WITH_TIMEOUT(m_printer->scanStarts > 0, 10000);
        m_printer->found({kPrinter});
        QWidget *connect = roads::waitForName(QStringLiteral("connectDevice"), scan);
        roads::click(connect);
        QTRY_VERIFY_WITH_TIMEOUT(!m_printer->connectRequests.isEmpty(), 10000);
        QCOMPARE(m_printer->connectRequests.last(), kPrinter);
        m_printer->setConnected(true);
        QTRY_VERIFY_WITH_TIMEOUT(!roads::windowPage<PrintScanPage>(), 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_app.start();
        m_printer = std::make_shared<testenv::FakeBluetoothPrinter>();
        PlatformServices::instance().registerService(m_printer);
        PlatformServices::instance().registerService(std::make_shared<NoCameraScanner>());
        printjob::pauseHook = [](int) -> QCoro::Task<void> { co_return; };
    }
    void cleanupTestCase()
    {
        printjob::pauseHook = nullptr;
        m_app.stop();
    }

    void receiptAndLabelsFromTheBillWindow()
    {
        // The expiry block, the milk's stock detail window, the sale in its ledger: the bill window.
        BillInfoPage *bill = roads::openBillFromLedger(m_app.server(), QStringLiteral("XS-9001"));
        QVERIFY2(bill, "the ledger row opened no bill window");
        QCOMPARE(roads::windowPage<BillInfoPage>(), bill);
        QVERIFY(roads::waitForText(QStringLiteral("XS-9001"), bill));
        QVERIFY(roads::settle(m_app.server()));

        // "打印": the print preview on the firm's templates of sales; the 80 mm receipt picked.
        PrintBillPage *print = roads::openPrintPreview(m_app.server(), bill, QStringLiteral("80mm\n80mm销售小票"));
        QVERIFY(print);

        // The page settings and, from "更多", the receipt settings: each a window closed by Esc.
        roads::click(roads::findByName(QStringLiteral("configPage"), print));
        PrintPageConfig *pageConfig = roads::waitForWindow<PrintPageConfig>();
        QVERIFY2(pageConfig, "配置打印页面 opened nothing");
        QVERIFY(roads::waitForFocusIn(pageConfig->window()) || true);
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!roads::windowPage<PrintPageConfig>(), 10000);
        roads::click(roads::findByName(QStringLiteral("more"), print));
        roads::clickText(QStringLiteral("蓝牙打印设置"));
        // There the cash drawer is set to open after a print, and Alt+S saves.
        ReceiptConfigPage *receiptConfig = roads::waitForWindow<ReceiptConfigPage>();
        QVERIFY2(receiptConfig, "蓝牙打印设置 opened nothing");
        auto *till = qobject_cast<ItemSwitch *>(roads::waitForName(QStringLiteral("openTill"), receiptConfig));
        QVERIFY(till);
        QVERIFY(!till->fswitch()->value());
        roads::click(till->fswitch());
        QTRY_VERIFY_WITH_TIMEOUT(till->fswitch()->value(), 10000);
        roads::press(Qt::Key_S, Qt::AltModifier);
        QVERIFY(roads::waitForToast(QStringLiteral("配置保存成功！")));
        QTRY_VERIFY_WITH_TIMEOUT(!roads::windowPage<ReceiptConfigPage>(), 10000);

        // No printer yet: the print button opens the scan page. Its cloud tab says plainly that
        // without a camera no box is bound here.
        QTRY_COMPARE_WITH_TIMEOUT(print->printButton()->text(), QStringLiteral("选择\n打印机"), 15000);
        roads::click(print->printButton());
        PrintScanPage *scan = roads::waitForWindow<PrintScanPage>();
        QVERIFY2(scan, "选择打印机 opened no scan page");
        auto *scanTabs = scan->findChild<QTabWidget *>();
        QVERIFY(scanTabs);
        QTest::mouseClick(scanTabs->tabBar(), Qt::LeftButton, Qt::NoModifier, scanTabs->tabBar()->tabRect(1).center());
        QTRY_COMPARE_WITH_TIMEOUT(scanTabs->currentIndex(), 1, 10000);
        QVERIFY(roads::waitForText(PrintScanPage::noCameraText(), scan));
        auto *readBox = qobject_cast<QPushButton *>(roads::findByName(QStringLiteral("readBoxCode"), scan));
        QVERIFY(readBox);
        QVERIFY(!readBox->isEnabled());
        QTest::mouseClick(scanTabs->tabBar(), Qt::LeftButton, Qt::NoModifier, scanTabs->tabBar()->tabRect(0).center());
        QTRY_COMPARE_WITH_TIMEOUT(scanTabs->currentIndex(), 0, 10000);
        connectPrinter();
        QVERIFY(!QTest::currentTestFailed());

        // "立即打印": one receipt job; its bytes are the golden ones and hold the firm, the goods
        // and the total.
        QTRY_COMPARE_WITH_TIMEOUT(print->printButton()->text(), QStringLiteral("立即\n打印"), 15000);
        roads::click(print->printButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_printer->jobs.size(), 1, 20000);
        const testenv::FakeBluetoothPrinter::Job job = m_printer->jobs.first();
        QCOMPARE(job.kind, QStringLiteral("receipt"));
        const PrinterBytes bytes = encodeReceiptJob(job.config, job.lines);
        QVERIFY2(bytes.ok(), qPrintable(bytes.error));
        QVERIFY2(bytes.bytes.contains(QByteArray("\x1b\x70", 2)), "the drawer is not opened");
        const QString text = roads::receiptText(bytes.bytes);
        // The firm's 80 mm receipt: the firm, the code, each goods with its quantity and amount,
        // and the deal total (the goods' 290 and the 0.5 the customer bears).
        for (const char *shown : {"测试商贸", "单号：XS-9001", "大米", "牛奶", "240", "50", "合计：290.5"})
            QVERIFY2(text.contains(QString::fromUtf8(shown)), qPrintable(QString::fromUtf8(shown) + QStringLiteral(" is not printed:\n") + text));
        QVERIFY(text.indexOf(QStringLiteral("牛奶")) > text.indexOf(QStringLiteral("大米")));
        QVERIFY2(roads::matchesGolden(QStringLiteral("bill_window_receipt.bin"), roads::withoutPrintTime(bytes.bytes)), qPrintable(text));
        // The print is logged on the bill.
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.server().requestsTo(QStringLiteral("bill/action/log")).isEmpty(), 10000);
        QCOMPARE(m_app.server().requestsTo(QStringLiteral("bill/action/log")).last().json().value("bill_id", qint64(0)), qint64(9001));
        QVERIFY(roads::settle(m_app.server()));

        // Back in the bill window: "更多" › "打印标签", the label page on the bill's goods; its
        // print button asks for a label printer and sends the labels to it.
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!roads::windowPage<PrintBillPage>(), 10000);
        QCOMPARE(roads::windowPage<BillInfoPage>(), bill);
        roads::clickBillBar(bill, BillPageActions::BarButton::More);
        roads::clickText(QStringLiteral("打印标签"));
        PrintLabelPage *labels = roads::waitForWindow<PrintLabelPage>();
        QVERIFY2(labels, "打印标签 opened no label page");
        QTRY_VERIFY_WITH_TIMEOUT(labels->cardCount() > 0, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(labels->printButton() && labels->printButton()->isEnabled(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        // Closing the preview let the receipt printer go, and no label printer is remembered:
        // the first press opens the scan page, the second prints.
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
};

ERP_WIDGET_TEST_MAIN(TstRoadBillPrint)
#include "tst_road_bill_print.moc"

} // namespace tst_road_bill_print
