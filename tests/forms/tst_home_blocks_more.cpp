// labels: gui integration
// The stock, customer, money, guide and device blocks against the stand-in, the about page
// with a recording launcher and the compact finance overview: what each shows and where a
// tap leads.
#include "widget_test_main.h"
#include "fake_services.h"
#include "nav/form_routes.h"
#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/core_wiring.h"
#include "model/home/dashboard_blocks.h"
#include "model/config/firm.h"
#include "pages/home/about_page.h"
#include "pages/home/block/home_block_state.h"
#include "pages/home/module_page_views.h"
#include "pages/web_page.h"
#include "platform/platform_services.h"
#include "standin_admin_routes.h"
#include "standin_block_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "ui/util/toast_widget.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/time_utils.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_fixture.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QtTest>

namespace tst_home_blocks_more {

using Json = standin::Json;

namespace {
BlockData blockEntry(qint64 id) {
    BlockData b;
    b.id = id;
    b.state = 1;
    return b;
}
QStringList labelTexts(const QWidget *w, const QString &name) {
    QStringList out;
    for (const QLabel *l : w->findChildren<QLabel *>(name))
        out << l->text();
    return out;
}
// A launcher that may refuse "tel:" links.
class RecordingLauncher : public UrlLauncherService {
public:
    QList<QUrl> launched;
    bool dials = true;
    bool canLaunch(const QUrl &url) override { return dials || url.scheme() != QLatin1String("tel"); }
    bool launch(const QUrl &url) override {
        launched << url;
        return true;
    }
};
} // namespace

class TstHomeBlocksMore : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    standin::Server &server() { return m_standin->server(); }

