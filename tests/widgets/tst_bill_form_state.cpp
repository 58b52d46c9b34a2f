// labels: gui integration
// The frame of the desktop bill forms against the stand-in: what loading a new or a saved bill
// rebuilds and asks for, a bill that cannot be loaded, the calculated print columns, the
// number edit, the settings right, moving through the list and what follows a save.
#include "nav/bill_pages.h"
#include "forms/bill/common/bill_footer_widgets.h"
#include "nav/form_routes.h"
#include "model/bill/bill_list_model.h"
#include "model/config/firm.h"
#include "model/print/print_model.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/state_page/bill_form_state.h"
#include "widgets/widget_fixture.h"
#include "road_support.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

namespace tst_bill_form_state {
using Json = nlohmann::ordered_json;

// A form whose grids only record that they were rebuilt (unless a real grid is asked for).
class SpyBillForm : public BillFormState {
public:
    using BillFormState::BillFormState;
    QStringList log;
    bool realGrid = false;
    QList<Json> gridRows;
    std::vector<LatticeColumnPtr> gridColumns;

protected:
    QList<QWidget *> billHeaders() override { return {}; }
    QWidget *billBody(QSize) override
    {
        if (!realGrid)
            return new QWidget;
        FormGridParams p;
        p.columns = gridColumns;
        p.controller = firstGridCtrl;
        p.pageSize = 0;
        p.mode = LatticeGridMode::normal;
        p.loadGridData = [this](int, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<Json>> {
            QList<Json> rows = gridRows; // a copy: co_return takes what it is given
            co_return rows;
        };
        return new FormGrid(std::move(p));
    }
    QList<QWidget *> billFooter() override { return {}; }
    QList<QWidget *> billButton() override { return {}; }
    QCoro::Task<void> rebuildGrid(FormGridController *ctrl) override
    {
        log << (ctrl == firstGridCtrl ? QStringLiteral("first") : QStringLiteral("second"));
        if (realGrid)
            co_await BillFormState::rebuildGrid(ctrl);
    }
};

// Records the pages asked for; answers none.
class RecordingPages : public BillPages::Factory {
public:
    QStringList calls;
    QCoro::Task<bool> openBillConfig(BillConfigData config) override
    {
        calls << QStringLiteral("config %1").arg(billTypeNumber(config.typeId.value_or(BillType::Opening)));
        co_return true;
    }
    void openBillList(std::optional<qint64> typeId) override
    {
        calls << QStringLiteral("list %1").arg(typeId ? QString::number(*typeId) : QStringLiteral("all"));
    }
    QCoro::Task<void> openPrintBill(BM *) override
    {
        calls << QStringLiteral("print");
        co_return;
    }
};

QStringList parCodes(standin::Server &server)
{
    QStringList out;
    for (const auto &r : server.requestsTo(QStringLiteral("base/subject/list")))
        out << r.queryValue(QStringLiteral("par_code")).value_or(QString());
    return out;
}

class TstBillFormState : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame; // the window the after-save dialog opens over
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    tst_bill_form_state::RecordingPages m_pages;

    standin::Server &server() { return m_standin->server(); }

