// labels: gui integration
// The compact stock pages against the stand-in. The stock detail page: it closes itself
// without a record or for a warehouse the goods lacks; warehouses merged per SKU; one or two
// rows of warehouse cells; costs and every ledger amount hidden without the right; the ledger
// search (cancel clears); the opening-stock tap and the bill list. The stock list page: the
// first sort, the flip stored, a one-hit scan opens the detail, none shows "没有找到", back
// clears the code, the totals ignore it.
#include "widget_test_main.h"
#include "cost_adjust_steps.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "pages/report/stock/stock_query_page.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "standin_stock_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/barcode_listener.h"
#include "widgets/list/super_selector.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_fixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QPointer>
#include <QtTest>

namespace tst_stock_query_pages {

using Json = nlohmann::ordered_json;

namespace {
QList<Json> sqpTestRecords() {
    QFile file(QStringLiteral(TEST_DATA_DIR "/model/fixtures/stock_detail_info.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("stock fixture missing");
    const Json all = Json::parse(file.readAll().toStdString());
    QList<Json> out;
    for (const auto &[key, value] : all.items()) {
        if (!value.is_object())
            continue;
        Json r = value;
        r["goods_id"] = r.value("goods_id", 0) + 100;
        r["id"] = r["goods_id"];
        out.append(r);
    }
    // Goods 906 and 907: six and seven warehouses.
    for (int n : {6, 7}) {
        Json whse = Json::array();
        for (int i = 1; i <= n; ++i)
            whse.push_back(Json{{"whse_id", i}, {"whse_name", QStringLiteral("仓%1").arg(i).toStdString()}, {"qty", 1.0},
                                {"price", 1.0}, {"total", 1.0}, {"detail", Json::array()}});
        out.append(Json{{"id", 900 + n}, {"goods_id", 900 + n}, {"sum_qty", double(n)}, {"sum_total", double(n)},
                        {"whse_list", whse}});
    }
    // The goods a one-hit scan opens.
    out.append(Json{{"id", 6007}, {"goods_id", 6007}, {"sum_qty", 7.0},
                    {"whse_list", Json::array({Json{{"whse_id", 1}, {"whse_name", "主仓"}, {"qty", 7.0}, {"detail", Json::array()}}})}});
    return out;
}

QList<Json> sqpListSeed() {
    QList<Json> rows;
    for (int i = 1; i <= 12; ++i)
        rows.append(Json{{"id", 6000 + i}, {"code", QStringLiteral("K%1").arg(i).toStdString()},
                         {"name", QStringLiteral("货品%1").arg(i).toStdString()}, {"unit_name", "件"},
                         {"stock_qty", double(i)}, {"stock_total", i * 2.0}});
    return rows;
}

QString richText(QWidget *root, const QString &name) {
    if (const auto *r = root->findChild<SuperRichText *>(name))
        return r->plainText();
    if (const auto *l = root->findChild<QLabel *>(name))
        return l->text();
    return QStringLiteral("<none>");
}
} // namespace

class TstStockQueryPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    void waitInfo(StockQueryInfoPage &page) {
        QTRY_VERIFY_WITH_TIMEOUT(page.infoLoaded() && !page.loading, 5000);
    }
    static SuperSelector *shownSelector() {
        for (auto *w : DialogRoute::defaultHost()->findChildren<SuperSelector *>())
            if (DialogRoute::of(w) && !DialogRoute::of(w)->isClosed())
                return w;
        return nullptr;
    }
    std::optional<QString> lastQuery(const QString &path, const QString &key) {
        const auto sent = server().requestsTo(path);
        if (sent.isEmpty())
            return QStringLiteral("<no request>");
        return sent.last().queryValue(key);
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(server());
        standin::installCatalogueRoutes(server());
        standin::installStockRoutes(server());
        server().store().seed(QStringLiteral("stock_info"), sqpTestRecords());
        server().store().seed(QStringLiteral("report/stock/list"), sqpListSeed());
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.ownerId = 3;
        record.viewCostPrice = true;
        Firm::signIn(record);
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        m_standin->signIn();
        // Pages open only once the module rights are known.
        testenv::wait(Firm::loadModuleList());
        server().clearRequests();
        m_dialogs->toasts.clear();
        m_dialogs->tips.clear();
    }

    // No record, or a warehouse the goods lacks: the toast and the page closes itself.
    void closesItself_data() {
        QTest::addColumn<qint64>("goods");
        QTest::addColumn<qint64>("whse");
        QTest::addColumn<QString>("why");
        QTest::newRow("no stock record") << qint64(999) << qint64(0) << "没有库存详情";
        QTest::newRow("warehouse not the goods'") << qint64(701) << qint64(9) << "未找到此货品的库存";
    }
    void closesItself() {
        QFETCH(qint64, goods);
        QFETCH(qint64, whse);
        QFETCH(QString, why);
        StockQueryInfoPage page(goods, whse, m_frame->app.get());
        QSignalSpy closed(&page, &StockQueryInfoPage::closedItself);
        page.show();
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 5000);
        QCOMPARE(closed.first().first().toString(), why);
        QVERIFY(m_dialogs->toasts.contains(why));
    }

