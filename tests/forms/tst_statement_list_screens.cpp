// labels: gui integration
// The customer and supplier statement lists against the stand-in: the columns and module of
// each kind, the recomputed debts and sums, one stored layout per kind, the statement tab,
// the filter panel (close, the level limit, reset, remember) and the compact page.
#include "widget_test_main.h"
#include "road_support.h"
#include "pages/bill/page/bill_info_page.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/statement/statement_detail_form.h"
#include "forms/report/statement/statement_list_form.h"
#include "model/config/firm.h"
#include "model/report/statement_list_model.h"
#include "model/report/statement_model.h"
#include "network/dio_utils.h"
#include "pages/report/statement/statement_detail_page.h"
#include "pages/report/statement/statement_filter.h"
#include "pages/report/statement/statement_list_page.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_statement_list_routes.h"
#include "standin_statement_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/list/swipe_action_row.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace tst_statement_list_screens {

using Json = nlohmann::ordered_json;

namespace {
LatticeColumnPtr stlColumn(FormGridController *c, const QString &field) {
    for (const auto &col : c->columns())
        if (col->field == field)
            return col;
    return nullptr;
}
QList<int> stlSelected(const QList<ExButton *> &buttons) {
    QList<int> out;
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->property("selected").toBool())
            out << i;
    return out;
}
struct StlOpened {
    std::optional<bool> result;
};
template <class W> W *stlShown() {
    for (auto *w : DialogRoute::defaultHost()->findChildren<W *>())
        if (DialogRoute::of(w) && !DialogRoute::of(w)->isClosed())
            return w;
    for (WindowFrame *f : FormRoutes::windows())
        if (auto *w = qobject_cast<W *>(f->page()))
            return w;
    return nullptr;
}
void stlMouse(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
    QApplication::sendEvent(w, &e);
}
// Drags the list down by `dy` from near its top.
void stlPull(QScrollArea *view, int dy) {
    QWidget *vp = view->viewport();
    const QPoint from(vp->width() / 2, 20);
    QWidget *target = vp->childAt(from) ? vp->childAt(from) : vp;
    const QPoint local = target->mapFrom(vp, from);
    stlMouse(target, QEvent::MouseButtonPress, local, Qt::LeftButton);
    for (int i = 1; i <= 8; ++i)
        stlMouse(target, QEvent::MouseMove, local + QPoint(0, dy * i / 8), Qt::LeftButton);
    stlMouse(target, QEvent::MouseButtonRelease, local + QPoint(0, dy), Qt::NoButton);
}
} // namespace

class TstStatementListScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    FormTabController m_tabs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &partners() { return server().store().collection(QStringLiteral("statement_partners")).rows; }
    QList<standin::Request> listRequests() { return server().requestsTo(QStringLiteral("report/statement/list")); }
    QList<standin::Request> sumRequests() { return server().requestsTo(QStringLiteral("report/statement/list/sum")); }

    void installModules() {
        Firm::moduleList.clear();
        const auto add = [](qint64 id, const char *name, const char *forms) {
            ModuleData m;
            m.id = id;
            m.name = QString::fromUtf8(name);
            m.formNames = QString::fromUtf8(forms);
            m.power = true;
            Firm::moduleList.insert(id, m);
        };
        add(306, "客户对账", "StatementListForm,StatementDetailForm");
        add(205, "供应商对账", "StatementListForm");
    }
    std::unique_ptr<StatementListForm> shownForm(int tpType) {
        auto form = std::make_unique<StatementListForm>(tpType);
        form->resize(1300, 600);
        form->show();
        [&] {
            QTRY_VERIFY(!form->gridController()->rows().empty());
            QTRY_VERIFY(!form->sums().empty());
        }();
        return form;
    }
    std::shared_ptr<StlOpened> openFilter(std::shared_ptr<StatementListModel> model, QString key) {
        auto o = std::make_shared<StlOpened>();
        [](std::shared_ptr<StlOpened> o, std::shared_ptr<StatementListModel> m, QString key) -> QCoro::Task<void> {
            o->result = co_await StatementFilter::open(m, key);
        }(o, std::move(model), std::move(key));
        return o;
    }
    // The open panel (another than `previous`, which may still be on its way out).
    StatementFilter *waitFilter(QPointer<StatementFilter> previous = nullptr) {
        StatementFilter *panel = nullptr;
        [&] { QTRY_VERIFY((panel = stlShown<StatementFilter>()) && panel != previous.data()); }();
        return panel;
    }
    void setLevels(int n) {
        Firm::priceLevelList.clear();
        for (int i = 1; i <= n; ++i) {
            PriceLevelData l;
            l.id = i;
            l.name = QStringLiteral("价%1").arg(i);
            Firm::priceLevelList << l;
        }
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installStatementListRoutes(server());
        standin::installStatementRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
        Routes::routesList = FormRouteList::pageRoutes();
        FormRoutes::installTabController(&m_tabs);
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
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        installModules();
        setLevels(2);
        firmFormat().decimalTotal = 2;
        firmFormat().currency = QStringLiteral("¥");
        firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
        for (const char *key : {"statementListFilter", "statementListFilter1", "statementListFilter0", "statementQuery",
                                "statement_list_form", "statement_list_form_0"})
            SpUtil::remove(QString::fromLatin1(key));
        server().clearRequests();
        m_dialogs->toasts.clear();
    }
    void cleanup() {
        for (auto *r : DialogRoute::stack())
            r->pop();
        for (qsizetype n = FormRoutes::windows().size(); n > 0; --n)
            FormRoutes::instance().back();
        while (m_tabs.count())
            m_tabs.removeAt(0);
        QTest::qWait(20); // the closed screens are deleted before the next test
    }

    // Customers and suppliers: the partner type sent, the module, the first title, and the
    // customer-only columns.
    void columnsByKind_data() {
        QTest::addColumn<int>("tpType");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("nameTitle");
        QTest::addColumn<bool>("customerColumns");
        QTest::newRow("customers") << 1 << "客户对账" << "客户" << true;
        QTest::newRow("suppliers") << 0 << "供应商对账" << "供应商" << false;
    }
    void columnsByKind() {
        QFETCH(int, tpType);
        QFETCH(QString, module);
        QFETCH(QString, nameTitle);
        QFETCH(bool, customerColumns);
        TpDrawerData stored;
        stored.status = 1;
        SpUtil::putObject(StatementListModel::filterKey(tpType), stored.toJson());
        auto form = shownForm(tpType);
        QCOMPARE(form->findChild<ModuleTitleBar *>()->titleLabel()->text(), module);
        FormGridController *c = form->gridController();
        QCOMPARE(stlColumn(c, QStringLiteral("name"))->title, nameTitle);
        // A key without a column still comes as a hidden system column.
        const auto settle = stlColumn(c, QStringLiteral("settle_days"));
        QCOMPARE(settle && !settle->hide, customerColumns);
        QCOMPARE(!stlColumn(c, QStringLiteral("level_id"))->hide, customerColumns);
        QCOMPARE(!stlColumn(c, QStringLiteral("discount"))->hide, customerColumns);
        QCOMPARE(form->model()->filter->status, 1);
        for (const auto &r : {listRequests().first(), sumRequests().first()}) {
            QCOMPARE(r.queryValue(QStringLiteral("tp_type")).value_or(QString()), QString::number(tpType));
            QCOMPARE(r.queryValue(QStringLiteral("status")).value_or(QString()), QStringLiteral("1"));
        }
        QCOMPARE(form->gridController()->rows().size(), size_t(tpType == 1 ? 3 : 2));
    }

    // Each row's debt is made of its parts, whatever the service says; so is the sum row's,
    // though the sum answer has no "debt".
    void debtsRecomputed() {
        partners()[0]["debt"] = 9999;
        auto form = shownForm(1);
        const auto rows = form->gridController()->rows();
        QCOMPARE(rows.size(), size_t(3));
        const Json first = gridRowMap(*rows[0]);
        // Newest trade first; all three traded at the same time, so the stored order stays.
        QCOMPARE(first["name"].get<std::string>(), std::string("张三"));
        QCOMPARE(first["debt"].get<double>(), 320.0);
        QVERIFY(!form->sums().contains("debt"));
        QCOMPARE(form->columnTotal(QStringLiteral("debt")), 370.0);
        QCOMPARE(form->columnTotal(QStringLiteral("bill_total")), 1300.0);
        // The service sums no bill count.
        QCOMPARE(form->columnTotal(QStringLiteral("bill_count")), 0.0);
        QCOMPARE(form->columnTotal(QStringLiteral("name")), 0.0);
    }

    // A column sort asks the server sorted and leaves the sums; a search asks both again.
    void sortAndSearch() {
        auto form = shownForm(1);
        const qsizetype sums = sumRequests().size();
        testenv::wait(form->gridController()->buildGridData(true, QStringLiteral("bill_total"), LatticeColumnSort::ascending));
        QTRY_COMPARE(listRequests().last().queryValue(QStringLiteral("asc")).value_or(QString()), QStringLiteral("bill_total"));
        QCOMPARE(sumRequests().size(), sums);
        testenv::wait(form->search(QStringLiteral("李")));
        QTRY_COMPARE(sumRequests().size(), sums + 1);
        QCOMPARE(sumRequests().last().queryValue(QStringLiteral("q")).value_or(QString()), QStringLiteral("李"));
        QCOMPARE(form->gridController()->rows().size(), size_t(1));
        QTRY_COMPARE(form->columnTotal(QStringLiteral("bill_total")), 800.0);
    }

    // A layout stored by the supplier grid (its title, a hidden price-level column) stays
    // with the suppliers: the customer grid keeps its own titles and columns.
    void layoutPerKind() {
        {
            auto suppliers = shownForm(0);
            FormGridController *c = suppliers->gridController();
            c->onColumnResized(*stlColumn(c, QStringLiteral("name")));
            c->onColumnResized(*stlColumn(c, QStringLiteral("level_id")));
            QVERIFY(SpUtil::getObject(QStringLiteral("statement_list_form_0")).has_value());
        }
        QVERIFY(!SpUtil::getObject(QStringLiteral("statement_list_form")).has_value());
        auto customers = shownForm(1);
        FormGridController *c = customers->gridController();
        QCOMPARE(c->saveConfigKey(), QStringLiteral("statement_list_form"));
        QCOMPARE(stlColumn(c, QStringLiteral("name"))->title, QStringLiteral("客户"));
        QVERIFY(!stlColumn(c, QStringLiteral("level_id"))->hide);
    }

    // A double-click or a debt cell opens the partner's statement with its id, name, e-mail
    // and the list's kind.
    void opensStatement() {
        partners()[0]["email"] = "zs@example.com";
        auto form = shownForm(1);
        const Json row = gridRowMap(*form->gridController()->rows()[0]);
        QPointer<StatementDetailForm> opened = form->openStatement(row);
        QVERIFY(opened);
        QCOMPARE(m_tabs.count(), 1);
        QCOMPARE(m_tabs.tabs()[0].text, QStringLiteral("张三对账明细"));
        QCOMPARE(opened->model()->tpId, 1);
        QCOMPARE(opened->model()->tpName, QStringLiteral("张三"));
        QCOMPARE(opened->model()->tpEmail.value_or(QString()), QStringLiteral("zs@example.com"));
        QVERIFY(!form->openStatement(Json{{"name", "x"}}));
    }

    // Closing the panel leaves the filter and the list as they were.
    void filterClosed() {
        auto form = shownForm(1);
        const qsizetype before = listRequests().size();
        bool done = false;
        [](StatementListForm *f, bool &done) -> QCoro::Task<void> {
            co_await f->openFilter();
            done = true;
        }(form.get(), done);
        StatementFilter *panel = waitFilter();
        QVERIFY(panel->rememberButton());
        panel->chooseState(0);
        panel->toggleLevel(1);
        panel->closePanel();
        QTRY_VERIFY(done);
        QCOMPARE(form->model()->filter->status, 2);
        QVERIFY(form->model()->filter->levelList.isEmpty());
        QTest::qWait(50); // what must not come has had its time
        QCOMPARE(listRequests().size(), before);
    }

    // From the keyboard alone: Tab to the form's filter button and Space open the panel, Tab to
    // a state and Space choose it, Tab to the query and Space apply it and reload the list.
    void filterFromTheKeyboard() {
        auto form = shownForm(1);
        const qsizetype before = listRequests().size();
        ExIconButton *filter = nullptr;
        for (auto *b : form->findChildren<ExIconButton *>())
            if (b->isVisible() && b->params().tooltip == QStringLiteral("筛选"))
                filter = b;
        QVERIFY(filter);
        const auto tabTo = [](QWidget *target, QWidget *start) {
            if (!QApplication::focusWidget())
                QTest::keyClick(start, Qt::Key_Tab);
            return roads::pressUntil([target](QWidget *w) { return w == target; });
        };
        form->activateWindow();
        QVERIFY(tabTo(filter, form.get()));
        QTest::keyClick(filter, Qt::Key_Space);
        StatementFilter *panel = waitFilter();
        // Here the form stands in a window of its own, beside the one that hosts the panel.
        panel->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel->window()));
        ExButton *first = panel->stateButtons().at(0);
        QVERIFY(tabTo(first, panel));
        QTest::keyClick(first, Qt::Key_Space);
        QTRY_COMPARE(stlSelected(panel->stateButtons()), QList<int>{0});
        QVERIFY(tabTo(panel->queryButton(), panel));
        QTest::keyClick(panel->queryButton(), Qt::Key_Space);
        QTRY_COMPARE(form->model()->filter->status, 0);
        QTRY_VERIFY(listRequests().size() > before);
    }

    // Ten levels at most: the eleventh is refused with a toast; freeing one lets it in.
    void levelLimit() {
        setLevels(11);
        auto model = std::make_shared<StatementListModel>();
        auto run = openFilter(model, QStringLiteral("statementListFilter1"));
        StatementFilter *panel = waitFilter();
        QCOMPARE(panel->levelButtons().size(), 11);
        for (qint64 id = 1; id <= 10; ++id)
            QVERIFY(panel->toggleLevel(id));
        QVERIFY(!panel->toggleLevel(11));
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("最多选择10个")});
        QCOMPARE(stlSelected(panel->levelButtons()).size(), 10);
        QVERIFY(panel->toggleLevel(3));
        QVERIFY(panel->toggleLevel(11));
        QVERIFY(stlSelected(panel->levelButtons()).contains(10));
        panel->query();
        QTRY_VERIFY(run->result);
        QVERIFY(*run->result);
        QCOMPARE(model->filter->levelList.size(), 10);
        QVERIFY(model->filter->levelList.contains(11) && !model->filter->levelList.contains(3));
    }

    // Reset applies the default filter and removes the stored one, even when none was stored.
    void reset() {
        auto model = std::make_shared<StatementListModel>();
        model->filter->status = 0;
        model->filter->minDebt = QStringLiteral("5");
        auto run = openFilter(model, QStringLiteral("statementListFilter1"));
        QPointer<StatementFilter> panel = waitFilter();
        QCOMPARE(stlSelected(panel->stateButtons()), QList<int>{0});
        panel->reset();
        QTRY_VERIFY(run->result);
        QVERIFY(*run->result);
        QCOMPARE(model->filter->toJson(), TpDrawerData().toJson());
        QCOMPARE(SpUtil::haveKey(QStringLiteral("statementListFilter1")).value_or(true), false);

        SpUtil::putObject(QStringLiteral("statementListFilter1"), TpDrawerData().toJson());
        run = openFilter(model, QStringLiteral("statementListFilter1"));
        waitFilter(panel)->reset();
        QTRY_VERIFY(run->result);
        QVERIFY(!SpUtil::getObject(QStringLiteral("statementListFilter1")));
    }

    // Remember stores the applied filter; a bill range of one day comes back as that day, to
    // its end, when the list starts again. An empty key shows no remember button.
    void remember() {
        auto model = std::make_shared<StatementListModel>();
        auto run = openFilter(model, QStringLiteral("statementListFilter1"));
        QPointer<StatementFilter> panel = waitFilter();
        panel->chooseState(1);
        const QDateTime day(QDate(2026, 6, 1), QTime(15, 30));
        panel->setBillDates(std::nullopt, day);
        QVERIFY(!panel->billBegDate);
        panel->setBillDates(day, panel->billEndDate);
        panel->remember();
        QTRY_VERIFY(run->result);
        const auto stored = SpUtil::getObject(QStringLiteral("statementListFilter1"));
        QVERIFY(stored);
        QCOMPARE(*stored, model->filter->toJson());
        QCOMPARE((*stored)["bill_beg_date"].get<std::string>(), std::string("2026-06-01"));
        QCOMPARE((*stored)["bill_end_date"].get<std::string>(), std::string("2026-06-01"));
        auto form = shownForm(1);
        QCOMPARE(form->model()->filter->billEndDate, std::optional<QDateTime>(QDateTime(QDate(2026, 6, 1), QTime(23, 59, 59))));
        QCOMPARE(listRequests().last().queryValue(QStringLiteral("bill_end_date")).value_or(QString()),
                 QStringLiteral("2026-06-01 23:59:59.000"));

        auto bare = openFilter(model, QString());
        QVERIFY(!waitFilter(panel)->rememberButton());
        FormRoutes::instance().back();
        QTRY_VERIFY(bare->result.has_value());
        QVERIFY(!*bare->result);
    }

    // The compact page: the sums awaited at the start, the debt of a line recomputed and
    // coloured by the service's, the sort sheet's choice, and the receipt of a swipe.
    void compactPage() {
        partners()[2]["debt"] = 0; // 王五 owes 50 by its parts, nothing by the service's figure
        auto page = std::make_unique<StatementListPage>(1);
        page->resize(420, 800);
        page->show();
        QTRY_COMPARE(page->rows.size(), 3);
        QVERIFY(sumRequests().first().receivedMs <= listRequests().first().receivedMs);
        QTRY_VERIFY(page->sumsShown().startsWith(QStringLiteral("共 3 家 客户，期初欠款 ")));
        QVERIFY(page->sumsShown().endsWith(QStringLiteral("欠款 ") + roundToCurrency(370.0)));
        QTRY_VERIFY(page->builtRowCount() == 3);
        auto *third = page->rowWidget(2)->findChild<QWidget *>(QStringLiteral("statementDebt"));
        QVERIFY(third);
        QCOMPARE(third->property("debtColor").value<QColor>(), QColor::fromRgba(0xFF59B21E));
        bool shows50 = false;
        for (auto *l : third->findChildren<QLabel *>())
            shows50 = shows50 || l->text().contains(roundToTotal(50.0));
        QVERIFY(shows50);
        // The current choice again flips the order.
        testenv::wait(page->chooseSort(0));
        QTRY_COMPARE(listRequests().last().queryValue(QStringLiteral("asc")).value_or(QString()), QStringLiteral("recent_time"));
        // The title, then the direction's icon drawn (no text arrow).
        QCOMPARE(page->sortButton()->text(), QStringLiteral("最近交易"));
        QVERIFY(!page->sortButton()->icon().isNull());
        QCOMPARE(page->sortButton()->property("sortIcon").toInt(), StatementListPage::kAscIcon);
        // A swipe's action starts a receipt for the customer.
        auto *swipe = page->rowWidget(0)->findChild<SwipeActionRow *>();
        QVERIFY(swipe);
        swipe->setRevealed(true);
        QCOMPARE(swipe->actionButtons().size(), 1);
        QPointer<QWidget> receipt = page->startReceipt(page->rows[0]);
        auto *bill = qobject_cast<BillInfoPage *>(receipt.data());
        QVERIFY(bill);
        QCOMPARE(bill->controller()->args().typeId, BillType::Receipt);
        QCOMPARE(bill->controller()->args().tpId, page->rows[0].id);
        QVERIFY(bill->controller()->args().nextBillList.isEmpty());
        // A line opens its statement.
        QPointer<QWidget> stmt = page->openStatement(page->rows[1]);
        QVERIFY(qobject_cast<StatementDetailPage *>(stmt.data()));
    }

    // A bill of a customer's compact statement opens under its own type's right: the sales
    // bill opens, the purchase bill is refused, whichever bill module comes first.
    void compactStatementBillRights() {
        Firm::moduleList.clear();
        const auto add = [](qint64 id, const char *name, qint64 typeId, bool power) {
            ModuleData m;
            m.id = id;
            m.name = QString::fromUtf8(name);
            m.pageNames = QStringLiteral("BillInfoPage");
            m.arguments = Json{{"typeId", typeId}};
            m.power = power;
            Firm::moduleList.insert(id, m);
        };
        add(101, "进货单", 1, false);
        add(104, "销售单", 4, true);
        QList<Json> &bills = server().store().collection(QStringLiteral("statement_bills")).rows;
        const QList<Json> kept = bills;
        bills = {standin::statementBill(21, 7001, 4, QStringLiteral("2026-03-02"), 100, 0),
                 standin::statementBill(22, 7001, 1, QStringLiteral("2026-03-01"), 50, 0)};
        const auto restore = qScopeGuard([&bills, kept] { bills = kept; });
        StatementListData partner;
        partner.id = 7001;
        partner.name = QStringLiteral("赵六");
        partner.type = 1;
        auto page = std::make_unique<StatementDetailPage>(partner);
        page->resize(420, 800);
        page->show();
        QTRY_COMPARE(page->model()->billRows.size(), 2);
        qsizetype sale = -1, purchase = -1;
        for (qsizetype i = 0; i < page->model()->billRows.size(); ++i)
            (page->model()->billRows[i].typeId == BillType::Sale ? sale : purchase) = i;
        QVERIFY(sale >= 0 && purchase >= 0);
        const auto billPages = [] {
            int n = 0;
            for (WindowFrame *f : FormRoutes::windows())
                n += qobject_cast<BillInfoPage *>(f->page()) ? 1 : 0;
            return n;
        };
        m_dialogs->toasts.clear();
        page->openBill(sale);
        QTRY_COMPARE(billPages(), 1);
        QVERIFY(!m_dialogs->toasts.contains(QStringLiteral("你没有权限进入此模块！")));
        page->openBill(purchase);
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("你没有权限进入此模块！")));
        QCOMPARE(billPages(), 1);
    }

    // The compact statement's next page adds its own cards (the first one stays), its footer
    // is the list footer, and a pull from the top loads page 1 again.
    void compactStatementPagesAndPull() {
        QList<Json> &bills = server().store().collection(QStringLiteral("statement_bills")).rows;
        const QList<Json> kept = bills;
        bills.clear();
        for (int i = 0; i < 25; ++i)
            bills << standin::statementBill(300 + i, 7003, 4, QStringLiteral("2026-03-%1").arg(28 - i, 2, 10, QLatin1Char('0')), 10, 0);
        const auto restore = qScopeGuard([&bills, kept] { bills = kept; });
        StatementListData partner;
        partner.id = 7003;
        partner.name = QStringLiteral("钱七");
        partner.type = 1;
        auto page = std::make_unique<StatementDetailPage>(partner);
        page->resize(420, 800);
        page->show();
        QTRY_COMPARE(page->model()->billRows.size(), 20);
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("statementBill0")));
        QPointer<QWidget> first = page->findChild<QWidget *>(QStringLiteral("statementBill0"));
        testenv::wait(page->loadMore());
        QTRY_COMPARE(page->model()->billRows.size(), 25);
        QTest::qWait(20); // the shown rows must not be built again: a fixed wait is the check
        QVERIFY(first);
        QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("statementBill0")).size(), 1);
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("statementBill24")));
        auto *footer = page->findChild<ListFooter *>(QStringLiteral("statementFooter"));
        QVERIFY(footer);
        QCOMPARE(footer->shown(), ListFooter::Shown::total);

        page->list()->verticalScrollBar()->setValue(0);
        const auto asked = server().requestsTo(QStringLiteral("report/statement/detail")).size();
        stlPull(page->list(), kPullToRefresh + 40);
        QTRY_COMPARE(server().requestsTo(QStringLiteral("report/statement/detail")).size(), asked + 1);
        QCOMPARE(server().requestsTo(QStringLiteral("report/statement/detail")).last().queryValue(QStringLiteral("page")),
                 std::optional<QString>(QStringLiteral("1")));
        QTRY_COMPARE(page->model()->billRows.size(), 20);
    }
};

ERP_WIDGET_TEST_MAIN(TstStatementListScreens)

#include "tst_statement_list_screens.moc"

} // namespace tst_statement_list_screens