    void signIn() {
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        record.userId = 3001;
        record.ownerId = 1;
        record.shopId = 9;
        Firm::signIn(record);
        FirmDataConfig config;
        config.decimalTotal = 2;
        config.birthdayAhead = 7;
        config.lostCustDays = 30;
        Firm::config = config;
        firmFormat().decimalTotal = 2;
        m_standin->signIn(QStringLiteral("13800000001"));
        testenv::wait(Firm::loadModuleList());
    }
    // One block of the kind, built and loaded; the caller owns it.
    std::unique_ptr<QWidget> built(qint64 id, bool load = true) {
        const QList<BlockItem> items = buildBlockList({blockEntry(id)}, m_frame->app.get());
        if (items.isEmpty() || !items[0].blockKey)
            return nullptr;
        items[0].view->resize(340, 400);
        items[0].view->show();
        if (load)
            items[0].blockKey->loadData();
        return std::unique_ptr<QWidget>(items[0].view.data());
    }

private Q_SLOTS:
    void initTestCase() {
        // The version history's web view starts its helper as root in CI.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        m_frame = std::make_unique<widgettest::Frame>(QSize(1200, 800));
        wireCore();
        ToastWidget::install();
        ToastWidget::setHost(m_frame->app.get());
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 30)); };
        m_standin = std::make_unique<testenv::StandinFixture>();
        m_standin->writeConfig(Json{{"about.homeUrl", "http://127.0.0.1:9"},
                                    {"servicePhone", "400-000-0000"},
                                    // Loopback only: nothing leaves the machine.
                                    {"about.versionUrl", "http://127.0.0.1:9/versions"},
                                    {"about.agreementUrl", "http://127.0.0.1:9/agreement"},
                                    {"about.privacyUrl", "http://127.0.0.1:9/privacy"},
                                    {"about.privacyCompactUrl", "http://127.0.0.1:9/privacy-app"}});
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_blocks.json")));
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_home.json")));
        standin::installAdminRoutes(server());
        standin::installBlockRoutes(server());
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        // The forms the blocks open as tabs are modules of the firm.
        auto &modules = server().store().collection("module_list").rows;
        modules.append(Json{{"id", 4021}, {"name", "库存明细"}, {"form_names", "StockQueryInfoForm"}, {"power", true}});
        modules.append(Json{{"id", 5011}, {"name", "明细账"}, {"form_names", "FinanceDetailForm"}, {"power", true}});
    }
    void cleanupTestCase() {
        TimeUtils::clock = nullptr;
        Firm::reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        ENV::isDesktop = true;
        signIn();
        server().clearRequests();
    }
    void cleanup() {
        while (FormRoutes::formTabController().count() > 0)
            FormRoutes::formTabController().removeAt(0);
        for (auto *r : DialogRoute::stack())
            r->pop();
        QTest::qWait(0); // the closed screens are deleted before the next test
    }

    // All-zero stock: the chart area is there without sections, every legend entry reads 0;
    // one zero among others is a slice of 1.
    void stockRing() {
        auto &rows = server().store().collection("stock_ratio").rows;
        const auto kept = rows;
        rows = {Json{{"id", 1}, {"class_name", "上装"}, {"stock_qty", 0}, {"stock_total", 0}, {"whse_name", "总仓"}},
                Json{{"id", 2}, {"class_name", "下装"}, {"stock_qty", 0}, {"stock_total", 0}, {"whse_name", "总仓"}}};
        auto block = built(204);
        QChartView *chart = nullptr;
        QTRY_VERIFY((chart = block->findChild<QChartView *>(QStringLiteral("ratioChart"))));
        auto *pie = qobject_cast<QPieSeries *>(chart->chart()->series().value(0));
        QVERIFY(pie);
        QCOMPARE(pie->count(), 0);
        QCOMPARE(labelTexts(block.get(), QStringLiteral("legendValue")), (QStringList{"0 (0%)", "0 (0%)"}));

        rows = {Json{{"id", 1}, {"class_name", "上装"}, {"stock_qty", 3}, {"stock_total", 300}, {"whse_name", "总仓"}},
                Json{{"id", 2}, {"class_name", "下装"}, {"stock_qty", 0}, {"stock_total", 0}, {"whse_name", "门店仓"}}};
        block = built(204);
        QTRY_VERIFY((chart = block->findChild<QChartView *>(QStringLiteral("ratioChart"))));
        pie = qobject_cast<QPieSeries *>(chart->chart()->series().value(0));
        QCOMPARE(pie->count(), 2);
        QCOMPARE(pie->slices()[1]->value(), 1.0);
        QCOMPARE(labelTexts(block.get(), QStringLiteral("legendValue")),
                 (QStringList{"300 (100%)", "0 (0%)"}));
        // "仓库" regroups without a request.
        server().clearRequests();
        auto *byStore = block->findChild<QPushButton *>(QStringLiteral("switchOff"));
        QCOMPARE(byStore->text(), QStringLiteral("仓库"));
        QTest::mouseClick(byStore, Qt::LeftButton);
        QTest::qWait(0); // posted events run
        QCOMPARE(labelTexts(block.get(), QStringLiteral("legendName")), (QStringList{"总仓", "门店仓"}));
        QVERIFY(server().requests().isEmpty());
        rows = kept;
    }

    // A stock warning row opens the goods' stock detail over all warehouses on the desktop.
    void stockWarningRow() {
        auto block = built(205);
        QList<QPushButton *> rows;
        QTRY_COMPARE((rows = block->findChildren<QPushButton *>(QStringLiteral("warnRow"))).size(), 2);
        QCOMPARE(labelTexts(block.get(), QStringLiteral("warnHeaderText")), (QStringList{"  积压", "  缺货"}));
        QVERIFY(!block->findChild<QPushButton *>(QStringLiteral("more"))); // fewer than 10 each
        const int before = FormRoutes::formTabController().count();
        QTest::mouseClick(rows[0], Qt::LeftButton);
        QCOMPARE(FormRoutes::formTabController().count(), before + 1);
        auto *form = qobject_cast<StockQueryInfoForm *>(FormRoutes::formTabController().selectedContent());
        QVERIFY(form);
        QCOMPARE(form->goodsId(), qint64(2001));
        QCOMPARE(form->selection().whseId, qint64(0));
    }

    // The expiry row's texts and the customer lists' empty texts.
    void expiryAndCustomers() {
        auto exp = built(206);
        // The service counts the days left from its today: the demo's batches age with the calendar.
        const auto status = [](QDate made, int shelfDays) {
            const qint64 left = QDate::currentDate().daysTo(made.addDays(shelfDays));
            return left == 0 ? QStringLiteral("已到期")
                             : left < 0 ? QStringLiteral("过期%1天").arg(-left) : QStringLiteral("剩余%1天").arg(left);
        };
        QTRY_COMPARE(labelTexts(exp.get(), QStringLiteral("expStatus")),
                     (QStringList{status(QDate(2026, 12, 5), 30), status(QDate(2026, 11, 20), 30), status(QDate(2026, 12, 5), 5)}));
        QCOMPARE(labelTexts(exp.get(), QStringLiteral("expBatch")), (QStringList{"P2031-2 x 20", "P2031-1 x 30", "P2032-2 x 20"}));
        auto debt = built(207);
        QTRY_COMPARE(labelTexts(debt.get(), QStringLiteral("debtName")), (QStringList{"李氏批发", "张记便利店"}));
        QVERIFY(debt->findChild<QFrame *>(QStringLiteral("debtDivider")));
        QVERIFY(debt->findChild<QPushButton *>(QStringLiteral("phone")));
        auto &lost = server().store().collection("customer_lost").rows;
        const auto kept = lost;
        lost.clear();
        auto lostBlock = built(209);
        QTRY_COMPARE(labelTexts(lostBlock.get(), QStringLiteral("emptyText")), QStringList{"无流失客户"});
        QCOMPARE(labelTexts(lostBlock.get(), QStringLiteral("lostDays")), QStringList{"30天无交易"});
        lost = kept;
        auto birthday = built(210, false);
        QCOMPARE(labelTexts(birthday.get(), QStringLiteral("blockTitle")), QStringList{"7日内生日客户"});
        QCOMPARE(labelTexts(birthday.get(), QStringLiteral("emptyText")), QStringList{"无客户"});
    }

    // The trend's bars stack dormant, trading and the rest; the scale tops at the newest total.
    void customerTrend() {
        auto block = built(208);
        QChartView *chart = nullptr;
        QTRY_VERIFY((chart = block->findChild<QChartView *>(QStringLiteral("custTrendChart"))));
        auto *bars = qobject_cast<QStackedBarSeries *>(chart->chart()->series().value(0));
        QVERIFY(bars);
        QCOMPARE(bars->count(), 3);
        QCOMPARE(bars->barSets()[0]->at(1), 2.0);  // dormant
        QCOMPARE(bars->barSets()[1]->at(1), 12.0); // trading
        QCOMPARE(bars->barSets()[2]->at(1), 30.0); // the rest
        QTest::qWait(0); // posted events run
        const QStringList figures = labelTexts(block.get(), QStringLiteral("trendFigure"));
        QCOMPARE(figures.size(), 4);
        QVERIFY2(figures[2].contains(QLatin1String(">9<")), qPrintable(figures[2])); // 12 − 3
    }

    // Money cards: both amounts 0 open nothing; others open today's ledger of the account.
    void moneyAccounts() {
        auto &rows = server().store().collection("money_account").rows;
        const auto kept = rows;
        rows.append(Json{{"id", 3}, {"subject_code", "2202"}, {"subject_name", "其他"}, {"receipt_total", 0}, {"pay_total", 0}});
        auto block = built(211);
        QList<QPushButton *> cards;
        QTRY_COMPARE((cards = block->findChildren<QPushButton *>(QStringLiteral("moneyCard"))).size(), 3);
        const int before = FormRoutes::formTabController().count();
        QTest::mouseClick(cards[2], Qt::LeftButton);
        QCOMPARE(FormRoutes::formTabController().count(), before);
        QCOMPARE(cards[1]->findChild<QLabel *>(QStringLiteral("cardPay"))->text(), QStringLiteral("300"));
        QTest::mouseClick(cards[0], Qt::LeftButton);
        QCOMPARE(FormRoutes::formTabController().count(), before + 1);
        QVERIFY(qobject_cast<FinanceDetailForm *>(FormRoutes::formTabController().selectedContent()));
        QCOMPARE(FormRoutes::formTabController().tabs().last().text, QStringLiteral("现金明细账"));
        rows = kept;
    }

    // The guide opens and closes by its picture.
    void guideAndHelp() {
        auto guide = built(105);
        QVERIFY(guide->findChild<QPushButton *>(QStringLiteral("more")));
        auto *picture = guide->findChild<QPushButton *>(QStringLiteral("howStart"));
        QTest::mouseClick(picture, Qt::LeftButton);
        QTest::qWait(0); // what must not come has had its time
        QVERIFY(!guide->findChild<QPushButton *>(QStringLiteral("more")));
        QVERIFY(guide->findChild<QLabel *>(QStringLiteral("stepHeading")));
        QTest::mouseClick(picture, Qt::LeftButton);
        QTest::qWait(0); // posted events run
        QVERIFY(guide->findChild<QPushButton *>(QStringLiteral("more")));
    }

    // On the desktop the multi-device block opens the download dialog, never the page.
    void multiDeviceDialog() {
        auto block = built(106);
        QCOMPARE(labelTexts(block.get(), QStringLiteral("blockTitle")), QStringList{"安装手机版"});
        QTest::mouseClick(block.get(), Qt::LeftButton, {}, QPoint(20, 60));
        QTRY_VERIFY(DialogRoute::top());
        DialogRoute *route = DialogRoute::top();
        QVERIFY(route->findChild<QWidget *>(QStringLiteral("deviceDialog")));
        QCOMPARE(route->contentRect().size(), QSize(660, 300));
        QVERIFY(!route->findChild<MultiDeviceDetailPage *>());
        QVERIFY(FormRoutes::windows().isEmpty());
    }

    // The about page: browser on the desktop for the agreement and privacy, the version
    // history in an in-app page, the telephone only when it can be dialled.
    void aboutPage() {
        auto launcher = std::make_shared<RecordingLauncher>();
        PlatformServices::instance().registerService(launcher);
        ENV::packageInfo.reset();
        AboutPage page(m_frame->app.get());
        page.resize(400, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(page.window()));
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("aboutVersion"))->text(), QStringLiteral("Quenlo进销存 v "));
        const dashboard::AboutSettings s = dashboard::aboutSettings();
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("agreementEntry")), Qt::LeftButton);
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("privacyEntry")), Qt::LeftButton);
        QCOMPARE(launcher->launched, (QList<QUrl>{QUrl(s.agreementUrl), QUrl(s.privacyUrl)}));
        QVERIFY(FormRoutes::windows().isEmpty());
        launcher->dials = false;
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("phoneEntry")), Qt::LeftButton);
        QCOMPARE(launcher->launched.size(), 2);
        // A number that cannot be dialled says so; the mail row opens nothing, so it shows its
        // address and is no button.
        QTRY_VERIFY(ToastWidget::current() && ToastWidget::current()->text().startsWith(QStringLiteral("不能用外部浏览器打开")));
        QVERIFY(!page.findChild<QPushButton *>(QStringLiteral("emailEntry")));
        QWidget *mail = page.findChild<QWidget *>(QStringLiteral("emailEntry"));
        QVERIFY(mail);
        QCOMPARE(mail->findChild<QLabel *>(QStringLiteral("entryValue"))->text(), s.email);
        launcher->dials = true;
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("phoneEntry")), Qt::LeftButton);
        QCOMPARE(launcher->launched.last(), QUrl(QStringLiteral("tel:") + s.phone));
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("versionEntry")), Qt::LeftButton);
        QTRY_COMPARE(FormRoutes::windows().size(), 1);
        auto *web = qobject_cast<WebPage *>(FormRoutes::windows()[0]->page());
        QVERIFY(web);
        QCOMPARE(web->url(), s.versionUrl);
        QCOMPARE(web->title(), QStringLiteral("版本更新历史"));
        Routes::inst().back();
        QTRY_VERIFY(FormRoutes::windows().isEmpty());
    }

    // The compact finance overview: "0" until the answer, then today's amounts; nothing
    // without the right to the cash report.
    void financeOverview() {
        auto &modules = server().store().collection("module_list").rows;
        const auto kept = modules;
        modules.append(Json{{"id", 5071}, {"name", "账户收支"}, {"page_names", "FinanceCashPage"}, {"power", true}});
        testenv::wait(Firm::loadModuleList());
        FinancePageView view(m_frame->app.get());
        view.show();
        auto amounts = [&view] {
            QStringList out;
            for (const char *name : {"receiptButton", "payButton", "totalButton"})
                if (auto *b = view.findChild<QPushButton *>(QString::fromLatin1(name)))
                    out << b->findChild<QLabel *>(QStringLiteral("amount"))->text();
            return out;
        };
        QCOMPARE(amounts(), (QStringList{"0", "0", "0"}));
        QTRY_COMPARE(amounts(), (QStringList{"900", "420", "480"}));
        // Every module that opens the cash report loses the right (the demo's 资金流水 opens it too).
        for (Json &m : modules)
            if (QString::fromStdString(m.value("page_names", std::string())).split(u',').contains(QStringLiteral("FinanceCashPage")))
                m["power"] = false;
        testenv::wait(Firm::loadModuleList());
        FinancePageView denied(m_frame->app.get());
        QVERIFY(denied.card()->findChildren<QPushButton *>().isEmpty());
        modules = kept;
        testenv::wait(Firm::loadModuleList());
    }
};

ERP_WIDGET_TEST_MAIN(TstHomeBlocksMore)

#include "tst_home_blocks_more.moc"

} // namespace tst_home_blocks_more
