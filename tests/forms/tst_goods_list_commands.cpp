// labels: gui integration
// The goods list's commands over the stand-in: the row menu by mode, the chooser heading,
// batch deletion of the loaded chosen ids, shelving off patched in place and the shelves form.
#include "widget_test_main.h"
#include "forms/base/goods/goods_shelves_form.h"
#include "forms/base/goods/goods_list_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "widgets/button/ex_button.h"
#include "model/base_field.h"
#include "model/config/firm.h"
#include "model/goods/goods_list_model.h"
#include "network/dio_utils.h"
#include "pages/base/goods/goods_edit_page.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/widget_fixture.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

namespace tst_goods_list_commands {

using Json = nlohmann::ordered_json;

namespace {
Json glcGoods(qint64 id, const QString &name, qint64 status = 1) {
    Json g = Json::object();
    g["id"] = id;
    g["name"] = name.toStdString();
    g["code"] = QStringLiteral("G%1").arg(id).toStdString();
    g["class_id"] = 3;
    g["def_price"] = 5.0;
    g["stock_qty"] = 12.0;
    g["status"] = status;
    g["on_shelves"] = false;
    g["moq"] = 0;
    g["type"] = 0;
    g["create_time"] = QDateTime(QDate(2026, 1, 1), QTime(9, 0)).addSecs(id * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    return g;
}

LatticeRowPtr glcRow(FormGridController *c, qint64 id) {
    for (const LatticeRowPtr &r : c->rows())
        if (r->value(QStringLiteral("id")).toLongLong() == id)
            return r;
    return nullptr;
}

void glcIdle(FormGridController *c) {
    QTest::qWait(20); // a load the last action starts has begun
    QTRY_VERIFY_WITH_TIMEOUT(!c->isLoading(), 5000);
}
} // namespace

class TstGoodsListCommands : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    void seed(int n, int mallShelved = 0) {
        QList<Json> list;
        for (int i = 1; i <= n; ++i) {
            Json g = glcGoods(i, QStringLiteral("货%1").arg(i));
            if (i <= mallShelved) {
                g["on_shelves"] = true;
                g["moq"] = 3;
                g["shelves_time"] = "2026-01-01 10:00:00";
            }
            list << g;
        }
        rows(QStringLiteral("goods")) = list;
    }
    void check(GoodsListForm &form, qint64 id) {
        LatticeRowPtr r = glcRow(form.controller(), id);
        QVERIFY(r);
        form.controller()->stateManager()->setRowChecked(r, true);
        form.rowChecked(r, false, true);
    }

