// labels: gui
// The modules the program loads on first use (web view, media, mail, Bluetooth, PDF, the xlsx
// writer, the cipher, the charts, printing): found in the program's own lib folder with their entry functions, and their
// services are the desktop's.
#include "widget_test_main.h"
#include "test_env.h"
#include "pages/web_view_module.h"
#include "model/sheet/xlsx_writer.h"
#include "platform/barcode_scanner_service.h"
#include "platform/bluetooth_module.h"
#include "platform/bluetooth_printer_service.h"
#include "platform/qt_bluetooth_printer_service.h"
#include "platform/file_services.h"
#include "platform/services.h"
#include "ui/platform/camera_barcode_scanner.h"
#include "ui/platform/desktop_services.h"
#include "ui/platform/media_module.h"
#include "nav/form_routes_list.h"
#include "util/aes_cipher.h"
#include "util/loaded_module.h"
#include "util/route_names.h"
#include "util/smtp_transfer.h"
#include "forms/report/finance/sale_trend_form.h"
#include "widgets/chart/chart_kit.h"
#include "widgets/print/pdf_module.h"
#include "widgets/print/pdf_preview_custom.h"

#include <QDir>
#include <QBuffer>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>
#include <memory>

namespace tst_loaded_modules {

class TstLoadedModules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entries_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("entry");
        QTest::newRow("media") << QString::fromLatin1(MediaModule::kModule) << QString::fromLatin1(MediaModule::kCreate);
        QTest::newRow("mail") << QString::fromLatin1(SmtpTransfer::kModule) << QString::fromLatin1(SmtpTransfer::kSend);
        QTest::newRow("bluetooth") << QString::fromLatin1(BluetoothModule::kModule)
                                   << QString::fromLatin1(BluetoothModule::kCreate);
        QTest::newRow("pdf") << QString::fromLatin1(PdfModule::kModule) << QString::fromLatin1(PdfModule::kCreate);
        QTest::newRow("web view") << QString::fromLatin1(WebViewModule::kModule)
                                  << QString::fromLatin1(WebViewModule::kCreate);
        QTest::newRow("xlsx writer") << QString::fromLatin1(XlsxWriter::kModule) << QString::fromLatin1(XlsxWriter::kWrite);
        QTest::newRow("cipher") << QString::fromLatin1(AesCipher::kModule) << QString::fromLatin1(AesCipher::kEncrypt);
        QTest::newRow("chart") << QString::fromLatin1(ChartModule::kModule) << QString::fromLatin1(ChartModule::kKit);
        QTest::newRow("print") << QString::fromLatin1(PrintModule::kModule) << QString::fromLatin1(PrintModule::kCreate);
    }
    void entries() {
        QFETCH(QString, module);
        QFETCH(QString, entry);
        const QByteArray name = module.toLatin1();
        const QString file = LoadedModule::path(name.constData());
        // Beside the program, never a relative path the current directory could answer.
        QVERIFY(QFileInfo(file).isAbsolute());
        QCOMPARE(QFileInfo(file).canonicalPath(),
                 QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/quenlo-erp")).canonicalPath());
        if (module == QLatin1String(WebViewModule::kModule) && !QFileInfo::exists(file))
            QSKIP("built without Qt WebEngine");
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QVERIFY(LoadedModule::function<void (*)()>(name.constData(), entry.toLatin1().constData()) != nullptr);
        QVERIFY(LoadedModule::function<void (*)()>(name.constData(), "noSuchEntry") == nullptr);
    }

    void mediaServicesAreTheDesktops() {
        const auto create = LoadedModule::function<MediaModule::Create>(MediaModule::kModule, MediaModule::kCreate);
        QVERIFY(create);
        const std::unique_ptr<PlatformService> scanner(create(QStringLiteral("BarcodeScannerPlugin")));
        QVERIFY(dynamic_cast<CameraBarcodeScanner *>(scanner.get()));
        const std::unique_ptr<PlatformService> audio(create(QStringLiteral("AudioPlayerPlugin")));
        QVERIFY(dynamic_cast<AudioPlayerService *>(audio.get()));
        const std::unique_ptr<PlatformService> thumbs(create(QStringLiteral("VideoThumbnailPlugin")));
        QVERIFY(dynamic_cast<VideoThumbnailService *>(thumbs.get()));
        const std::unique_ptr<PlatformService> other(create(QStringLiteral("UrlLauncherPlugin")));
        QVERIFY(!other);
    }

    void bluetoothPrinterIsTheDesktops() {
        const auto create = LoadedModule::function<BluetoothModule::Create>(BluetoothModule::kModule, BluetoothModule::kCreate);
        QVERIFY(create);
        const std::unique_ptr<BluetoothPrinterService> printer(create());
        QVERIFY(dynamic_cast<QtBluetoothPrinterService *>(printer.get()));
    }

    // The preview's rasteriser comes from the module and reads a document the program wrote.
    void previewRasteriserReadsADocument() {
        QByteArray pdf;
        {
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            QPainter painter(&writer);
            painter.drawText(100, 100, QStringLiteral("单据"));
            writer.newPage();
            painter.drawText(100, 100, QStringLiteral("2"));
        }
        const std::unique_ptr<PdfPageRasteriser> rasteriser = makeQtPdfRasteriser();
        QString error;
        QVERIFY2(rasteriser->open(pdf, &error), qPrintable(error));
        QCOMPARE(rasteriser->pageCount(), 2);
        QVERIFY(!rasteriser->pagePoints(0).isEmpty());
        QVERIFY2(!rasteriser->render(1, 72, &error).isNull(), qPrintable(error));
        QVERIFY(!rasteriser->open("not a document", &error));
        QVERIFY(!error.isEmpty());
        rasteriser->close();
    }

    // The trend routes, as the dashboard's blocks and the menus open them, give the chart
    // module's screens.
    void trendRoutesOpenTheModulesScreens_data() {
        QTest::addColumn<QString>("route");
        for (const RouteName *r : {&route::CustomerTrendPage, &route::CustomerTrendForm, &route::SaleTrendPage,
                                   &route::SaleTrendForm, &route::StockTrendForm})
            QTest::newRow(qPrintable(r->text())) << r->text();
    }
    void trendRoutesOpenTheModulesScreens() {
        QFETCH(QString, route);
        const RouteBuilder *build = FormRouteList::pageRoutes().find(QLatin1Char('/') + route);
        QVERIFY(build);
        const std::unique_ptr<QWidget> screen((*build)(nullptr, RouteArgs()));
        QVERIFY(screen);
        QCOMPARE(QString::fromLatin1(screen->metaObject()->className()), route);
    }

    // The system printers come from the print module's service behind the one registered at start.
    void printingIsTheModules() {
        const std::shared_ptr<PlatformService> service = createDesktopService(QStringLiteral("PrintingPlugin"));
        auto *printing = dynamic_cast<PrintService *>(service.get());
        QVERIFY(printing);
        QVERIFY(!dynamic_cast<QtPrintService *>(printing));
        const QList<PrinterDescription> printers = printing->printers(); // the system's, maybe none
        QCOMPARE(printers.size(), QtPrintService().printers().size());
    }

    // Where a module's file is missing the user is told so where its screen, chart or job
    // would be; nothing crashes and nothing reads as done.
    void missingModuleSaysSo_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("print job") << QStringLiteral("print job");
        QTest::newRow("printer list") << QStringLiteral("printer list");
        QTest::newRow("trend screen") << QStringLiteral("trend screen");
    }
    void missingModuleSaysSo() {
        QFETCH(QString, what);
        const char *missing = "no_such_module";
        QVERIFY(!QFileInfo::exists(LoadedModule::path(missing)));
        if (what == QLatin1String("print job")) {
            ModulePrintService service(missing);
            PrintJob job;
            job.name = QStringLiteral("单据");
            const PrintJobResult result = testenv::wait(service.print(std::move(job)));
            QCOMPARE(int(result.kind), int(PrintJobResult::Kind::Failed));
            QVERIFY2(result.error.contains(QStringLiteral("打印组件缺失")), qPrintable(result.error));
        } else if (what == QLatin1String("printer list")) {
            ModulePrintService service(missing);
            QVERIFY(service.printers().isEmpty());
        } else {
            QVERIFY(!ChartModule::kit(missing));
            const std::unique_ptr<QWidget> page(ChartModule::screen(route::SaleTrendForm.text(), missing));
            QVERIFY(page);
            QVERIFY(!qobject_cast<SaleTrendForm *>(page.get()));
            page->resize(400, 300);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
            auto *reason = page->findChild<QLabel *>(QStringLiteral("chartMissing"));
            QVERIFY(reason);
            QVERIFY(reason->isVisible());
            QVERIFY2(reason->text().contains(QStringLiteral("图表组件缺失")), qPrintable(reason->text()));
        }
    }

    // The service registered at start hands a job on to the module's: with no printer linked it
    // fails with the printer's own reason, and says nothing of the module.
    void registeredPrinterReachesTheModule() {
        const std::shared_ptr<PlatformService> service = createDesktopService(QStringLiteral("BluetoothPrintPlugin"));
        auto *printer = dynamic_cast<BluetoothPrinterService *>(service.get());
        QVERIFY(printer);
        QVERIFY(!dynamic_cast<QtBluetoothPrinterService *>(printer));
        QVERIFY(!printer->printerConnected());
        QVERIFY(printer->devices().isEmpty());
        const PrintOutcome outcome = testenv::wait(printer->printReceipt(BluetoothPrinterService::Json::object(), {}));
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.error.contains(QStringLiteral("未连接")), qPrintable(outcome.error));
    }
};

ERP_WIDGET_TEST_MAIN(TstLoadedModules)

#include "tst_loaded_modules.moc"

} // namespace tst_loaded_modules
