// labels: integration
// Receipt and label jobs end to end: rendering the loaded bills or label entries, the long-job
// and batch questions, the hand-over to a scripted Bluetooth printer or the cloud stand-in one
// job at a time, and the print log, which names only the bills that went out.
#include "fake_bluetooth_printer.h"
#include "model/print/cloud_print_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/print/mobile_printer.h"
#include "model/print/print_jobs.h"
#include "model/print/print_label_model.h"
#include "print_job_fixture.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_cloud_print_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/widgets_to_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>
#include <algorithm>

namespace tst_print_jobs {

using namespace printjobfix;
using printjob::LabelJobRequest;
using printjob::LabelPrintJob;
using printjob::ReceiptJobBill;
using printjob::ReceiptJobRequest;
using printjob::ReceiptPrintJob;
using printjob::kPrinterBandPixels;
using printjob::printerPicture;
using printjob::printerSupersample;

class TstPrintJobs : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakeBluetoothPrinter> m_fake;
    standin::CloudPrintStandin *m_cloud = nullptr;
    QList<int> m_pauses;

    standin::Server &server() { return m_standin->server(); }
    QList<qint64> loggedBills() {
        QList<qint64> ids;
        for (const auto &r : server().requestsTo(QStringLiteral("bill/action/log")))
            ids << r.json()["bill_id"].get<qint64>();
        return ids;
    }

    static std::shared_ptr<WidgetsToImageController> region(QSizeF size) {
        auto c = std::make_shared<WidgetsToImageController>();
        c->attach(size, [size](QPainter &p) {
            p.fillRect(QRectF(QPointF(), size), Qt::white);
            p.fillRect(QRectF(0, 0, size.width() / 2, 4), Qt::black);
        });
        return c;
    }
    static ReceiptJobBill bill(qint64 id, QList<PrintRowPtr> rows = {}) {
        ReceiptJobBill b;
        b.id = id;
        b.rows = std::move(rows);
        b.capture = region({288, 400});
        return b;
    }
    static QList<PrintRowPtr> textRows(int n) {
        QList<PrintRowPtr> rows;
        for (int i = 0; i < n; ++i)
            rows << row({{QStringLiteral("text"), QString::number(i)}});
        return rows;
    }
    void bindCloud() {
        CloudPrintModel::bindBox(QStringLiteral("CB-1001:box-key-1001"));
        const auto list = testenv::wait(CloudPrintModel::printerList());
        QVERIFY(!list.rows.isEmpty());
        MobilePrinter::inst().cloudDevice = list.rows.first();
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillGoodsRoutes(server());
        m_cloud = &standin::cloudPrint(server());
        CloudPrintModel::init();
    }
    void cleanupTestCase() {
        Firm::reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        m_standin->signIn();
        server().clearRequests();
        m_cloud->jobs.clear();
        m_cloud->mode = standin::CloudPrintStandin::Mode::Ok;
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_fake = std::make_shared<testenv::FakeBluetoothPrinter>();
        PlatformServices::instance().registerService(m_fake);
        MobilePrinter::inst().reset();
        m_pauses.clear();
        printjob::pauseHook = [this](int ms) -> QCoro::Task<void> {
            m_pauses << ms;
            co_return;
        };
    }
    void cleanup() {
        printjob::pauseHook = nullptr;
        MobilePrinter::inst().reset();
        PlatformServices::instance().registerService(std::make_shared<UnavailableService>(m_fake->key()));
        m_fake.reset();
        m_dialogs.reset();
    }