    static LatticeGrid *latticeOf(GoodsListForm &form) { return form.findChild<LatticeGrid *>(); }
    static const LatticeColumn *columnOf(LatticeGrid *grid, const QString &field) {
        for (const LatticeColumnPtr &c : grid->stateManager().refColumns().original())
            if (c->field == field)
                return c.get();
        return nullptr;
    }
    // A click on a column's title, away from its resize strip.
    static void clickTitle(GoodsListForm &form, const QString &field) {
        LatticeGrid *grid = latticeOf(form);
        QVERIFY(grid && columnOf(grid, field));
        const QRectF r = *grid->titleRect(*columnOf(grid, field));
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(int(r.left() + 20), int(r.center().y())));
    }
    static void clickHeaderCheck(GoodsListForm &form) {
        LatticeGrid *grid = latticeOf(form);
        QVERIFY(grid && columnOf(grid, FormGridFields::check));
        const std::optional<QRectF> box = grid->checkAllRect(*columnOf(grid, FormGridFields::check));
        QVERIFY(box);
        QTest::mouseClick(grid, Qt::LeftButton, {}, box->center().toPoint());
    }
    static void pressTool(GoodsListForm &form, const char *name) {
        auto *b = form.findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(b && b->isVisible(), name);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    static int checkedRows(GoodsListForm &form) {
        int n = 0;
        for (const LatticeRowPtr &r : form.controller()->rows())
            n += r->checked ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCatalogueRoutes(server());
        standin::installGoodsListRoutes(server());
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
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.modifyGoods = true;
        record.tradeId = 1;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        Firm::config->defaultPriceLevelId = 1;
        Firm::priceLevelList.clear();
        Firm::attrTypeList.clear();
        m_standin->signIn();
        seed(3);
        rows(QStringLiteral("goods_bill")).clear();
        rows(QStringLiteral("batch_edit_mall")).clear();
        for (const char *key : {"goodsListCheckMap", "goodsListFormClassWidth", "goodsListQuery", "goods_list_form"})
            SpUtil::remove(QString::fromLatin1(key));
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        server().releaseStalled();
        m_dialogs.reset();
    }

    void menuByMode_data() {
        QTest::addColumn<int>("mall");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("goods list") << 0 << QStringList{"复制新增", "打印标签", "库存详情", "价格跟踪", "批量修改",
                                                        "批量删除", "清空选择", "分享海报"};
        QTest::newRow("shop") << 1 << QStringList{"复制新增", "库存详情", "清空选择", "批量下架", "批量上架", "分享海报"};
    }
    void menuByMode() {
        QFETCH(int, mall);
        QFETCH(QStringList, titles);
        GoodsListForm form(mall, m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        glcIdle(form.controller());
        QCOMPARE(form.menuItemTitles(), titles);
        const QList<QWidget *> entries = form.menuEntries(glcRow(form.controller(), 1));
        const auto dropEntries = qScopeGuard([&entries] { qDeleteAll(entries); });
        QCOMPARE(entries.size(), titles.size());
    }

    // "库存详情" of a row opens the goods' stock on the default warehouse as the tab "库存详情".
    void stockDetailsOpensTheStockTab() {
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"),
                                            Json::array({Json{{"id", 402}, {"name", "库存查询"},
                                                              {"form_names", "StockQueryForm,StockQueryInfoForm"}, {"power", true}}}));
        });
        testenv::wait(Firm::loadModuleList());
        Firm::config->defaultWhseId = 1;
        Routes::routesList = FormRouteList::pageRoutes();
        FormTabController tabs;
        FormRoutes::installTabController(&tabs);
        const auto restore = qScopeGuard([] { FormRoutes::installTabController(nullptr); });
        GoodsListForm form(0, m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        glcIdle(form.controller());
        const QList<QWidget *> entries = form.menuEntries(glcRow(form.controller(), 2));
        const auto dropEntries = qScopeGuard([&entries] { qDeleteAll(entries); });
        ExButton *details = nullptr;
        for (QWidget *w : entries)
            if (auto *b = qobject_cast<ExButton *>(w); b && b->params().text == QStringLiteral("库存详情"))
                details = b;
        QVERIFY(details);
        details->click();
        QTRY_COMPARE(tabs.count(), 1);
        auto *stock = qobject_cast<StockQueryInfoForm *>(tabs.selectedContent());
        QVERIFY(stock);
        QCOMPARE(stock->goodsId(), 2);
        QCOMPARE(stock->selection().whseId, 1);
        QCOMPARE(tabs.tabs().first().text, QStringLiteral("库存详情"));
    }

    void chooserHeading() {
        QCOMPARE(GoodsListForm::batchHeading(QStringLiteral("苹果"), 12),
                 QStringLiteral("你选择了 ┋苹果┋  等 ┋12┋ 款货品进行批量修改..."));
        QCOMPARE(GoodsListForm::batchHeading(QStringLiteral("苹果"), 1), QStringLiteral("你选择了 ┋苹果┋  进行批量修改..."));
        QCOMPARE(GoodsListForm::batchPages().size(), 6);
    }

