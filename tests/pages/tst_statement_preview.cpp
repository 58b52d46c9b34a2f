// labels: gui integration
// The statement picture and the compact statement against the stand-in: the offscreen picture
// by size and sampled pixels, a statement too large for a picture, the preview's own bills
// beside the opener's pages, the mail steps with scripted answers, and the compact cards.
#include "widget_test_main.h"
#include "model/base_field.h"
#include "model/config/firm.h"
#include "model/report/statement_model.h"
#include "network/dio_utils.h"
#include "pages/report/statement/statement_detail_page.h"
#include "pages/report/statement/statement_preview_page.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_statement_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/sys_email.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "util/worker.h"
#include "widgets/widget_fixture.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QThreadPool>
#include <QtTest>

namespace tst_statement_preview {

using Json = nlohmann::ordered_json;

namespace {
constexpr qint64 kPreviewTp = 601;
}

class TstStatementPreview : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &bills() { return server().store().collection(QStringLiteral("statement_bills")).rows; }
    void seed(int n, int lines = 0) {
        bills().clear();
        for (int i = 0; i < n; ++i)
            bills() << standin::statementBill(2000 + i, kPreviewTp, 1,
                                              QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate), 100, 40, lines);
    }
    StatementListData partner() const {
        StatementListData p;
        p.id = kPreviewTp;
        p.name = QStringLiteral("张三");
        p.type = 1;
        return p;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installStatementRoutes(server());
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        StatementPreviewPage::mailSender = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.firmName = QStringLiteral("好运商行");
        Firm::signIn(record);
        BillConfigData sale;
        sale.typeName = QStringLiteral("销售单");
        Firm::billConfigList.insert(1, sale);
        firmFormat().decimalTotal = 2;
        firmFormat().currency = QStringLiteral("¥");
        for (const QString &k : {StatementPicture::kFlagsKey, StatementPicture::kWidthKey, StatementPicture::kOtherKey,
                                 QStringLiteral("statementSimpleMode")})
            SpUtil::remove(k);
        m_standin->signIn();
        seed(3, 2);
        server().clearRequests();
        server().clearFaults();
        m_dialogs->toasts.clear();
        m_dialogs->confirms.clear();
        m_dialogs->confirmAnswers.clear();
        m_dialogs->inputAnswers.clear();
        m_dialogs->inputs.clear();
        StatementPreviewPage::mailSender = nullptr;
    }

    // The PNG is the picture at 6 pixels per unit: 528 × 6 wide; white outside the table, the
    // head row in its light grey, and the same picture the page shows.
    void offscreenPicture() {
        StatementModel model(kPreviewTp, QStringLiteral("张三"));
        model.moneyTitle = QStringLiteral("收款");
        model.showGoods = true;
        StatementPreviewPage page(&model);
        QTRY_VERIFY_WITH_TIMEOUT(page.loaded(), 5000);
        QCOMPARE(page.statement().rows.size(), 3);
        const StatementPicture picture = page.picture();
        QCOMPARE(picture.width(), 528.0);
        QString error;
        const QByteArray png = page.capture(&error);
        QVERIFY2(!png.isEmpty(), qPrintable(error));
        QImage image;
        QVERIFY(image.loadFromData(png, "PNG"));
        QCOMPARE(image.width(), 528 * 6);
        QCOMPARE(image.height(), int(std::ceil(picture.height() * 6)));
        QCOMPARE(image.pixelColor(3, 3), QColor(Qt::white));
        // The head row starts 149 units down; its first cell is light grey inside its borders.
        QCOMPARE(image.pixelColor(13 * 6, 151 * 6), QColor(0xF2, 0xF2, 0xF2));
        // The title's ink lies in its centred line.
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; x += 3)
            ink = image.pixelColor(x, 31 * 6).lightness() < 200;
        QVERIFY(ink);
        // What the page draws is the same size at zoom 1.
        QCOMPARE(page.view()->size(), QSize(528 + 80, int(std::ceil(picture.height())) + 80));
        page.view()->setZoom(5);
        QCOMPARE(page.view()->zoom(), 2.0);
    }

    // The PNG drawn on a worker shows the statement as it was when the picture was made: the
    // window's thread switching language and rewriting the date format, decimals, currency and
    // bill types before the worker draws changes nothing in it.
    void pictureKeepsItsTextsOnTheWorker() {
        StatementModel model(kPreviewTp, QStringLiteral("张三"));
        model.moneyTitle = QStringLiteral("收款");
        model.showGoods = true;
        StatementPreviewPage page(&model);
        QTRY_VERIFY_WITH_TIMEOUT(page.loaded(), 5000);
        firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
        TimeUtils::deriveDateFormats();
        const std::optional<FrameLocale> locale = Language::frameLocale();
        const FirmFormat format = firmFormat();
        const auto restore = qScopeGuard([&] {
            Language::setFrameLocale(locale);
            Language::setFrameTables({});
            firmFormat() = format;
            TimeUtils::deriveDateFormats();
        });
        const StatementPicture picture = page.picture();
        QVERIFY(picture.texts().bills.value(0).value(0).contains(u'-'));
        const QByteArray before = picture.pngBytes();
        QVERIFY(!before.isEmpty());

        // The workers are held until every change is made, so the picture is drawn after them.
        QThreadPool *pool = QThreadPool::globalInstance();
        const int held = pool->maxThreadCount();
        auto gate = std::make_shared<QSemaphore>();
        std::vector<WorkerJob<void>> holders;
        for (int i = 0; i < held; ++i)
            holders.push_back(startOnWorker([gate] { gate->acquire(); }));
        QCoro::Task<StatementPicture::Png> drawing = picture.pngBytesInBackground();

        Language::setFrameTables({{QStringLiteral("en"), std::make_shared<TransMap>(TransMap{
                                                             {QStringLiteral("对账单"), QStringLiteral(" statement")},
                                                             {QStringLiteral("账期"), QStringLiteral("Period")},
                                                             {QStringLiteral("合计"), QStringLiteral("Total")},
                                                             {QStringLiteral("部分结清"), QStringLiteral("Part")},
                                                         })}});
        Language::setFrameLocale(FrameLocale{QStringLiteral("en"), QString(), {}});
        firmFormat().dateFormat = QStringLiteral("dd/MM/yyyy");
        TimeUtils::deriveDateFormats();
        firmFormat().decimalTotal = 0;
        firmFormat().currency = QStringLiteral("$");
        BillConfigData returned;
        returned.typeName = QStringLiteral("退货单");
        Firm::billConfigList.insert(1, returned);
        const StatementPicture now = page.picture();
        QVERIFY(now.texts().bills.value(0).value(0).contains(u'/'));
        QVERIFY(now.pngBytes() != before);

        gate->release(held);
        for (const WorkerJob<void> &h : holders)
            testenv::wait(h.ended());
        const StatementPicture::Png drawn = testenv::wait(std::move(drawing));
        QVERIFY2(!drawn.bytes.isEmpty(), qPrintable(drawn.error));
        QVERIFY(drawn.bytes == before);
    }

    // 100 bills of 120 goods lines (12,100 rows): drawn at less than a pixel a unit rather than
    // refused, within the pixel bounds, and the picture reads back whole.
    void longStatementIsDrawnSmaller() {
        seed(100, 120);
        StatementModel model(kPreviewTp, QStringLiteral("张三"));
        model.showGoods = true;
        StatementPreviewPage page(&model);
        QTRY_VERIFY_WITH_TIMEOUT(page.loaded(), 10000);
        QCOMPARE(page.statement().rows.size(), 100);
        const StatementPicture picture = page.picture();
        QVERIFY(picture.showsBillNote());
        QString error;
        const QByteArray png = page.capture(&error);
        QVERIFY2(!png.isEmpty(), qPrintable(error));
        QImage image;
        QVERIFY(image.loadFromData(png, "PNG"));
        const double ratio = double(image.height()) / picture.height();
        QVERIFY2(ratio < 1, qPrintable(QString::number(ratio)));
        QVERIFY(qAbs(image.width() - picture.width() * ratio) < 2);
        QVERIFY(qint64(image.width()) * image.height() <= StatementPicture::kMaxPixels);
        QVERIFY(std::max(image.width(), image.height()) <= StatementPicture::kMaxPixelSide);
        // The last rows are drawn too: something other than white in the bottom tenth.
        bool ink = false;
        for (int y = image.height() * 9 / 10; y < image.height() - 2 && !ink; ++y)
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = image.pixelColor(x, y) != QColor(Qt::white);
        QVERIFY(ink);
    }

    // The preview loads its own 100 bills: the compact page's rows, page and end flag stay,
    // and scrolling on afterwards brings the next bills once each.
    void previewKeepsTheOpenersPages() {
        seed(45);
        StatementDetailPage compact(partner());
        compact.resize(480, 800);
        QTRY_COMPARE_WITH_TIMEOUT(compact.model()->billRows.size(), 20, 5000);
        {
            StatementPreviewPage preview(compact.model());
            QTRY_VERIFY_WITH_TIMEOUT(preview.loaded(), 5000);
            QCOMPARE(preview.statement().rows.size(), 45);
        }
        QCOMPARE(compact.model()->billRows.size(), 20);
        QCOMPARE(compact.model()->pageNo, 2);
        QVERIFY(!compact.model()->noMore);
        testenv::wait(compact.loadMore());
        testenv::wait(compact.loadMore());
        QSet<qint64> ids;
        for (const auto &b : compact.model()->billRows)
            ids.insert(b.id.value_or(0));
        QCOMPARE(compact.model()->billRows.size(), 45);
        QCOMPARE(ids.size(), 45);
        QVERIFY(compact.model()->noMore);
    }

    // Incomplete mail settings ask to set them up; a partner without an address who is not
    // given one gets nothing; with an address the picture goes out under the statement's subject.
    void mailSteps() {
        StatementModel model(kPreviewTp, QStringLiteral("张三"));
        StatementPreviewPage page(&model);
        QTRY_VERIFY_WITH_TIMEOUT(page.loaded(), 5000);
        int sent = 0;
        bool png = false;
        QString subject, to;
        StatementPreviewPage::mailSender = [&](QByteArray bytes, QString address, QString title) -> QCoro::Task<void> {
            ++sent;
            to = address;
            subject = title;
            png = bytes.startsWith("\x89PNG");
            co_return;
        };
        testenv::wait(page.mailPicture());
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QVERIFY(m_dialogs->confirms.last().contains(QStringLiteral("系统 -> 邮箱配置")));
        QCOMPARE(sent, 0);

        Firm::data.email = QStringLiteral("shop@example.com");
        Firm::data.smtpHost = QStringLiteral("127.0.0.1");
        Firm::data.smtpPassword = QStringLiteral("pw");
        testenv::wait(page.mailPicture()); // the address question is declined
        QCOMPARE(m_dialogs->confirms.size(), 2);
        QVERIFY(m_dialogs->confirms.last().contains(QStringLiteral("张三")));
        QCOMPARE(sent, 0);
        QCOMPARE(model.tpEmail.value_or(QString()), QString());

        model.tpEmail = QStringLiteral("buyer@example.com");
        testenv::wait(page.mailPicture());
        QCOMPARE(sent, 1);
        QCOMPARE(to, QStringLiteral("buyer@example.com"));
        QCOMPARE(subject, QStringLiteral("张三 全部时间 对账单"));
        QVERIFY(png);

        // The picture is made off the window's thread: a page closed meanwhile sends nothing.
        auto *closing = new StatementPreviewPage(&model);
        QTRY_VERIFY_WITH_TIMEOUT(closing->loaded(), 5000);
        QCoro::Task<void> mailing = closing->mailPicture();
        QVERIFY(!mailing.isReady());
        delete closing;
        testenv::wait(std::move(mailing));
        QCOMPARE(sent, 1);
    }

    // Closing the dialog stores nothing; the page keeps the edit until it is saved.
    void configurationStaysUntilSaved() {
        StatementModel model(kPreviewTp, QStringLiteral("张三"));
        StatementPreviewPage page(&model);
        page.columns()[5].show = true;
        page.redraw();
        QCOMPARE(page.picture().width(), 528.0 + 56);
        QVERIFY(!SpUtil::getString(StatementPicture::kFlagsKey));
        StatementPicture::save(page.columns(), page.otherConfig());
        StatementPreviewPage again(&model);
        QCOMPARE(again.picture().width(), 528.0 + 56);
    }

    // Compact cards: group heads once per title, the order-bill rule, the note from line 100.
    void compactCards() {
        bills() = {standin::statementBill(1, kPreviewTp, 3, QStringLiteral("2026-03-02"), 20, 0, 2),
                   standin::statementBill(2, kPreviewTp, 1, QStringLiteral("2026-03-01"), 1200, 0, 101),
                   standin::statementBill(3, kPreviewTp, 1, QStringLiteral("2026-02-01"), 50, 50, 0)};
        BaseField::codeBeforeName = true;
        firmFormat().decimalQty = 2;
        StatementDetailPage compact(partner());
        QTRY_COMPARE_WITH_TIMEOUT(compact.model()->billRows.size(), 3, 5000);
        testenv::wait(compact.chooseSort(5));
        testenv::wait(compact.setShowGoods(true));
        const QStringList entries = compact.shownEntries();
        QCOMPARE(entries.size(), 5);
        QVERIFY(entries[0].startsWith(QStringLiteral("head:20263月;+1220")));
        QVERIFY(entries[1].startsWith(QStringLiteral("bill:")));
        // An order bill's lines have no debt while they have a quantity.
        QVERIFY(entries[1].contains(QStringLiteral(";HH1货品1|1 x 10|;")));
        QVERIFY(entries[2].contains(QStringLiteral(";HH99货品99|1 x 11.88|11.88;note;note")));
        QVERIFY(entries[3].startsWith(QStringLiteral("head:20262月;0")));
        QVERIFY(entries[4].contains(QStringLiteral("已结清")));
        QVERIFY(compact.figureTexts()[1].endsWith(QStringLiteral("应收 ¥1270")));
        // Cancelling the search keeps it; an empty confirmation clears it.
        m_dialogs->inputAnswers = {QStringLiteral("XS"), std::nullopt, QString()};
        testenv::wait(compact.askSearch());
        QCOMPARE(compact.model()->searchText, QStringLiteral("XS"));
        testenv::wait(compact.askSearch());
        QCOMPARE(compact.model()->searchText, QStringLiteral("XS"));
        testenv::wait(compact.askSearch());
        QCOMPARE(compact.model()->searchText, QString());
        QCOMPARE(m_dialogs->inputs.last(), QStringLiteral("输入单号、备注、货号名称等查找"));
    }
};

ERP_WIDGET_TEST_MAIN(TstStatementPreview)

#include "tst_statement_preview.moc"

} // namespace tst_statement_preview
