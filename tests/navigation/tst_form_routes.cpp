// labels: gui
#include "widget_test_main.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/base/goods/goods_list_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "util/env.h"
#include "util/toast.h"
#include "ui/util/toast_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include "widgets/state_page/bill_form_state.h"
#include <QtTest>

namespace tst_form_routes {

using Json = nlohmann::ordered_json;

namespace {
// Names no route has: a module that does not exist, and a page of a module the table opens
// by its list form.
constexpr RouteName kNoSuchForm{"NoSuchForm"};
constexpr RouteName kWarehouseInfoPage{"WarehouseInfoPage"};
ModuleData module(qint64 id, const QString &name, const QString &pages, const QString &forms,
                  std::optional<Json> arguments = std::nullopt, std::optional<Json> formArguments = std::nullopt,
                  bool power = true) {
    ModuleData m;
    m.id = id;
    m.name = name;
    m.pageNames = pages;
    m.formNames = forms;
    m.arguments = std::move(arguments);
    m.formArguments = std::move(formArguments);
    m.power = power;
    return m;
}

QStringList tabTexts() {
    QStringList out;
    for (const FormTab &t : FormRoutes::formTabController().tabs())
        out << t.text;
    return out;
}

QString toastText() { return ToastWidget::current() ? ToastWidget::current()->text() : QString(); }

// Keeps the result of a navigation task (a coroutine of its own, so nothing it needs lives in
// a temporary).
QCoro::Task<void> keep(QCoro::Task<QVariant> task, QVariant &out, bool &done) {
    out = co_await std::move(task);
    done = true;
}

class NamedPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
} // namespace

class TstFormRoutes : public QObject {
    Q_OBJECT
    QWidget host;
    QStackedWidget *nav = nullptr;
    FormTabController *tabs = nullptr;

private Q_SLOTS:
    void initTestCase() {
        ENV::isDesktop = true;
        host.resize(1000, 700);
        nav = new QStackedWidget(&host);
        nav->setGeometry(0, 0, 1000, 700);
        nav->addWidget(new QLabel(QStringLiteral("bottom")));
        host.show();
        ToastWidget::setHost(&host);
        Routes::setNavigatorForTests(nav);
        Routes::routesList = FormRouteList::pageRoutes();
    }

    void init() {
        delete tabs;
        tabs = new FormTabController();
        tabs->append(new QLabel(QStringLiteral("home")), QStringLiteral("首页  "), false);
        FormRoutes::installTabController(tabs);
        Firm::moduleList.clear();
        Firm::moduleList.insert(1, module(1, QStringLiteral("货品列表"), QString(), QStringLiteral("GoodsListForm"),
                                          std::nullopt, Json{{"mall", 0}}));
        Firm::moduleList.insert(2, module(2, QStringLiteral("仓库"), QStringLiteral("WarehouseInfoPage"),
                                          QStringLiteral("WarehouseListForm")));
        Firm::moduleList.insert(3, module(3, QStringLiteral("销售单"), QString(), QStringLiteral("GoodsBillForm"),
                                          std::nullopt, Json{{"typeId", 4}}));
        Firm::moduleList.insert(4, module(4, QStringLiteral("费用单"), QString(), QStringLiteral("ExpenseBillForm"),
                                          std::nullopt, Json{{"typeId", 15}}));
        Firm::moduleList.insert(5, module(5, QStringLiteral("员工"), QStringLiteral("SecretPage"),
                                          QStringLiteral("OwnerListForm"), Json::object(), Json::object(), false));
        Firm::billConfigList.clear();
        BillConfigData sale;
        sale.typeId = BillType::Sale;
        sale.typeName = QStringLiteral("销售单");
        Firm::billConfigList.insert(4, sale);
        Toast::dismissAll();
    }

    void cleanupTestCase() {
        FormRoutes::installTabController(nullptr);
        delete tabs;
        Routes::setNavigatorForTests(nullptr);
    }

    // ---- tab model ----

    void closeTab_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("last selected: left neighbour") << 3 << 2 << QStringList{"t0", "t1"} << 1;
        QTest::newRow("middle selected: left neighbour") << 3 << 1 << QStringList{"t0", "t2"} << 0;
        QTest::newRow("first selected: first remaining") << 3 << 0 << QStringList{"t1", "t2"} << 0;
        QTest::newRow("only tab") << 1 << 0 << QStringList{} << -1;
    }
    void closeTab() {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(QStringList, texts);
        QFETCH(int, selectedAfter);
        FormTabController c;
        FormRoutes::installTabController(&c);
        for (int i = 0; i < count; ++i)
            c.append(new QWidget, QStringLiteral("t%1").arg(i), i != 0);
        c.select(selected);
        FormRoutes::closeTab();
        QStringList got;
        for (const FormTab &t : c.tabs())
            got << t.text;
        QCOMPARE(got, texts);
        QCOMPARE(c.selectedIndex(), selectedAfter);
        FormRoutes::closeTab(); // nothing selected or one fewer: never crashes
        FormRoutes::installTabController(tabs);
    }

