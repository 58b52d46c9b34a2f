// labels: gui integration
// The bill centre against the stand-in's bill list: the filter key and an opener's record, the
// query of the opener's status, settlement and source, the sums of the whole query with one
// page loaded, a saved bill's row refreshed or removed, "删" and the batch delete, the row
// menu by bill type, the detail search's marks, and a header sort after which select-all and
// "删除草稿" touch only the bills shown. Keys: Space ticks, Enter opens, the Menu key and
// Shift+F10 open the row menu.
#include "widget_test_main.h"
#include "forms/bill/bill_list_form.h"
#include "nav/bill_pages.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "json/json_value.h"
#include "model/bill/bill_list_model.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_bill_centre_fixture.h"
#include "standin_bill_list_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/list/super_selector.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace tst_bill_list_form {

using Json = nlohmann::ordered_json;

namespace {
// Records the filter panel and merge page the form opens and answers from a script.
struct BlfPages : BillPages::Factory {
    QStringList filterKeys;
    bool filterAnswer = false;
    QList<QList<qint64>> mergeTypes;
    std::optional<qint64> mergeAnswer;
    QCoro::Task<bool> openBillListFilter(BillListModel *model, QString key) override {
        filterKeys << key;
        if (filterAnswer)
            model->drawerData->status = 0;
        co_return filterAnswer;
    }
    QCoro::Task<std::optional<qint64>> openBatchMerge(QList<qint64> types) override {
        mergeTypes << types;
        co_return mergeAnswer;
    }
};

qint64 blfId(const LatticeRowPtr &row) { return row ? row->value(QStringLiteral("id")).toLongLong() : 0; }
} // namespace