    void receiptCommandThreeBills() {
        const auto small = QList<PrintRowPtr>{row({{QStringLiteral("text"), QStringLiteral("谢谢惠顾")}})};
        ReceiptJobRequest r;
        r.bills = {bill(501, fixtureBill()), bill(502, small), bill(503, small)};
        r.receiptConfig = ReceiptConfigEntity{1, 2, 4, true, true};
        r.templateMarginLeft = 10.0;
        const auto result = testenv::wait(ReceiptPrintJob::printData(r));
        QVERIFY(result.sent);
        QCOMPARE(m_fake->jobs.size(), 1);
        const auto &job = m_fake->jobs.first();
        QCOMPARE(job.kind, QStringLiteral("receipt"));
        QString text = QString::fromStdString(job.config.dump()) + u'\n';
        for (const auto &l : job.lines)
            text += QString::fromStdString(l.dump()) + u'\n';
        QFile golden(goldenPath(QStringLiteral("receipt_command.jsonl")));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(text, QString::fromUtf8(golden.readAll()));
        QCOMPARE(loggedBills(), (QList<qint64>{501, 502, 503}));
        QCOMPARE(server().requestsTo(QStringLiteral("bill/action/log")).first().json()["action_name"].get<std::string>(),
                 std::string("手机端单据打印"));
        QVERIFY(m_dialogs->confirms.isEmpty());
        QCOMPARE(m_dialogs->progressShown > 0, true);
        QVERIFY(m_dialogs->progressHidden > 0);
    }

