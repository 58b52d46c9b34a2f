// labels: gui integration
// The receipt and label print screens on screen against the stand-in: the bill print page's
// tabs, width label, preview items, print button and count line, and its closing that releases
// a Bluetooth printer; the receipt page settings shown with their defaults, saved or left; the
// receipt printer settings saved (the page closes) or refused (it stays); the label print page's
// counts and settings button, its settings dialog discarded.
#include "fake_bluetooth_printer.h"
#include "fake_services.h"
#include "nav/form_routes.h"
#include "model/bill/bill_model.h"
#include "entity/other/remembered_printer.h"
#include "model/print/cloud_print_model.h"
#include "model/config/firm.h"
#include "model/print/mobile_printer.h"
#include "model/print/print_jobs.h"
#include "model/print/print_label_page_model.h"
#include "model/print/print_model.h"
#include "model/print_table_fixture.h"
#include "model/print/receipt_print_settings.h"
#include "network/dio_utils.h"
#include "pages/print/print_bill_page.h"
#include "pages/print/print_label_page.h"
#include "pages/print/print_page_config.h"
#include "pages/print/receipt_config_page.h"
#include "print_template_steps.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_cloud_print_routes.h"
#include "standin_label_routes.h"
#include "standin_print_routes.h"
#include "standin_store.h"
#include "test_env.h"
#include "util/image_utils.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widget_test_main.h"
#include "widgets/button/f_switch.h"
#include "widgets/common_widget/slider_bar.h"
#include "widgets/print/print_widgets.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/number_progress.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/editor/text_editor.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/widget_fixture.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTabBar>
#include <functional>
#include <QtTest>

namespace tst_print_pages {

using Json = nlohmann::ordered_json;

namespace {
template <class Page> Page *openedPrintPage() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<Page *>(w->page()))
            return p;
    for (DialogRoute *r : DialogRoute::stack())
        if (auto *p = r->findChild<Page *>())
            return p;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *p = top->findChild<Page *>(); p && p->isVisible())
            return p;
    return nullptr;
}

void closePrintWindows() {
    for (int i = 0; i < 8 && !DialogRoute::stack().isEmpty(); ++i) {
        DialogRoute::stack().last()->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}
} // namespace

class TstPrintPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakeBluetoothPrinter> m_fake;

    standin::Server &server() { return m_standin->server(); }
    template <class Page> Page *show(Page *page) {
        ToOptions max;
        max.maxWindow = true;
        Routes::inst().to(page, max);
        Page *shown = nullptr;
        [&] { QTRY_VERIFY((shown = openedPrintPage<Page>())); }();
        return shown;
    }

    // The print page of a new sales bill, with a receipt printer stored, once its preview drew.
    PrintBillPage *showSalesBill(BM *bill) {
        SpUtil::putObject(QStringLiteral("receiptPrinter"),
                          BluetoothPrinterDevice{QStringLiteral("小票机"), QStringLiteral("00:11"), 1}.toJson());
        bill->typeId = BillType::Sale;
        PrintBillPage *page = show(new PrintBillPage(bill, nullptr));
        if (page)
            [&] { QTRY_COMPARE_WITH_TIMEOUT(page->previewItems().size(), 1, 10000); }();
        return QTest::currentTestFailed() ? nullptr : page;
    }
    // The label page for `qty` labels of one goods, the template "货品标签" (40 × 30) loaded.
    PrintLabelPage *showShirtLabels(QList<LabelGoods> &entries, double qty) {
        standin::seedLabelTemplate(server(), QStringLiteral("货品标签"));
        LabelGoods g;
        g.id = 1;
        g.name = QStringLiteral("衬衫");
        g.barcode = QStringLiteral("6901234567892");
        g.qty = qty;
        entries << g;
        PrintLabelPage *page = show(new PrintLabelPage(&entries));
        if (page)
            [&] { QTRY_COMPARE_WITH_TIMEOUT(page->templateName()->text(), QStringLiteral("货品标签"), 10000); }();
        return QTest::currentTestFailed() ? nullptr : page;
    }
    // The "小票80" template (the second tab) with 200 text lines, printed in picture mode at `ratio`.
    void seedLongReceipt(int ratio) {
        Json lines = Json::array();
        for (int i = 1; i <= 200; ++i) {
            const Json field{{"type", "text"},  {"value", "第" + std::to_string(i) + "行 货品名称 2 × 12.50"},
                             {"style", "普通文本"}, {"align", 0}, {"wrap", 1}, {"width", 0}, {"height", 0}, {"weight", 0}};
            lines.push_back(Json{{"row_type", "text"}, {"first_row_height", 0}, {"row_order", i},
                                 {"field", Json::array({field})}});
        }
        server().store().collection(standin::kPrtTemplateStore).rows[1]["row"] = lines;
        SpUtil::putInt(QString::fromLatin1(ReceiptPrintSettings::kModeKey), 1);
        SpUtil::putInt(QString::fromLatin1(ReceiptPrintSettings::kPixelRatioKey), ratio);
    }
    // The page of a new bill on the long receipt's tab, once its preview is laid out.
    PrintBillPage *showLongReceipt(BM *bill) {
        PrintBillPage *page = showSalesBill(bill);
        if (!page)
            return nullptr;
        page->tabs()->setCurrentIndex(1);
        [&] {
            QTRY_COMPARE(page->pageWidthLabel(), QStringLiteral("  80mm  "));
            QTRY_VERIFY_WITH_TIMEOUT(page->model()->previews().size() == 1 &&
                                         page->model()->previews().first()->size().height() > 2000,
                                     10000);
        }();
        return QTest::currentTestFailed() ? nullptr : page;
    }

    // The printer connected, a tap starts a job the printer is still taking; a second tap (and
    // `again`, a second start by other means) prints nothing; the button is free once it ends.
    void tapTwiceWhileTaking(QPushButton *button, const std::function<void()> &again) {
        m_fake->setConnected(true);
        QTRY_COMPARE(button->text(), QStringLiteral("立即\n打印"));
        m_fake->taking = true;
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(m_fake->jobs.size(), 1);
        QVERIFY(!button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        again();
        m_fake->taking = false;
        QTRY_VERIFY(button->isEnabled());
        QCOMPARE(m_fake->jobs.size(), 1);
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1300, 900));
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installPrintRoutes(server());
        standin::installLabelRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        closePrintWindows();
        PrintModel::reset();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        PrintModel::reset();
        resetPageTypes();
        FirmData record;
        record.firmId = 1001;
        record.modifyTemplate = true;
        Firm::signIn(record);
        BillConfigData c;
        c.typeName = QStringLiteral("销售单");
        Firm::billConfigList.insert(4, c);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        server().store().collection(standin::kPrtTemplateStore).rows.clear();
        standin::seedBillTemplates(server(), 4, false);
        standin::setReceiptConfigRefused(server(), false);
        server().clearRequests();
        for (const char *k : {"receiptPrintMode", "receiptPrintPixelRatio", "receiptPrintThreshold", "receiptPrinter",
                              "LabelPrinter", "expandLabelQty", "labelPrintMode", "labelPrintDPI"})
            SpUtil::remove(QString::fromLatin1(k));
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_fake = std::make_shared<testenv::FakeBluetoothPrinter>();
        PlatformServices::instance().registerService(m_fake);
        MobilePrinter::inst().reset();
    }
    void cleanup() {
        closePrintWindows();
        MobilePrinter::inst().reset();
        PlatformServices::instance().registerService(std::make_shared<UnavailableService>(m_fake->key()));
        m_fake.reset();
    }

    void billPageShowsTheBill() {
        SpUtil::putObject(QStringLiteral("receiptPrinter"),
                          BluetoothPrinterDevice{QStringLiteral("小票机"), QStringLiteral("00:11"), 1}.toJson());
        BM *bill = BM::newBill(this);
        bill->typeId = BillType::Sale;
        bill->printCount = 2;
        PrintBillPage *page = show(new PrintBillPage(bill, nullptr));
        QTRY_COMPARE_WITH_TIMEOUT(page->tabs()->count(), 2, 10000);
        QTRY_COMPARE(page->previewItems().size(), 1);
        QCOMPARE(page->tabs()->tabText(0), QStringLiteral("58mm\n小票58"));
        QCOMPARE(page->pageWidthLabel(), QStringLiteral("  58mm  "));
        QVERIFY(page->previewMessage().isEmpty());
        QCOMPARE(page->printButton()->text(), QStringLiteral("正在\n连接..."));
        QCOMPARE(page->printerLabel()->text(), QStringLiteral("正在连接"));
        QCOMPARE(page->printCountLabel()->text(), QStringLiteral("已打印 2 次"));
        m_fake->setConnected(true);
        QTRY_COMPARE(page->printButton()->text(), QStringLiteral("立即\n打印"));
        QCOMPARE(page->printerLabel()->text(), QStringLiteral("小票机"));
        // Another tab loads its template once.
        server().clearRequests();
        page->tabs()->setCurrentIndex(1);
        QTRY_COMPARE(page->model()->tabIndex(), 1);
        QTRY_COMPARE(int(server().requestsTo(QStringLiteral("other/template/prt/detail")).size()), 1);
        QTRY_COMPARE(page->pageWidthLabel(), QStringLiteral("  80mm  "));
        // Leaving releases the Bluetooth printer.
        QTest::mouseClick(page->appBar()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(m_fake->disconnects, 1);
        delete bill;
    }

    // While the printer takes a job, the print button is busy: a second tap prints nothing. Once
    // the job has ended the button prints again.
    void billPagePrintsOncePerTap() {
        std::unique_ptr<BM> bill(BM::newBill());
        PrintBillPage *page = showSalesBill(bill.get());
        QVERIFY(page);
        tapTwiceWhileTaking(page->printButton(), [page] { testenv::wait(page->model()->printData()); });
        QTest::mouseClick(page->printButton(), Qt::LeftButton);
        QTRY_COMPARE(m_fake->jobs.size(), 2);
        QTRY_VERIFY(page->printButton()->isEnabled());
    }

    // A blank template added from "+ 增加" and left unsaved: the page makes its tab's template
    // current again, and the receipt carries that template's rows.
    void billPageUnsavedBlankPrintsTheShownTemplate() {
        std::unique_ptr<BM> bill(BM::newBill());
        PrintBillPage *page = showSalesBill(bill.get());
        QVERIFY(page);
        QVERIFY(page->model()->currentTemplate());
        const std::optional<qint64> shown = page->model()->currentTemplate()->id;
        printsteps::addBlankLeftUnsaved(page->addTemplate(), shown);
        if (QTest::currentTestFailed())
            return;
        m_fake->setConnected(true);
        QTRY_COMPARE(page->printButton()->text(), QStringLiteral("立即\n打印"));
        testenv::wait(page->model()->printData());
        QCOMPARE(m_fake->jobs.size(), 1);
        bool thanks = false;
        for (const Json &line : m_fake->jobs.first().lines)
            thanks = thanks || QString::fromStdString(line.dump()).contains(QStringLiteral("谢谢惠顾"));
        QVERIFY(thanks);
    }

    void billPageShares() {
        auto selector = std::make_shared<testenv::FakeFileSelector>();
        const QString dir = QDir::tempPath() + QStringLiteral("/tst_print_pages_share");
        QDir().mkpath(dir);
        selector->path = dir + QStringLiteral("/out.bin");
        PlatformServices::instance().registerService(selector);
        BM *bill = BM::newBill(this);
        bill->typeId = BillType::Sale;
        PrintBillPage *page = show(new PrintBillPage(bill, nullptr));
        QTRY_COMPARE_WITH_TIMEOUT(page->previewItems().size(), 1, 10000);
        testenv::wait(page->sharePdf());
        testenv::wait(page->shareImage());
        QCOMPARE(selector->proposed.size(), 2);
        QCOMPARE(selector->proposed.at(0), QStringLiteral("销售单.pdf"));
        QVERIFY(selector->proposed.at(1).endsWith(QStringLiteral(".png")));
        QCOMPARE(selector->proposed.at(1).size(), 36 + 4); // a random UUID
        PlatformServices::instance().registerService(std::make_shared<UnavailableService>(selector->key()));
        delete bill;
    }

    // "分享pdf" pressed while the bill's goods photo still downloads: the PDF waits for the
    // bill's rows and holds its goods (it laid out the rows not built yet: no goods).
    void billPagePdfWaitsForTheRows() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        using namespace printfixture;
        const auto table = tableRow({goodsCol(QStringLiteral("photo"), QStringLiteral("图片")),
                                     goodsCol(QStringLiteral("name"), QStringLiteral("名称"))},
                                    0, 3, false);
        const std::optional<Json> row = PrtTemplateDataRowToJson(*table->templateRow);
        QVERIFY(row);
        for (Json &t : server().store().collection(standin::kPrtTemplateStore).rows)
            t["row"].push_back(*row);
        const QString photo = QStringLiteral("/goods/1001/cola.png");
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QByteArray png = testenv::pngBytes(picture);
        server().addHandler(
            QStringLiteral("GET"), photo,
            [png](const standin::Request &, standin::Server &) {
                standin::Reply r;
                r.body = png;
                r.contentType = "image/png";
                r.delayMs = 500;
                return r;
            },
            false);
        ImageUtils::cachedGoodsImageBytes().clear();
        const QString scheme = ServerArea::currArea().scheme;
        ServerArea::currArea().scheme = QStringLiteral("http"); // the stand-in's image host
        auto selector = std::make_shared<testenv::FakeFileSelector>();
        const QString dir = QDir::tempPath() + QStringLiteral("/tst_print_pages_pdf");
        QDir().mkpath(dir);
        selector->path = dir + QStringLiteral("/bill.pdf");
        QFile::remove(*selector->path);
        PlatformServices::instance().registerService(selector);
        BM *bill = BM::newBill(this);
        const auto restore = qScopeGuard([&] {
            ServerArea::currArea().scheme = scheme;
            PlatformServices::instance().registerService(std::make_shared<UnavailableService>(selector->key()));
            closePrintWindows();
            delete bill;
        });
        bill->typeId = BillType::Sale;
        auto *line = new CartGoods(bill);
        line->id = 601;
        line->name = QStringLiteral("Cola 500ml");
        line->photo = photo.mid(1);
        line->qty = 2;
        line->total = 12;
        bill->cartGoodsList.append(line);
        PrintBillPage *page = show(new PrintBillPage(bill, nullptr));
        QVERIFY(page);
        QTRY_VERIFY(page->model()->currentTemplate());
        QTRY_COMPARE(server().requestsTo(photo).size(), qsizetype(1));
        QVERIFY(page->previewItems().isEmpty()); // the rows still wait for the photo
        testenv::wait(page->sharePdf());
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {*selector->path, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // The 58 mm roll's name column wraps the name after its first word.
        QVERIFY2(text.contains(QStringLiteral("名称")) && text.contains(QStringLiteral("Cola")),
                 qPrintable(QString(text).replace(u'\n', u'|')));
    }

    // A receipt of 200 lines in picture mode, printed with the page's button at "清晰度" 10 and
    // 20, to the Bluetooth printer or a bound cloud printer: the bill goes out as one picture
    // 576 dots wide that the image reader takes (one capture of it at ratio 10 passed the
    // reader's limit and nothing printed), and "分享图片" saves a picture that reads back.
    void billPageLongReceiptInPictures_data() {
        QTest::addColumn<int>("ratio");
        QTest::addColumn<bool>("cloud");
        QTest::newRow("清晰度 10") << 10 << false;
        QTest::newRow("清晰度 20") << 20 << false;
        QTest::newRow("清晰度 10, cloud printer") << 10 << true;
    }
    void billPageLongReceiptInPictures() {
        QFETCH(int, ratio);
        QFETCH(bool, cloud);
        seedLongReceipt(ratio);
        standin::CloudPrintStandin &cloudService = standin::cloudPrint(server());
        cloudService.jobs.clear();
        printjob::pauseHook = [](int) -> QCoro::Task<void> { co_return; };
        auto selector = std::make_shared<testenv::FakeFileSelector>();
        const QString dir = QDir::tempPath() + QStringLiteral("/tst_print_pages_long");
        QDir().mkpath(dir);
        selector->path = dir + QStringLiteral("/long.png");
        QFile::remove(*selector->path);
        PlatformServices::instance().registerService(selector);
        const auto restore = qScopeGuard([&] {
            printjob::pauseHook = nullptr;
            SpUtil::remove(RememberedPrinter::boxSecretKey);
            CloudPrintModel::init(); // no box bound for the next case
            PlatformServices::instance().registerService(std::make_shared<UnavailableService>(selector->key()));
        });
        std::unique_ptr<BM> bill(BM::newBill());
        PrintBillPage *page = showLongReceipt(bill.get());
        QVERIFY(page);
        QCOMPARE(page->model()->settings.pixelRatio, double(ratio));
        const QSizeF shown = page->model()->previews().first()->size();
        // At ratio 10 one capture of it would be over the reader's 128 MB.
        QVERIFY(shown.height() * shown.width() * 100 * 4 > 128.0 * 1024 * 1024);
        if (cloud) {
            CloudPrintModel::init();
            CloudPrintModel::bindBox(QStringLiteral("CB-1001:box-key-1001"));
            const auto list = testenv::wait(CloudPrintModel::printerList());
            QVERIFY(!list.rows.isEmpty());
            testenv::wait(MobilePrinter::inst().connectCloudDevice(list.rows.first(), PrinterTypes::ESC));
        } else {
            m_fake->setConnected(true);
            QTRY_COMPARE(page->printButton()->text(), QStringLiteral("立即\n打印"));
        }
        QTest::mouseClick(page->printButton(), Qt::LeftButton);
        QByteArray png;
        if (cloud) {
            QTRY_COMPARE_WITH_TIMEOUT(cloudService.jobs.size(), qsizetype(1), 30000);
            png = cloudService.jobs.first().png;
            QVERIFY(m_fake->jobs.isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(m_fake->jobs.size(), 1, 30000);
            QStringList types;
            for (const Json &line : m_fake->jobs.first().lines) {
                types << QString::fromStdString(line["type"].get<std::string>());
                if (line["type"] == "image") {
                    png = QByteArray::fromBase64(QByteArray::fromStdString(line["content"].get<std::string>()));
                    QCOMPARE(line["width"].get<int>(), 576);
                    QCOMPARE(line["linefeed"].get<int>(), 1);
                }
            }
            QCOMPARE(types.join(u','), QStringLiteral("image,line"));
        }
        QTRY_VERIFY(page->printButton()->isEnabled());
        QVERIFY2(m_dialogs->tips.isEmpty(), qPrintable(m_dialogs->tips.join(u'|')));
        QBuffer buffer(&png);
        QImageReader reader(&buffer);
        const QImage picture = reader.read();
        QVERIFY2(!picture.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(picture.width(), 576);
        QCOMPARE(picture.height(), qRound(shown.height() * 576 / shown.width()));
        // Black and white, with ink down to the last line: no band is lost or left white.
        const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
        int inked = 0, lastInk = 0;
        for (int y = 0; y < grey.height(); ++y) {
            const uchar *row = grey.constScanLine(y);
            bool ink = false;
            for (int x = 0; x < grey.width(); ++x) {
                QVERIFY(row[x] == 0 || row[x] == 255);
                ink = ink || row[x] == 0;
            }
            inked += ink ? 1 : 0;
            lastInk = ink ? y : lastInk;
        }
        QVERIFY2(inked > grey.height() / 4, qPrintable(QString::number(inked)));
        QVERIFY(lastInk > grey.height() - grey.height() / 100);
        if (cloud || ratio != 10)
            return;
        testenv::wait(page->shareImage());
        QVERIFY(!m_dialogs->toasts.join(QString()).contains(QStringLiteral("分享失败")));
        QImageReader saved(*selector->path);
        const QImage shared = saved.read();
        QVERIFY2(!shared.isNull(), qPrintable(saved.errorString()));
        // The whole receipt, at a ratio lowered so the picture stays within its bound.
        const double shareRatio = (shared.height() - 40) / shown.height();
        QVERIFY2(qAbs(shared.width() - 40 - shown.width() * shareRatio) < 2,
                 qPrintable(QStringLiteral("%1 x %2").arg(shared.width()).arg(shared.height())));
        QVERIFY(shareRatio < 6 && qint64(shared.width()) * shared.height() <= ImageUtils::kSharePixels);
    }

    // "取消" or Escape on the print panel while the long receipt's picture is painted: the
    // painting stops, nothing reaches the printer or the print log, no message follows, and the
    // next press prints the receipt.
    void billPageLongReceiptStopped_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("取消") << false;
        QTest::newRow("Escape") << true;
    }
    void billPageLongReceiptStopped() {
        QFETCH(bool, escape);
        seedLongReceipt(10);
        std::unique_ptr<BM> bill(BM::newBill());
        PrintBillPage *page = showLongReceipt(bill.get());
        QVERIFY(page);
        m_fake->setConnected(true);
        QTRY_COMPARE(page->printButton()->text(), QStringLiteral("立即\n打印"));
        server().clearRequests();
        QTest::mouseClick(page->printButton(), Qt::LeftButton);
        QPointer<CancellableProgress> panel;
        QTRY_VERIFY((panel = DialogRoute::top() ? DialogRoute::top()->findChild<CancellableProgress *>() : nullptr));
        QTRY_VERIFY_WITH_TIMEOUT(!panel || panel->bar()->value() > 0, 10000);
        QVERIFY(panel);
        QCOMPARE(panel->text(), QStringLiteral("正在渲染第(1)份打印数据..."));
        QVERIFY(!page->printButton()->isEnabled());
        if (escape) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : panel.data(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
        }
        QTRY_VERIFY(!panel);
        QTRY_VERIFY(page->printButton()->isEnabled());
        QVERIFY(m_fake->jobs.isEmpty());
        QVERIFY(server().requestsTo(QStringLiteral("bill/action/log")).isEmpty());

        QTest::mouseClick(page->printButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_fake->jobs.size(), 1, 30000);
        QTRY_VERIFY(page->printButton()->isEnabled());
        QCOMPARE(m_fake->jobs.size(), 1);
        QVERIFY(!DialogRoute::top() || !DialogRoute::top()->findChild<CancellableProgress *>());
        QVERIFY2(m_dialogs->tips.isEmpty(), qPrintable(m_dialogs->tips.join(u'|')));
        QVERIFY2(!m_dialogs->toasts.join(QString()).contains(QStringLiteral("失败")), qPrintable(m_dialogs->toasts.join(u'|')));
    }

    // "分享图片" of an A4 bill of three pages: one picture of the three sheets that reads back
    // (at ratio 6 two A4 pages already passed the image reader's limit: "分享失败").
    void billPageSharesAThreePageA4Bill() {
        using namespace printfixture;
        server().store().collection(standin::kPrtTemplateStore).rows.clear();
        standin::seedBillTemplates(server(), 4, true);
        const auto table = tableRow({goodsCol(QStringLiteral("name"), QStringLiteral("名称")),
                                     goodsCol(QStringLiteral("qty"), QStringLiteral("数量"))},
                                    0, 3, false);
        const std::optional<Json> row = PrtTemplateDataRowToJson(*table->templateRow);
        QVERIFY(row);
        server().store().collection(standin::kPrtTemplateStore).rows[2]["row"].push_back(*row); // "A4单据"
        auto selector = std::make_shared<testenv::FakeFileSelector>();
        const QString dir = QDir::tempPath() + QStringLiteral("/tst_print_pages_a4");
        QDir().mkpath(dir);
        selector->path = dir + QStringLiteral("/a4.png");
        QFile::remove(*selector->path);
        PlatformServices::instance().registerService(selector);
        const auto restore = qScopeGuard([&] {
            PlatformServices::instance().registerService(std::make_shared<UnavailableService>(selector->key()));
        });
        std::unique_ptr<BM> bill(BM::newBill());
        for (int i = 1; i <= 150; ++i) {
            auto *line = new CartGoods(bill.get());
            line->id = 700 + i;
            line->name = QStringLiteral("货品%1").arg(i);
            line->qty = i;
            bill->cartGoodsList.append(line);
        }
        PrintBillPage *page = showSalesBill(bill.get());
        QVERIFY(page);
        page->tabs()->setCurrentIndex(2);
        QTRY_VERIFY_WITH_TIMEOUT(page->model()->previews().size() == 1 &&
                                     page->model()->previews().first()->pages.size() >= 3,
                                 20000);
        const QSizeF shown = page->model()->previews().first()->size();
        testenv::wait(page->shareImage());
        QVERIFY2(!m_dialogs->toasts.join(QString()).contains(QStringLiteral("分享失败")),
                 qPrintable(m_dialogs->toasts.join(u'|')));
        QImageReader saved(*selector->path);
        const QImage picture = saved.read();
        QVERIFY2(!picture.isNull(), qPrintable(saved.errorString()));
        // The three sheets whole, at a ratio lowered so the picture stays within its bound.
        const double ratio = (picture.height() - 40) / shown.height();
        QVERIFY2(qAbs(picture.width() - 40 - shown.width() * ratio) < 2,
                 qPrintable(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height())));
        QVERIFY(ratio > 1 && qint64(picture.width()) * picture.height() <= ImageUtils::kSharePixels);
    }

    void billPageWithoutTemplates() {
        server().store().collection(standin::kPrtTemplateStore).rows.clear();
        BM *bill = BM::newBill(this);
        bill->typeId = BillType::Sale;
        PrintBillPage *page = show(new PrintBillPage(bill, nullptr));
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("模板为空，无法加载打印数据!")));
        QCOMPARE(page->previewMessage(), QStringLiteral("正在加载打印预览数据，请稍后..."));
        QCOMPARE(page->printButton()->text(), QStringLiteral("选择\n打印机"));
        QVERIFY(page->printCountLabel()->isHidden());
        delete bill;
    }

    void pageConfigDefaultsAndSave() {
        PrintPageType *row = &PAGE_TYPES()[1];
        PrintPageConfig *page = show(new PrintPageConfig(row));
        QTRY_VERIFY(page->defaultSwitch());
        QVERIFY(page->defaultSwitch()->fswitch()->value());
        QVERIFY(!page->graphicSwitch()->fswitch()->value());
        QCOMPARE(page->ratioSlider()->sliderValue(), 10.0);
        QCOMPARE(page->thresholdSlider()->sliderValue(), 128.0);
        page->setGraphicMode(true);
        QTRY_VERIFY(page->graphicSwitch()->fswitch()->value());
        QVERIFY(!page->defaultSwitch()->fswitch()->value());
        QVERIFY(!page->setPixelRatio(25));
        QVERIFY(page->setPixelRatio(12.7));
        QVERIFY(!SpUtil::getInt(QStringLiteral("receiptPrintMode")));
        page->saveConfig();
        QTRY_VERIFY(!openedPrintPage<PrintPageConfig>());
        QCOMPARE(SpUtil::getInt(QStringLiteral("receiptPrintMode")), std::optional<qint64>(1));
        QCOMPARE(SpUtil::getInt(QStringLiteral("receiptPrintPixelRatio")), std::optional<qint64>(12));
        QCOMPARE(SpUtil::getInt(QStringLiteral("receiptPrintThreshold")), std::optional<qint64>(128));
    }

    void pageConfigBackStoresNothing() {
        PrintPageConfig *page = show(new PrintPageConfig(&PAGE_TYPES()[0]));
        page->setGraphicMode(true);
        QTest::mouseClick(page->appBar()->backButton(), Qt::LeftButton);
        QTRY_VERIFY(!openedPrintPage<PrintPageConfig>());
        QVERIFY(!SpUtil::getInt(QStringLiteral("receiptPrintMode")));
    }

    // Paper changes left by "back" leave the shared paper row as it was; after "保存" they stay.
    void pageConfigBackKeepsThePaper() {
        const PrintPageType before = PAGE_TYPES()[4];
        for (const bool save : {false, true}) {
            QPointer<PrintPageConfig> page = show(new PrintPageConfig(&PAGE_TYPES()[4]));
            QTRY_VERIFY(page->paperPanel());
            QVERIFY(page->paperPanel()->setMargin(SelectPrintPaper::Margin::left, before.mLeft + 7));
            testenv::wait(page->paperPanel()->chooseDivision(2));
            if (save)
                page->saveConfig();
            else
                QTest::mouseClick(page->appBar()->backButton(), Qt::LeftButton);
            QTRY_VERIFY(!page);
            QCOMPARE(PAGE_TYPES()[4].mLeft, save ? before.mLeft + 7 : before.mLeft);
            QCOMPARE(PAGE_TYPES()[4].pageDiv, save ? 2 : before.pageDiv);
        }
    }

    void receiptConfig_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("saved") << false;
        QTest::newRow("refused") << true;
    }
    void receiptConfig() {
        QFETCH(bool, refused);
        Firm::receiptConfig = ReceiptConfigEntity{1001, 2, 3, true, false};
        standin::setReceiptConfigRefused(server(), refused);
        ReceiptConfigPage *page = show(new ReceiptConfigPage);
        QTRY_VERIFY(page->cutSwitch());
        QVERIFY(!page->cutSwitch()->fswitch()->value());
        QVERIFY(page->tillSwitch()->fswitch()->value());
        QCOMPARE(page->iniLines()->text(), QStringLiteral("2"));
        QCOMPARE(page->endLines()->text(), QStringLiteral("3"));
        page->cutSwitch()->fswitch()->tap();
        QVERIFY(page->cutPaper());
        page->iniLines()->setText(QString());
        testenv::wait(page->saveConfig());
        const auto sent = server().requestsTo(QStringLiteral("other/config/receipt"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QString::fromStdString(sent.first().json().dump()),
                 QStringLiteral(R"({"ini_feed_lines":0,"end_feed_lines":3,"open_till":true,"cut_paper":true})"));
        if (refused) {
            QTest::qWait(50); // what must not come has had its time
            QVERIFY(openedPrintPage<ReceiptConfigPage>());
            QCOMPARE(Firm::receiptConfig->iniFeedLines, std::optional<qint64>(2));
            QVERIFY(m_dialogs->toasts.contains(QStringLiteral("保存失败")));
        } else {
            QTRY_VERIFY(!openedPrintPage<ReceiptConfigPage>());
            QCOMPARE(Firm::receiptConfig->iniFeedLines, std::optional<qint64>(0));
            QCOMPARE(Firm::receiptConfig->cutPaper, std::optional<bool>(true));
        }
    }

    // The title's save pressed twice while the service takes the first: one request, the
    // button held off meanwhile and the page closed once saved.
    void receiptConfigSavesOnce() {
        Firm::receiptConfig = ReceiptConfigEntity{1001, 2, 3, true, false};
        standin::setReceiptConfigRefused(server(), false);
        ReceiptConfigPage *page = show(new ReceiptConfigPage);
        QWidget *save = nullptr;
        QTRY_VERIFY((save = page->window()->findChild<QWidget *>(QStringLiteral("saveButton"))));
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("other/config/receipt"),
                           .delayMs = 300, .method = QStringLiteral("POST")});
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(!openedPrintPage<ReceiptConfigPage>());
        QTest::qWait(100); // what must not come has had its time
        QCOMPARE(server().requestsTo(QStringLiteral("other/config/receipt")).size(), qsizetype(1));
    }

    // The label page likewise: one job per tap while the printer takes the labels.
    void labelPagePrintsOncePerTap() {
        SpUtil::putObject(QStringLiteral("LabelPrinter"),
                          BluetoothPrinterDevice{QStringLiteral("标签机"), QStringLiteral("00:22"), 1}.toJson());
        QList<LabelGoods> entries;
        PrintLabelPage *page = showShirtLabels(entries, 2);
        QVERIFY(page);
        tapTwiceWhileTaking(page->printButton(), [] {});
        QCOMPARE(m_fake->jobs.first().kind, QStringLiteral("label"));
    }

    // "取消" or Escape on the print panel while 30 labels are drawn in picture mode: drawing
    // stops at the next label, nothing reaches the printer, no message follows, and the next
    // press prints the labels in one job.
    void labelPageLongJobStopped_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("取消") << false;
        QTest::newRow("Escape") << true;
    }
    void labelPageLongJobStopped() {
        QFETCH(bool, escape);
        SpUtil::putObject(QStringLiteral("LabelPrinter"),
                          BluetoothPrinterDevice{QStringLiteral("标签机"), QStringLiteral("00:22"), 1}.toJson());
        SpUtil::putInt(QString::fromLatin1(LabelPrintSettings::kModeKey), 1);
        SpUtil::putInt(QString::fromLatin1(LabelPrintSettings::kPixelRatioKey), 12);
        const auto restore = qScopeGuard([] { SpUtil::remove(QString::fromLatin1(LabelPrintSettings::kPixelRatioKey)); });
        QList<LabelGoods> entries;
        for (int i = 2; i <= 30; ++i) {
            LabelGoods g;
            g.id = i;
            g.name = QStringLiteral("衬衫%1").arg(i);
            g.barcode = QStringLiteral("6901234567892");
            g.qty = 1;
            entries << g;
        }
        PrintLabelPage *page = showShirtLabels(entries, 1);
        QVERIFY(page);
        QCOMPARE(page->model()->preview().keys.size(), qsizetype(30));
        QCOMPARE(page->settingsButton()->text().left(2), QStringLiteral("图形"));
        m_fake->setConnected(true);
        QTRY_COMPARE(page->printButton()->text(), QStringLiteral("立即\n打印"));
        server().clearRequests();
        QTest::mouseClick(page->printButton(), Qt::LeftButton);
        const auto openPanel = [] {
            return DialogRoute::top() ? DialogRoute::top()->findChild<CancellableProgress *>() : nullptr;
        };
        QPointer<CancellableProgress> panel;
        QTRY_VERIFY((panel = openPanel()));
        // A label a turn of the loop: the job is at its start when the first one is counted.
        QElapsedTimer waited;
        waited.start();
        while (panel && panel->bar()->value() == 0 && waited.elapsed() < 10000)
            QCoreApplication::processEvents();
        QVERIFY(panel);
        QVERIFY(panel->bar()->value() > 0 && panel->bar()->value() < 1);
        QVERIFY2(panel->text().startsWith(QStringLiteral("正在渲染第(")), qPrintable(panel->text()));
        QVERIFY(!page->printButton()->isEnabled());
        if (escape) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : panel.data(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
        }
        QTRY_VERIFY(!panel);
        QTRY_VERIFY(page->printButton()->isEnabled());
        QVERIFY(m_fake->jobs.isEmpty());
        QVERIFY(m_dialogs->tips.isEmpty());
        QCOMPARE(m_dialogs->progressShown, 0); // the panel, not the busy indicator

        QTest::mouseClick(page->printButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_fake->jobs.size(), 1, 60000);
        QTRY_VERIFY(page->printButton()->isEnabled());
        QCOMPARE(m_fake->jobs.size(), 1);
        QCOMPARE(m_fake->jobs.first().kind, QStringLiteral("label"));
        int images = 0;
        for (const Json &line : m_fake->jobs.first().lines)
            images += line["type"] == "image" ? 1 : 0;
        QCOMPARE(images, 30);
        QVERIFY(!openPanel());
        QVERIFY2(m_dialogs->tips.isEmpty(), qPrintable(m_dialogs->tips.join(u'|')));
        QVERIFY(server().requestsTo(QStringLiteral("bill/action/log")).isEmpty());
    }

    // Another template's size: the cards are drawn at its pitch, label height and gap apart.
    void labelStripFollowsTheTemplate() {
        QList<LabelGoods> entries;
        PrintLabelPage *page = showShirtLabels(entries, 3);
        QVERIFY(page);
        LabelTemplateData bigger = page->model()->labelTemplate(); // 40 × 30, gap 2
        bigger.width = 60;
        bigger.height = 40;
        bigger.gap = 2;
        testenv::wait(page->model()->chooseTemplate(bigger));
        QCOMPARE(page->cardCount(), 3);
        auto *strip = page->findChild<QWidget *>(QStringLiteral("labelStrip"));
        QVERIFY(strip);
        const QImage shot = strip->grab().toImage();
        const QColor band(0xE3, 0xF2, 0xFD);
        QList<int> tops; // where each white card starts, down the strip's left edge
        bool inCard = false;
        for (int y = 0; y < shot.height(); ++y) {
            const bool card = shot.pixelColor(9, y) != band;
            if (card && !inCard)
                tops << y;
            inCard = card;
        }
        QCOMPARE(tops.size(), 3);
        QVERIFY2(qAbs(tops[2] - tops[0] - 2 * 42 * PrintLabelPageModel::kPreviewScale) <= 1.0,
                 qPrintable(QString::number(tops[2] - tops[0])));
    }

    void labelPageShowsCounts() {
        standin::seedLabelTemplate(server(), QStringLiteral("货品标签"));
        QList<LabelGoods> entries;
        for (double qty : {2.0, 0.0, -3.0, 0.5}) {
            LabelGoods g;
            g.id = qint64(entries.size() + 1);
            g.name = QStringLiteral("衬衫");
            g.barcode = QStringLiteral("6901234567892");
            g.qty = qty;
            entries << g;
        }
        PrintLabelPage *page = show(new PrintLabelPage(&entries));
        QTRY_COMPARE_WITH_TIMEOUT(page->templateName()->text(), QStringLiteral("货品标签"), 10000);
        QCOMPARE(page->summaryLabel()->text().count(QStringLiteral("<b")), 2);
        QVERIFY(page->summaryLabel()->text().contains(QStringLiteral(">3</b>")));
        QVERIFY(page->summaryLabel()->text().contains(QStringLiteral(">6</b>")));
        QCOMPARE(page->settingsButton()->text(), QStringLiteral("指令，203DPI"));
        QCOMPARE(page->printButton()->text(), QStringLiteral("选择\n打印机"));
        QCOMPARE(page->cardCount(), 3); // 2 + 1; negative and zero entries are not previewed
        // The dialog's changes are dropped when it is discarded.
        PrintLabelPage::settingsDialog = [](LabelPrintSettings working) -> QCoro::Task<std::optional<LabelPrintSettings>> {
            working.printMode = 1;
            co_return std::nullopt;
        };
        QVERIFY(!testenv::wait(page->openSettings()));
        QCOMPARE(page->settingsButton()->text(), QStringLiteral("指令，203DPI"));
        PrintLabelPage::settingsDialog = [](LabelPrintSettings working) -> QCoro::Task<std::optional<LabelPrintSettings>> {
            working.printMode = 1;
            working.dpi = 300;
            co_return working;
        };
        QVERIFY(testenv::wait(page->openSettings()));
        QTRY_COMPARE(page->settingsButton()->text(), QStringLiteral("图形，300DPI"));
        PrintLabelPage::settingsDialog = nullptr;
        page->expandBox()->click();
        QTRY_VERIFY(page->summaryLabel()->text().contains(QStringLiteral(">3</b> 张")));
    }

    // The label page's hint stands turned on the band's left; in its settings dialog the
    // clarity's check box stays ticked whatever the press, and the graphic mode's sliders are
    // drawn grey while the command mode is chosen (still usable), not once "图形" is.
    void labelPageHintAndSettingsRows() {
        QList<LabelGoods> entries;
        PrintLabelPage *page = showShirtLabels(entries, 1);
        QVERIFY(page);
        QWidget *hint = nullptr;
        QTRY_VERIFY((hint = page->findChild<QWidget *>(QStringLiteral("labelHint"))) && hint->isVisible());
        QVERIFY(hint->height() > 2 * hint->width());
        QWidget *strip = page->findChild<QWidget *>(QStringLiteral("labelStrip"));
        QVERIFY(strip);
        QVERIFY(hint->mapTo(page, QPoint()).x() < strip->mapTo(page, QPoint()).x());
        PrintLabelPage::settingsDialog = nullptr;
        QCOMPARE(page->model()->settings.printMode, 0);
        auto asked = page->openSettings();
        QWidget *rows = nullptr;
        QTRY_VERIFY(DialogRoute::top() && (rows = DialogRoute::top()->findChild<QWidget *>(QStringLiteral("graphicRows"))));
        QCheckBox *tick = rows->findChild<QCheckBox *>(QStringLiteral("ratioTick"));
        QVERIFY(tick && tick->isChecked());
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(6, tick->height() / 2));
        QVERIFY(tick->isChecked());
        QCOMPARE(rows->palette().color(QPalette::WindowText), WidgetTheme::grey());
        QVERIFY(rows->isEnabled());
        const auto press = [](const QString &text) {
            for (QAbstractButton *b : DialogRoute::top()->findChildren<QAbstractButton *>())
                if (b->text() == text) {
                    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); // on its box or first letters
                    return true;
                }
            return false;
        };
        QVERIFY(press(QStringLiteral("图形")));
        QVERIFY(rows->palette().color(QPalette::WindowText) != WidgetTheme::grey());
        QVERIFY(press(QStringLiteral("放弃")));
        QVERIFY(!testenv::wait(std::move(asked)));
    }
};

ERP_WIDGET_TEST_MAIN(TstPrintPages)

#include "tst_print_pages.moc"

} // namespace tst_print_pages
