// labels: gui integration
// Account bills against the stand-in's 45 accounts over 3 shops and 45 shops: the lists past
// their first page of 40 (the 45th account and shop can be chosen, with their balance), an
// adjustment by new balance, a transfer of +100/−100 between two shops' accounts saved and
// reopened to the cent, then found in the bill centre by quick search and opened with Enter,
// and deleted there as a draft.
#include "forms/bill/account_bill_form.h"
#include "forms/bill/bill_list_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_list_model.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_bill_centre_fixture.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_fixture.h"
#include "standin_money_routes.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widget_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

namespace tst_account_bill_centre {

using Json = nlohmann::ordered_json;

class TstAccountBillCentre : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    AccountBillPickers m_realPickers;
    QList<ShopListData> m_shopAnswers;
    QList<std::pair<QString, qint64>> m_accountAnswers; // code, shop
    standin::Server &server() { return m_standin->server(); }

    AccountBillForm *open(qint64 type, std::optional<qint64> billId = std::nullopt) {
        BillFormArgs args;
        args.typeId = BillType{type};
        args.billId = billId;
        auto *form = new AccountBillForm(args, m_frame->app.get());
        form->setGeometry(QRect(QPoint(0, 0), m_frame->app->size()));
        FormRoutes::formTabController().append(form, QStringLiteral("单据%1").arg(type));
        form->show();
        QPointer<AccountBillForm> guard(form);
        const bool loaded = QTest::qWaitFor([&] {
            return guard && guard->firstGridCtrl->initialized() && !guard->firstGridCtrl->isLoading() &&
                   !guard->firstGridCtrl->rows().empty() && guard->shops().size() == 45;
        }, 10000);
        if (!loaded)
            qWarning("account form %lld did not load", type);
        QTest::qWait(50); // the load's follow-ups (focus, first paint) have run
        return guard;
    }
    void closeAll() {
        QTest::qWait(50); // answers still on their way land before the forms go
        for (auto *r : DialogRoute::stack())
            r->pop();
        while (FormRoutes::formTabController().count() > 0)
            FormRoutes::formTabController().removeAt(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void submit(AccountBillForm *form, const LatticeRowPtr &row, const char *field, double value) {
        LatticeGridOnCellSubmittedEvent e;
        e.row = row;
        LatticeCell *cell = row->cell(QString::fromLatin1(field));
        e.column = cell ? cell->column() : nullptr;
        QVERIFY(e.column);
        cell->setValue(value); // what the cell editor writes before it submits
        e.value = value;
        form->cellSubmitted(e);
    }
    // Chooses the shop and account of a row through its cell buttons.
    void choose(AccountBillForm *form, const LatticeRowPtr &row, qint64 shop, const QString &code) {
        ShopListData s;
        s.id = shop;
        s.name = QStringLiteral("机构%1").arg(shop, 2, 10, QLatin1Char('0'));
        m_shopAnswers = {s};
        m_accountAnswers = {{code, shop}};
        testenv::wait(form->shopButton(row));
    }
    QList<Json> storedBills(qint64 type) {
        QList<Json> out;
        for (const Json &b : server().store().collection(QStringLiteral("bill_info")).rows)
            if (b.value("type_id", qint64(0)) == type)
                out << b;
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1300, 900));
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(server());
        standin::installStaffRoutes(server());
        standin::installBillMoneyRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installMoneyRoutes(server());
        standin::installBillListRoutes(server());
        standin::installAccountShopFixture(server());
        server().store().collection(QStringLiteral("bill_info")).rows.clear();
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        m_realPickers = AccountBillForm::pickers;
        AccountBillForm::pickers.shop = [this](QList<ShopListData> shops) -> QCoro::Task<std::optional<ShopListData>> {
            if (m_shopAnswers.isEmpty())
                co_return std::nullopt;
            const ShopListData wanted = m_shopAnswers.takeFirst();
            // Only a shop of the loaded list can be chosen.
            for (const ShopListData &s : shops)
                if (s.id == wanted.id)
                    co_return s;
            co_return std::nullopt;
        };
        AccountBillForm::pickers.account = [this](QList<SubjectAccountData> accounts,
                                                  QString) -> QCoro::Task<std::optional<SubjectAccountData>> {
            if (m_accountAnswers.isEmpty())
                co_return std::nullopt;
            const auto [code, shop] = m_accountAnswers.takeFirst();
            for (const SubjectAccountData &a : accounts)
                if (a.code == code && a.shopId == shop)
                    co_return a;
            co_return std::nullopt;
        };
        Routes::routesList = FormRouteList::pageRoutes();
    }
    void cleanupTestCase() {
        closeAll();
        AccountBillForm::pickers = m_realPickers;
        Firm::reset();
        firmFormat() = FirmFormat{};
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.shopId = 1;
        record.userId = 7;
        record.admin = true;
        record.modifyBill = true;
        record.placeBill = true;
        record.deleteBill = true;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        for (qint64 type : {17, 18}) {
            BillConfigData c;
            c.typeId = BillType{type};
            c.typeName = type == 17 ? QStringLiteral("账户调整单") : QStringLiteral("账户转账单");
            c.statusName = QStringLiteral("存草稿,入账");
            Firm::billConfigList.insert(type, c);
        }
        m_standin->signIn();
        // The module that lets the transfer form open as a tab.
        testenv::wait(Firm::loadModuleList());
        Firm::moduleList.clear();
        ModuleData forms;
        forms.id = 617;
        forms.name = QStringLiteral("账户转账单");
        forms.formNames = QStringLiteral("AccountBillForm");
        forms.power = true;
        forms.formArguments = Json{{"typeId", 18}};
        Firm::moduleList.insert(617, forms);
        firmFormat() = FirmFormat{};
        firmFormat().decimalTotal = 2;
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        server().clearRequests();
    }
    void cleanup() {
        closeAll();
        m_dialogs.reset();
    }

