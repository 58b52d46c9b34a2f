// labels: gui integration
// The tracked price editor against the stand-in: the final price in exact decimals, the copy
// that reaches the caller's record only after the service took it, the history's order flags
// and an out-of-date history answer.
#include "widget_test_main.h"
#include "model/config/firm.h"
#include "model/report/price_track_model.h"
#include "network/dio_utils.h"
#include "pages/report/price/price_track_edit_page.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_price_track_edit_page {

using standin::Fault;

class TstPriceTrackEditPage : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    TpData m_tp;

    standin::Server &server() { return m_standin->server(); }

    std::shared_ptr<PriceTrackDetailData> loadRecord() {
        const QList<PriceTrackDetailData> records =
            testenv::wait(PriceTrackModel::loadDetailData(801, 1, 1, m_tp));
        if (records.isEmpty())
            return nullptr;
        return std::make_shared<PriceTrackDetailData>(records.first());
    }
    // Opens the price dialog of the page; its content.
    PriceTrackPriceDialog *openPrices(PriceTrackEditPage &page) {
        if (page.priceButtons().isEmpty())
            return nullptr;
        page.priceButtons().first()->click();
        const auto shown = [] {
            return DialogRoute::top() ? DialogRoute::top()->findChild<PriceTrackPriceDialog *>() : nullptr;
        };
        return QTest::qWaitFor([&] { return shown() != nullptr; }, 10000) ? shown() : nullptr;
    }
    static void type(TextEditor *editor, const QString &text) {
        editor->lineEdit()->setFocus();
        editor->lineEdit()->selectAll();
        QTest::keyClick(editor->lineEdit(), Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(editor->lineEdit(), text);
    }
    QList<qint64> billIds(const PriceTrackEditPage &page) {
        QList<qint64> ids;
        for (const PriceTrackBillData &b : page.state()->billList())
            ids << b.id.value_or(0);
        return ids;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(server());
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
        m_tp.id = 501;
        m_tp.type = 1;
        m_tp.name = QStringLiteral("华联超市");
    }
    void cleanupTestCase() {
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
        Firm::reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        Firm::signIn(record);
        m_standin->signIn();
        firmFormat().decimalPrice = 2;
        firmFormat().decimalDiscount = 2;
        server().clearFaults();
        server().clearRequests();
        m_dialogs->toasts.clear();
    }

    void finalPrice_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discount"); // NaN: absent
        QTest::addColumn<int>("places");
        QTest::addColumn<double>("expected");
        QTest::newRow("12.5 x 0.9") << 12.5 << 0.9 << 2 << 11.25;
        QTest::newRow("half away from zero on the decimal value") << 3.335 << 1.0 << 2 << 3.34;
        QTest::newRow("1.005 is not 1.00") << 1.005 << 1.0 << 2 << 1.01;
        QTest::newRow("no discount") << 10.0 << qQNaN() << 2 << 10.0;
        QTest::newRow("zero") << 0.0 << 0.9 << 2 << 0.0;
        QTest::newRow("three digits") << 7.777 << 0.95 << 3 << 7.388;
    }
    void finalPrice() {
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(int, places);
        QFETCH(double, expected);
        const std::optional<double> d = qIsNaN(discount) ? std::nullopt : std::optional<double>(discount);
        QCOMPARE(PriceTrackEditState::finalPrice(price, d, places), expected);
    }

    void savedPricesReachTheRecord() {
        std::shared_ptr<PriceTrackDetailData> record = loadRecord();
        QVERIFY(record);
        QCOMPARE(record->detail.size(), 3);
        PriceTrackEditPage page(record, m_tp, 801, false);
        page.show();
        QCOMPARE(page.priceButtons().size(), 3);
        // Prices as written, discounts as plain decimals (a whole factor reads 1.0).
        QCOMPARE(page.priceButtons()[0]->params().text, std::optional<QString>(QStringLiteral("12.5")));
        QStringList discounts;
        for (const QLabel *l : page.findChildren<QLabel *>(QStringLiteral("discountText")))
            discounts << l->text();
        QCOMPARE(discounts, QStringList({"0.9", "1.0", "0.8"}));
        PriceTrackPriceDialog *dialog = openPrices(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->editors().size(), 3);
        QCOMPARE(dialog->editors()[0]->lineEdit()->text(), roundToPrice(12.5));
        type(dialog->editors()[0], QStringLiteral("20"));
        type(dialog->editors()[1], QString());
        // Typed values live in the copy only.
        QCOMPARE(page.state()->editLines()[0].price, std::optional<double>(20));
        QCOMPARE(page.state()->editLines()[0].finalPrice, std::optional<double>(18));
        QCOMPARE(page.state()->editLines()[1].price, std::optional<double>(0));
        QCOMPARE(page.state()->editLines()[1].finalPrice, std::optional<double>(0));
        QCOMPARE(record->detail[0].price, std::optional<double>(12.5));
        dialog->saveButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->toasts, QStringList{QStringLiteral("修改成功！")}, 5000);
        QCOMPARE(record->detail[0].price, std::optional<double>(20));
        QCOMPARE(record->detail[0].finalPrice, std::optional<double>(18));
        QCOMPARE(record->detail[1].price, std::optional<double>(0));
        const standin::Request post = server().requestsTo("report/price_track/detail").last();
        QCOMPARE(post.method, QStringLiteral("POST"));
        QCOMPARE(post.queryValue("level_id"), std::optional<QString>("2"));
        QCOMPARE(post.json()["track_data"][0]["final_price"].get<double>(), 18.0);
        QCOMPARE(page.priceButtons().size(), 3);
        // The service keeps them: a fresh read shows them.
        QCOMPARE(loadRecord()->detail[0].price, std::optional<double>(20));
    }

    void refusedOrClosedLeavesTheRecord_data() {
        QTest::addColumn<bool>("refused"); // else closed
        QTest::newRow("refused update") << true;
        QTest::newRow("closed dialog") << false;
    }
    void refusedOrClosedLeavesTheRecord() {
        QFETCH(bool, refused);
        std::shared_ptr<PriceTrackDetailData> record = loadRecord();
        QVERIFY(record);
        const QList<PriceTrackDetailDataDetail> before = record->detail;
        PriceTrackEditPage page(record, m_tp, 801, false);
        page.show();
        PriceTrackPriceDialog *dialog = openPrices(page);
        QVERIFY(dialog);
        type(dialog->editors()[0], QStringLiteral("99"));
        server().clearRequests();
        if (refused) {
            server().addFault({.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("report/price_track/detail"),
                               .code = -1, .message = QStringLiteral("没有修改权限")});
            dialog->saveButton()->click();
            QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->toasts, QStringList{QStringLiteral("没有修改权限")}, 5000);
        } else {
            dialog->closeButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(!DialogRoute::top(), 3000);
            QTest::qWait(100); // what must not come has had its time
            QVERIFY(server().requestsTo("report/price_track/detail").isEmpty());
        }
        QCOMPARE(record->detail.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            QCOMPARE(record->detail[i].price, before[i].price);
            QCOMPARE(record->detail[i].finalPrice, before[i].finalPrice);
        }
        QVERIFY(!m_dialogs->toasts.contains(QStringLiteral("修改成功！")));
        // The card still shows the tracked price; the next dialog starts from it again.
        QCOMPARE(page.priceButtons().first()->params().text, std::optional<QString>(QStringLiteral("20")));
        QTRY_VERIFY_WITH_TIMEOUT(!DialogRoute::top(), 3000);
        PriceTrackPriceDialog *again = openPrices(page);
        QVERIFY(again);
        QCOMPARE(again->editors()[0]->lineEdit()->text(), roundToPrice(20.0));
        again->closeButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!DialogRoute::top(), 3000);
    }

    void sortFlags() {
        std::shared_ptr<PriceTrackDetailData> record = loadRecord();
        PriceTrackEditPage page(record, m_tp, 801, false);
        QTRY_COMPARE_WITH_TIMEOUT(page.state()->billList().size(), 2, 5000);
        const auto last = [this] { return server().requestsTo("report/price_track/bill").last(); };
        QCOMPARE(last().queryValue("sort_price"), std::optional<QString>("0"));
        QCOMPARE(last().queryValue("asc"), std::optional<QString>("0"));
        QCOMPARE(billIds(page), QList<qint64>({9102, 9101})); // newest first
        QCOMPARE(page.historyCards().size(), 2);
        for (const auto &[sortAsc, ids] : {std::pair{1, QList<qint64>{9101, 9102}}, std::pair{0, QList<qint64>{9102, 9101}}}) {
            const qsizetype n = server().requestsTo("report/price_track/bill").size();
            page.chooseSort(1);
            QTRY_COMPARE_WITH_TIMEOUT(server().requestsTo("report/price_track/bill").size(), n + 1, 5000);
            QCOMPARE(last().queryValue("sort_price"), std::optional<QString>("1"));
            QCOMPARE(last().queryValue("asc"), std::optional<QString>(QString::number(sortAsc)));
            QTRY_COMPARE_WITH_TIMEOUT(billIds(page), ids, 5000);
        }
    }

    void olderHistoryAnswerIsDropped() {
        std::shared_ptr<PriceTrackDetailData> record = loadRecord();
        PriceTrackEditPage page(record, m_tp, 801, false);
        QTRY_COMPARE_WITH_TIMEOUT(page.state()->billList().size(), 2, 5000);
        // By price, ascending (9101 first), answered late; then by date, descending, at once.
        server().addFault({.kind = Fault::Kind::Stall, .path = QStringLiteral("report/price_track/bill"), .delayMs = 800});
        page.chooseSort(1);
        page.chooseSort(0);
        QTRY_COMPARE_WITH_TIMEOUT(server().requestsTo("report/price_track/bill").size(), 3, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(server().requestsTo("report/price_track/bill").last().status != 0, 5000);
        QTest::qWait(1300); // the late answer has arrived by now
        QCOMPARE(billIds(page), QList<qint64>({9102, 9101}));
        QCOMPARE(page.state()->sortPrice(), 0);
    }

    void recordWithoutLines() {
        auto record = std::make_shared<PriceTrackDetailData>();
        record->levelName = QStringLiteral("批发价");
        PriceTrackEditPage page(record, m_tp, 801, false);
        page.show();
        QVERIFY(page.priceButtons().isEmpty());
        testenv::wait(page.editPrices());
        QVERIFY(!DialogRoute::top());
    }

    // While a save runs the price buttons refuse presses; the next dialog starts from the
    // saved lines, so a second save never puts back the older price.
    void noEditDuringASave() {
        std::shared_ptr<PriceTrackDetailData> record = loadRecord();
        QVERIFY(record);
        PriceTrackEditPage page(record, m_tp, 801, false);
        page.show();
        PriceTrackPriceDialog *dialog = openPrices(page);
        QVERIFY(dialog);
        type(dialog->editors()[0], QStringLiteral("12"));
        server().clearRequests();
        server().addFault({.kind = Fault::Kind::Stall, .path = QStringLiteral("report/price_track/detail"), .delayMs = 300});
        dialog->saveButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!DialogRoute::top(), 3000);
        QTRY_VERIFY(page.state()->saving());
        for (ExIconButton *b : page.priceButtons())
            QVERIFY(!b->isEnabled());
        page.priceButtons()[1]->click();
        testenv::wait(page.editPrices());
        QVERIFY(!DialogRoute::top()); // no second dialog while the save runs
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->toasts, QStringList{QStringLiteral("修改成功！")}, 5000);
        QCOMPARE(server().requestsTo("report/price_track/detail").size(), 1);
        for (ExIconButton *b : page.priceButtons())
            QVERIFY(b->isEnabled());
        PriceTrackPriceDialog *again = openPrices(page);
        QVERIFY(again);
        QCOMPARE(again->editors()[0]->lineEdit()->text(), roundToPrice(12.0));
        again->closeButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!DialogRoute::top(), 3000);
    }

    // Specification and level names are shown as they are written, never as markup.
    void namesArePlainText_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bold") << QStringLiteral("<b>粗</b>");
        QTest::newRow("font size") << QStringLiteral("<font size=40>大</font>");
        QTest::newRow("picture") << QStringLiteral("<img src=x>");
    }
    void namesArePlainText() {
        QFETCH(QString, name);
        auto record = std::make_shared<PriceTrackDetailData>();
        record->levelName = name;
        PriceTrackDetailDataDetail line;
        line.specId = 1;
        line.specName = name;
        line.price = 10;
        record->detail = {line};
        PriceTrackEditPage page(record, m_tp, 801, false);
        page.show();
        const QLabel *spec = nullptr;
        for (const QLabel *l : page.findChildren<QLabel *>())
            if (l->text() == name)
                spec = l;
        QVERIFY(spec);
        QCOMPARE(spec->textFormat(), Qt::PlainText);
        QLabel plain(QStringLiteral("S"));
        plain.setFont(spec->font());
        QCOMPARE(spec->sizeHint().height(), plain.sizeHint().height());
    }

    void billLineWithoutTrackedPrice() {
        TpData other;
        other.id = 502;
        other.type = 1;
        other.name = QStringLiteral("好又多");
        m_dialogs->tips.clear();
        testenv::wait(PriceTrackEditPage::showForBillLine(801, other));
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("此商品没有销售给好又多的历史价格数据！")});
        testenv::wait(PriceTrackEditPage::showForBillLine(801, std::nullopt));
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("没有选择客户或供应商，无法查看跟踪价"));
    }
};

ERP_WIDGET_TEST_MAIN(TstPriceTrackEditPage)

#include "tst_price_track_edit_page.moc"

} // namespace tst_price_track_edit_page
