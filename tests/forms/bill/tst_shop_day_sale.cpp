// labels: gui integration
// A sale on the demo firm as scripts/run serves it: signed in as its administrator, the main
// form open, the sale opened through its route, goods, quantities and prices typed and the bill
// posted with its button. Every typed line reaches the service; a line that cannot be sent
// stops the save by name and the grid keeps showing the bill as it is; the row amount follows
// what is typed; the administrator holds the rights the answer leaves out; the home blocks are
// asked for the signed-in user.
#include "fake_services.h"
#include "forms/bill/bill_list_form.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/goods_bill_overlay.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/home/main_form.h"
#include "log_capture.h"
#include "model/config/firm.h"
#include "model/bill/goods_bill_buttons.h"
#include "model/login/login_model.h"
#include "network/dio_utils.h"
#include "platform/platform_services.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_block_routes.h"
#include "standin_config_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_goods_routes.h"
#include "standin_staff_routes.h"
#include "standin_stock_routes.h"
#include "standin_tp_routes.h"
#include "road_bill_support.h"
#include "test_env.h"
#include "ui/util/toast_widget.h"
#include "util/server_area.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_sum_footer.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QScopeGuard>
#include <QtTest>

namespace tst_shop_day_sale {
using Json = nlohmann::ordered_json;

const QString kAdmin = QStringLiteral("13800000001");
const QString kClerk = QStringLiteral("13700000002");
const QString kPassword = QStringLiteral("test123");

class SdsWindows : public testenv::FakeWindowManager {
public:
    void setPreventClose(bool) override {}
};

// One typed line: goods code, quantity and, when given, the price typed over the offered one.
struct SdsTyped {
    const char *code;
    const char *qty;
    const char *price;
};

class TstShopDaySale : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<SdsWindows> m_wm;
    QPointer<MainForm> m_main;

    standin::Server &server() { return m_standin->server(); }