    // Select-all over 300 goods with 100 loaded: the deletion asks about the 100 and sends their ids.
    void batchDeleteSendsLoadedIds() {
        seed(300);
        GoodsListForm form(0, m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        glcIdle(form.controller());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(100));
        testenv::wait(form.model()->selectAllGoods(true));
        QCOMPARE(form.model()->selectCount, 300);
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form.batchDelete());
        QCOMPARE(m_dialogs->confirms, QStringList{QStringLiteral("确认删除100个货品吗?")});
        const auto sent = server().requestsTo(QStringLiteral("base/goods/list"));
        Json body;
        for (const auto &r : sent)
            if (r.method == QLatin1String("DELETE"))
                body = r.json();
        QCOMPARE(body["id_list"].size(), 100u);
        glcIdle(form.controller()); // the reload after the deletion ends with the form
    }

    // Shelving off patches the rows in place: not shelved, no time, no minimum.
    void shelvingOffPatchesRows() {
        seed(3, 3);
        GoodsListForm form(1, m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        glcIdle(form.controller());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(3));
        check(form, 2);
        QCOMPARE(form.model()->selectCount, 1);
        const int loads = int(server().requestsTo(QStringLiteral("base/goods/list")).size());
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form.batchDownShelves());
        QCOMPARE(m_dialogs->confirms.last(), QStringLiteral("确认将选择的所有货品全部下架？"));
        LatticeRowPtr r = glcRow(form.controller(), 2);
        QCOMPARE(r->value(QStringLiteral("on_shelves")).toBool(), false);
        QCOMPARE(r->value(QStringLiteral("shelves_time")).toString(), QString());
        QCOMPARE(r->value(QStringLiteral("moq")).toDouble(), 0.0);
        QCOMPARE(glcRow(form.controller(), 1)->value(QStringLiteral("on_shelves")).toBool(), true);
        QCOMPARE(int(server().requestsTo(QStringLiteral("base/goods/list")).size()), loads);
        QCOMPARE(form.model()->selectCount, 0);
    }

    // A sort reloads page 1 with new, unchecked rows: the selection goes with the old ones, so
    // the toolbar's commands find nothing to act on.
    void sortDropsTheSelection() {
        seed(150);
        GoodsListForm form(1, m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        glcIdle(form.controller());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(100));
        check(form, 120);
        check(form, 140);
        QCOMPARE(form.model()->selectCount, 2);
        clickTitle(form, QStringLiteral("name"));
        QTRY_VERIFY(server().requestsTo(QStringLiteral("base/goods/list")).last().queryValue(QStringLiteral("desc")) ==
                    std::optional<QString>(QStringLiteral("name")));
        glcIdle(form.controller());
        QCOMPARE(checkedRows(form), 0);
        QCOMPARE(form.model()->selectCount, 0);
        QVERIFY(form.model()->selectedList().isEmpty());
        QSet<qint64> ids;
        for (const GoodsListData &g : form.model()->goodsList)
            ids.insert(g.id.value_or(0));
        QCOMPARE(form.model()->goodsList.size(), qsizetype(100));
        QCOMPARE(ids.size(), qsizetype(100));
        pressTool(form, "goodsListShelves");
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("请先勾选需要上架的货品")));
        QVERIFY(rows(QStringLiteral("batch_edit_mall")).isEmpty());
    }

    // Select-all, then a sort: "下架" no longer takes the whole query.
    void sortEndsSelectAll() {
        seed(150, 150);
        GoodsListForm form(1, m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        glcIdle(form.controller());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(100));
        clickHeaderCheck(form);
        QTRY_COMPARE(form.model()->selectCount, 150);
        QVERIFY(form.model()->editAll);
        clickTitle(form, QStringLiteral("name"));
        QTest::qWait(50); // a load the click starts has begun
        glcIdle(form.controller());
        QVERIFY(!form.model()->editAll);
        QCOMPARE(form.model()->selectCount, 0);
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form.batchDownShelves());
        for (const Json &sent : rows(QStringLiteral("batch_edit_mall"))) {
            QCOMPARE(sent["body"]["edit_all"], Json(false));
            QVERIFY(sent["body"]["id_list"].empty());
        }
        int shelved = 0;
        for (const Json &g : rows(QStringLiteral("goods")))
            shelved += g.value("on_shelves", false) ? 1 : 0;
        QCOMPARE(shelved, 150);
    }

    // Under select-all the question and the cap count the whole query, not the loaded rows.
    void shelvingCountsTheQuery_data() {
        QTest::addColumn<int>("goods");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("sent");
        // The newest goods loads first, so it leads the selection.
        QTest::newRow("350") << 350 << "确认【货350】等350个商品进行上架吗？" << true;
        QTest::newRow("5001") << 5001 << "确认【货5001】等5001个商品进行上架吗？" << false;
    }
    void shelvingCountsTheQuery() {
        QFETCH(int, goods);
        QFETCH(QString, question);
        QFETCH(bool, sent);
        seed(goods);
        GoodsListForm form(1, m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        glcIdle(form.controller());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(100));
        clickHeaderCheck(form);
        QTRY_COMPARE(form.model()->selectCount, goods);
        GoodsShelvesForm shelves(form.model()->selectedList(), form.model());
        auto *ask = shelves.findChild<QLabel *>(QStringLiteral("shelvesQuestion"));
        QVERIFY(ask);
        QCOMPARE(ask->text(), question);
        testenv::wait(shelves.confirm());
        QCOMPARE(rows(QStringLiteral("batch_edit_mall")).size(), qsizetype(sent ? 1 : 0));
        if (sent)
            QCOMPARE(rows(QStringLiteral("batch_edit_mall"))[0]["body"]["edit_all"], Json(true));
        else
            QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("每次上架货品不能超过5000个")});
    }

    // A second "确认上架" while the first is on its way sends nothing more.
    void confirmShelvesOnce() {
        GoodsListModel model;
        GoodsListData g;
        g.id = 1;
        g.name = QStringLiteral("货1");
        GoodsShelvesForm form({g}, &model);
        form.show();
        standin::Fault f;
        f.path = QStringLiteral("base/goods/batch_edit_mall");
        f.kind = standin::Fault::Kind::Stall;
        f.delayMs = 300;
        server().addFault(f);
        auto *yes = form.findChild<QPushButton *>(QStringLiteral("shelvesConfirm"));
        QVERIFY(yes);
        QTest::mouseClick(yes, Qt::LeftButton);
        QTest::mouseClick(yes, Qt::LeftButton);
        testenv::wait(form.confirm());
        QTRY_VERIFY(yes->isEnabled());
        QTest::qWait(350); // a second save that must not be sent: a fixed wait is the check
        QCOMPARE(server().requestsTo(QStringLiteral("base/goods/batch_edit_mall")).size(), qsizetype(1));
    }

    // "清空选择" over many checked rows unchecks them at once: no per-row rebuild.
    void clearSelectionAtOnce() {
        seed(1000);
        GoodsListForm form(1, m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        glcIdle(form.controller());
        for (int page = 2; page <= 10; ++page) {
            testenv::wait(form.controller()->buildGridData(false));
            glcIdle(form.controller());
        }
        QTRY_COMPARE(form.controller()->rows().size(), size_t(1000));
        const qsizetype counts = server().requestsTo(QStringLiteral("base/goods/count")).size();
        clickHeaderCheck(form);
        QTRY_COMPARE(server().requestsTo(QStringLiteral("base/goods/count")).size(), counts + 1);
        QTest::qWait(200); // the whole query's count has come
        QCOMPARE(form.model()->selectCount, 1000);
        QVERIFY(form.model()->editAll);
        QSignalSpy changed(form.model(), &GoodsListModel::changed);
        form.clearSelection();
        QCOMPARE(checkedRows(form), 0);
        QCOMPARE(form.model()->selectCount, 0);
        QVERIFY(changed.size() <= 2);
        // The header box shows unchecked, and its next click checks every row again.
        QCOMPARE(latticeOf(form)->shownCheckAll(), std::optional<bool>(false));
        clickHeaderCheck(form);
        QTRY_COMPARE(checkedRows(form), 1000);
        QTRY_COMPARE(form.model()->selectCount, 1000);
    }

    void shelvesFormLimits_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("toast");
        QTest::newRow("5000") << 5000 << QString();
        QTest::newRow("5001") << 5001 << QStringLiteral("每次上架货品不能超过5000个");
        QTest::newRow("none") << 0 << QStringLiteral("没有添加任何货品，不能上架");
    }
    void shelvesFormLimits() {
        QFETCH(int, count);
        QFETCH(QString, toast);
        GoodsListModel model;
        QList<GoodsListData> goods;
        for (int i = 0; i < count; ++i) {
            GoodsListData g;
            g.id = i + 1;
            g.name = QStringLiteral("货%1").arg(i + 1);
            goods << g;
        }
        GoodsShelvesForm form(goods, &model);
        testenv::wait(form.confirm());
        const auto sent = server().requestsTo(QStringLiteral("base/goods/batch_edit_mall"));
        if (toast.isEmpty()) {
            QVERIFY(m_dialogs->toasts.isEmpty());
            QCOMPARE(sent.size(), qsizetype(1));
            // No level and no quantity still go out, as "" and 0.
            const Json body = sent[0].json();
            QCOMPARE(body["dst_moq"], Json(0.0));
            QCOMPARE(body["shelves_tp"], Json(""));
        } else {
            QCOMPARE(m_dialogs->toasts, QStringList{toast});
            QCOMPARE(sent.size(), qsizetype(0));
        }
    }

    // A closed level picker leaves all customers.
    void shelvesFormLevels() {
        GoodsListModel model;
        GoodsShelvesForm form({}, &model);
        PriceLevelData l;
        l.id = 4;
        l.name = QStringLiteral("批发");
        form.levels() = {l};
        QCOMPARE(form.levelText(), QStringLiteral("批发"));
        testenv::wait(form.chooseLevels(0));
        QCOMPARE(form.levelText(), QStringLiteral("全部客户(不限制)"));
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsListCommands)

#include "tst_goods_list_commands.moc"

} // namespace tst_goods_list_commands