    // Both lists are read to their last page: the 45th account (second page) is chosen with
    // its balance, the 45th shop is known; a new balance of 200 gives the amount 55.
    void listsPastTheFirstPage() {
        AccountBillForm *form = open(17);
        QVERIFY(form);
        QCOMPARE(form->accounts().size(), 45);
        QCOMPARE(form->shops().size(), 45);
        QCOMPARE(form->shops().last().name, std::optional<QString>(QStringLiteral("机构45")));
        LatticeRowPtr row = form->firstGridCtrl->rows()[0];
        choose(form, row, 3, QStringLiteral("1045"));
        QCOMPARE(row->value(QStringLiteral("code")).toString(), QStringLiteral("1045"));
        QCOMPARE(row->value(QStringLiteral("balance")).toDouble(), 145.0);
        submit(form, row, "new_balance", 200.0);
        QCOMPARE(row->value(QStringLiteral("money")).toDouble(), 55.0);
        QCOMPARE(form->bm->account.sumMoney, 55.0);
    }

    // "55" pasted with Ctrl+V into a chosen account's amount: the bill adjusts by 55, the new
    // balance follows, and the saved group carries it.
    void pasteAnAmount() {
        AccountBillForm *form = open(17);
        QVERIFY(form);
        LatticeRowPtr row = form->firstGridCtrl->rows()[0];
        choose(form, row, 3, QStringLiteral("1045"));
        m_frame->app->activateWindow();
        LatticeGrid *lattice = form->grid()->grid();
        form->firstGridCtrl->setFocusCell(QStringLiteral("money"), row);
        lattice->setFocus();
        QTRY_VERIFY(QApplication::focusWidget());
        QGuiApplication::clipboard()->setText(QStringLiteral("55"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(form->bm->account.sumMoney, 55.0);
        QCOMPARE(form->bm->account.itemList.value(0)->money, 55.0);
        QCOMPARE(row->value(QStringLiteral("new_balance")).toDouble(), 200.0);
        const qsizetype before = storedBills(17).size();
        form->save(0);
        QTRY_VERIFY2(storedBills(17).size() == before + 1,
                     qPrintable((m_dialogs->toasts + m_dialogs->tips).join(QStringLiteral(" | "))));
        const Json saved = storedBills(17).last();
        QCOMPARE(saved["subject"].size(), size_t(1));
        QCOMPARE(saved["subject"][0].value("money", Json()), Json(55.0));
    }

    // A transfer between two shops' accounts, saved as a draft, reopened to the cent, found in
    // the bill centre by its number and opened with Enter; deleted there, it is gone after a
    // reload.
    void transferThroughTheBillCentre() {
        AccountBillForm *form = open(18);
        QVERIFY(form);
        choose(form, form->firstGridCtrl->rows()[0], 1, QStringLiteral("1001"));
        submit(form, form->firstGridCtrl->rows()[0], "money", 100.0);
        QTRY_COMPARE(form->firstGridCtrl->rows().size(), size_t(2));
        choose(form, form->firstGridCtrl->rows()[1], 2, QStringLiteral("1002"));
        submit(form, form->firstGridCtrl->rows()[1], "money", -100.0);
        QCOMPARE(form->bm->account.sumMoney, 0.0);
        form->save(0); // a new bill's save ends on the save-done panel, which waits for the user
        QTRY_VERIFY2(storedBills(18).size() == 1,
                     qPrintable((m_dialogs->toasts + m_dialogs->tips).join(QStringLiteral(" | "))));
        const Json saved = storedBills(18).first();
        const qint64 id = saved.value("id", qint64(0));
        QCOMPARE(saved["subject"].size(), size_t(2));
        closeAll();

        AccountBillForm *again = open(18, id);
        QVERIFY(again);
        QTRY_VERIFY(again->bm->account.itemList.size() == 2);
        QCOMPARE(again->bm->account.itemList[0]->code, QStringLiteral("1001"));
        QCOMPARE(again->bm->account.itemList[0]->money, 100.0);
        QCOMPARE(again->bm->account.itemList[1]->money, -100.0);
        QCOMPARE(again->bm->account.itemList[1]->balance, 102.0);
        QCOMPARE(again->bm->account.sumMoney, 0.0);
        closeAll();

        // The bill centre: quick search by its number, Enter opens it.
        billcentre::Inputs in;
        in.typeList = QList<qint64>{18};
        auto list = std::make_unique<BillListForm>(in, m_frame->app.get());
        list->setGeometry(QRect(QPoint(0, 0), m_frame->app->size()));
        list->show();
        FormGridController *ctrl = list->controller();
        QTRY_VERIFY(ctrl->initialized() && !ctrl->isLoading() && ctrl->rows().size() == 1);
        const QString code = QString::fromStdString(saved.value("code", std::string()));
        testenv::wait(list->search(code));
        QCOMPARE(server().requestsTo(QStringLiteral("bill/list")).last().queryValue(QStringLiteral("q")),
                 std::optional<QString>(code));
        QCOMPARE(ctrl->rows().size(), size_t(1));
        ctrl->setFocusCell(QStringLiteral("code"), ctrl->rows()[0]);
        const int tabs = FormRoutes::formTabController().count();
        QTest::keyClick(list->grid()->grid(), Qt::Key_Return);
        QTRY_COMPARE(FormRoutes::formTabController().count(), tabs + 1);
        auto *opened = qobject_cast<AccountBillForm *>(FormRoutes::formTabController().tabs().last().content.data());
        QVERIFY(opened);
        QCOMPARE(opened->formArgs().billId, std::optional<qint64>(id));
        // It steps through the bills of the list.
        QCOMPARE(opened->formArgs().nextBillList.value_or(Json()), (Json::array({Json{{"id", id}, {"typeId", 18}}})));
        closeAll();

        m_dialogs->confirmAnswers = {true};
        testenv::wait(list->deleteOne(ctrl->rows()[0]));
        QVERIFY(storedBills(18).isEmpty());
        testenv::wait(list->reload());
        QVERIFY(ctrl->rows().empty());
    }
};

ERP_WIDGET_TEST_MAIN(TstAccountBillCentre)

#include "tst_account_bill_centre.moc"

} // namespace tst_account_bill_centre
