// labels: integration gui
// A receipt through a cloud print box, from the bill window: the print preview's "选择打印机"
// opens the scan page; its cloud tab reads the box's QR code with the camera (a fake at the
// platform interface: this machine has none), lists the printers the box reports, binds the
// receipt printer once its question is answered, and "立即打印" posts the receipt as a picture
// job for that printer, which the cloud service receives.
#include "nav/form_routes.h"
#include "model/print/mobile_printer.h"
#include "model/print/print_jobs.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/print/print_bill_page.h"
#include "pages/print/print_scan_page.h"
#include "platform/barcode_scanner_service.h"
#include "platform/services.h"
#include "road_bill_support.h"
#include "widget_test_main.h"

#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

namespace tst_road_cloud_print {

namespace {
// A camera that sees one QR code: the box's, as printed on its label.
class BoxCamera : public BarcodeScannerService {
public:
    QString code;
    int starts = 0;
    bool available() const override { return true; }
    void start() override
    {
        ++starts;
        m_running = true;
        Q_EMIT ready();
        QTimer::singleShot(50, this, [this] {
            if (m_running)
                Q_EMIT codeRead(code);
        });
    }
    void pause() override {}
    void resume() override {}
    void stop() override { m_running = false; }
    bool running() const override { return m_running; }

private:
    bool m_running = false;
};

QString boxLabelCode(const QString &idKey)
{
    return QStringLiteral("https://box.example/bind?token=") + QString::fromLatin1(idKey.toLatin1().toBase64());
}
} // namespace

class TstRoadCloudPrint : public QObject {
    Q_OBJECT
    roads::App m_app;
    std::shared_ptr<BoxCamera> m_camera;

private Q_SLOTS:
    void initTestCase()
    {
        m_app.start();
        m_camera = std::make_shared<BoxCamera>();
        m_camera->code = boxLabelCode(QStringLiteral("CB-1001:box-key-1001"));
        PlatformServices::instance().registerService(m_camera);
        printjob::pauseHook = [](int) -> QCoro::Task<void> { co_return; };
    }
    void cleanupTestCase()
    {
        printjob::pauseHook = nullptr;
        m_app.stop();
    }

    void receiptThroughTheCloudBox()
    {
        BillInfoPage *bill = roads::openBillFromLedger(m_app.server(), QStringLiteral("XS-9001"));
        QVERIFY2(bill, "the ledger row opened no bill window");
        QVERIFY(roads::settle(m_app.server()));
        PrintBillPage *print = roads::openPrintPreview(m_app.server(), bill, QStringLiteral("80mm\n80mm销售小票"));
        QVERIFY(print);

        // No printer yet: the print button opens the scan page; its cloud tab reads the box.
        QTRY_COMPARE_WITH_TIMEOUT(print->printButton()->text(), QStringLiteral("选择\n打印机"), 15000);
        roads::click(print->printButton());
        PrintScanPage *scan = roads::waitForWindow<PrintScanPage>();
        QVERIFY2(scan, "选择打印机 opened no scan page");
        auto *tabs = scan->findChild<QTabWidget *>();
        QVERIFY(tabs);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(1).center());
        QTRY_COMPARE_WITH_TIMEOUT(tabs->currentIndex(), 1, 10000);
        auto *read = qobject_cast<QPushButton *>(roads::waitForName(QStringLiteral("readBoxCode"), scan));
        QVERIFY(read);
        QVERIFY(read->isEnabled());
        roads::click(read);
        QTRY_VERIFY_WITH_TIMEOUT(m_camera->starts > 0, 10000);
        // The box's printers, as the box reports them: the receipt printer first.
        QTRY_VERIFY_WITH_TIMEOUT(scan->cloudPrinters().size() == 2, 15000);
        QVERIFY(roads::waitForText(QStringLiteral("前台小票机"), scan));
        QVERIFY(roads::waitForText(QStringLiteral("类型：小票  适配：已适配  状态：空闲"), scan));
        QVERIFY(roads::settle(m_app.server()));

        // A tap binds it after its question, answered by Enter; the page closes with it current.
        QPointer<DialogRoute> before = roads::topDialog();
        roads::click(roads::findByName(QStringLiteral("cloudPrinterRow"), scan));
        DialogRoute *ask = roads::waitForDialog(10000, before);
        QVERIFY2(ask, "no question before binding");
        QVERIFY(roads::shownTexts(ask).join(u'|').contains(QStringLiteral("确认绑定此打印机进行后续打印吗？")));
        roads::answerDialog(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!roads::windowPage<PrintScanPage>(), 10000);
        QVERIFY(MobilePrinter::inst().cloudDevice);

        // "立即打印": one picture job for the bound printer of the box.
        QTRY_COMPARE_WITH_TIMEOUT(print->printButton()->text(), QStringLiteral("立即\n打印"), 15000);
        roads::click(print->printButton());
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.server().cloudPrintJobs().isEmpty(), 20000);
        QVERIFY(roads::settle(m_app.server()));
        const auto jobs = m_app.server().cloudPrintJobs();
        QCOMPARE(jobs.size(), 1);
        const auto &job = jobs.first();
        QMap<QString, QString> fields;
        for (const auto &[name, value] : job.fields)
            fields.insert(name, value);
        QCOMPARE(fields.value(QStringLiteral("deviceId")), QStringLiteral("CB-1001"));
        QCOMPARE(fields.value(QStringLiteral("devicePort")), QStringLiteral("1"));
        QCOMPARE(fields.value(QStringLiteral("printerModel")), QStringLiteral("XP-58"));
        QVERIFY(job.fileName.endsWith(QStringLiteral(".png")));
        const QImage picture = QImage::fromData(job.png, "PNG");
        QVERIFY(!picture.isNull());
        // An 80 mm receipt at 203 dpi: its width in tenths of a millimetre, from the picture.
        QCOMPARE(fields.value(QStringLiteral("dmPaperWidth")), QString::number(int(picture.width() / 203.0 * 25.4 * 10)));
        QVERIFY(picture.width() > 500 && picture.width() <= 640);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadCloudPrint)
#include "tst_road_cloud_print.moc"

} // namespace tst_road_cloud_print