    void removalKeepsTheSelectionRule_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("removed was selected") << 1 << 1 << 0;
        QTest::newRow("selection past the end") << 3 << 1 << 0;
        QTest::newRow("selection still inside") << 1 << 3 << 1;
        QTest::newRow("left of selection, index stays") << 2 << 1 << 2;
    }
    void removalKeepsTheSelectionRule() {
        QFETCH(int, selected);
        QFETCH(int, removed);
        QFETCH(int, selectedAfter);
        FormTabController c;
        QPointer<QWidget> gone = new QWidget;
        for (int i = 0; i < 4; ++i)
            c.append(i == removed ? gone.data() : new QWidget, QString::number(i));
        QCOMPARE(c.selectedIndex(), 0); // the first tab appended is selected
        c.select(selected);
        c.select(9); // outside: ignored
        QCOMPARE(c.selectedIndex(), selected);
        c.removeAt(removed);
        QCOMPARE(c.count(), 3);
        QCOMPARE(c.selectedIndex(), selectedAfter);
        QTest::qWait(0); // deferred deletions run
        QVERIFY(gone.isNull()); // its form is discarded
    }

    void newTabAlwaysAddsAndToTabSelectsTheFirst() {
        FormRoutes::newTab(new QWidget, route::WarehouseListForm);
        QPointer<QLineEdit> typed = new QLineEdit;
        FormRoutes::newTab(new QWidget, route::WarehouseListForm);
        QCOMPARE(tabTexts(), QStringList({"首页  ", "仓库", "仓库"}));
        QCOMPARE(tabs->selectedIndex(), 2);
        FormRoutes::toTab(typed, route::WarehouseListForm);
        QCOMPARE(tabs->selectedIndex(), 1);
        QCOMPARE(tabs->count(), 3);
        QTest::qWait(0); // deferred deletions run
        QVERIFY(typed.isNull()); // the form given is dropped; the open one stays
        // A title wins over the module's name; no module: nothing at all.
        FormRoutes::newTab(new QWidget, route::WarehouseListForm, QStringLiteral("我的仓库"));
        QCOMPARE(tabTexts().last(), QStringLiteral("我的仓库"));
        FormRoutes::newTab(new QWidget, kNoSuchForm);
        QCOMPARE(tabs->count(), 4);
        QVERIFY(toastText().isEmpty());
    }

    void toTabKeepsTheOpenForm() {
        auto *form = new QLineEdit;
        FormRoutes::toTab(form, route::WarehouseListForm);
        form->setText(QStringLiteral("typed"));
        FormRoutes::toTab(new QLineEdit, route::WarehouseListForm);
        FormRoutes::toTab(new QLineEdit, kWarehouseInfoPage); // page name, same module
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->selectedContent(), form);
        QCOMPARE(form->text(), QStringLiteral("typed"));
    }

    void refusedModuleOpensNothing() {
        FormRoutes::newTab(new QWidget, route::OwnerListForm);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(toastText(), QStringLiteral("你没有权限进入此模块！"));
        Toast::dismissAll();
        FormRoutes::toTab(new QWidget, route::OwnerListForm);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(toastText(), QStringLiteral("你没有权限进入此模块！"));
    }

    void toNamedReplacesTheModulesTab() {
        const Json args{{"mall", 0}};
        FormRoutes::instance().toNamed(route::GoodsListForm, args);
        FormRoutes::instance().toNamed(route::WarehouseListForm);
        QWidget *first = tabs->tabs()[1].content;
        // Two quick calls for one module leave one tab: the later one's form, last and selected.
        FormRoutes::instance().toNamed(route::GoodsListForm, args);
        FormRoutes::instance().toNamed(route::GoodsListForm, args);
        QCOMPARE(tabTexts(), QStringList({"首页  ", "仓库", "货品列表"}));
        QCOMPARE(tabs->selectedIndex(), 2);
        QVERIFY(tabs->tabs()[2].content != first);
        auto *form = qobject_cast<GoodsListForm *>(tabs->selectedContent());
        QVERIFY(form);
        QVERIFY(!form->mallMode());
        // Arguments that no module's form arguments hold: no tab, no message.
        FormRoutes::instance().toNamed(route::GoodsListForm, Json{{"mall", 1}});
        QCOMPARE(tabs->count(), 3);
        // A builder that cannot make its form: no tab.
        FormRoutes::instance().toNamed(route::GoodsListForm);
        QCOMPARE(tabs->count(), 3);
        QVERIFY(toastText().isEmpty());
    }

    void toNamedUnknownName() {
        FormRoutes::instance().openNamed(QStringLiteral("NoSuchForm"));
        QCOMPARE(toastText(), QStringLiteral("模块没有找到或不支持在此处使用"));
        QCOMPARE(tabs->count(), 1);
    }

    // ---- bill forms ----

    void goBillForm_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("hasPartner");
        QTest::newRow("sale") << qint64(4) << "GoodsBillForm" << true;
        QTest::newRow("purchase") << qint64(1) << "GoodsBillForm" << true;
        QTest::newRow("production") << qint64(19) << "GoodsBillForm" << true;
        QTest::newRow("receipt") << qint64(13) << "MoneyBillForm" << true;
        QTest::newRow("expense") << qint64(15) << "ExpenseBillForm" << false;
        QTest::newRow("account") << qint64(18) << "AccountBillForm" << false;
        QTest::newRow("opening balance") << qint64(0) << "" << false;
        QTest::newRow("unknown") << qint64(99) << "" << false;
    }
    void goBillForm() {
        QFETCH(qint64, type);
        QFETCH(QString, form);
        QFETCH(bool, hasPartner);
        QCOMPARE(FormRoutes::billFormName(BillType{type}), form);
        // Every type of the table gets a module of its own for this test.
        Firm::moduleList.insert(100 + type, module(100 + type, QStringLiteral("单据%1").arg(type), QString(), form,
                                                   std::nullopt, Json{{"typeId", type}}));
        std::optional<qint64> saved;
        BillFormOptions options;
        options.billId = 12;
        options.tpId = 7;
        options.onSavedBill = [&](std::optional<qint64> code) { saved = code; };
        options.nextBillList = Json::array({1, 2});
        // The loading notice shows for every type but 0, and never stays behind a form that
        // does not load anything.
        QTest::qWait(0); // deferred deletions run
        FormRoutes::goBillForm(BillType{type}, options);
        const auto notices = host.findChildren<QWidget *>(QStringLiteral("LoadingDialog"));
        QCOMPARE(notices.isEmpty(), type == 0);
        // The goods form loads its bill: its notice stays until the load ends.
        const bool loads = form == QLatin1String("GoodsBillForm") || form == QLatin1String("MoneyBillForm") ||
                           form == QLatin1String("ExpenseBillForm") || form == QLatin1String("AccountBillForm");
        if (!loads)
            for (QWidget *n : notices)
                QVERIFY(!n->isVisible());
        if (form.isEmpty()) {
            QCOMPARE(tabs->count(), 1);
            return;
        }
        QCOMPARE(tabs->count(), 2);
        if (auto *goods = qobject_cast<GoodsBillForm *>(tabs->selectedContent())) {
            QCOMPARE(form, QStringLiteral("GoodsBillForm"));
            QCOMPARE(goods->formArgs().typeId, BillType{type});
            QCOMPARE(goods->formArgs().billId, std::optional<qint64>(12));
            QCOMPARE(goods->formArgs().tpId, std::optional<qint64>(7));
            QCOMPARE(*goods->formArgs().nextBillList, Json::array({1, 2}));
            goods->formArgs().onSavedBill(3);
            QCOMPARE(saved, std::optional<qint64>(3));
            QCOMPARE(tabTexts().last(), type == 4 ? QStringLiteral("销售单") : QString());
            delete goods; // before it starts loading from a service this test has not
            Toast::dismissAll();
            return;
        }
        if (auto *bill = qobject_cast<BillFormState *>(tabs->selectedContent())) {
            QCOMPARE(bill->objectName(), form);
            QCOMPARE(bill->formArgs().typeId, BillType{type});
            QCOMPARE(bill->formArgs().billId, std::optional<qint64>(12));
            QCOMPARE(bill->formArgs().tpId, hasPartner ? std::optional<qint64>(7) : std::nullopt);
            bill->formArgs().onSavedBill(3);
            QCOMPARE(saved, std::optional<qint64>(3));
            delete bill;
            Toast::dismissAll();
            return;
        }
        auto *bill = qobject_cast<PlaceholderForm *>(tabs->selectedContent());
        QVERIFY(bill);
        QCOMPARE(bill->formName(), form);
        Json expected{{"typeId", type}, {"billId", 12}};
        if (hasPartner)
            expected["tpId"] = 7;
        QCOMPARE(bill->arguments(), expected);
        QCOMPARE(*bill->nextBillList, Json::array({1, 2}));
        bill->onSavedBill(3);
        QCOMPARE(saved, std::optional<qint64>(3));
        // Titled with the type's name from the bill configuration, else "".
        QCOMPARE(tabTexts().last(), type == 4 ? QStringLiteral("销售单") : QString());
    }

    void goBillFormChecksTheTypesModule() {
        // Type 4 is module 3 (form arguments typeId 4); type 2 has no module: no tab.
        FormRoutes::goBillForm(BillType::PurchaseReturn);
        QCOMPARE(tabs->count(), 1);
        Firm::moduleList.find(3)->power = false;
        FormRoutes::goBillForm(BillType::Sale);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(toastText(), QStringLiteral("你没有权限进入此模块！"));
    }

    // ---- windows ----

    void windowGeometry_data() {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<double>("width");  // 0: none
        QTest::addColumn<double>("height"); // 0: none
        QTest::addColumn<bool>("maxWindow");
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("1000x700") << QSizeF(1000, 700) << 0.0 << 0.0 << false << QRectF(266, 35, 468, 630);
        QTest::newRow("2000x1000") << QSizeF(2000, 1000) << 0.0 << 0.0 << false << QRectF(656, 50, 688, 900);
        QTest::newRow("40 % inside") << QSizeF(1500, 800) << 0.0 << 0.0 << false << QRectF(450, 40, 600, 720);
        QTest::newRow("max window") << QSizeF(1000, 700) << 300.0 << 200.0 << true << QRectF(0, 0, 1000, 700);
        QTest::newRow("asked size") << QSizeF(1000, 700) << 500.0 << 300.0 << false << QRectF(250, 200, 500, 300);
        QTest::newRow("wider than area") << QSizeF(800, 600) << 900.0 << 0.0 << false << QRectF(-50, 30, 900, 540);
    }
    void windowGeometry() {
        QFETCH(QSizeF, area);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, maxWindow);
        QFETCH(QRectF, rect);
        const auto opt = [](double v) { return v > 0 ? std::optional<double>(v) : std::nullopt; };
        WindowProvider p(opt(height), maxWindow, area, opt(width));
        QCOMPARE(p.rect(), rect);
    }

    void toCompletesWithTheBackValue() {
        auto *page = new QLineEdit;
        QVariant got = QStringLiteral("unset");
        bool done = false;
        keep(FormRoutes::instance().to(page), got, done);
        auto windows = FormRoutes::windows();
        QCOMPARE(windows.size(), 1);
        WindowFrame *w = windows.first();
        QVERIFY(w->route());
        QCOMPARE(w->route()->geometry(), host.rect());
        QCOMPARE(w->geometry(), QRect(266, 35, 468, 630));
        QVERIFY(w->isVisible());
        QVERIFY(!w->mask().isEmpty()); // rounded corners
        QCOMPARE(WindowProvider::of(page), w->provider());
        QCOMPARE(host.focusWidget(), page);
        // The content moves its window, a drag of its title too; a new area size centres it again.
        w->provider()->left = 10;
        w->provider()->notify();
        QCOMPARE(w->x(), 10);
        w->route()->moveWindowBy(5, 7);
        QCOMPARE(w->pos(), QPoint(15, 42));
        host.resize(2000, 1000);
        QCOMPARE(w->geometry(), QRect(656, 50, 688, 900));
        host.resize(1000, 700);
        // A click on the barrier does nothing unless allowed.
        QTest::mouseClick(w->route(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::qWait(0); // an answer that must not come has had its time
        QVERIFY(!done);
        Routes::inst().back(QStringLiteral("saved"));
        QTRY_VERIFY(done);
        QCOMPARE(got.toString(), QStringLiteral("saved"));
        QVERIFY(FormRoutes::windows().isEmpty());
        Routes::inst().back(1); // only the bottom route: nothing
        QCOMPARE(nav->count(), 1);
    }

    void windowsStackAndTheBarrierMayClose() {
        QVariant first = QStringLiteral("unset"), second = QStringLiteral("unset");
        bool firstDone = false, secondDone = false;
        ToOptions wide;
        wide.width = 900;
        wide.maxWindow = true;
        keep(FormRoutes::instance().to(new QWidget, wide), first, firstDone);
        ToOptions dismissible;
        dismissible.barrierDismissible = true;
        keep(FormRoutes::instance().to(new QWidget, dismissible), second, secondDone);
        auto windows = FormRoutes::windows();
        QCOMPARE(windows.size(), 2);
        QCOMPARE(windows[0]->geometry(), QRect(0, 0, 1000, 700));
        QVERIFY(windows[0]->mask().isEmpty()); // square corners
        // A click inside the window does not close it; beside it, it does, with none.
        QTest::mouseClick(windows[1], Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(FormRoutes::windows().size(), 2);
        QTest::mouseClick(windows[1]->route(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(FormRoutes::windows().size(), 1);
        QTRY_VERIFY(secondDone);
        QVERIFY(!second.isValid());
        QVERIFY(!firstDone);
        Routes::inst().back();
        QTRY_VERIFY(firstDone);
        QVERIFY(!first.isValid());
    }

    // Every window closes by Escape, also one that a click beside leaves open; a page that is
    // not built yet says so and gets a close control.
    void windowsCloseByEscapeAndPlaceholdersSaySo() {
        QVariant got = QStringLiteral("unset");
        bool done = false;
        keep(FormRoutes::instance().to(FormRouteList::buildNamed(QStringLiteral("UnbuiltPage"))), got, done);
        QCOMPARE(FormRoutes::windows().size(), 1);
        WindowFrame *frame = FormRoutes::windows()[0];
        auto *label = frame->findChild<QLabel *>(QStringLiteral("placeholderName"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("模块没有找到或不支持在此处使用"));
        QVERIFY(frame->closeControl());
        QTRY_VERIFY(frame->closeControl()->isVisible());
        QTest::mouseClick(frame->closeControl(), Qt::LeftButton);
        QTRY_VERIFY(done);
        QVERIFY(FormRoutes::windows().isEmpty());
        done = false;
        keep(FormRoutes::instance().to(new QWidget), got, done);
        QVERIFY(!FormRoutes::windows()[0]->closeControl()); // a built page brings its own
        QTest::keyClick(FormRoutes::windows()[0]->route(), Qt::Key_Escape);
        QTRY_VERIFY(done);
        QVERIFY(FormRoutes::windows().isEmpty());
    }

    void toChecksThePagesRight() {
        // The page is known by its class name, which here includes the test's namespace.
        Firm::moduleList.insert(6, module(6, QStringLiteral("页面"),
                                          QString::fromLatin1(NamedPage::staticMetaObject.className()), QString(),
                                          std::nullopt, std::nullopt, false));
        QPointer<QWidget> page = new NamedPage;
        QVariant got = QStringLiteral("unset");
        bool done = false;
        keep(FormRoutes::instance().to(page), got, done);
        QVERIFY(done);
        QVERIFY(!got.isValid());
        QVERIFY(page.isNull());
        QCOMPARE(toastText(), QStringLiteral("你没有权限进入此模块！"));
        QVERIFY(FormRoutes::windows().isEmpty());
    }

    void replaceIsRefusedAndRemoveUntilLeavesOneRoute() {
        QVariant replaced = QStringLiteral("unset"), ignored;
        bool replacedDone = false;
        keep(FormRoutes::instance().replace(new QWidget), replaced, replacedDone);
        QVERIFY(replacedDone);
        QVERIFY(!replaced.isValid());
        QCOMPARE(toastText(), QStringLiteral("桌面版不支持该调用！"));
        QCOMPARE(nav->count(), 1);

        QPointer<QWidget> bottom = nav->widget(0);
        bool windowDone = false;
        keep(FormRoutes::instance().to(new QWidget), ignored, windowDone);
        auto *main = new QLabel(QStringLiteral("main"));
        bool mainDone = false;
        keep(FormRoutes::instance().removeUntil(main), ignored, mainDone);
        QTRY_VERIFY(windowDone);
        QCOMPARE(nav->count(), 1);
        QCOMPARE(nav->currentWidget(), main);
        QTRY_VERIFY(bottom.isNull());
        QVERIFY(FormRoutes::windows().isEmpty());
        // The way back: the main form's route ends when the next one replaces it.
        QVERIFY(!mainDone);
        bool loginDone = false;
        keep(FormRoutes::instance().removeUntil(new QLabel(QStringLiteral("login"))), ignored, loginDone);
        QTRY_VERIFY(mainDone);
        QCOMPARE(nav->count(), 1);
        // A route torn down with its screen completes too.
        delete nav->widget(0);
        QTRY_VERIFY(loginDone);
        nav->addWidget(new QLabel(QStringLiteral("bottom")));
    }
};

ERP_WIDGET_TEST_MAIN(TstFormRoutes)

#include "tst_form_routes.moc"

} // namespace tst_form_routes
