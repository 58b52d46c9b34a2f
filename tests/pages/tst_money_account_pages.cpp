// labels: gui integration
// The money subject list and record page against the stand-in: the list's requests by shop
// and search, the re-sort after a reload, delete, the ledger double-click, keep-open adding,
// opening balances (empty fields send 0) and a save refused while the balances are missing.
#include "widget_test_main.h"
#include "forms/base/subject/subject_list_form.h"
#include "nav/form_routes.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "pages/base/subject/subject_info_page.h"
#include "pages/report/finance/finance_detail_page.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_money_routes.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "util/env.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QtTest>

namespace tst_money_account_pages {

using Json = nlohmann::ordered_json;

namespace {
template <class Page> Page *openedPage() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<Page *>(w->page()))
            return p;
    return nullptr;
}

void closeWindows() {
    for (int i = 0; i < 5 && !FormRoutes::windows().isEmpty(); ++i) {
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

QStringList column(SubjectListForm &form, const char *field) {
    QStringList out;
    for (const auto &row : form.controller()->rows()) {
        const Json m = gridRowMap(*row);
        const Json v = m.value(field, Json());
        out << (v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump()));
    }
    return out;
}

QLineEdit *lineOf(QWidget *page, const QString &name) {
    auto *editor = page->findChild<ItemEditor *>(name);
    return editor ? editor->editor()->lineEdit() : nullptr;
}
} // namespace

class TstMoneyAccountPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<standin::Request> saves() {
        QList<standin::Request> out;
        for (const auto &r : server().requestsTo(QStringLiteral("base/subject/list")))
            if (r.method != QLatin1String("GET"))
                out << r;
        return out;
    }
    std::unique_ptr<SubjectListForm> openList(const QString &parCode) {
        auto form = std::make_unique<SubjectListForm>(parCode, m_frame->app.get());
        form->setGeometry(0, 0, 1100, 600);
        form->show();
        return form;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMoneyRoutes(server());
        standin::installStaffRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanupTestCase() {
        closeWindows();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        FirmDataConfig c;
        c.decimalTotal = 2;
        Firm::config = c;
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        ModuleData ledger;
        ledger.id = 701;
        ledger.name = QStringLiteral("科目明细账");
        ledger.formNames = QStringLiteral("FinanceDetailForm");
        ledger.power = true;
        Firm::moduleList.insert(701, ledger);
        server().clearRequests();
        server().clearFaults();
        m_dialogs->toasts.clear();
        m_dialogs->tips.clear();
        m_dialogs->confirms.clear();
        m_dialogs->confirmAnswers.clear();
    }
    void cleanup() { closeWindows(); }

    void listByShopAndSearch() {
        auto form = openList(QStringLiteral("10"));
        QTRY_COMPARE(form->controller()->rows().size(), size_t(3));
        QTRY_COMPARE(form->shopNames().size(), 3);
        QCOMPARE(form->shopNames().first(), QStringLiteral("全部机构"));
        auto first = server().requestsTo(QStringLiteral("base/subject/account")).first();
        QCOMPARE(first.queryValue(QStringLiteral("page_size")), QString("1000"));
        QVERIFY(!first.queryValue(QStringLiteral("shop_id")));
        QCOMPARE(column(*form, "total").first(), QStringLiteral("132.85")); // 100.5 + 20.25 + 12.1

        server().clearRequests();
        form->chooseShop(2);
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("base/subject/account")).isEmpty());
        QCOMPARE(server().requestsTo(QStringLiteral("base/subject/account")).last().queryValue(QStringLiteral("shop_id")),
                 QString("2"));
        QTRY_COMPARE(column(*form, "total").value(0), QStringLiteral("20.25"));

        server().clearRequests();
        form->chooseShop(0);
        form->search(QStringLiteral("银行"));
        QTRY_COMPARE(form->controller()->rows().size(), size_t(1));
        form->search(QString());
        QTRY_COMPARE(form->controller()->rows().size(), size_t(3));
        const auto last = server().requestsTo(QStringLiteral("base/subject/account")).last();
        QVERIFY(!last.queryValue(QStringLiteral("q")));
        QVERIFY(!last.queryValue(QStringLiteral("shop_id")));
    }

    // A column the user sorted stays sorted when the rows come again.
    void sortKeptAfterReload() {
        auto form = openList(QStringLiteral("10"));
        QTRY_COMPARE(form->controller()->rows().size(), size_t(3));
        auto &state = form->grid()->grid()->stateManager();
        LatticeColumn *total = nullptr;
        for (const auto &c : state.refColumns().original())
            if (c->field == QLatin1String("total"))
                total = c.get();
        QVERIFY(total);
        state.sortAscending(*total);
        state.notifyListeners();
        QCOMPARE(column(*form, "code"), (QStringList{"1003", "1001", "1002"}));
        form->search(QString());
        QTest::qWait(100); // past the search delay
        QTRY_COMPARE(form->controller()->rows().size(), size_t(3));
        QCOMPARE(column(*form, "code"), (QStringList{"1003", "1001", "1002"}));
    }

    void deleteAfterConfirm() {
        auto form = openList(QStringLiteral("6403"));
        QTRY_COMPARE(form->controller()->rows().size(), size_t(2));
        const Json row = gridRowMap(*form->controller()->rows().back());
        m_dialogs->confirmAnswers = {false};
        testenv::wait(form->deleteRow(row));
        QCOMPARE(m_dialogs->confirms, QStringList{QStringLiteral("确认删除【装卸费】")});
        QVERIFY(saves().isEmpty());
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form->deleteRow(row));
        QCOMPARE(saves().size(), 1);
        QCOMPARE(saves().first().method, QStringLiteral("DELETE"));
        QTRY_COMPARE(form->controller()->rows().size(), size_t(1));
    }

    void doubleClickOpensLedgerOrEditor() {
        auto form = openList(QStringLiteral("10"));
        QTRY_COMPARE(form->controller()->rows().size(), size_t(3));
        const Json row = gridRowMap(*form->controller()->rows().front());
        const int tabs = FormRoutes::formTabController().count();
        testenv::wait(form->openRow(row, QStringLiteral("total")));
        QCOMPARE(FormRoutes::formTabController().count(), tabs + 1);
        QCOMPARE(FormRoutes::formTabController().tabs().last().text, QStringLiteral("现金明细账"));
        QVERIFY(!openedPage<SubjectInfoPage>());
        form->openRow(row, QStringLiteral("name"));
        SubjectInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<SubjectInfoPage>()));
        QCOMPARE(page->nameCtrl()->text(), QStringLiteral("现金"));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("code"))->text(), QStringLiteral("1001"));
    }

    // Income subjects are added one after another; a new money account closes its page.
    void keepOpenForIncomeOnly() {
        auto result = Routes::inst().to(new SubjectInfoPage(std::nullopt, QStringLiteral("6003"), true));
        SubjectInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<SubjectInfoPage>()));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("code"))->text(), QStringLiteral("---"));
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("必须输入收入名称!"));
        // Enter in the name saves an income subject.
        QLineEdit *name = lineOf(page, QStringLiteral("name"));
        QVERIFY(name);
        name->setFocus();
        name->insert(QStringLiteral("利息"));
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_COMPARE(saves().size(), 1);
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("保存成功！")));
        QVERIFY(openedPage<SubjectInfoPage>());
        QCOMPARE(page->nameCtrl()->text(), QString());
        QCOMPARE(saves().first().json()["init_totals"], Json::array());
        closeWindows();
        (void)testenv::wait(std::move(result));

        server().clearRequests();
        auto account = Routes::inst().to(new SubjectInfoPage(std::nullopt, QStringLiteral("10"), true));
        QTRY_VERIFY((page = openedPage<SubjectInfoPage>()));
        QTRY_VERIFY(page->balancesLoaded());
        name = lineOf(page, QStringLiteral("name"));
        name->setFocus();
        name->insert(QStringLiteral("支付宝"));
        QTest::keyClick(name, Qt::Key_Return); // no save from the name of a money account
        QTest::qWait(50); // a save that must not be sent: a fixed wait is the check
        QVERIFY(saves().isEmpty());
        page->save();
        const QVariant saved = testenv::wait(std::move(account));
        QVERIFY(saved.canConvert<SubjectItem>());
        QCOMPARE(saved.value<SubjectItem>().code, QStringLiteral("1004"));
        QCOMPARE(saved.value<SubjectItem>().name, QStringLiteral("支付宝"));
    }

    void emptyBalanceSendsZero() {
        SubjectAccountData cash;
        cash.code = QStringLiteral("1001");
        cash.name = QStringLiteral("现金");
        cash.total = 132.85;
        auto result = Routes::inst().to(new SubjectInfoPage(cash, QStringLiteral("10")));
        SubjectInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<SubjectInfoPage>()));
        QLineEdit *second = nullptr;
        QTRY_VERIFY((second = lineOf(page, QStringLiteral("balance1"))));
        QCOMPARE(second->text(), QStringLiteral("20.25"));
        QLineEdit *first = lineOf(page, QStringLiteral("balance0"));
        first->selectAll();
        QTest::keyClicks(first, QStringLiteral("8.005"));
        second->selectAll();
        QTest::keyClick(second, Qt::Key_Backspace);
        QTRY_COMPARE(second->text(), QString());
        page->save();
        (void)testenv::wait(std::move(result));
        const Json body = saves().value(0).json();
        QCOMPARE(saves().value(0).method, QStringLiteral("PUT"));
        QCOMPARE(body["init_totals"][0]["total"].get<double>(), 8.01);
        QCOMPARE(body["init_totals"][1]["total"].get<double>(), 0.0);
    }

    // Compact layout: the amount row leads to the subject's ledger, only for a non-zero amount;
    // the desktop row has no such control.
    void compactAmountOpensLedger() {
        SubjectAccountData cash;
        cash.code = QStringLiteral("1001");
        cash.name = QStringLiteral("现金");
        cash.shopId = 3;
        cash.total = 132.85;
        SubjectAccountData empty = cash;
        empty.total = 0;
        {
            SubjectInfoPage desktop(cash, QStringLiteral("10"), false, m_frame->app.get());
            desktop.show();
            QVERIFY(!desktop.findChild<ExIconButton *>(QStringLiteral("amountRow")));
            // In the firm's money format, and "0" for none.
            auto *amount = desktop.findChild<TotalText *>(QStringLiteral("total"));
            QVERIFY(amount);
            QVERIFY2(amount->shownText().contains(QStringLiteral("132.85")), qPrintable(amount->shownText()));
            SubjectInfoPage none(empty, QStringLiteral("10"), false, m_frame->app.get());
            none.show();
            TotalText *zeroAmount = nullptr;
            QTRY_VERIFY((zeroAmount = none.findChild<TotalText *>(QStringLiteral("total"))));
            QVERIFY2(zeroAmount->shownText().endsWith(QLatin1Char('0')), qPrintable(zeroAmount->shownText()));
            // The code is shown as written, never as markup.
            QCOMPARE(desktop.findChild<QLabel *>(QStringLiteral("code"))->textFormat(), Qt::PlainText);
        }
        // The compact navigator: pages are pushed over the one below.
        QStackedWidget nav(m_frame->app.get());
        nav.addWidget(new QWidget);
        Routes::setNavigatorForTests(&nav);
        ENV::isDesktop = false;
        const auto desktopAgain = qScopeGuard([] {
            ENV::isDesktop = true;
            Routes::setNavigatorForTests(nullptr);
        });
        {
            SubjectInfoPage zero(empty, QStringLiteral("10"), false, m_frame->app.get());
            zero.resize(500, 600);
            zero.show();
            ExIconButton *row = nullptr;
            QTRY_VERIFY((row = zero.findChild<ExIconButton *>(QStringLiteral("amountRow"))) && row->isVisible());
            QTest::mouseClick(row, Qt::LeftButton);
            QTest::qWait(20); // a page that must not open: a fixed wait is the check
            QCOMPARE(nav.count(), 1);
        }
        SubjectInfoPage page(cash, QStringLiteral("10"), false, m_frame->app.get());
        page.resize(500, 600);
        page.show();
        ExIconButton *row = nullptr;
        QTRY_VERIFY((row = page.findChild<ExIconButton *>(QStringLiteral("amountRow"))) && row->isVisible());
        QTest::mouseClick(row, Qt::LeftButton);
        FinanceDetailPage *ledger = nullptr;
        QTRY_VERIFY((ledger = qobject_cast<FinanceDetailPage *>(nav.currentWidget())));
        const financerules::LedgerRequest &r = ledger->request();
        QCOMPARE(r.subject.subjectCode, std::optional<QString>(QStringLiteral("1001")));
        QCOMPARE(r.subject.subjectName, std::optional<QString>(QStringLiteral("现金")));
        QCOMPARE(r.subject.total, std::optional<double>(132.85));
        QCOMPARE(r.subject.shopId, std::optional<qint64>(3));
        QCOMPARE(r.shopId, std::optional<qint64>(3));
        Routes::inst().back();
        QTRY_COMPARE(nav.count(), 1);
    }

    // Without its balances an update would replace them all with nothing: it is refused.
    void failedBalanceLoadRefusesTheSave() {
        standin::Fault f;
        f.kind = standin::Fault::Kind::BadGateway;
        f.path = QStringLiteral("base/subject/shop_init_acnt");
        server().addFault(f);
        SubjectAccountData cash;
        cash.code = QStringLiteral("1002");
        cash.name = QStringLiteral("银行存款");
        Routes::inst().to(new SubjectInfoPage(cash, QStringLiteral("10")));
        SubjectInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<SubjectInfoPage>()));
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("base/subject/shop_init_acnt")).isEmpty());
        QTRY_COMPARE(page->failedParts(), QStringList{QStringLiteral("期初余额")});
        QVERIFY(!page->appBar()->findChild<QWidget *>(QStringLiteral("saveButton"))->isEnabled());
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("期初余额未能加载，请重新加载后再保存")});
        QVERIFY(saves().isEmpty());
        QVERIFY(openedPage<SubjectInfoPage>());
    }
};

ERP_WIDGET_TEST_MAIN(TstMoneyAccountPages)

#include "tst_money_account_pages.moc"

} // namespace tst_money_account_pages