    void receiptLongJob_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("sent");
        QTest::newRow("500 lines") << 499 << false << false << true;
        QTest::newRow("501, give up") << 500 << false << true << false;
        QTest::newRow("501, go on") << 500 << true << true << true;
    }
    void receiptLongJob() {
        QFETCH(int, rows);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, sent);
        m_dialogs->confirmAnswers = {answer};
        ReceiptJobRequest r;
        r.bills = {bill(601, textRows(rows))};
        const auto result = testenv::wait(ReceiptPrintJob::printData(r));
        QCOMPARE(result.sent, sent);
        QCOMPARE(m_dialogs->confirms.size(), asked ? 1 : 0);
        if (asked) {
            QVERIFY(m_dialogs->confirms.first().contains(QStringLiteral("打印数据超过501行")));
            QCOMPARE(m_dialogs->confirmRequests.first().cancel, QStringLiteral("放弃"));
            QCOMPARE(m_dialogs->confirmRequests.first().confirm, QStringLiteral("继续"));
            QVERIFY(m_dialogs->confirmRequests.first().warning); // drawn bold red
        }
        QCOMPARE(m_fake->jobs.size(), sent ? 1 : 0);
        QCOMPARE(loggedBills(), sent ? QList<qint64>{601} : QList<qint64>{});
        QCOMPARE(m_dialogs->progressHidden > 0, true);
    }

    void receiptPrinterDrops() {
        m_fake->nextOutcome = PrintOutcome::failure(QStringLiteral("打印机连接已断开"));
        ReceiptJobRequest r;
        r.bills = {bill(701, textRows(2)), bill(702, textRows(1))};
        const auto result = testenv::wait(ReceiptPrintJob::printData(r));
        QVERIFY(!result.sent);
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("打印机连接已断开")});
        QVERIFY(loggedBills().isEmpty());
    }

    void receiptBatchConfirm_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("refused") << false;
        QTest::newRow("confirmed") << true;
    }
    void receiptBatchConfirm() {
        QFETCH(bool, answer);
        m_dialogs->confirmAnswers = {answer};
        ReceiptJobRequest r;
        for (qint64 id = 1; id <= 5; ++id)
            r.bills << bill(800 + id, textRows(1));
        r.batch = true;
        r.tickedCount = 12;
        const auto result = testenv::wait(ReceiptPrintJob::printData(r));
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QVERIFY(m_dialogs->confirms.first().contains(QStringLiteral("你批量选择了【12】张单据")));
        QVERIFY(m_dialogs->confirms.first().contains(QStringLiteral("确认只处理当前 5 张单据吗？")));
        QCOMPARE(result.sent, answer);
        QCOMPARE(loggedBills().size(), answer ? 5 : 0);
        if (!answer)
            QCOMPARE(m_dialogs->progressShown, 0);
    }

    void receiptNoBill() {
        const auto result = testenv::wait(ReceiptPrintJob::printData(ReceiptJobRequest{}));
        QVERIFY(!result.sent);
        QVERIFY(m_fake->jobs.isEmpty());
        QVERIFY(m_dialogs->progressShown > 0);
        QVERIFY(m_dialogs->progressHidden > 0); // the overlay goes
    }

    // A receipt of 2,000 goods lines in picture mode: drawn at the printer's dots in as few
    // pictures as the image reader takes (one, up to its limit), one under the other without a
    // feed, every line there.
    void receiptPictureLong() {
        constexpr int kLines = 2000, kLineHeight = 20;
        const QSizeF size(288, kLines * kLineHeight);
        auto region = std::make_shared<WidgetsToImageController>();
        region->attach(size, [size](QPainter &p) {
            p.fillRect(QRectF(QPointF(), size), Qt::white);
            for (int i = 0; i < kLines; ++i)
                p.fillRect(QRectF(0, i * kLineHeight + 5, 200, 10), Qt::black);
        });
        ReceiptJobRequest r;
        r.printMode = 1;
        r.pixelRatio = 2; // painted at the printer's dots: the length is what this case is about
        r.bills = {bill(951)};
        r.bills[0].capture = region;
        const auto result = testenv::wait(ReceiptPrintJob::printData(r));
        QVERIFY(result.sent);
        QVERIFY(m_dialogs->tips.isEmpty());
        QCOMPARE(m_fake->jobs.size(), 1);
        const QList<Json> &lines = m_fake->jobs.first().lines;
        const int height = kLines * kLineHeight * 2;
        const int pieceRows = printjob::printerPictureRows(576);
        QCOMPARE(lines.size(), qsizetype((height + pieceRows - 1) / pieceRows + 1));
        QCOMPARE(lines.size(), qsizetype(3)); // 80,000 rows: two pictures
        int drawn = 0, bars = 0;
        bool black = false;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const Json &l = lines.at(i);
            QCOMPARE(l["type"].get<std::string>(), std::string("image"));
            QCOMPARE(l["linefeed"].get<int>(), i + 2 == lines.size() ? 1 : 0);
            QCOMPARE(l["width"].get<int>(), 576);
            const QByteArray png = QByteArray::fromBase64(QByteArray::fromStdString(l["content"].get<std::string>()));
            QBuffer buffer;
            buffer.setData(png);
            QImageReader reader(&buffer);
            const QImage picture = reader.read();
            QVERIFY2(!picture.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(picture.height(), l["height"].get<int>());
            QVERIFY(picture.height() <= pieceRows);
            for (int y = 0; y < picture.height(); ++y) {
                const bool now = qGray(picture.pixel(10, y)) < 128;
                bars += now && !black;
                black = now;
            }
            drawn += picture.height();
        }
        QCOMPARE(drawn, height);
        QCOMPARE(bars, kLines);
        QCOMPARE(lines.last()["type"].get<std::string>(), std::string("line"));
        QCOMPARE(loggedBills(), QList<qint64>{951});
    }

    // "清晰度" paints the picture finer before it is brought to the printer's dots, in bands of
    // the painting budget: at any ratio the bars of a long receipt land on the rows they land on
    // when painted at the dots themselves, none lost or moved at a band's edge.
    void receiptPictureClarity_data() {
        QTest::addColumn<double>("ratio");
        QTest::newRow("10") << 10.0;
        QTest::newRow("20") << 20.0;
    }
    void receiptPictureClarity() {
        QFETCH(double, ratio);
        constexpr int kBars = 100;
        const QSizeF size(204, kBars * 20);
        auto region = std::make_shared<WidgetsToImageController>();
        region->attach(size, [size](QPainter &p) {
            p.fillRect(QRectF(QPointF(), size), Qt::white);
            for (int i = 0; i < kBars; ++i)
                p.fillRect(QRectF(0, i * 20 + 5, 102, 10), Qt::black);
        });
        // more bands than one at this ratio
        QVERIFY(576 * printerSupersample(204, 576, ratio) * printerSupersample(204, 576, ratio) * size.height() * 576 /
                    204 >
                double(kPrinterBandPixels));
        const auto barTops = [&](double r) {
            const auto pieces = testenv::wait(printerPicture(region, 576, 128, r));
            const QImage picture = pieces && pieces->size() == 1 ? QImage::fromData(pieces->first()) : QImage();
            QList<int> tops;
            bool black = false;
            for (int y = 0; y < picture.height(); ++y) {
                const bool now = qGray(picture.pixel(50, y)) < 128;
                if (now && !black)
                    tops << y;
                black = now;
                if (qGray(picture.pixel(400, y)) < 128)
                    return QList<int>{-1}; // ink where nothing was drawn
            }
            return tops;
        };
        const QList<int> plain = barTops(1), fine = barTops(ratio);
        QCOMPARE(plain.size(), kBars);
        QCOMPARE(fine.size(), kBars);
        for (int i = 0; i < kBars; ++i)
            QVERIFY2(qAbs(plain[i] - fine[i]) <= 1, qPrintable(QStringLiteral("bar %1: %2 / %3").arg(i).arg(plain[i]).arg(fine[i])));
    }

    // The window's own painting hands parts of big fills and smooth scaling to Qt's global pool
    // and waits for them (one thread on a one-core machine), so a long job there held the window:
    // a picture's bands are finished and encoded elsewhere, and a receipt is made while that
    // pool is held.
    void receiptPictureWithTheGlobalPoolHeld() {
        QThreadPool *global = QThreadPool::globalInstance();
        const int threads = global->maxThreadCount();
        global->setMaxThreadCount(1);
        QSemaphore held;
        global->start([&held] { held.acquire(); });
        const auto restore = qScopeGuard([&] {
            held.release();
            global->waitForDone();
            global->setMaxThreadCount(threads);
        });
        // Small enough that Qt itself splits nothing of it over the pool.
        const QSizeF size(204, 60);
        auto region = std::make_shared<WidgetsToImageController>();
        region->attach(size, [size](QPainter &p) {
            p.fillRect(QRectF(QPointF(), size), Qt::white);
            p.fillRect(QRectF(0, 20, 102, 10), Qt::black);
        });
        QCoro::Task<std::optional<QList<QByteArray>>> making = printerPicture(region, 576, 128, 1);
        QTRY_VERIFY_WITH_TIMEOUT(making.isReady(), 20000);
        const std::optional<QList<QByteArray>> pieces = testenv::wait(std::move(making));
        QVERIFY(pieces && pieces->size() == 1);
        const QImage picture = QImage::fromData(pieces->first());
        QCOMPARE(picture.width(), 576);
        QVERIFY(qGray(picture.pixel(50, 70)) < 128);
        QVERIFY(qGray(picture.pixel(50, 20)) >= 128);
    }

    void receiptCloud_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("logged");
        QTest::newRow("accepted") << int(standin::CloudPrintStandin::Mode::Ok) << 2;
        QTest::newRow("refused") << int(standin::CloudPrintStandin::Mode::Refuse) << 0;
    }
    void receiptCloud() {
        QFETCH(int, mode);
        QFETCH(int, logged);
        bindCloud();
        m_cloud->mode = standin::CloudPrintStandin::Mode(mode);
        ReceiptJobRequest r;
        r.printMode = 0; // a cloud printer gets pictures whatever the mode
        r.bills = {bill(901, textRows(3)), bill(902, textRows(3))};
        r.bills[1].capture->detach(); // not laid out: no picture for this one
        r.bills << bill(903, textRows(1));
        r.templateMarginLeft = 10.0;
        const auto result = testenv::wait(ReceiptPrintJob::printData(r));
        QVERIFY(result.sent);
        QVERIFY(m_fake->jobs.isEmpty());
        QVERIFY(!result.config.contains("leftMargin"));
        QStringList types;
        for (const auto &l : result.lines)
            types << l.type;
        QCOMPARE(types.join(u','), QStringLiteral("image,line,cutPaper,line,cutPaper,image,line"));
        const int sent = mode == int(standin::CloudPrintStandin::Mode::Ok) ? 2 : 0;
        QCOMPARE(m_cloud->jobs.size(), sent);
        QCOMPARE(m_pauses, (QList<int>{500, 500}));
        for (const auto &job : m_cloud->jobs) {
            QCOMPARE(QImage::fromData(job.png).width(), 576);
            QCOMPARE(job.fields.last(), (QPair<QString, QString>(QStringLiteral("dmPaperWidth"), QStringLiteral("720"))));
        }
        QCOMPARE(loggedBills(), (logged ? QList<qint64>{901, 903} : QList<qint64>{}));
    }

    // A stop asked from the job's panel: a bill being painted stops at its next band and nothing
    // of it is sent; to a cloud printer the bills already out stay logged once each. No message
    // follows and the panel is told once that the job ended.
    void receiptStopped_data() {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<QString>("stopText");
        QTest::addColumn<qint64>("stopAfter"); // the step's done past which the user stops
        QTest::addColumn<QList<qint64>>("logged");
        const QString second = QStringLiteral("正在渲染第(2)份打印数据...");
        const QString printing = QStringLiteral("正在打印...");
        QTest::newRow("Bluetooth, in the second bill's picture") << false << second << qint64(1000) << QList<qint64>{};
        QTest::newRow("Bluetooth, before the hand-over") << false << printing << qint64(-1) << QList<qint64>{};
        QTest::newRow("cloud, after the first bill") << true << printing << qint64(0) << QList<qint64>{1001};
    }
    void receiptStopped() {
        QFETCH(bool, cloud);
        QFETCH(QString, stopText);
        QFETCH(qint64, stopAfter);
        QFETCH(QList<qint64>, logged);
        if (cloud)
            bindCloud();
        QList<printjob::ReceiptJobStep> steps;
        bool stop = false;
        int ended = 0, afterEnd = 0;
        ReceiptJobRequest r;
        r.printMode = 1;
        r.bills = {bill(1001), bill(1002), bill(1003)};
        // The bands each bill had painted.
        QList<int> painted(3);
        for (int i = 0; i < 3; ++i)
            r.bills[i].capture->attach({288, 400}, [&painted, i](QPainter &p) {
                ++painted[i];
                p.fillRect(QRectF(0, 0, 288, 400), Qt::white);
                p.fillRect(QRectF(0, 0, 144, 4), Qt::black);
            });
        r.progress = [&](const printjob::ReceiptJobStep &s) {
            afterEnd += ended;
            steps << s;
            stop = stop || (s.text == stopText && s.done > stopAfter);
            return !stop;
        };
        r.progressEnded = [&] { ++ended; };
        const auto result = testenv::wait(ReceiptPrintJob::printData(r));
        QVERIFY(stop);
        QVERIFY(!result.sent);
        QCOMPARE(ended, 1);
        QCOMPARE(afterEnd, 0);
        QVERIFY(m_fake->jobs.isEmpty());
        QCOMPARE(m_cloud->jobs.size(), logged.size());
        QCOMPARE(loggedBills(), logged);
        QCOMPARE(result.logged, logged);
        QVERIFY2(m_dialogs->tips.isEmpty() && m_dialogs->toasts.isEmpty(), qPrintable(m_dialogs->tips.join(u'|')));
        QCOMPARE(m_dialogs->progressShown, 0); // the panel, not the busy indicator
        // The bar moves band by band within a bill, and the stop came on the step asked for.
        QList<qint64> firstBill;
        for (const auto &s : std::as_const(steps))
            if (s.text == QStringLiteral("正在渲染第(1)份打印数据..."))
                firstBill << s.done;
        QVERIFY2(firstBill.size() > 2 && firstBill.first() == 0 && firstBill.last() == 1000,
                 qPrintable(QString::number(firstBill.size())));
        QVERIFY(std::is_sorted(firstBill.begin(), firstBill.end()));
        QCOMPARE(steps.last().text, stopText);
        QVERIFY(painted[0] > 1);
        if (stopText.contains(QStringLiteral("第(2)份")))
            QCOMPARE(painted, (QList<int>{painted[0], 1, 0})); // stopped after the band it was asked in
        else
            QCOMPARE(painted, (QList<int>{painted[0], painted[0], painted[0]}));
        QCOMPARE(steps.last().stoppable, cloud || stopText != QStringLiteral("正在打印..."));
    }

    void labelCommand() {
        QList<LabelGoods> entries(2);
        entries[0].qty = 2;
        entries[0].labelFields = fixtureLabelFields();
        entries[1].qty = 0; // prints nothing
        entries[1].labelFields = fixtureLabelFields();
        LabelJobRequest r;
        r.tmpl = labelTemplate();
        r.entries = &entries;
        const auto result = testenv::wait(LabelPrintJob::printLabel(r));
        QVERIFY(result.sent);
        QCOMPARE(m_fake->jobs.size(), 1);
        const auto &job = m_fake->jobs.first();
        QCOMPARE(job.kind, QStringLiteral("label"));
        QCOMPARE(QString::fromStdString(job.config.dump()), QStringLiteral(R"({"width":40,"height":30,"gap":2})"));
        const auto want = printjob::labelCommandJob(labelTemplate(), {{2, fixtureLabelFields()}}, 203, true).lines;
        QCOMPARE(job.lines.size(), want.size());
        for (qsizetype i = 0; i < want.size(); ++i)
            QCOMPARE(job.lines.at(i), want.at(i).toJson());
        QCOMPARE(job.lines.last()["size"].get<int>(), 2);
        QCOMPARE(entries[0].labelFields.at(2).x, 17); // the centred price keeps its place
    }

    void labelErrors_data() {
        QTest::addColumn<bool>("badBarcode");
        QTest::newRow("barcode") << true;
        QTest::newRow("hand-over") << false;
    }
    void labelErrors() {
        QFETCH(bool, badBarcode);
        QList<LabelGoods> entries(1);
        entries[0].qty = 1;
        entries[0].labelFields = fixtureLabelFields();
        if (badBarcode) {
            entries[0].labelFields[3].exValue = QStringLiteral("EAN13");
            entries[0].labelFields[3].value = QStringLiteral("12345");
        }
        m_fake->nextOutcome = PrintOutcome::failure(QStringLiteral("打印机连接已断开"));
        LabelJobRequest r;
        r.tmpl = labelTemplate();
        r.entries = &entries;
        const auto result = testenv::wait(LabelPrintJob::printLabel(r));
        QVERIFY(!result.sent);
        QCOMPARE(m_fake->jobs.size(), badBarcode ? 0 : 1);
        QCOMPARE(m_dialogs->tips.size(), 1);
        QCOMPARE(m_dialogs->tips.first(), badBarcode ? QStringLiteral("条码“12345”不是有效的EAN13条码")
                                                     : QStringLiteral("打印机连接已断开"));
    }

    void labelGraphic_data() {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<int>("dpi");
        QTest::newRow("bluetooth 203") << false << 203;
        QTest::newRow("cloud 300") << true << 300;
    }
    void labelGraphic() {
        QFETCH(bool, cloud);
        QFETCH(int, dpi);
        if (cloud)
            bindCloud();
        const LabelTemplateData tmpl = labelTemplate();
        LabelJobRequest r;
        r.tmpl = tmpl;
        r.printMode = cloud ? 0 : 1;
        r.dpi = dpi;
        r.pixelRatio = 3;
        r.threshold = 128;
        const QSizeF card(tmpl.width * 3.6, tmpl.height * 3.6);
        r.keys = {{region(card), 2}, {region(card), 5}};
        const auto result = testenv::wait(LabelPrintJob::printLabel(r));
        QVERIFY(result.sent);
        const int widthDots = int(std::round(40 * dpi / 25.4));
        QStringList types;
        for (const auto &l : result.lines)
            types << l.type + (l.type == QLatin1String("copy") ? QString::number(l.size) : QString());
        QCOMPARE(types.join(u','), QStringLiteral("image,copy2,image,copy5"));
        QCOMPARE(QImage::fromData(QByteArray::fromBase64(result.lines.first().content.toLatin1())).width(), widthDots);
        if (!cloud) {
            QCOMPARE(m_fake->jobs.size(), 1);
            QVERIFY(m_cloud->jobs.isEmpty());
            return;
        }
        QVERIFY(m_fake->jobs.isEmpty());
        QCOMPARE(m_cloud->jobs.size(), 2);
        QCOMPARE(result.cloudJobs, 2);
        QCOMPARE(m_pauses, (QList<int>{500, 500}));
        QStringList fields;
        for (const auto &[k, v] : m_cloud->jobs.at(1).fields)
            fields << k + u'=' + v;
        const QString tail = fields.mid(6).join(u'&');
        QCOMPARE(tail, QStringLiteral("optDpi=300&jpScale=fit&jpAutoAlign=z1&dmPaperLength=299&dmPaperWidth=399&dmCopies=5"));
    }

    // A label job stopped from its panel: in picture mode no further label is drawn and nothing
    // goes to the Bluetooth printer, up to the start of its hand-over (which cannot be called
    // back); to a cloud printer the labels already out stay out. No message follows and the
    // panel is told once that the job ended.
    void labelStopped_data() {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<QString>("stopText");
        QTest::addColumn<QList<int>>("drawn"); // captures of each label
        QTest::addColumn<int>("cloudJobs");
        QTest::newRow("Bluetooth, after the first label")
            << false << QStringLiteral("正在渲染第(1)份打印数据...") << QList<int>{1, 0, 0} << 0;
        QTest::newRow("Bluetooth, before the hand-over") << false << QStringLiteral("正在打印...") << QList<int>{1, 1, 1} << 0;
        QTest::newRow("cloud, after the first label") << true << QStringLiteral("正在打印...") << QList<int>{1, 1, 1} << 1;
    }
    void labelStopped() {
        QFETCH(bool, cloud);
        QFETCH(QString, stopText);
        QFETCH(QList<int>, drawn);
        QFETCH(int, cloudJobs);
        if (cloud)
            bindCloud();
        const LabelTemplateData tmpl = labelTemplate();
        LabelJobRequest r;
        r.tmpl = tmpl;
        r.printMode = 1;
        r.pixelRatio = 3;
        QList<int> painted(3);
        for (int i = 0; i < 3; ++i) {
            auto c = std::make_shared<WidgetsToImageController>();
            const QSizeF card(tmpl.width * 3.6, tmpl.height * 3.6);
            c->attach(card, [&painted, i, card](QPainter &p) {
                ++painted[i];
                p.fillRect(QRectF(QPointF(), card), Qt::white);
                p.fillRect(QRectF(0, 0, card.width() / 2, 4), Qt::black);
            });
            r.keys << LabelPrintKey{c, 2};
        }
        QList<printjob::ReceiptJobStep> steps;
        bool stop = false;
        int ended = 0, afterEnd = 0;
        r.progress = [&](const printjob::ReceiptJobStep &s) {
            afterEnd += ended;
            steps << s;
            // On a cloud printer the first label goes out before the question comes.
            stop = stop || (s.text == stopText && (!cloud || s.done > 0));
            return !stop;
        };
        r.progressEnded = [&] { ++ended; };
        const auto result = testenv::wait(LabelPrintJob::printLabel(r));
        QVERIFY(stop);
        QVERIFY(!result.sent);
        QCOMPARE(ended, 1);
        QCOMPARE(afterEnd, 0);
        QCOMPARE(painted, drawn);
        QVERIFY(m_fake->jobs.isEmpty());
        QCOMPARE(m_cloud->jobs.size(), cloudJobs);
        QCOMPARE(result.cloudJobs, cloudJobs);
        QVERIFY2(m_dialogs->tips.isEmpty() && m_dialogs->toasts.isEmpty(), qPrintable(m_dialogs->tips.join(u'|')));
        QCOMPARE(m_dialogs->progressShown, 0); // the panel, not the busy indicator
        QCOMPARE(steps.first().text, QStringLiteral("正在渲染打印数据..."));
        QCOMPARE(steps.last().text, stopText);
        QCOMPARE(steps.last().stoppable, cloud || stopText != QStringLiteral("正在打印..."));
        // The bar counts the labels drawn.
        for (const auto &st : std::as_const(steps))
            if (st.text.startsWith(QStringLiteral("正在渲染第(")))
                QCOMPARE(st.text, QStringLiteral("正在渲染第(%1)份打印数据...").arg(st.done));
    }
};

QTEST_GUILESS_MAIN(TstPrintJobs)

#include "tst_print_jobs.moc"

} // namespace tst_print_jobs