    // A form in a tab of its own, started, its bill loaded.
    tst_bill_form_state::SpyBillForm *openForm(qint64 type, std::optional<qint64> billId, bool realGrid = false)
    {
        BillFormArgs args;
        args.typeId = BillType{type};
        args.billId = billId;
        auto *form = new tst_bill_form_state::SpyBillForm(args);
        form->realGrid = realGrid;
        FormRoutes::formTabController().append(form, QStringLiteral("form"));
        FormRoutes::formTabController().select(FormRoutes::formTabController().count() - 1);
        return form;
    }
    bool load(tst_bill_form_state::SpyBillForm *form, std::optional<qint64> billId, qint64 type, LoadBillOptions o = {})
    {
        return testenv::wait(form->loadBillData(billId, BillType{type}, std::move(o)));
    }
    void closeAllTabs()
    {
        while (FormRoutes::formTabController().count() > 0)
            FormRoutes::formTabController().removeAt(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCustomerRoutes(server());
        standin::installAdminRoutes(server());
        standin::installBillMoneyRoutes(server());
        standin::installGoodsListRoutes(server());
        standin::installBillGoodsRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installBillListRoutes(server()); // DELETE "bill/info"
        for (const char *file : {"bill_goods.json", "bill_stock_subject.json", "bill_info.json"})
            QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/") + QLatin1String(file)));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        // A saved other income and a saved payment, shaped as the saved expense and receipt.
        for (const auto &[from, id, type] : {std::tuple{7002, 7016, 16}, std::tuple{7003, 7013, 13}}) {
            std::optional<Json> bill = server().store().find(QStringLiteral("bill_info"), QString::number(from));
            QVERIFY(bill);
            (*bill)["id"] = id;
            (*bill)["type_id"] = type;
            server().store().seed(QStringLiteral("bill_info"), {*bill});
        }
        // The bill forms' modules, so that a tab can open the next bill of a list.
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(
                                    0, QStringLiteral("ok"),
                                    Json::array({Json{{"id", 502},
                                                      {"name", "收款单"},
                                                      {"form_names", "MoneyBillForm"},
                                                      {"formArguments", Json{{"typeId", 14}}},
                                                      {"power", true}}}));
                            });
        BillPages::installFactory(&m_pages);
    }
    void cleanupTestCase()
    {
        closeAllTabs();
        BillPages::installFactory(nullptr);
        Firm::reset();
        firmFormat() = FirmFormat{};
        ENV::isDesktop = false;
        m_standin.reset();
        m_frame.reset();
    }
    void init()
    {
        FirmData record;
        record.firmId = 1001;
        record.userId = 7;
        record.viewCostPrice = true;
        record.placeBill = true;
        record.shopId = 9;
        record.shopName = QStringLiteral("门店");
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        for (qint64 type = 1; type <= 19; ++type) {
            BillConfigData c;
            c.typeId = BillType{type};
            c.typeName = QStringLiteral("单据%1").arg(type);
            c.statusName = QStringLiteral("草稿,下单,发货");
            Firm::billConfigList.insert(type, c);
        }
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        firmFormat().decimalTotal = 2;
        ENV::isDesktop = true;
        server().clearRequests();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_pages.calls.clear();
    }
    void cleanup()
    {
        closeAllTabs();
        m_dialogs.reset();
    }