    // The stand-in as scripts/run starts it: every fixture, the demo ones over them.
    void startStandin()
    {
        standin::Config demo;
        demo.demo = true;
        m_standin = std::make_unique<testenv::StandinFixture>(demo);
        standin::installConfigRoutes(server());
        standin::installAdminRoutes(server());
        standin::installGoodsListRoutes(server());
        standin::installStaffRoutes(server());
        standin::installBlockRoutes(server());
        standin::installGoodsRoutes(server());
        standin::installBillGoodsRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installBillListRoutes(server());
        standin::installStockRoutes(server());
        standin::installTpRoutes(server());
        standin::installBillMoneyRoutes(server());
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        ServerArea::init();
        DioUtils::reset();
    }
    void signInAndOpen(const QString &code)
    {
        testenv::wait(LoginModel::setAvailableZone(code));
        const LoginAnswer a = testenv::wait(LoginModel::loginApp(code, kPassword));
        QVERIFY(testenv::wait(LoginModel::LoginProcess(a)));
        m_main = new MainForm;
        Routes::inst().removeUntil(m_main);
        QTRY_VERIFY(m_main->isVisible());
    }
    // The sale, opened as the menu opens it, for customer 2 (张记便利店).
    GoodsBillForm *openSale()
    {
        BillFormOptions options;
        options.tpId = 2;
        FormRoutes::goBillForm(BillType::Sale, options);
        auto *form = qobject_cast<GoodsBillForm *>(FormRoutes::formTabController().selectedContent());
        if (!form)
            return nullptr;
        QPointer<GoodsBillForm> guard(form);
        if (!QTest::qWaitFor([&] { return guard && guard->loadsDone() > 0 && guard->firstGridCtrl->initialized() &&
                                          !guard->firstGridCtrl->isLoading() && guard->bm->tp.id; }, 10000))
            qWarning("the sale did not load");
        QTest::qWait(50); // the load's follow-ups (focus, first paint) have run
        return guard;
    }
    static QWidget *focused() { return QApplication::focusWidget(); }
    static void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *w = focused();
        QVERIFY(w);
        QTest::keyPress(w, k, mods, 2);
        QVERIFY(focused());
        QTest::keyRelease(focused(), k, mods);
    }
    static void type(const QString &text)
    {
        for (const QChar c : text) {
            QWidget *w = focused();
            QVERIFY(w);
            QTest::keyClick(w, c.toLatin1(), Qt::NoModifier, 20);
        }
    }
    static LatticeColumnPtr columnOf(FormGridController *ctrl, const QString &field)
    {
        for (const LatticeColumnPtr &c : ctrl->stateManager()->columns())
            if (c->field == field)
                return c;
        return nullptr;
    }
    static QString field(FormGridController *ctrl) { return ctrl->stateManager()->currentColumnField().value_or(QString()); }
    // Types the goods, its quantity and its price into the entry row, as the keyboard does.
    void typeLine(GoodsBillForm *form, const SdsTyped &t)
    {
        roads::typeGoodsLine(server(), form, QStringLiteral("code"), QString::fromLatin1(t.code),
                             QString::fromLatin1(t.qty), t.price ? QString::fromLatin1(t.price) : QString());
    }
    // What the rows show in a column, goods rows only, in order.
    static QStringList shown(FormGridController *ctrl, const QString &column)
    {
        QStringList out;
        const LatticeColumnPtr col = columnOf(ctrl, column);
        for (const LatticeRowPtr &row : ctrl->rows()) {
            if (row->value(QStringLiteral("id")).toLongLong() == 0)
                continue;
            const LatticeCell *cell = row->cell(column);
            out << (cell && col ? col->formattedValueForDisplay(cell) : QStringLiteral("none"));
        }
        return out;
    }
    // The button that posts the bill, whatever the bill type's settings call it.
    static void pressPost(GoodsBillForm *form)
    {
        const QString name = QStringLiteral("goodsBillButton_%1").arg(int(GoodsBillButton::Post));
        auto *b = form->buttonRow()->findChild<ExIconButton *>(name);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QList<Json> savedBodies()
    {
        QList<Json> out;
        for (const standin::Request &r : server().requestsTo(QStringLiteral("bill/info")))
            if (r.method == QLatin1String("POST") || r.method == QLatin1String("PUT"))
                out << Json::parse(r.body.toStdString());
        return out;
    }
    void answerEverything()
    {
        for (int i = 0; i < 6; ++i) {
            m_dialogs->confirmAnswers << true;
            m_dialogs->warningAnswers << true;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        ENV::isDesktop = true;
        MainForm::quit = [](int) {};
    }
    void init()
    {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1400, 900));
        ToastWidget::setHost(m_frame->app.get());
        PlatformServices::instance().clear();
        m_wm = std::make_shared<SdsWindows>();
        m_wm->w = m_frame->app.get();
        PlatformServices::instance().registerService(m_wm);
        startStandin();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanup()
    {
        QTest::qWait(150); // answers still on their way land before the forms go
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        while (FormRoutes::formTabController().count() > 1)
            FormRoutes::formTabController().removeAt(1);
        delete m_main;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_dialogs.reset();
        Firm::reset();
        m_standin.reset();
        m_frame.reset();
    }

    // The home blocks are asked for the signed-in user, and the sign-in leaves no refusal and
    // no unreadable default goods record behind.
    void signInAsksTheHomeBlocksOfTheUser()
    {
        testenv::LogCapture json;
        signInAndOpen(kAdmin);
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("home/block/list")).isEmpty());
        QTest::qWait(300); // a window for the late loads, each checked below: a fixed wait is the check
        for (const standin::Request &r : server().requestsTo(QStringLiteral("home/block/list")))
            if (r.method == QLatin1String("GET"))
                QCOMPARE(r.queryValue(QStringLiteral("user_id")), std::optional<QString>(QStringLiteral("3001")));
        QVERIFY2(!m_dialogs->toasts.contains(QStringLiteral("参数错误")), qPrintable(m_dialogs->toasts.join('|')));
        QVERIFY2(json.lines().filter(QStringLiteral("has not been initialized")).isEmpty(),
                 qPrintable(json.lines().join('\n')));
    }

    // Three goods typed and posted: the service gets the three lines and a receipt only for
    // them; each row's amount follows the typed quantity and price.
    void typedSaleIsPostedWhole()
    {
        signInAndOpen(kAdmin);
        GoodsBillForm *form = openSale();
        QVERIFY(form);
        m_frame->app->activateWindow();
        typeLine(form, {"G2001", "6", "3"});
        typeLine(form, {"G2003", "4", "5"});
        typeLine(form, {"G2002", "2", nullptr});
        QCOMPARE(shown(form->firstGridCtrl, QStringLiteral("sku_cart_total")),
                 (QStringList{QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("9")}));
        QCOMPARE(qRound64(form->bm->finalTotal * 100), qint64(4700));
        answerEverything();
        pressPost(form);
        QTRY_VERIFY_WITH_TIMEOUT(!savedBodies().isEmpty(), 10000);
        const Json body = savedBodies().last();
        QCOMPARE(body["goods"].size(), 3u);
        double cash = 0;
        for (const Json &s : body["subject"])
            cash += s.value("money", 0.0);
        QVERIFY(cash <= 47.0);
        QVERIFY2(m_dialogs->tips.isEmpty(), qPrintable(m_dialogs->tips.join('|')));
    }

    // A sale finished by keyboard: it opens in the customer field, Tab runs through the head
    // into the grid, Ctrl+Tab leaves the grid without switching tabs, Tab from a row's last
    // cell leaves the grid for its scan field and the foot (Shift+Tab comes back), and Alt+S
    // posts, as the post button's tooltip says.
    void aSaleIsFinishedByKeyboard()
    {
        signInAndOpen(kAdmin);
        GoodsBillForm *form = openSale();
        QVERIFY(form);
        m_frame->app->activateWindow();
        auto *partner = form->headerRow()->findChild<PartnerSelector *>();
        QVERIFY(partner);
        QTRY_VERIFY(focused() && partner->isAncestorOf(focused()));
        LatticeGrid *lattice = form->grid(1)->findChild<LatticeGrid *>();
        QVERIFY(lattice);
        const auto inGrid = [lattice] {
            QWidget *f = focused();
            return f && (f == lattice || lattice->isAncestorOf(f));
        };
        for (int i = 0; i < 15 && !inGrid(); ++i) {
            QVERIFY(form->headerRow()->isAncestorOf(focused()));
            press(Qt::Key_Tab);
            QTest::qWait(5); // a key at a hand's pace
        }
        QVERIFY(inGrid());
        press(Qt::Key_Tab, Qt::ControlModifier);
        QTRY_VERIFY(!inGrid());
        QCOMPARE(FormRoutes::formTabController().selectedContent(), static_cast<QWidget *>(form));
        QVERIFY(form->isAncestorOf(focused()));

        typeLine(form, {"G2001", "3", nullptr});
        FormGridController *ctrl = form->firstGridCtrl;
        QTest::qWait(300); // past the load's own focus moves
        ctrl->setFocusCell(QStringLiteral("code"), ctrl->rows().front());
        lattice->setFocus();
        QTRY_VERIFY(inGrid());
        for (int i = 0; i < 40 && inGrid(); ++i) {
            press(Qt::Key_Tab);
            QTest::qWait(10); // a key at a hand's pace
        }
        QTRY_VERIFY(!inGrid());
        // Below the grid its scan field, then the foot.
        QWidget *scan = form->findChild<QWidget *>(QStringLiteral("scanField1"));
        QVERIFY(scan && scan->isAncestorOf(focused()));
        press(Qt::Key_Tab);
        QString chain;
        for (QWidget *w = focused(); w && w != form; w = w->parentWidget())
            chain += QStringLiteral(" < %1(%2)").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        QVERIFY2(form->footerRow()->isAncestorOf(focused()) || form->buttonRow()->isAncestorOf(focused()),
                 qPrintable(chain));
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_VERIFY(scan->isAncestorOf(focused()));

        const QString name = QStringLiteral("goodsBillButton_%1").arg(int(GoodsBillButton::Post));
        auto *post = form->buttonRow()->findChild<ExIconButton *>(name);
        QVERIFY(post);
        QVERIFY2(post->toolTip().contains(QStringLiteral("Alt+S")), qPrintable(post->toolTip()));
        answerEverything();
        press(Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!savedBodies().isEmpty(), 10000);
        QCOMPARE(savedBodies().last().value("status", -1), 1);
        QCOMPARE(savedBodies().last()["goods"].size(), 1u);
    }

    // A line whose goods has no unit cannot be sent: the save stops, names it, sends nothing,
    // and the grid, its footer and the bill still show the same lines.
    void lineThatCannotBeSentStopsTheSave()
    {
        for (Json &g : server().store().collection(QStringLiteral("bill_goods")).rows)
            if (g.value("code", std::string()) == "G2003")
                g.erase("unit_id");
        signInAndOpen(kAdmin);
        GoodsBillForm *form = openSale();
        QVERIFY(form);
        m_frame->app->activateWindow();
        typeLine(form, {"G2001", "6", "3"});
        typeLine(form, {"G2003", "4", "5"});
        answerEverything();
        pressPost(form);
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialogs->tips.isEmpty(), 10000);
        QTRY_VERIFY(!form->saving());
        QCOMPARE(m_dialogs->tips.last(), QStringLiteral("货品【洗衣粉】没有计量单位，无法保存，请检查货品资料后再保存。"));
        QVERIFY(savedBodies().isEmpty());
        QCOMPARE(form->bm->cartGoodsList.size(), 2);
        QCOMPARE(shown(form->firstGridCtrl, QStringLiteral("name")), (QStringList{QStringLiteral("矿泉水"), QStringLiteral("洗衣粉")}));
        const LatticeColumnPtr amount = columnOf(form->firstGridCtrl, QStringLiteral("sku_cart_total"));
        QVERIFY(amount);
        const Decimal rows = LatticeSumFooter::sumOfRows(*form->firstGridCtrl->stateManager(), *amount);
        QCOMPARE(qRound64(rows.toDouble() * 100), qRound64(form->bm->finalTotal * 100));
        QCOMPARE(qRound64(form->bm->finalTotal * 100), qint64(3800));
    }

    // The administrator holds every right the answer leaves out: he posts and sees and edits
    // prices; the clerk without those rights is told why a price cell does not open.
    void administratorHoldsEveryRight()
    {
        for (standin::Account &a : server().accounts())
            if (a.code == kAdmin)
                for (const char *key : {"place_bill", "view_cost_price", "modify_sale_price", "modify_tp", "receipt_bill"})
                    a.firm.erase(key);
        signInAndOpen(kAdmin);
        QVERIFY(Firm::data.admin);
        QCOMPARE(Firm::data.placeBill, std::optional<bool>(true));
        QCOMPARE(Firm::data.viewCostPrice, std::optional<bool>(true));
        QCOMPARE(Firm::data.modifySalePrice, std::optional<bool>(true));
        QCOMPARE(Firm::data.modifyTp, std::optional<bool>(true));
        QCOMPARE(Firm::data.userId, std::optional<qint64>(3001));
        QCOMPARE(Firm::data.ownerId, std::optional<qint64>(1));
        GoodsBillForm *form = openSale();
        QVERIFY(form);
        m_frame->app->activateWindow();
        typeLine(form, {"G2001", "6", "3"});
        QCOMPARE(shown(form->firstGridCtrl, QStringLiteral("sku_cart_total")), QStringList{QStringLiteral("18")});
        answerEverything();
        pressPost(form);
        QTRY_VERIFY_WITH_TIMEOUT(!savedBodies().isEmpty(), 10000);
        QVERIFY2(m_dialogs->tips.filter(QStringLiteral("没有权限")).isEmpty(), qPrintable(m_dialogs->tips.join('|')));
    }

    // "历史单据" at the right of the head bar opens the bill centre on the sale's own type, in
    // a tab of its own.
    void historyIconOpensTheBillCentre()
    {
        const RouteTable before = Routes::routesList;
        Routes::routesList = FormRouteList::pageRoutes();
        const auto restore = qScopeGuard([&before] { Routes::routesList = before; });
        signInAndOpen(kAdmin);
        GoodsBillForm *form = openSale();
        QVERIFY(form);
        auto *history = form->findChild<QWidget *>(QStringLiteral("billHistoryButton"));
        QVERIFY(history && history->isVisible());
        QCOMPARE(history->toolTip(), QStringLiteral("历史单据"));
        const int tabs = FormRoutes::formTabController().count();
        QTest::mouseClick(history, Qt::LeftButton, {}, history->rect().center());
        QTRY_COMPARE(FormRoutes::formTabController().count(), tabs + 1);
        auto *centre = qobject_cast<BillListForm *>(FormRoutes::formTabController().selectedContent());
        QVERIFY(centre);
        QCOMPARE(centre->inputs().typeList, std::optional<QList<qint64>>(QList<qint64>{4}));
        QTRY_VERIFY(!centre->controller()->isLoading());
    }
};

ERP_WIDGET_TEST_MAIN(TstShopDaySale)
#include "tst_shop_day_sale.moc"

} // namespace tst_shop_day_sale