class TstBillListForm : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    FormTabController m_tabs;
    BlfPages m_pages;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &bills() { return server().store().collection(QStringLiteral("bill_info")).rows; }
    static Json bill(qint64 id, qint64 type, qint64 status) {
        return Json{{"id", id},          {"type_id", type},      {"code", QStringLiteral("B%1").arg(id, 4, 10, QLatin1Char('0')).toStdString()},
                    {"status", status}, {"tp_id", 7},           {"tp_name", "王五"},
                    {"owner_id", 2001}, {"date", "2026-05-10"}, {"qty", 1.0},
                    {"total", 10.0},    {"final_total", 10.0},  {"rows", Json::array()}};
    }
    void seed(const QList<std::pair<qint64, qint64>> &typeStatus) {
        bills().clear();
        qint64 id = 0;
        for (const auto &[type, status] : typeStatus)
            bills() << bill(++id, type, status);
    }
    std::unique_ptr<BillListForm> open(billcentre::Inputs in = {}) {
        auto form = std::make_unique<BillListForm>(std::move(in), m_frame->app.get());
        form->setGeometry(QRect(QPoint(0, 0), m_frame->app->size()));
        form->show();
        BillListForm *f = form.get();
        [&] { QTRY_VERIFY(f->controller()->initialized() && !f->controller()->isLoading()); }();
        // The sums come after the first page.
        [&] { QTRY_VERIFY(!f->sums().empty()); }();
        QTest::qWait(30); // the load's follow-ups have run
        return form;
    }
    QList<qint64> shownIds(BillListForm *f) {
        QList<qint64> ids;
        for (const LatticeRowPtr &r : f->controller()->rows())
            ids << blfId(r);
        return ids;
    }
    QList<qint64> loadedIds(BillListForm *f) {
        QList<qint64> ids;
        for (const BillListData &b : f->model()->billList)
            ids << b.id.value_or(0);
        return ids;
    }
    QList<qint64> storedIds() {
        QList<qint64> ids;
        for (const Json &b : bills())
            ids << b.value("id", qint64(0));
        return ids;
    }
    static QList<int> numbers(BillListForm *f) {
        QList<int> out;
        for (const LatticeRowPtr &r : f->controller()->rows())
            out << r->value(FormGridFields::rowNumber).toInt();
        return out;
    }
    static void tick(BillListForm *f, const LatticeRowPtr &row) {
        f->controller()->stateManager()->setRowChecked(row, true);
    }
    static void tickAll(BillListForm *f) {
        LatticeGridOnRowCheckedEvent e;
        e.isAll = true;
        e.isChecked = true;
        for (const LatticeRowPtr &r : f->controller()->rows())
            r->checked = true;
        f->controller()->stateManager()->callbacks().onRowChecked(e);
    }
    static bool key(BillListForm *f, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        LatticeKeyManagerEvent e = LatticeKeyManagerEvent::press(k, mods);
        return testenv::wait(f->controller()->stateManager()->callbacks().onKeyPressed(e));
    }
    QStringList menuShown() {
        QStringList titles;
        for (QLabel *l : m_frame->app->findChildren<QLabel *>())
            if (l->isVisible() && l->objectName().startsWith(QStringLiteral("billListMenu_")))
                titles << l->text();
        return titles;
    }
    static QStringList menuOf(BillListForm *f, const LatticeRowPtr &row) {
        QStringList titles;
        for (QWidget *w : f->rowMenu(row)) {
            if (auto *l = qobject_cast<QLabel *>(w))
                titles << l->text();
            delete w;
        }
        return titles;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillListRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        Routes::routesList = FormRouteList::pageRoutes();
        FormRoutes::installTabController(&m_tabs);
        BillPages::installFactory(&m_pages);
        firmFormat().decimalTotal = 2;
        firmFormat().decimalQty = 2;
    }
    void cleanupTestCase() {
        BillPages::installFactory(nullptr);
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.ownerId = 2001;
        record.admin = true;
        record.deleteBill = true;
        Firm::signIn(record);
        for (const auto &[type, name] : {std::pair{qint64(4), "销售单"}, std::pair{qint64(1), "进货单"},
                                         std::pair{qint64(17), "账户调整单"}, std::pair{qint64(12), "组装拆卸单"}}) {
            BillConfigData c;
            c.typeName = QString::fromUtf8(name);
            Firm::billConfigList.insert(type, c);
        }
        m_standin->signIn();
        for (standin::Account &a : server().accounts()) {
            a.firm["admin"] = true;
            a.firm.erase("place_bill");
        }
        for (const char *k : {"billListFilter", "billListFilter_4", "bill_list_form", "billListQuery"})
            SpUtil::remove(QString::fromLatin1(k));
        server().clearRequests();
        server().clearFaults();
        m_dialogs->confirmAnswers.clear();
        m_dialogs->tips.clear();
        m_dialogs->tipsRequests.clear();
        m_dialogs->confirms.clear();
        m_pages = BlfPages{};
        seed({{4, 0}, {4, 1}, {4, 0}});
    }
    void cleanup() {
        while (m_tabs.count())
            m_tabs.removeAt(0);
        QTest::qWait(20); // the closed screens are deleted before the next test
    }

    // The stored filter of the type is read; an opener's record replaces it and nothing is
    // stored; the title and "新增" follow the types.
    void filterKeyAndTitle() {
        BillListDrawerData stored;
        stored.status = 1;
        SpUtil::putObject(QStringLiteral("billListFilter_4"), stored.toJson());
        billcentre::Inputs one;
        one.typeList = QList<qint64>{4};
        auto form = open(one);
        QCOMPARE(form->filterKey(), QStringLiteral("billListFilter_4"));
        QCOMPARE(form->model()->drawerData->status, 1);
        QCOMPARE(form->titleText(), QStringLiteral("单据中心  - 销售单"));
        QVERIFY(form->addButton());
        QCOMPARE(server().requestsTo(QStringLiteral("bill/list")).last().queryValue(QStringLiteral("type_id_list")),
                 std::optional<QString>(QStringLiteral("4")));
        testenv::wait(form->openFilter());
        QCOMPARE(m_pages.filterKeys, QStringList{QStringLiteral("billListFilter_4")});

        billcentre::Inputs withRecord;
        withRecord.typeList = QList<qint64>{4, 5};
        withRecord.filter = BillListDrawerData{};
        withRecord.filter->status = 0;
        auto second = open(withRecord);
        QVERIFY(second->filterKey().isEmpty());
        QCOMPARE(second->model()->drawerData->status, 0);
        QCOMPARE(second->titleText(), QStringLiteral("单据中心 "));
        QVERIFY(!second->addButton());
    }

    // The opener's status, settlement and source go with the list and the sums; the filter
    // record's own status (below 3) wins over them.
    void queryOverrides_data() {
        QTest::addColumn<int>("filterStatus");
        QTest::addColumn<QString>("status");
        QTest::newRow("opener's status") << 3 << "1";
        QTest::newRow("filter's status wins") << 0 << "0";
    }
    void queryOverrides() {
        QFETCH(int, filterStatus);
        billcentre::Inputs in;
        in.status = 1;
        in.settle = 2;
        in.source = 1;
        in.filter = BillListDrawerData{};
        in.filter->status = filterStatus;
        auto form = open(in);
        for (const QString &path : {QStringLiteral("bill/list"), QStringLiteral("bill/list/sum")}) {
            const standin::Request r = server().requestsTo(path).last();
            QCOMPARE(r.verdict, QStringLiteral("ok"));
            QTEST(r.queryValue(QStringLiteral("status")).value_or(QString()), "status");
            QCOMPARE(r.queryValue(QStringLiteral("settle")).value_or(QString()), QStringLiteral("2"));
            QCOMPARE(r.queryValue(QStringLiteral("source")).value_or(QString()), QStringLiteral("1"));
        }
    }

    // 250 bills: one page of 100 is loaded, the sums row is the whole query's.
    void sumsOfTheWholeQuery() {
        standin::seedBillCentreBills(server(), 250);
        auto form = open();
        QCOMPARE(form->controller()->rows().size(), size_t(100));
        QCOMPARE(form->model()->billList.size(), 100);
        QCOMPARE(server().requestsTo(QStringLiteral("bill/list")).last().queryValue(QStringLiteral("page_size")),
                 std::optional<QString>(QStringLiteral("100")));
        double qty = 0, cash = 0;
        for (const Json &b : bills()) {
            qty += b.value("qty", 0.0);
            cash += b.value("cash_money", 0.0);
        }
        QCOMPARE(form->columnTotal(QStringLiteral("qty")), qty);
        QVERIFY(qAbs(form->columnTotal(QStringLiteral("cash_money")) - cash) < 0.005);
        QCOMPARE(form->columnTotal(QStringLiteral("no_such_key")), 0.0);
        // A page that fails ends the list and keeps what was loaded.
        standin::Fault f;
        f.kind = standin::Fault::Kind::Malformed;
        f.path = QStringLiteral("bill/list");
        server().addFault(f);
        testenv::wait(form->controller()->buildGridData(false));
        QCOMPARE(form->controller()->rows().size(), size_t(100));
        QCOMPARE(form->model()->billList.size(), 100);
        QVERIFY(form->controller()->isLastPage());
        // Scrolled again after a reload, the next page appends; a page shorter than 100 is the last.
        testenv::wait(form->reload());
        testenv::wait(form->controller()->buildGridData(false));
        testenv::wait(form->controller()->buildGridData(false));
        QCOMPARE(form->model()->billList.size(), 250);
        QVERIFY(form->controller()->isLastPage());
        QCOMPARE(loadedIds(form.get()), shownIds(form.get()));
    }

    // The fault: after a header sort the loaded bills were the old page plus the new one, so
    // select-all and "删除草稿" deleted drafts nobody saw. Now they are exactly the rows shown.
    void sortThenSelectAllDeletesOnlyShown() {
        QList<std::pair<qint64, qint64>> drafts;
        for (int i = 0; i < 120; ++i)
            drafts << std::pair{qint64(4), qint64(0)};
        seed(drafts);
        auto form = open();
        QCOMPARE(shownIds(form.get()).first(), 120); // newest first
        tick(form.get(), form->controller()->rows().front());
        QCOMPARE(form->model()->selectCount, 1);
        testenv::wait(form->controller()->buildGridData(true, QStringLiteral("code"), LatticeColumnSort::ascending));
        QCOMPARE(server().requestsTo(QStringLiteral("bill/list")).last().queryValue(QStringLiteral("asc")),
                 std::optional<QString>(QStringLiteral("code")));
        QCOMPARE(shownIds(form.get()).first(), 1);
        QCOMPARE(loadedIds(form.get()), shownIds(form.get()));
        QCOMPARE(form->model()->selectCount, 0);
        QVERIFY(form->model()->selectedIds().isEmpty());

        tickAll(form.get());
        QCOMPARE(form->model()->selectCount, 100);
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form->batchDelete());
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("选择了100张单据，确认删除吗？"));
        QList<qint64> left;
        for (qint64 id = 101; id <= 120; ++id)
            left << id;
        QCOMPARE(storedIds(), left);
        QVERIFY(form->controller()->rows().empty());
        // No request said "every bill of the query".
        for (const standin::Request &r : server().requestsTo(QStringLiteral("bill/info")))
            QCOMPARE(r.method, QStringLiteral("DELETE"));
    }

    // "删": a draft goes and the others keep their numbers; a posted bill is only warned about.
    void deleteOneRow() {
        auto form = open();
        auto rows = form->controller()->rows();
        QCOMPARE(shownIds(form.get()), (QList<qint64>{3, 2, 1}));
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form->deleteOne(rows[0]));
        QCOMPARE(m_dialogs->confirms.value(0),
                 QStringLiteral("销售单：B0003 \n\n\n警告！单据删除后将不可恢复\n确认删除吗？"));
        QCOMPARE(shownIds(form.get()), (QList<qint64>{2, 1}));
        QCOMPARE(numbers(form.get()), (QList<int>{2, 3}));
        QCOMPARE(loadedIds(form.get()), (QList<qint64>{2, 1}));
        rows = form->controller()->rows();
        testenv::wait(form->deleteOne(rows[0]));
        QCOMPARE(m_dialogs->tipsRequests.value(0).title, QStringLiteral("警告"));
        QVERIFY(m_dialogs->tips.value(0).startsWith(QStringLiteral("销售单：B0002 已下单或入账")));
        QCOMPARE(storedIds(), (QList<qint64>{1, 2}));
        QCOMPARE(shownIds(form.get()), (QList<qint64>{2, 1}));
    }

    // A posted bill in the middle of the batch: its refusal is shown, the drafts around it
    // are deleted, the rows renumbered and nothing stays ticked.
    void batchDeleteAroundAPostedBill() {
        seed({{4, 0}, {4, 1}, {4, 0}, {4, 0}});
        auto form = open();
        const auto rows = form->controller()->rows(); // 4, 3, 2, 1
        for (int i : {0, 2, 3})
            tick(form.get(), rows[size_t(i)]);
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form->batchDelete());
        QCOMPARE(m_dialogs->tipsRequests.size(), 1);
        QCOMPARE(m_dialogs->tipsRequests[0].title, QStringLiteral("提示"));
        QVERIFY(m_dialogs->tips[0].startsWith(QStringLiteral("销售单：B0002已下单或入账")));
        QCOMPARE(storedIds(), (QList<qint64>{2, 3}));
        QCOMPARE(shownIds(form.get()), (QList<qint64>{3, 2}));
        QCOMPARE(numbers(form.get()), (QList<int>{1, 2}));
        QCOMPARE(form->model()->selectCount, 0);
        for (const LatticeRowPtr &r : form->controller()->rows())
            QVERIFY(!r->checked);

        // Refused by the service (no delete right on the account): rows and ticks stay.
        for (standin::Account &a : server().accounts())
            a.firm["delete_bill"] = false;
        tick(form.get(), form->controller()->rows()[0]);
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form->deleteOne(form->controller()->rows()[0]));
        QCOMPARE(shownIds(form.get()), (QList<qint64>{3, 2}));
        QCOMPARE(form->model()->selectedIds(), (QList<qint64>{3}));
        for (standin::Account &a : server().accounts())
            a.firm.erase("delete_bill");
    }

    // A refused batch placing leaves the rows and their selection as they were.
    void refusedBatchKeepsSelection() {
        auto form = open();
        for (standin::Account &a : server().accounts())
            a.firm["place_bill"] = false;
        tick(form.get(), form->controller()->rows()[0]);
        const qsizetype lists = server().requestsTo(QStringLiteral("bill/list")).size();
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form->batchProcess(1));
        const standin::Request sent = server().requestsTo(QStringLiteral("bill/batch_process")).last();
        QCOMPARE(QString::fromStdString(sent.json()["id_list"].dump()), QStringLiteral("[3]"));
        QCOMPARE(sent.json()["select_all"], Json(false));
        QCOMPARE(server().requestsTo(QStringLiteral("bill/list")).size(), lists);
        QCOMPARE(form->model()->selectedIds(), (QList<qint64>{3}));
        QCOMPARE(shownIds(form.get()), (QList<qint64>{3, 2, 1}));
    }

    // The merge sends the ticked bills with the chosen type; the page left without a type
    // sends nothing.
    void mergeTicked() {
        auto form = open();
        tick(form.get(), form->controller()->rows()[0]);
        tick(form.get(), form->controller()->rows()[2]);
        testenv::wait(form->batchMerge());
        QCOMPARE(m_pages.mergeTypes, (QList<QList<qint64>>{{4, 4}}));
        QVERIFY(server().requestsTo(QStringLiteral("bill/batch_merge")).isEmpty());
        m_pages.mergeAnswer = 6;
        testenv::wait(form->batchMerge());
        const standin::Request sent = server().requestsTo(QStringLiteral("bill/batch_merge")).last();
        QCOMPARE(QString::fromStdString(sent.json().dump()),
                 QStringLiteral(R"({"dst_type_id":6,"id_list":[3,1],"select_all":false})"));
        [&] { QTRY_COMPARE(form->model()->billList.size(), 4); }(); // reloaded with the new draft
    }

    // A batch entry of the row menu pressed again (from the menu opened again) while its
    // request runs: one question, one request.
    void secondBatchPressWhileItRuns_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("method");
        QTest::newRow("删除草稿") << "删除草稿" << "bill/info" << "DELETE";
        QTest::newRow("批量下单") << "批量下单" << "bill/batch_process" << "POST";
        QTest::newRow("合并复制转换") << "合并复制转换" << "bill/batch_merge" << "POST";
    }
    void secondBatchPressWhileItRuns() {
        QFETCH(QString, entry);
        QFETCH(QString, path);
        QFETCH(QString, method);
        auto form = open();
        tick(form.get(), form->controller()->rows()[0]);
        tick(form.get(), form->controller()->rows()[2]);
        m_pages.mergeAnswer = 6;
        m_dialogs->confirmAnswers = {true, true, true};
        server().addFault(
            {.kind = standin::Fault::Kind::Stall, .path = path, .times = -1, .delayMs = 500, .method = method});
        const auto press = [&] {
            QLabel *chosen = nullptr;
            const QList<QWidget *> menu = form->rowMenu(form->controller()->rows()[0]);
            for (QWidget *w : menu)
                if (auto *l = qobject_cast<QLabel *>(w); l && l->text() == entry)
                    chosen = l;
            QVERIFY(chosen);
            chosen->setParent(m_frame->app.get());
            chosen->show();
            QTest::mouseClick(chosen, Qt::LeftButton);
            qDeleteAll(menu);
        };
        const auto sent = [&] {
            int n = 0;
            for (const standin::Request &r : server().requestsTo(path))
                n += r.method == method;
            return n;
        };
        press();
        QTRY_COMPARE(sent(), 1);
        press();
        // The delete sends one request per ticked draft, one after the other.
        const int expected = entry == QStringLiteral("删除草稿") ? 2 : 1;
        QTRY_COMPARE_WITH_TIMEOUT(sent(), expected, 10000);
        QTest::qWait(300); // no request beyond those: a fixed wait is the check
        QCOMPARE(sent(), expected);
        QCOMPARE(m_dialogs->confirms.size() + m_pages.mergeTypes.size(), qsizetype(1));
    }

    // The bill form's answer: 0 and 1 reload the row from the service (kept when it no longer
    // matches), 2 removes it, another answer changes nothing.
    void refreshBillRow() {
        billcentre::Inputs in;
        in.status = 0;
        auto form = open(in);
        QCOMPARE(shownIds(form.get()), (QList<qint64>{3, 1}));
        bills()[2]["comment"] = "改过";
        LatticeRowPtr row = form->controller()->rows()[0];
        testenv::wait(form->_refreshBillRow(row, 1, 3));
        QCOMPARE(server().requestsTo(QStringLiteral("bill/list")).last().queryValue(QStringLiteral("id")),
                 std::optional<QString>(QStringLiteral("3")));
        QCOMPARE(row->value(QStringLiteral("comment")).toString(), QStringLiteral("改过"));
        QCOMPARE(form->model()->billList.first().comment, std::optional<QString>(QStringLiteral("改过")));
        bills()[2]["status"] = 1; // placed: no longer a draft of this list
        bills()[2]["comment"] = "又改";
        testenv::wait(form->_refreshBillRow(row, 0, 3));
        QCOMPARE(row->value(QStringLiteral("comment")).toString(), QStringLiteral("改过"));
        testenv::wait(form->_refreshBillRow(row, 5, 3));
        QCOMPARE(shownIds(form.get()), (QList<qint64>{3, 1}));
        testenv::wait(form->_refreshBillRow(row, 2, 3));
        QCOMPARE(shownIds(form.get()), (QList<qint64>{1}));
        QCOMPARE(loadedIds(form.get()), (QList<qint64>{1}));
    }

    void menuByRowType() {
        seed({{1, 0}, {17, 0}, {4, 0}});
        auto form = open();
        const auto rows = form->controller()->rows(); // 4, 17, 1
        QCOMPARE(menuOf(form.get(), rows[0]),
                 (QStringList{"批量下单", "批量发货", "合并复制转换", "删除草稿", "单据分享", "清空选择"}));
        QCOMPARE(menuOf(form.get(), rows[1]), (QStringList{"批量下单", "删除草稿", "清空选择"}));
        QCOMPARE(menuOf(form.get(), rows[2]), (QStringList{"批量下单", "合并复制转换", "删除草稿", "清空选择"}));
    }

    // Without a mouse: Space ticks the current row, the Menu key and Shift+F10 open its menu.
    void keys() {
        auto form = open();
        FormGridController *ctrl = form->controller();
        ctrl->setFocusCell(QStringLiteral("code"), ctrl->rows()[1]);
        QVERIFY(key(form.get(), Qt::Key_Space)); // the grid ticks it
        ctrl->stateManager()->setRowChecked(ctrl->rows()[1], true);
        QCOMPARE(form->model()->selectedIds(), (QList<qint64>{2}));
        QVERIFY(!key(form.get(), Qt::Key_Menu));
        [&] { QTRY_VERIFY(menuShown().contains(QStringLiteral("删除草稿"))); }();
        for (QLabel *l : m_frame->app->findChildren<QLabel *>(QStringLiteral("billListMenu_清空选择")))
            if (l->isVisible())
                QTest::mouseRelease(l, Qt::LeftButton);
        [&] { QTRY_VERIFY(menuShown().isEmpty()); }();
        QVERIFY(form->model()->selectedIds().isEmpty());
        ctrl->setFocusCell(QStringLiteral("code"), ctrl->rows()[0]);
        QVERIFY(!key(form.get(), Qt::Key_F10, Qt::ShiftModifier));
        [&] { QTRY_VERIFY(!menuShown().isEmpty()); }();
        QCOMPARE(form->model()->selectedIds(), (QList<qint64>{3})); // the menu's row is ticked
        QVERIFY(key(form.get(), Qt::Key_F10));
    }

    // The detail search's row: every occurrence of the typed text marked, the status label.
    void detailSearchMarks() {
        const Json record{{"bill", Json{{"id", 3}, {"type_id", 4}, {"status", 1}, {"source", 2}}},
                          {"bill_info", "B0003 王五"},
                          {"search_str", "G100 货品100"}};
        std::unique_ptr<QWidget> item(BillListForm::buildSearchItem(record, QStringLiteral("100")));
        auto *hit = item->findChild<SuperRichText *>(QStringLiteral("billSearchHit"));
        QVERIFY(hit);
        QCOMPARE(hit->plainText(), QStringLiteral("G100 货品100"));
        int marked = 0;
        for (const TextSpanPart &s : hit->spans())
            if (s.marked) {
                ++marked;
                QCOMPARE(s.text, QStringLiteral("100"));
            }
        QCOMPARE(marked, 2);
        auto *status = item->findChild<LabelCard *>(QStringLiteral("billSearchStatus"));
        QVERIFY(status);
        QCOMPARE(*status->params().borderColor, QColor::fromRgba(0xFFF13D92));
    }

    // "按明细找": the service's search list, 30 a page, every hit marked; a choice closes it.
    void detailSearchAgainstTheService() {
        standin::seedBillCentreBills(server(), 30);
        testenv::wait(Firm::loadModuleList()); // windows open only with the module rights known
        auto form = open();
        form->openDetailSearch();
        SuperSelector *selector = nullptr;
        [&] {
            QTRY_VERIFY((selector = m_frame->app->findChild<SuperSelector *>(QStringLiteral("billListDetailSelector"))));
        }();
        QVERIFY(server().requestsTo(QStringLiteral("bill/search_list")).isEmpty()); // nothing before typing
        QPointer<SuperSelector> guard(selector);
        testenv::wait(selector->getList(true, QStringLiteral("G105")));
        const standin::Request sent = server().requestsTo(QStringLiteral("bill/search_list")).last();
        QCOMPARE(sent.verdict, QStringLiteral("ok"));
        QCOMPARE(sent.queryValue(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("30")));
        QCOMPARE(sent.queryValue(QStringLiteral("q")), std::optional<QString>(QStringLiteral("G105")));
        QCOMPARE(selector->rows().size(), 3); // bills 25, 15 and 5 hold goods 105
        QCOMPARE(jsonInt(selector->rows().first()["bill"], "id"), std::optional<qint64>(25));
        const auto hits = selector->findChildren<SuperRichText *>(QStringLiteral("billSearchHit"));
        QVERIFY(!hits.isEmpty());
        int marked = 0;
        for (const TextSpanPart &part : hits.first()->spans())
            marked += part.marked && part.text == QLatin1String("G105") ? 1 : 0;
        QCOMPARE(marked, 1);
        selector->tapRow(0);
        [&] { QTRY_VERIFY(!guard || !guard->isVisible()); }();
        QCOMPARE(SpUtil::getString(QStringLiteral("SearchBill_searchStr")), std::optional<QString>(QStringLiteral("G105")));
    }

    // "新增" of the type-0 list: one button per configured type but 12, in the firm's order.
    void addChoosesTheType() {
        testenv::wait(Firm::loadModuleList());
        billcentre::Inputs in;
        in.typeList = QList<qint64>{0};
        auto form = open(in);
        QVERIFY(form->addButton());
        form->addBill();
        QWidget *page = nullptr;
        [&] { QTRY_VERIFY((page = m_frame->app->findChild<QWidget *>(QStringLiteral("billListNewType")))); }();
        QStringList shown;
        for (QPushButton *b : page->findChildren<QPushButton *>())
            shown << b->text();
        QCOMPARE(shown, (QStringList{"销售单", "进货单", "账户调整单"}));
        QPointer<QWidget> guard(page);
        page->findChild<QPushButton *>(QStringLiteral("billListNewType_1"))->click();
        [&] { QTRY_VERIFY(!guard); }();
    }

    // The route reads the openers' arguments.
    void route() {
        std::unique_ptr<QWidget> w(FormRouteList::buildForm(route::BillListForm,
                                                            Json{{"billTypeList", {4}}, {"billStatus", 1}}));
        auto *form = qobject_cast<BillListForm *>(w.get());
        QVERIFY(form);
        QCOMPARE(form->inputs().typeList, std::optional<QList<qint64>>(QList<qint64>{4}));
        QCOMPARE(form->inputs().status, std::optional<qint64>(1));
    }
};

ERP_WIDGET_TEST_MAIN(TstBillListForm)

#include "tst_bill_list_form.moc"

} // namespace tst_bill_list_form