    // New bills rebuild the second grid first for the two-grid types; saved bills load their
    // money groups first and then the bill.
    void loadBillData_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("bill"); // 0: new
        QTest::addColumn<QStringList>("grids");
        QTest::addColumn<QStringList>("subjects"); // "*": not looked at
        const QStringList first{QStringLiteral("first")};
        const QStringList both{QStringLiteral("second"), QStringLiteral("first")};
        QTest::newRow("new sale") << qint64(4) << qint64(0) << first << QStringList{QStringLiteral("*")};
        QTest::newRow("new production") << qint64(11) << qint64(0) << both << QStringList{QStringLiteral("*")};
        QTest::newRow("new payment") << qint64(13) << qint64(0) << both << QStringList{QStringLiteral("*")};
        QTest::newRow("new expense") << qint64(15) << qint64(0) << both << QStringList{QStringLiteral("*")};
        QTest::newRow("new income") << qint64(16) << qint64(0) << both << QStringList{QStringLiteral("*")};
        QTest::newRow("new adjustment") << qint64(17) << qint64(0) << first << QStringList{QStringLiteral("*")};
        QTest::newRow("saved sale") << qint64(4) << qint64(7001) << first << QStringList{QStringLiteral("10")};
        QTest::newRow("saved expense") << qint64(15) << qint64(7002) << both
                                       << QStringList{QStringLiteral("10"), QStringLiteral("6403")};
        QTest::newRow("saved receipt") << qint64(14) << qint64(7003) << both << QStringList{QStringLiteral("10")};
        QTest::newRow("saved payment") << qint64(13) << qint64(7013) << both << QStringList{QStringLiteral("10")};
        QTest::newRow("saved income") << qint64(16) << qint64(7016) << both
                                      << QStringList{QStringLiteral("10"), QStringLiteral("6003")};
    }
    void loadBillData()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, bill);
        auto *form = openForm(type, std::nullopt);
        form->start();
        QTRY_VERIFY(!form->log.isEmpty()); // the form's own first load
        form->log.clear();
        server().clearRequests();
        QVERIFY(load(form, bill ? std::optional(bill) : std::nullopt, type));
        QTEST(form->log, "grids");
        QFETCH(QStringList, subjects);
        if (subjects != QStringList{QStringLiteral("*")}) // a new bill loads what its bill still lacks
            QCOMPARE(tst_bill_form_state::parCodes(server()), subjects);
        QCOMPARE(form->bm->typeId, BillType{type});
        if (bill) {
            QCOMPARE(form->bm->id, bill);
            QVERIFY(form->headBar()->findChild<BillStateWidget *>()); // a saved bill shows its badge
        }
        // A saved trade bill pays its expenses from copies of the listed accounts, as "paid by
        // ourselves"; an account only the bill names (1099) stays with its payments.
        if (bill && type == 4) {
            QStringList cashCodes;
            for (const auto &item : std::as_const(form->bm->cash.itemList))
                cashCodes << item->code;
            QStringList expenseCodes;
            for (const auto &item : std::as_const(form->bm->expCash.itemList)) {
                expenseCodes << item->code;
                QCOMPARE(item->type, qint64(2));
            }
            QVERIFY(cashCodes.removeAll(QStringLiteral("1099")) == 1);
            QVERIFY(!expenseCodes.isEmpty());
            QCOMPARE(expenseCodes, cashCodes);
        }
    }

    // The import callback runs with the new bill before any grid, and the totals follow it.
    void importGoodsFirst()
    {
        auto *form = openForm(4, std::nullopt);
        form->start();
        QTRY_VERIFY(!form->log.isEmpty());
        form->log.clear();
        LoadBillOptions o;
        o.importGoods = [form](BM *bill) -> QCoro::Task<void> {
            form->log << QStringLiteral("import");
            auto *line = new CartGoods(bill);
            line->autoId = bill->nextAutoId();
            auto sku = std::make_shared<GoodsSku>(line);
            sku->idMap[SkuKey::spec] = 1;
            sku->price = sku->cartPrice = 12.5;
            sku->setQty(2);
            line->itemList.append(sku);
            bill->cartGoodsList.append(line);
            co_return;
        };
        QVERIFY(load(form, std::nullopt, 4, std::move(o)));
        QCOMPARE(form->log, (QStringList{QStringLiteral("import"), QStringLiteral("first")}));
        QCOMPARE(form->bm->finalTotal, 25.0);
    }

    // A bill the service does not return: the toast, the tab closed, false.
    // A load or a save that ends after the user moved to another tab closes the bill
    // form's own tab: the home tab (not closable) and the other form stay, and the tab the
    // user is on stays selected.
    void failedLoadClosesTheTab_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("selected"); // meanwhile: 0 the home tab, 1 the other form
        QTest::addColumn<qint64>("told");  // onSavedBill; -1: not called
        QTest::newRow("refused load, home selected") << "load" << 0 << qint64(-1);
        QTest::newRow("refused load, other form selected") << "load" << 1 << qint64(-1);
        QTest::newRow("save, home selected") << "save" << 0 << qint64(1);
        QTest::newRow("save, other form selected") << "save" << 1 << qint64(1);
        QTest::newRow("delete confirmed, other form selected") << "delete" << 1 << qint64(2);
    }
    void failedLoadClosesTheTab()
    {
        QFETCH(QString, action);
        QFETCH(int, selected);
        QFETCH(qint64, told);
        closeAllTabs();
        FormTabController &tabs = FormRoutes::formTabController();
        QPointer<QWidget> home(new QWidget);
        tabs.append(home, QStringLiteral("首页"), false);
        QPointer<QLineEdit> other(new QLineEdit);
        tabs.append(other, QStringLiteral("其他"));
        other->setText(QStringLiteral("正在录入"));
        Firm::data.deleteBill = true;
        // A draft can be deleted; the sales draft 7004 is put back afterwards.
        const qint64 billId = action == "load" ? 999999 : action == "delete" ? 7004 : 7001;
        const std::optional<Json> stored = server().store().find(QStringLiteral("bill_info"), QString::number(billId));
        const auto putBack = qScopeGuard([this, stored] {
            if (stored && !server().store().find(QStringLiteral("bill_info"), QString::number((*stored)["id"].get<qint64>())))
                server().store().seed(QStringLiteral("bill_info"), {*stored});
        });
        auto *form = openForm(4, billId);
        QPointer<QWidget> guard(form);
        standin::Fault late;
        late.kind = standin::Fault::Kind::Stall;
        late.path = QStringLiteral("bill/info");
        late.delayMs = 400;
        late.method = action == "load" ? QStringLiteral("GET") : QStringLiteral("write");
        server().clearRequests();
        if (action == "load")
            server().addFault(late);
        form->start();
        std::optional<qint64> got;
        auto onSaved = [&got](std::optional<qint64> v) { got = v.value_or(-1); };
        QCoro::Task<void> running = [&]() -> QCoro::Task<void> { co_return; }();
        if (action != "load") {
            QTRY_COMPARE(form->bm->id, billId);
            m_dialogs->confirmAnswers = QList<bool>(5, true);
            server().addFault(late);
            // What the form's buttons run: the request, then what follows a save.
            running = [](QPointer<tst_bill_form_state::SpyBillForm> f, QString what, qint64 id,
                         std::function<void(std::optional<qint64>)> cb) -> QCoro::Task<void> {
                const bool done = what == "save" ? co_await f->bm->saveBill(0) : co_await BillListModel::deleteBill(id);
                if (!f || !done)
                    co_return;
                f->bm->isDeleted = what == "delete";
                co_await f->saveBillOkProcess(id, cb);
            }(form, action, billId, onSaved);
        }
        QTest::qWait(50); // the answer is on its way
        tabs.select(selected); // while the answer is on its way
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull() || tabs.count() < 3, 5000);
        testenv::wait(std::move(running));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
        QCOMPARE(tabs.count(), 2);
        QVERIFY(home && other);
        QCOMPARE(tabs.tabs()[0].content.data(), home.data());
        QCOMPARE(tabs.tabs()[1].content.data(), other.data());
        QCOMPARE(tabs.selectedIndex(), selected);
        QCOMPARE(other->text(), QStringLiteral("正在录入"));
        QCOMPARE(got.value_or(-1), told);
        if (action == "load")
            QCOMPARE(m_dialogs->currentText(), QStringLiteral("单据加载失败"));
        if (action == "save") {
            // The stored draft is written once, in its place: one PUT, no new bill.
            QList<QString> writes;
            for (const standin::Request &r : server().requestsTo(QStringLiteral("bill/info")))
                if (r.method != QLatin1String("GET"))
                    writes << r.method;
            QCOMPARE(writes, QList<QString>{QStringLiteral("PUT")});
        }
        closeAllTabs();
    }

    // Calculated columns: the cells are computed again and stored in the SKUs; a row without
    // the column's cell stores none under its key.
    void calcPrintData()
    {
        auto *form = openForm(4, std::nullopt, true);
        CalcListItem qty;
        qty.field = QStringLiteral("qty");
        CalcListItem times;
        times.type = CalcListType::sign;
        times.val = QStringLiteral("*");
        CalcListItem two;
        two.val = QStringLiteral("2");
        form->gridColumns = {
            LatticeColumn::create(QStringLiteral("auto_id"), QStringLiteral("行"), LatticeColumnType::intType()),
            LatticeColumn::create(QStringLiteral("sku_auto_id"), QStringLiteral("SKU"), LatticeColumnType::intType()),
            LatticeColumn::create(QStringLiteral("qty"), QStringLiteral("数量"), LatticeColumnType::doubleType()),
            LatticeColumn::create(QStringLiteral("double_qty"), QStringLiteral("双倍"), LatticeColumnType::calc(2),
                                  {.calcList = {qty, times, two}}),
        };
        form->gridRows = {Json{{"auto_id", -1}, {"sku_auto_id", -1}, {"qty", 3.0}, {"double_qty", 0}},
                          Json{{"auto_id", 0}, {"sku_auto_id", 0}, {"qty", 0}, {"double_qty", 0}}};
        form->start();
        QTRY_VERIFY(!form->log.isEmpty()); // the new bill is ready and its grid built
        QTRY_COMPARE(int(form->firstGridCtrl->rows().size()), 2);
        auto *line = new CartGoods(form->bm);
        line->autoId = -1;
        auto sku = std::make_shared<GoodsSku>(line);
        sku->autoId = -1;
        sku->idMap[SkuKey::spec] = 1;
        sku->setQty(3);
        line->itemList.append(sku);
        form->bm->cartGoodsList.append(line);
        form->firstGridCtrl->appendColumns({LatticeColumn::create(QStringLiteral("late"), QStringLiteral("后加"),
                                                                  LatticeColumnType::calc(2), {.calcList = {qty}})});
        const LatticeRowPtr first = form->firstGridCtrl->rows().front();
        QVERIFY(first->removeCell(QStringLiteral("late")));
        first->setCell(QStringLiteral("double_qty"), QStringLiteral("0"));
        form->fillCalcPrintData(form->firstGridCtrl);
        // The cell is computed again, and the SKU keeps it as the grid shows it.
        QCOMPARE(first->value(QStringLiteral("double_qty")).toString(), QStringLiteral("6"));
        QCOMPARE(sku->calcValues.value("double_qty", Json()), Json("6"));
        QVERIFY(sku->calcValues.contains("late"));
        QVERIFY(sku->calcValues["late"].is_null());
        QVERIFY(!first->hasCell(QStringLiteral("late")));
        const auto &fields = PrintModel::instance().calcFieldList;
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields[0], (Json{{"field", "double_qty"}, {"title", "双倍"}}));
        QCOMPARE(fields[1]["field"], Json("late"));
    }

    // The number: nothing sent for a new bill; one request per changed value of a saved one.
    void billNumber_data()
    {
        QTest::addColumn<qint64>("bill");
        QTest::addColumn<QStringList>("answers"); // "<cancel>" cancels
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("code");
        QTest::newRow("new bill") << qint64(0) << QStringList{QStringLiteral("N-1")} << 0 << "N-1";
        QTest::newRow("saved, changed twice") << qint64(7001) << QStringList{QStringLiteral("A-1"), QStringLiteral("A-2")}
                                              << 2 << "A-2";
        QTest::newRow("saved, same number") << qint64(7001) << QStringList{QStringLiteral("XS-7001")} << 0 << "XS-7001";
        QTest::newRow("saved, cancelled") << qint64(7001) << QStringList{QStringLiteral("<cancel>")} << 0 << "XS-7001";
    }
    void billNumber()
    {
        QFETCH(qint64, bill);
        QFETCH(QStringList, answers);
        // Each row starts from the stored number: an earlier row's change is kept by the
        // stand-in, and its request may still be on its way when this row loads the bill.
        if (bill) {
            std::optional<Json> stored = server().store().find(QStringLiteral("bill_info"), QString::number(bill));
            QVERIFY(stored);
            (*stored)["code"] = "XS-7001";
            server().store().seed(QStringLiteral("bill_info"), {*stored});
        }
        auto *form = openForm(4, bill ? std::optional(bill) : std::nullopt);
        form->start();
        QTRY_VERIFY(!form->log.isEmpty());
        QTRY_COMPARE(form->bm->id, bill);
        if (bill)
            QTRY_COMPARE(form->bm->code, QStringLiteral("XS-7001"));
        server().clearRequests();
        for (const QString &a : answers) {
            m_dialogs->inputAnswers << (a == QLatin1String("<cancel>") ? std::nullopt : std::optional<QString>(a));
            testenv::wait(form->editBillCode());
        }
        QCOMPARE(m_dialogs->inputRequests.size(), answers.size());
        QCOMPARE(m_dialogs->inputRequests.first().title, QStringLiteral("请输入单据编号"));
        QCOMPARE(m_dialogs->inputRequests.first().maxLength, 50);
        QFETCH(int, sent);
        // Counted once the service has gone quiet: a change nobody waits for is still sent.
        QVERIFY(roads::settle(server(), 200));
        QCOMPARE(int(server().requestsTo(QStringLiteral("bill/update_code")).size()), sent);
        QTEST(form->bm->code, "code");
        if (bill) { // the service holds the number the form shows
            QFETCH(QString, code);
            const auto storedCode = [this] {
                const auto b = server().store().find(QStringLiteral("bill_info"), QStringLiteral("7001"));
                return b ? QString::fromStdString(b->value("code", std::string())) : QString();
            };
            QTRY_COMPARE(storedCode(), code);
        }
        auto *number = form->headBar()->findChild<ExIconButton *>(QStringLiteral("billCodeButton"));
        QVERIFY(number);
        QVERIFY(number->focusPolicy() & Qt::TabFocus);
    }

    void settingsRight()
    {
        auto *form = openForm(4, std::nullopt);
        form->start();
        ModuleData guard;
        guard.id = 603;
        guard.power = false;
        Firm::moduleList.insert(603, guard);
        testenv::wait(form->openBillSettings());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("你没有权限进入此模块！"));
        QVERIFY(m_pages.calls.isEmpty());
        guard.power = true;
        Firm::moduleList.insert(603, guard);
        testenv::wait(form->openBillSettings());
        QCOMPARE(m_pages.calls, QStringList{QStringLiteral("config 4")});
        Firm::moduleList.clear();
    }

    // A new bill's previous and next are grey and inert; a saved bill outside a list toasts.
    void moving()
    {
        auto *form = openForm(4, std::nullopt);
        form->start();
        auto *next = form->headBar()->findChild<ExIconButton *>(QStringLiteral("nextBillButton"));
        QVERIFY(next);
        QVERIFY(!next->reacts());
        QCOMPARE(next->focusPolicy(), Qt::NoFocus);
        auto *saved = openForm(4, 7001);
        saved->start();
        QTRY_COMPARE(saved->bm->id, qint64(7001));
        saved->moveToNextBill();
        saved->moveToPreviousBill();
        QCOMPARE(m_dialogs->toasts.mid(m_dialogs->toasts.size() - 2),
                 (QStringList{QStringLiteral("已经是列表最后一张单据了"), QStringLiteral("已经是列表第一张单据了")}));
        // In a list it closes its tab and opens the neighbour with the same list.
        testenv::wait(Firm::loadModuleList());
        saved->nextBillList = {BillListItem{Json(7001), BillType::Sale}, BillListItem{Json(7003), BillType::Receipt}};
        const int tabs = FormRoutes::formTabController().count();
        saved->moveToNextBill();
        QCOMPARE(FormRoutes::formTabController().count(), tabs);
        auto *opened = qobject_cast<BillFormState *>(FormRoutes::formTabController().tabs().last().content.data());
        QVERIFY(opened);
        QCOMPARE(opened->objectName(), QStringLiteral("MoneyBillForm"));
        QCOMPARE(opened->formArgs().billId, std::optional<qint64>(7003));
        QVERIFY(opened->formArgs().nextBillList);
        QCOMPARE(opened->formArgs().nextBillList->size(), size_t(2));
    }

    // "放弃" at the lost-bill question leaves an empty record behind.
    void lostBillDiscarded()
    {
        auto *form = openForm(4, std::nullopt);
        form->start();
        QTRY_VERIFY(!form->log.isEmpty());
        form->bm->lostCache = Json{{"bill", Json{{"type_id", 4}}}};
        m_dialogs->confirmAnswers << false;
        testenv::wait(form->reloadLostBill());
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认放弃当前单据已经录入的数据，加载此前未保存单据数据?"));
        QVERIFY(form->bm->lostCache.empty());
        QVERIFY(!form->headBar()->findChild<ExIconButton *>(QStringLiteral("lostBillButton")));
    }

    // After a save: an existing bill's tab closes with 1, a deleted one with 2; nothing without
    // a callback is called.
    void afterSaveOfExisting_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("callback");
        QTest::addColumn<qint64>("told"); // -1: nothing
        QTest::newRow("saved") << true << false << true << qint64(1);
        QTest::newRow("deleted") << false << true << true << qint64(2);
        QTest::newRow("saved, no callback") << true << false << false << qint64(-1);
    }
    void afterSaveOfExisting()
    {
        QFETCH(bool, saved);
        QFETCH(bool, deleted);
        QFETCH(bool, callback);
        QFETCH(qint64, told);
        auto *form = openForm(4, 7001);
        form->start();
        QTRY_COMPARE(form->bm->id, qint64(7001));
        form->bm->isSaved = saved;
        form->bm->isDeleted = deleted;
        std::optional<qint64> got;
        std::function<void(std::optional<qint64>)> cb;
        if (callback)
            cb = [&got](std::optional<qint64> v) { got = v.value_or(-1); };
        testenv::wait(form->saveBillOkProcess(7001, cb));
        QCOMPARE(FormRoutes::formTabController().count(), 0);
        QCOMPARE(got.value_or(-1), told);
    }

    // A new bill's after-save dialog: "单据中心" closes the tab and opens the bill centre;
    // "退出" closes it and tells 0.
    void afterSaveOfNew_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<qint64>("told");
        QTest::newRow("bill centre") << 4 << QStringList{QStringLiteral("list all")} << qint64(-1);
        QTest::newRow("leave") << 5 << QStringList() << qint64(0);
    }
    void afterSaveOfNew()
    {
        QFETCH(int, choice);
        QFETCH(qint64, told);
        auto *form = openForm(4, std::nullopt);
        form->start();
        QTRY_VERIFY(!form->log.isEmpty());
        form->bm->isSaved = true;
        form->bm->effectBill.code = QStringLiteral("XS-9");
        form->bm->effectBill.tips = QStringLiteral("保存 成功!");
        std::optional<qint64> got;
        auto task = form->saveBillOkProcess(std::nullopt, [&got](std::optional<qint64> v) { got = v.value_or(-1); });
        BillSaveOkWidget *panel = nullptr;
        QTRY_VERIFY((panel = qApp->activeWindow() ? qApp->activeWindow()->findChild<BillSaveOkWidget *>() : nullptr) ||
                    (panel = [] {
                         for (QWidget *w : QApplication::allWidgets())
                             if (auto *p = qobject_cast<BillSaveOkWidget *>(w); p && p->isVisible())
                                 return p;
                         return static_cast<BillSaveOkWidget *>(nullptr);
                     }()));
        QCOMPARE(panel->buttons().size(), 5); // "打印" too: the firm does not control printing
        ExIconButton *button = panel->findChild<ExIconButton *>(QStringLiteral("saveOk%1").arg(choice));
        QVERIFY(button);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        testenv::wait(std::move(task));
        QCOMPARE(FormRoutes::formTabController().count(), 0);
        QTEST(m_pages.calls, "pages");
        QCOMPARE(got.value_or(-1), told);
    }
};

ERP_WIDGET_TEST_MAIN(TstBillFormState)
#include "tst_bill_form_state.moc"

} // namespace tst_bill_form_state