    // Goods 701 over two warehouses: the two 红/S entries merge (5 + 4), sorted by spec,
    // colour and size; a tap on a cell picks its warehouse and asks the ledger for it; the
    // same cell drops it again.
    void mergedAndPicked() {
        StockQueryInfoPage page(701, std::nullopt, m_frame->app.get());
        page.resize(420, 900);
        page.show();
        waitInfo(page);
        QCOMPARE(page.whseId(), qint64(0));
        QCOMPARE(page.shownRows().size(), qsizetype(2));
        QCOMPARE(page.shownRows()[0].qty, 9.0);
        QCOMPARE(page.shownRows()[0].colorName, QStringLiteral("红"));
        QCOMPARE(page.averagePrice(), 10.0);
        QCOMPARE(richText(&page, QStringLiteral("stockPageUpper")), QStringLiteral("库存上限：100"));
        page.tapWarehouse(1);
        QTRY_VERIFY(!page.loading);
        QCOMPARE(page.whseId(), qint64(2));
        QCOMPARE(page.shownRows().size(), qsizetype(1));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/history"), QStringLiteral("whse_id")), QStringLiteral("2"));
        QTRY_VERIFY(page.findChild<QWidget *>(QStringLiteral("stockPageCell1")) &&
                    page.findChild<QWidget *>(QStringLiteral("stockPageCell1"))->property("picked").toBool());
        page.tapWarehouse(1);
        QCOMPARE(page.whseId(), qint64(0));
        QCOMPARE(page.whseName(), QStringLiteral("全部仓库"));
        // The cost cell needs a warehouse.
        testenv::wait(page.adjustCost(0));
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("请先点选库存分布中的一个仓库，再进行成本调整！")});
    }

    // Six warehouses: one row of cells, 100 high; seven: two rows, 200 high.
    void warehouseCellRows_data() {
        QTest::addColumn<qint64>("goods");
        QTest::addColumn<int>("rows");
        QTest::newRow("6") << qint64(906) << 1;
        QTest::newRow("7") << qint64(907) << 2;
    }
    void warehouseCellRows() {
        QFETCH(qint64, goods);
        QFETCH(int, rows);
        StockQueryInfoPage page(goods, std::nullopt, m_frame->app.get());
        page.show();
        waitInfo(page);
        QWidget *cells = nullptr;
        QTRY_VERIFY((cells = page.findChild<QWidget *>(QStringLiteral("stockPageCells"))));
        QCOMPARE(cells->property("cellRows").toInt(), rows);
        QCOMPARE(cells->height(), rows * 100);
    }

    // Without the right: head figures, cell amounts and every ledger amount "***" (sales too).
    void hiddenWithoutTheRight() {
        Firm::data.viewCostPrice = false;
        StockQueryInfoPage page(701, std::nullopt, m_frame->app.get());
        page.show();
        waitInfo(page);
        QTRY_COMPARE(page.rows.size(), qsizetype(3));
        QCOMPARE(richText(&page, QStringLiteral("stockPageCost")), QStringLiteral("成本均价\n***"));
        QCOMPARE(richText(&page, QStringLiteral("stockPageTotal")), QStringLiteral("库存总额\n***"));
        QTRY_VERIFY(!page.findChildren<QLabel *>(QStringLiteral("ledgerAmount")).isEmpty());
        for (QLabel *l : page.findChildren<QLabel *>(QStringLiteral("ledgerAmount")))
            QCOMPARE(l->text(), QStringLiteral("***"));
        for (QLabel *l : page.findChildren<QLabel *>(QStringLiteral("cellTotal")))
            QCOMPARE(l->text(), QStringLiteral("***"));
    }

    // The search is sent as "q"; a cancelled dialog clears it and reloads.
    void ledgerSearch() {
        StockQueryInfoPage page(701, std::nullopt, m_frame->app.get());
        page.show();
        waitInfo(page);
        m_dialogs->inputAnswers = {QStringLiteral("XS")};
        testenv::wait(page.askSearch());
        QTRY_VERIFY(!page.loading);
        QCOMPARE(page.searchText(), QStringLiteral("XS"));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/history"), QStringLiteral("q")), QStringLiteral("XS"));
        QCOMPARE(page.rows.size(), qsizetype(1));
        m_dialogs->inputAnswers = {std::nullopt};
        testenv::wait(page.askSearch());
        QTRY_VERIFY(!page.loading);
        QCOMPARE(page.searchText(), QString());
        QCOMPARE(lastQuery(QStringLiteral("report/stock/history"), QStringLiteral("q")), QString());
        QCOMPARE(page.rows.size(), qsizetype(3));
    }

    // Opening stock: the toast, no bill page; a bill row opens the bill page with every
    // loaded row's bill.
    void ledgerTaps() {
        StockQueryInfoPage page(701, std::nullopt, m_frame->app.get());
        page.show();
        waitInfo(page);
        QTRY_COMPARE(page.rows.size(), qsizetype(3));
        StockHistoryData opening;
        opening.billTypeId = BillType::Opening;
        testenv::wait(page.openLedgerRow(opening));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("期初库存是货品资料创建时生成的，无业务单据可查看")));
        QCOMPARE(page.ledgerBills(), Json::array({Json{{"id", 9001}, {"typeId", 1}}, Json{{"id", 9002}, {"typeId", 4}},
                                                  Json{{"id", 9003}, {"typeId", 7}}}));
    }

    // A second tap on a price while the first adjustment is still being posted asks nothing
    // and posts nothing.
    void oneAdjustmentAtATime() {
        StockQueryInfoPage page(701, qint64(1), m_frame->app.get());
        page.show();
        waitInfo(page);
        QVERIFY(!page.shownRows().isEmpty());
        testenv::secondAdjustWhilePosting(server(), *m_dialogs, [&page] { return page.adjustCost(0); });
    }

    // A second ledger page adds its rows under the first: the block of the distribution and the
    // detail table stays the widget it was; a warehouse picked draws it anew.
    void ledgerPageKeepsTheDetailBlock() {
        QList<Json> &history = server().store().collection(QStringLiteral("stock_history")).rows;
        const QList<Json> kept = history;
        const auto restore = qScopeGuard([&history, kept] { history = kept; });
        for (int i = 0; i < 30; ++i) {
            Json row = kept.first();
            row["id"] = 100 + i;
            row["bill_id"] = 9100 + i;
            history.append(row);
        }
        StockQueryInfoPage page(701, std::nullopt, m_frame->app.get());
        page.resize(420, 900);
        page.show();
        waitInfo(page);
        QTRY_COMPARE(page.rows.size(), qsizetype(20));
        QPointer<QWidget> block = page.findChild<QWidget *>(QStringLiteral("stockPageDetail"));
        QVERIFY(block);
        testenv::wait(page.loadListData(false));
        QTRY_COMPARE(page.rows.size(), qsizetype(33));
        QTRY_VERIFY(!page.loading);
        QVERIFY(block);
        QCOMPARE(page.findChild<QWidget *>(QStringLiteral("stockPageDetail")), block.data());
        page.tapWarehouse(1);
        QTRY_VERIFY(!block);
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("stockPageDetail")));
    }

    // The list page: first opening asks "desc" = "id"; 库存数量 twice is stored ascending.
    void listSortAndStore() {
        SpUtil::remove(QStringLiteral("stockListQuery"));
        StockQueryPage page(m_frame->app.get());
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(!page.loading && page.rows.size() == 12, 5000);
        QCOMPARE(lastQuery(QStringLiteral("report/stock/list"), QStringLiteral("desc")), QStringLiteral("id"));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/list"), QStringLiteral("show_package")), QStringLiteral("1"));
        page.pickSort(3);
        page.pickSort(3);
        QTRY_VERIFY(!page.loading);
        QCOMPARE(lastQuery(QStringLiteral("report/stock/list"), QStringLiteral("asc")), QStringLiteral("stock_qty"));
        QCOMPARE(*SpUtil::getObject(QStringLiteral("stockListQuery")), (Json{{"sort_index", 3}, {"sort_asc", true}}));
    }

    // Two quick warehouse picks, the first totals answer late: the totals line keeps the
    // answer of the latest pick.
    void latestTotalsWin() {
        server().addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/class_total"),
                            [](const standin::Request &req, standin::Server &) {
                                const double w = req.queryValue(QStringLiteral("whse_id")).value_or(QStringLiteral("0")).toDouble();
                                return standin::Reply::envelope(0, QStringLiteral("ok"),
                                                                Json{{"stock_qty", w}, {"stock_count", qint64(w)},
                                                                     {"stock_total", 100 * w}, {"sum_qty", w}});
                            });
        const auto restore = qScopeGuard([this] { standin::installStockRoutes(server()); });
        StockQueryPage page(m_frame->app.get());
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(!page.loading && page.rows.size() == 12, 5000);
        QTRY_VERIFY(page.totals());
        const auto asked = server().requestsTo(QStringLiteral("report/stock/class_total")).size();
        standin::Fault slow;
        slow.kind = standin::Fault::Kind::Stall;
        slow.path = QStringLiteral("report/stock/class_total");
        slow.delayMs = 300;
        slow.times = 1;
        server().addFault(slow);
        page.setWarehouse(1);
        page.setWarehouse(2);
        QTRY_COMPARE(server().requestsTo(QStringLiteral("report/stock/class_total")).size(), asked + 2);
        QTest::qWait(500); // past the late answer
        QVERIFY(page.totals());
        QCOMPARE(page.totals()->stockTotal, std::optional<double>(200.0));
    }

    // A code that finds nothing shows the banner with "没有找到"; back clears the code first;
    // the totals never carry the code.
    void scannedCodes() {
        StockQueryPage page(m_frame->app.get());
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(!page.loading && page.rows.size() == 12, 5000);
        const auto totalsBefore = server().requestsTo(QStringLiteral("report/stock/class_total")).size();
        testenv::wait(page.onBarCodeScanned(QStringLiteral("ZZZ")));
        QTRY_VERIFY(!page.loading);
        QCOMPARE(page.codeFilter(), QStringLiteral("ZZZ"));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/list"), QStringLiteral("barcode")), QStringLiteral("ZZZ"));
        QPushButton *banner = nullptr;
        QTRY_VERIFY((banner = page.findChild<QPushButton *>(QStringLiteral("stockQueryBanner"))));
        QVERIFY(banner->text().endsWith(QStringLiteral("，没有找到")));
        QCOMPARE(server().requestsTo(QStringLiteral("report/stock/class_total")).size(), totalsBefore);
        page.goBack();
        QTRY_VERIFY(!page.loading);
        QCOMPARE(page.codeFilter(), QString());
        QCOMPARE(page.rows.size(), qsizetype(12));
    }

    // A code with one hit opens that goods' detail page at once; the scanner listener pauses
    // while another page covers the list.
    void oneHitOpensTheDetail() {
        StockQueryPage page(m_frame->app.get());
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(!page.loading && page.rows.size() == 12, 5000);
        QSignalSpy opened(&page, &StockQueryPage::detailOpened);
        testenv::wait(page.onBarCodeScanned(QStringLiteral("K7")));
        QCOMPARE(page.rows.size(), qsizetype(1));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toLongLong(), qint64(6007));
        QTRY_VERIFY(page.listener());
        QVERIFY(page.listener()->isListening());
        page.didPushNext();
        QVERIFY(!page.listener()->isListening());
        page.didPopNext();
        QVERIFY(page.listener()->isListening());
        // Whatever opens over the list pauses it until it closes, two at once too.
        DialogRoute *first = DialogRoute::push(new QLabel(QStringLiteral("over")), {}, m_frame->app.get());
        DialogRoute *second = DialogRoute::push(new QLabel(QStringLiteral("over that")), {}, m_frame->app.get());
        QVERIFY(!page.listener()->isListening());
        second->pop();
        QVERIFY(!page.listener()->isListening());
        first->pop();
        QVERIFY(page.listener()->isListening());
    }

    // The search picker lists stock under the page's warehouse and zero switch, titled "库存商品".
    void searchListsThePagesStock() {
        // No module listed: every page opens, the picker through the navigator.
        const auto listed = [this](bool ok) {
            server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [ok](const standin::Request &, standin::Server &) {
                return standin::Reply::envelope(ok ? 0 : 1, QStringLiteral("ok"), Json::array());
            });
        };
        listed(true);
        const auto unlisted = qScopeGuard([listed] { listed(false); });
        testenv::wait(Firm::loadModuleList());
        StockQueryPage page(m_frame->app.get());
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(!page.loading && page.rows.size() == 12, 5000);
        page.setWarehouse(2);
        QTRY_VERIFY(!page.loading);
        // The title's search icon, pressed as the user does.
        ExIconButton *search = nullptr;
        for (ExIconButton *b : page.findChildren<ExIconButton *>())
            if (b->params().icon == 0xE77C && b->isVisible())
                search = b;
        QVERIFY(search);
        QTest::mouseClick(search, Qt::LeftButton);
        SuperSelector *picker = nullptr;
        QTRY_VERIFY2((picker = shownSelector()), qPrintable(m_dialogs->toasts.join(QLatin1Char('|'))));
        QTRY_VERIFY_WITH_TIMEOUT(!picker->rows().isEmpty(), 5000);
        QCOMPARE(lastQuery(QStringLiteral("report/stock/list"), QStringLiteral("whse_id")), QStringLiteral("2"));
        QVERIFY(lastQuery(QStringLiteral("report/stock/list"), QStringLiteral("show_zero")).has_value());
        QCOMPARE(lastQuery(QStringLiteral("report/stock/list"), QStringLiteral("page_size")), QStringLiteral("30"));
        Routes::inst().back();
        QTRY_VERIFY(!shownSelector());
    }
};

ERP_WIDGET_TEST_MAIN(TstStockQueryPages)

#include "tst_stock_query_pages.moc"

} // namespace tst_stock_query_pages
