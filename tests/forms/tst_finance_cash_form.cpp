// labels: gui integration
// The money account journal on the desktop against the stand-in: the first request (today,
// by shop and account, no filter), the menus before a pick, the sum that follows the chosen
// shop and account, "全部时间", the grouping boxes and what a double-click opens.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/finance/finance_cash_form.h"
#include "forms/report/finance/finance_detail_form.h"
#include "model/config/firm.h"
#include "entity/base/owner_entity.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_finance_routes.h"
#include "standin_fixture.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/button/menu_button.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/widget_fixture.h"

#include "widgets/state_page/bill_form_state.h"
#include <QtTest>

namespace tst_finance_cash_form {

using Json = nlohmann::ordered_json;

class TstFinanceCashForm : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    std::unique_ptr<FinanceCashForm> openForm() {
        auto form = std::make_unique<FinanceCashForm>(m_frame->app.get());
        form->setGeometry(0, 0, 1200, 600);
        form->show();
        waitOpened(*form);
        return form;
    }
    void waitOpened(FinanceCashForm &form) {
        QTRY_VERIFY_WITH_TIMEOUT(!server().requestsTo(QStringLiteral("report/cash/list")).isEmpty() &&
                                     !form.gridController()->isLoading(),
                                 5000);
        QTRY_VERIFY(form.accountNames().size() > 1 && form.shopNames().size() > 1);
    }
    static QString cashQueryValue(const standin::Request &r, const char *key) {
        return r.queryValue(QString::fromLatin1(key)).value_or(QStringLiteral("<none>"));
    }
    static QStringList shownFields(FinanceCashForm &form) {
        QStringList out;
        for (const auto &c : form.gridController()->columns())
            if (!c->hide && !c->field.startsWith(QLatin1String("grid_form_column_")))
                out << c->field;
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installStaffRoutes(server());
        standin::installFinanceRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 0)); };
    }
    void cleanupTestCase() {
        while (FormRoutes::formTabController().count())
            FormRoutes::formTabController().removeAt(0);
        TimeUtils::clock = nullptr;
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
        firmFormat().decimalTotal = 2;
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        // The tabs a row opens: the ledger and the receipt bill.
        ModuleData ledger;
        ledger.id = 701;
        ledger.formNames = QStringLiteral("FinanceDetailForm");
        ledger.power = true;
        Firm::moduleList.insert(701, ledger);
        ModuleData receipt;
        receipt.id = 702;
        receipt.formNames = QStringLiteral("MoneyBillForm");
        receipt.formArguments = Json{{"typeId", 13}};
        receipt.power = true;
        Firm::moduleList.insert(702, receipt);
        server().clearRequests();
        m_dialogs->toasts.clear();
    }

    // Today by shop and account, nothing filtered; the menus read "请选择" until a pick.
    void firstRequestAndMenus() {
        auto form = openForm();
        const auto sent = server().requestsTo(QStringLiteral("report/cash/list")).first();
        QCOMPARE(cashQueryValue(sent, "start_time").left(19), QStringLiteral("2026-12-16 00:00:00"));
        QCOMPARE(cashQueryValue(sent, "end_time").left(19), QStringLiteral("2026-12-16 23:59:59"));
        QCOMPARE(cashQueryValue(sent, "grp_shop"), QStringLiteral("true"));
        QCOMPARE(cashQueryValue(sent, "grp_sub"), QStringLiteral("true"));
        for (const char *absent : {"grp_date", "grp_detail", "shop_id", "subject_code"})
            QCOMPARE(cashQueryValue(sent, absent), QStringLiteral("<none>"));
        QCOMPARE(form->shopMenu()->captionText(), QStringLiteral("请选择"));
        QCOMPARE(form->accountMenu()->captionText(), QStringLiteral("请选择"));
        QCOMPARE(form->accountNames().first(), QStringLiteral("全部"));
        QCOMPARE(form->shopNames().first(), QStringLiteral("全部机构"));
        QCOMPARE(shownFields(*form).join(QLatin1Char(',')),
                 QStringLiteral("shop_name,subject_code,subject_name,receipt_total,pay_total,balance"));
        // Today: shop 2's cash and bank and shop 1's third account.
        QTRY_COMPARE(form->gridController()->rows().size(), size_t(3));
        QTRY_COMPARE(form->sums().value("receipt_total", 0.0), 90.5);
    }

    // The sum row covers the chosen shop and account, as the journal does; all time sends no
    // dates on either.
    void sumFollowsTheFilter() {
        auto form = openForm();
        const int cash = int(form->accountNames().indexOf(QStringLiteral("现金")));
        QVERIFY(cash > 0);
        server().clearRequests();
        testenv::wait(form->setAccountIndex(cash));
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/cash/list/sum")).isEmpty());
        const auto sum = server().requestsTo(QStringLiteral("report/cash/list/sum")).last();
        QCOMPARE(cashQueryValue(sum, "subject_code"), QStringLiteral("1001"));
        QCOMPARE(cashQueryValue(server().requestsTo(QStringLiteral("report/cash/list")).last(), "subject_code"),
                 QStringLiteral("1001"));
        QTRY_COMPARE(form->sums().value("receipt_total", 0.0), 60.5);

        server().clearRequests();
        testenv::wait(form->setPeriod(std::nullopt, std::nullopt));
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/cash/list/sum")).isEmpty());
        for (const auto &r : {server().requestsTo(QStringLiteral("report/cash/list")).last(),
                              server().requestsTo(QStringLiteral("report/cash/list/sum")).last()}) {
            QCOMPARE(cashQueryValue(r, "start_time"), QStringLiteral("<none>"));
            QCOMPARE(cashQueryValue(r, "end_time"), QStringLiteral("<none>"));
        }
        QTRY_COMPARE(form->sums().value("receipt_total", 0.0), 160.5);
    }

    // With "机构" unticked, an account row's ledger covers the shop chosen in the menu, as
    // the row does; "全部机构" asks every shop.
    void ledgerOfTheMenuShop_data() {
        QTest::addColumn<QString>("shop");
        QTest::addColumn<QString>("sent");
        QTest::newRow("one shop") << "分店2" << "2";
        QTest::newRow("all shops") << "全部机构" << "<none>";
    }
    void ledgerOfTheMenuShop() {
        QFETCH(QString, shop);
        QFETCH(QString, sent);
        auto form = openForm();
        auto &tabs = FormRoutes::formTabController();
        testenv::wait(form->setShopIndex(int(form->shopNames().indexOf(shop))));
        testenv::wait(form->setFlag(QStringLiteral("机构"), false));
        QTRY_VERIFY(!form->gridController()->isLoading());
        LatticeRowPtr cash;
        for (const LatticeRowPtr &r : form->gridController()->rows())
            if (r->value(QStringLiteral("subject_name")).toString() == QStringLiteral("库存现金"))
                cash = r;
        QVERIFY(cash);
        server().clearRequests();
        const int before = tabs.count();
        QCOMPARE(form->openRow(gridRowMap(*cash)).kind, financerules::CashRowAction::Kind::Ledger);
        QCOMPARE(tabs.count(), before + 1);
        auto *detail = qobject_cast<FinanceDetailForm *>(tabs.tabs().last().content.data());
        QVERIFY(detail);
        detail->resize(1200, 600);
        detail->show();
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/finance/detail")).isEmpty());
        QCOMPARE(cashQueryValue(server().requestsTo(QStringLiteral("report/finance/detail")).first(), "shop_id"), sent);
        tabs.removeAt(tabs.count() - 1);
    }

    // Boxes show their columns and send their flags; a double-click follows them.
    void flagsAndDoubleClick() {
        auto form = openForm();
        auto &tabs = FormRoutes::formTabController();

        // An account row opens its ledger; with 日期 the ledger covers the row's day only.
        testenv::wait(form->setFlag(QStringLiteral("日期"), true));
        QVERIFY(shownFields(*form).contains(QStringLiteral("bill_date")));
        QCOMPARE(cashQueryValue(server().requestsTo(QStringLiteral("report/cash/list")).last(), "grp_date"),
                 QStringLiteral("true"));
        testenv::wait(form->setPeriod(std::nullopt, std::nullopt));
        const int before = tabs.count();
        const auto ledger = form->openRow(Json{{"shop_id", 1}, {"subject_code", "1001"}, {"subject_name", "库存现金"},
                                               {"bill_date", "2026-12-15"}, {"receipt_total", 100.0}, {"pay_total", 20.0}});
        QCOMPARE(ledger.kind, financerules::CashRowAction::Kind::Ledger);
        QCOMPARE(tabs.count(), before + 1);
        auto *detail = qobject_cast<FinanceDetailForm *>(tabs.tabs().last().content.data());
        QVERIFY(detail);
        QCOMPARE(tabs.tabs().last().text, QStringLiteral("库存现金明细账"));
        QCOMPARE(detail->request().start, std::optional(QDateTime(QDate(2026, 12, 15), QTime(0, 0))));
        QCOMPARE(detail->request().end->toString(Qt::ISODate), QStringLiteral("2026-12-15T23:59:59"));
        QCOMPARE(detail->request().shopId, std::optional<qint64>(1));
        QCOMPARE(detail->request().subject.total, std::optional<double>(80.0));

        // Nothing moved: nothing opens.
        QCOMPARE(form->openRow(Json{{"subject_code", "1002"}, {"receipt_total", 0}, {"pay_total", 0}}).kind,
                 financerules::CashRowAction::Kind::Nothing);

        // Neither 账户 nor 明细: the toast asks for the box.
        testenv::wait(form->setFlag(QStringLiteral("账户"), false));
        QVERIFY(!shownFields(*form).contains(QStringLiteral("subject_name")));
        form->openRow(Json{{"shop_id", 1}, {"receipt_total", 5.0}});
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("请在顶部勾选账户后，再查看明细账")));

        // 明细: one row per bill; a row with a bill opens it with every loaded bill.
        testenv::wait(form->setFlag(QStringLiteral("明细"), true));
        QTRY_COMPARE(form->gridController()->rows().size(), size_t(5));
        QVERIFY(shownFields(*form).contains(QStringLiteral("bill_code")));
        QCOMPARE(form->openRow(Json{{"receipt_total", 5.0}}).kind, financerules::CashRowAction::Kind::Nothing);
        const int bills = tabs.count();
        const Json row = gridRowMap(*form->gridController()->rows().front());
        QCOMPARE(form->openRow(row).kind, financerules::CashRowAction::Kind::Bill);
        QCOMPARE(tabs.count(), bills + 1);
        auto *bill = qobject_cast<BillFormState *>(tabs.tabs().last().content.data());
        QVERIFY(bill);
        QCOMPARE(bill->objectName(), QStringLiteral("MoneyBillForm"));
        QCOMPARE(bill->formArgs().nextBillList->size(), size_t(5));
        // The type column draws the bill type's name, which also sorts and exports.
        const auto typeColumn = form->gridController()->columns();
        const auto type = std::find_if(typeColumn.begin(), typeColumn.end(),
                                       [](const auto &c) { return c->field == QLatin1String("bill_type_id"); });
        QVERIFY(type != typeColumn.end());
        const LatticeRowPtr first = form->gridController()->rows().front();
        QCOMPARE((*type)->formattedValueForDisplay(first->cell(QStringLiteral("bill_type_id"))),
                 Firm::billTypeName(BillType::Payment));
    }
};

ERP_WIDGET_TEST_MAIN(TstFinanceCashForm)

#include "tst_finance_cash_form.moc"

} // namespace tst_finance_cash_form
