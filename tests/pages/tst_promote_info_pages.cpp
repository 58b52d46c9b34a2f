// labels: gui integration
// The promotion editors offscreen against the stand-in: the points rules tab's rows and its
// save, the discount editor's day sheet, window picker and rates, the threshold blocks, and the
// special-price editor's pages of goods and the save that carries every price.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "pages/base/goods/goods_info_page.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "pages/mall/promote/coupon_info_page.h"
#include "pages/mall/promote/limit_info_page.h"
#include "pages/mall/promote/points_info_page.h"
#include "pages/mall/promote/promote_goods_page.h"
#include "pages/mall/promote/reach_info_page.h"
#include "pages/mall/promote/special_info_page.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_mall_routes.h"
#include "standin_query.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/common_widget/desk_top_keyboard_press.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/editor/time_picker.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QScopeGuard>
#include <QtTest>

namespace tst_promote_info_pages {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
const QDateTime kPromotePageNow(QDate(2026, 3, 14), QTime(15, 30, 0));

QLineEdit *promoteLine(QWidget *root, const QString &name) {
    for (QWidget *w : root->findChildren<QWidget *>(name)) {
        if (auto *row = qobject_cast<ItemEditor *>(w))
            return row->editor()->lineEdit();
        if (auto *field = qobject_cast<TextEditor *>(w))
            return field->lineEdit();
    }
    return nullptr;
}

// Replaces the field's text the way the user does: select all, erase, type.
void promoteType(QWidget *root, const QString &name, const QString &text) {
    QLineEdit *line = promoteLine(root, name);
    QVERIFY2(line, qPrintable(name));
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    if (!text.isEmpty())
        QTest::keyClicks(line, text);
}

bool promoteTicked(QWidget *root, const QString &name) {
    auto *box = root->findChild<ExCheckBox *>(name);
    return box && box->value();
}

void promoteTick(QWidget *root, const QString &name) {
    auto *box = root->findChild<ExCheckBox *>(name);
    QVERIFY2(box, qPrintable(name));
    QTest::mouseClick(box->box(), Qt::LeftButton);
}

// The value a choice row shows.
QString promoteRowValue(QWidget *root, const QString &name) {
    auto *row = root->findChild<ClickSelectItem *>(name);
    if (!row)
        return QStringLiteral("<none>");
    return row->params().value.value_or(QString());
}

BottomDataSheet *promoteSheet() {
    for (auto *s : DialogRoute::defaultHost()->findChildren<BottomDataSheet *>())
        if (DialogRoute::of(s) && !DialogRoute::of(s)->isClosed())
            return s;
    return nullptr;
}

template <class T> T *promoteWindow() {
    for (DialogRoute *r : DialogRoute::stack())
        if (auto *p = r->findChild<T *>())
            return p;
    return nullptr;
}

// A refused save leaves its window open, and awaiting the window would wait for ever: the
// case fails with what the page said instead.
#define PROMOTE_SAVED_AND_CLOSED(T)                                                                                    \
    QTRY_VERIFY2_WITH_TIMEOUT(!promoteWindow<T>(), qPrintable((m_dialogs->tips + m_dialogs->toasts).join(u'|')), 3000)

QList<PriceLevelData> promotePageLevels(standin::Server &s) {
    QList<PriceLevelData> out;
    for (const Json &row : s.store().collection(QStringLiteral("price_level")).rows)
        if (const auto level = PriceLevelDataFromJson(row))
            out << *level;
    return out;
}
} // namespace

class TstPromoteInfoPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const char *name) { return server().store().collection(QString::fromLatin1(name)).rows; }
    Json lastBody(const QString &method, const QString &path) {
        const auto list = server().requestsTo(path);
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->method == method)
                return Json::parse(it->body.toStdString(), nullptr, false);
        return Json();
    }
    int sent(const QString &method, const QString &path) {
        int n = 0;
        for (const standin::Request &r : server().requestsTo(path))
            n += r.method == method;
        return n;
    }
    void closeRoutes() {
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsListRoutes(server());
        standin::installMallRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        TimeUtils::clock = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        for (const char *store : {"price_level", "goods", "mall_special", "mall_special_price", "mall_coupon",
                                  "mall_points", "mall_limit", "mall_reach"})
            rows(store).clear();
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/mall/promote.json")));
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        Firm::signIn(record);
        Firm::priceLevelList = promotePageLevels(server());
        Firm::defaultPriceLevel = Firm::priceLevelList.value(1);
        firmFormat().decimalTotal = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalDiscount = 2;
        TimeUtils::clock = [] { return kPromotePageNow; };
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        closeRoutes();
        m_dialogs.reset();
        firmFormat().currencyStyle = 0;
        Currency::init();
    }

    // ---- a firm whose decimal mark is "," ----

    // Under both comma-decimal styles each promotion number typed the way the firm writes it
    // reaches the service as typed; a "." typed by habit becomes the decimal mark, and a stored
    // factor reopens in the firm's notation so that Backspace takes one digit.
    void commaDecimalFieldsSave_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("kind");
        for (int style : {3, 4})
            for (const char *kind : {"limit", "limit point typed", "limit reopened", "coupon", "reach", "special", "points"})
                QTest::addRow("style %d %s", style, kind) << style << QString::fromLatin1(kind);
    }
    void commaDecimalFieldsSave() {
        QFETCH(int, style);
        QFETCH(QString, kind);
        firmFormat().currencyStyle = style;
        Currency::init();
        if (kind.startsWith(u"limit")) {
            const bool reopened = kind == u"limit reopened";
            auto opened = Routes::inst().to(new LimitInfoPage(std::nullopt));
            QTRY_VERIFY(promoteWindow<LimitInfoPage>());
            LimitInfoPage *page = promoteWindow<LimitInfoPage>();
            QTRY_VERIFY(promoteLine(page, QStringLiteral("rate0")));
            promoteType(page, QStringLiteral("name"), QStringLiteral("comma"));
            promoteType(page, QStringLiteral("rate0"),
                        reopened ? QStringLiteral("0,85") : kind == u"limit" ? QStringLiteral("0,8") : QStringLiteral("0.8"));
            QCOMPARE(promoteLine(page, QStringLiteral("rate0"))->text(), reopened ? QStringLiteral("0,85") : QStringLiteral("0,8"));
            testenv::wait(page->save());
            PROMOTE_SAVED_AND_CLOSED(LimitInfoPage);
            const QVariant result = testenv::wait(std::move(opened));
            QVERIFY(m_dialogs->toasts.contains(QStringLiteral("保存成功！")));
            const Json body = lastBody(QStringLiteral("POST"), QStringLiteral("mall/limit/info"));
            QCOMPARE(body["limit"]["discount"].size(), size_t(1));
            QCOMPARE(body["limit"]["discount"][0]["discount"].get<double>(), reopened ? 0.85 : 0.8);
            if (!reopened)
                return;
            QVERIFY(result.canConvert<LimitInfoData>());
            auto again = Routes::inst().to(new LimitInfoPage(result.value<LimitInfoData>().id));
            QTRY_VERIFY(promoteWindow<LimitInfoPage>());
            page = promoteWindow<LimitInfoPage>();
            QTRY_COMPARE(promoteLine(page, QStringLiteral("rate0")) ? promoteLine(page, QStringLiteral("rate0"))->text()
                                                                    : QString(),
                         QStringLiteral("0,85"));
            QLineEdit *line = promoteLine(page, QStringLiteral("rate0"));
            line->setFocus();
            line->end(false);
            QTest::keyClick(line, Qt::Key_Backspace);
            QCOMPARE(line->text(), QStringLiteral("0,8"));
            testenv::wait(page->save());
            PROMOTE_SAVED_AND_CLOSED(LimitInfoPage);
            testenv::wait(std::move(again));
            const Json put = lastBody(QStringLiteral("PUT"), QStringLiteral("mall/limit/info"));
            QCOMPARE(put["limit"]["discount"][0]["discount"].get<double>(), 0.8);
        } else if (kind == u"coupon") {
            const auto stored = CouponListDataFromJson(rows("mall_coupon").value(0));
            QVERIFY(stored);
            auto opened = Routes::inst().to(new CouponInfoPage(*stored));
            QTRY_VERIFY(promoteWindow<CouponInfoPage>());
            CouponInfoPage *page = promoteWindow<CouponInfoPage>();
            QTRY_VERIFY(promoteLine(page, QStringLiteral("reduce")));
            promoteType(page, QStringLiteral("reach"), QStringLiteral("100,5"));
            promoteType(page, QStringLiteral("reduce"), QStringLiteral("10,25"));
            testenv::wait(page->save());
            PROMOTE_SAVED_AND_CLOSED(CouponInfoPage);
            QCOMPARE(testenv::wait(std::move(opened)), QVariant(true));
            const Json body = lastBody(QStringLiteral("PUT"), QStringLiteral("mall/coupon/info"));
            QCOMPARE(body["coupon"]["reach"].get<double>(), 100.5);
            QCOMPARE(body["coupon"]["reduce"].get<double>(), 10.25);
        } else if (kind == u"reach") {
            auto opened = Routes::inst().to(new ReachInfoPage(std::nullopt));
            QTRY_VERIFY(promoteWindow<ReachInfoPage>());
            ReachInfoPage *page = promoteWindow<ReachInfoPage>();
            QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("name")));
            promoteType(page, QStringLiteral("name"), QStringLiteral("discount"));
            while (page->edit().rec.reach.size() > 1)
                testenv::wait(page->removeStep(1));
            if (page->edit().rec.reach.isEmpty())
                page->edit().addStep();
            page->edit().setReachType(0, true);
            page->edit().setReduceType(0, false); // "打几折"
            page->redraw();
            QTRY_VERIFY(promoteLine(page, QStringLiteral("reach0")));
            promoteType(page, QStringLiteral("reach0"), QStringLiteral("99,9"));
            promoteType(page, QStringLiteral("reduce0"), QStringLiteral("8,5"));
            testenv::wait(page->save());
            PROMOTE_SAVED_AND_CLOSED(ReachInfoPage);
            testenv::wait(std::move(opened));
            const Json body = lastBody(QStringLiteral("POST"), QStringLiteral("mall/reach/info"));
            QCOMPARE(body["reach"]["reach"].size(), size_t(1));
            QCOMPARE(body["reach"]["reach"][0]["reach"].get<double>(), 99.9);
            QCOMPARE(body["reach"]["reach"][0]["reduce"].get<double>(), 8.5);
        } else if (kind == u"special") {
            auto opened = Routes::inst().to(new SpecialInfoPage(7));
            QTRY_VERIFY(promoteWindow<SpecialInfoPage>());
            SpecialInfoPage *page = promoteWindow<SpecialInfoPage>();
            QTRY_COMPARE_WITH_TIMEOUT(page->rows().size(), SpecialInfoPage::kPageSize, 5000);
            // A stored price is shown in the firm's notation.
            QCOMPARE(promoteLine(page, QStringLiteral("price_1_2"))->text(), QStringLiteral("10,12"));
            promoteType(page, QStringLiteral("price_1_2"), QStringLiteral("9,5"));
            testenv::wait(page->save());
            PROMOTE_SAVED_AND_CLOSED(SpecialInfoPage);
            testenv::wait(std::move(opened));
            QVERIFY(!m_dialogs->toasts.contains(QStringLiteral("有商品没有设置特价。请设置后保存")));
            const Json body = lastBody(QStringLiteral("PUT"), QStringLiteral("mall/special/info"));
            bool found = false;
            for (const Json &g : body["goods_list"])
                if (g["id"] == Json(1) && g["spec_id"] == Json(2)) {
                    QCOMPARE(g["price"].get<double>(), 9.5);
                    found = true;
                }
            QVERIFY(found);
        } else {
            PointsInfoPage page(m_frame->app.get());
            page.resize(700, 900);
            page.show();
            QTRY_COMPARE_WITH_TIMEOUT(promoteRowValue(&page, QStringLiteral("goods")),
                                      QStringLiteral("添加不参与货品，已选4款"), 5000);
            QCOMPARE(promoteLine(&page, QStringLiteral("payMoney"))->text(), QStringLiteral("1"));
            promoteType(&page, QStringLiteral("payMoney"), QStringLiteral("0,5"));
            promoteType(&page, QStringLiteral("payRate"), QStringLiteral("15,125")); // a plain decimal field: four places
            testenv::wait(page.save());
            QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("保存成功！")));
            const Json body = lastBody(QStringLiteral("POST"), QStringLiteral("mall/points/config"));
            QCOMPARE(body["points"]["pay_money"].get<double>(), 0.5);
            QCOMPARE(body["points"]["pay_rate"].get<double>(), 0.15125);
        }
    }

    // No promotion field but the special price takes a minus; whole-number fields take no mark.
    void typedSigns_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("coupon reduction") << "coupon" << "reduce" << "-5" << "5";
        QTest::newRow("coupon limit signed") << "coupon" << "limit" << "-3" << "3";
        QTest::newRow("coupon limit decimal") << "coupon" << "limit" << "3,5" << "35";
        QTest::newRow("coupon grant") << "coupon" << "grant" << "-40,5" << "405";
        QTest::newRow("discount rate") << "limit" << "rate0" << "-0,8" << "0,8";
        QTest::newRow("threshold benefit") << "reach" << "reduce0" << "-10" << "10";
        QTest::newRow("threshold") << "reach" << "reach0" << "-99,9" << "99,9";
        QTest::newRow("special price") << "special" << "price_1_2" << "-1" << "-1";
    }
    void typedSigns() {
        QFETCH(QString, page);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        firmFormat().currencyStyle = 3;
        Currency::init();
        QCoro::Task<QVariant> opened = [&]() -> QCoro::Task<QVariant> {
            if (page == u"coupon") {
                const auto stored = CouponListDataFromJson(rows("mall_coupon").value(0));
                return Routes::inst().to(new CouponInfoPage(stored.value_or(CouponListData{})));
            }
            if (page == u"limit")
                return Routes::inst().to(new LimitInfoPage(std::nullopt));
            if (page == u"reach")
                return Routes::inst().to(new ReachInfoPage(std::nullopt));
            return Routes::inst().to(new SpecialInfoPage(7));
        }();
        QTRY_VERIFY(DialogRoute::top());
        QWidget *root = DialogRoute::top();
        if (page == u"reach") {
            // A new offer has its thresholds once the user adds one.
            QTRY_VERIFY(root->findChild<QPushButton *>(QStringLiteral("addStep")));
            if (!promoteLine(root, field))
                QTest::mouseClick(root->findChild<QPushButton *>(QStringLiteral("addStep")), Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(promoteLine(root, field), 5000);
        promoteType(root, field, typed);
        QCOMPARE(promoteLine(root, field)->text(), shown);
        if (page == u"special") {
            auto *special = promoteWindow<SpecialInfoPage>();
            QVERIFY(special);
            testenv::wait(special->save());
            QCOMPARE(m_dialogs->toasts.value(m_dialogs->toasts.size() - 1),
                     QStringLiteral("有商品没有设置特价。请设置后保存"));
            QCOMPARE(sent(QStringLiteral("PUT"), QStringLiteral("mall/special/info")), 0);
        }
        closeRoutes();
        testenv::wait(std::move(opened));
    }

    // ---- saves after a failed or unfinished load ----

    // A stored points rule or threshold offer with goods: a save while its parts are loading, or
    // after one failed, sends nothing (no empty goods list, no second offer); the control rows
    // without a fault save the stored values.
    void failedLoadSendsNothing_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("faultPath");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<QString>("named");
        QTest::newRow("points goods fail") << "points" << "mall/points/id_list" << false << "活动货品";
        QTest::newRow("points rules late") << "points" << "mall/points/config" << true << "";
        QTest::newRow("points control") << "points" << "" << false << "";
        QTest::newRow("reach goods fail") << "reach" << "mall/reach/id_list" << false << "活动货品";
        QTest::newRow("reach record fail") << "reach" << "mall/reach/info" << false << "活动资料";
        QTest::newRow("reach control") << "reach" << "" << false << "";
    }
    void failedLoadSendsNothing() {
        QFETCH(QString, page);
        QFETCH(QString, faultPath);
        QFETCH(bool, stall);
        QFETCH(QString, named);
        const bool points = page == u"points";
        const QString savePath = points ? QStringLiteral("mall/points/config") : QStringLiteral("mall/reach/info");
        std::optional<qint64> reachId;
        if (!points) {
            // A stored offer for all goods but two.
            auto created = Routes::inst().to(new ReachInfoPage(std::nullopt));
            QTRY_VERIFY(promoteWindow<ReachInfoPage>());
            ReachInfoPage *fresh = promoteWindow<ReachInfoPage>();
            QTRY_VERIFY(promoteLine(fresh, QStringLiteral("name")));
            promoteType(fresh, QStringLiteral("name"), QStringLiteral("stored"));
            if (fresh->edit().rec.reach.isEmpty())
                fresh->edit().addStep();
            fresh->edit().rec.selectGoodsType = 2;
            fresh->edit().goodsIds = {4, 5};
            fresh->redraw();
            promoteType(fresh, QStringLiteral("reach0"), QStringLiteral("100"));
            promoteType(fresh, QStringLiteral("reduce0"), QStringLiteral("10"));
            testenv::wait(fresh->save());
            const QVariant saved = testenv::wait(std::move(created));
            QVERIFY(saved.canConvert<ReachInfoData>());
            reachId = saved.value<ReachInfoData>().id;
            QVERIFY(reachId);
            server().clearRequests();
        }
        if (!faultPath.isEmpty()) {
            Fault f;
            f.path = faultPath;
            f.method = QStringLiteral("GET");
            f.kind = stall ? Fault::Kind::Stall : Fault::Kind::NegativeCode;
            f.delayMs = stall ? 300 : 0;
            server().addFault(f);
        }
        InfoPageState *info = nullptr;
        std::unique_ptr<PointsInfoPage> tab;
        QCoro::Task<QVariant> opened = [] () -> QCoro::Task<QVariant> { co_return QVariant(); }();
        if (points) {
            tab = std::make_unique<PointsInfoPage>(m_frame->app.get());
            tab->resize(700, 900);
            tab->show();
            info = tab.get();
        } else {
            opened = Routes::inst().to(new ReachInfoPage(reachId));
            QTRY_VERIFY(promoteWindow<ReachInfoPage>());
            info = promoteWindow<ReachInfoPage>();
        }
        if (stall)
            QTRY_VERIFY(!server().requestsTo(faultPath).isEmpty());
        else if (!faultPath.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(!info->failedParts().isEmpty(), 5000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(info->partsLoaded() && !server().requestsTo(points ? QStringLiteral("mall/points/id_list")
                                                                                      : QStringLiteral("mall/reach/id_list"))
                                                              .isEmpty(),
                                     5000);
        if (!points && faultPath == u"mall/reach/info") {
            // The user adds a threshold and fills it: still no new offer.
            auto *more = info->findChild<QPushButton *>(QStringLiteral("addStep"));
            QVERIFY(more);
            QTest::mouseClick(more, Qt::LeftButton);
            QTRY_VERIFY(promoteLine(info, QStringLiteral("reach0")));
            promoteType(info, QStringLiteral("reach0"), QStringLiteral("50"));
            promoteType(info, QStringLiteral("reduce0"), QStringLiteral("5"));
        }
        // Alt+S where the focus is.
        QWidget *target = info->findChild<DeskTopKeyboardPress *>();
        QVERIFY(target);
        QApplication::setActiveWindow(target->window());
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, Qt::Key_S, Qt::AltModifier);
        QTest::qWait(50); // what must not come has had its time
        if (!faultPath.isEmpty()) {
            QCOMPARE(sent(QStringLiteral("POST"), savePath) + sent(QStringLiteral("PUT"), savePath), 0);
            if (!named.isEmpty())
                QTRY_COMPARE(m_dialogs->tips.value(0), QStringLiteral("%1未能加载，请重新加载后再保存").arg(named));
        }
        if (stall) {
            // The answer comes: the stored rules show and a save goes out with them.
            QTRY_VERIFY_WITH_TIMEOUT(info->partsLoaded(), 5000);
            QTRY_COMPARE_WITH_TIMEOUT(promoteRowValue(info, QStringLiteral("goods")),
                                      QStringLiteral("添加不参与货品，已选4款"), 5000);
            QCOMPARE(sent(QStringLiteral("POST"), savePath), 0);
            testenv::wait(info->save());
        }
        if (faultPath.isEmpty() || stall) {
            QTRY_COMPARE(sent(points ? QStringLiteral("POST") : QStringLiteral("PUT"), savePath), 1);
            const Json body = lastBody(points ? QStringLiteral("POST") : QStringLiteral("PUT"), savePath);
            QCOMPARE(body["goods_id_list"], points ? Json::parse("[4,5,6,7]") : Json::parse("[4,5]"));
        }
        QCOMPARE(points ? 0 : sent(QStringLiteral("POST"), savePath), 0);
        tab.reset();
        closeRoutes();
        testenv::wait(std::move(opened));
    }

    // ---- coupons ----

    // A coupon of which 12 were collected: typing 10 is refused at the save and nothing is
    // sent; 50 stores 38; all goods send no ids; Escape asks before leaving.
    void couponGrantAndSave() {
        const auto stored = CouponListDataFromJson(rows("mall_coupon").value(0));
        QVERIFY(stored);
        auto opened = Routes::inst().to(new CouponInfoPage(*stored));
        QTRY_VERIFY(promoteWindow<CouponInfoPage>());
        CouponInfoPage *page = promoteWindow<CouponInfoPage>();
        QTRY_VERIFY(promoteLine(page, QStringLiteral("grant")));
        QCOMPARE(promoteLine(page, QStringLiteral("grant"))->text(), QStringLiteral("50"));
        promoteType(page, QStringLiteral("grant"), QStringLiteral("10"));
        QVERIFY(m_dialogs->toasts.isEmpty());
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("发放张数不能少于已领取的12张"));
        QCOMPARE(sent(QStringLiteral("PUT"), QStringLiteral("mall/coupon/info")), 0);
        promoteType(page, QStringLiteral("grant"), QStringLiteral("50"));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("taken"))->text(), QStringLiteral("已被领取12张, 剩余38张"));
        page->edit().goodsIds = {3, 4};

        m_dialogs->confirmAnswers = {false};
        QTest::keyClick(promoteLine(page, QStringLiteral("grant")), Qt::Key_Escape);
        QTRY_COMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认放弃输入的内容吗？"));
        QVERIFY(promoteWindow<CouponInfoPage>());

        testenv::wait(page->save());
        QCOMPARE(testenv::wait(std::move(opened)), QVariant(true));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("保存成功！")));
        const Json body = lastBody(QStringLiteral("PUT"), QStringLiteral("mall/coupon/info"));
        QCOMPARE(body["coupon"]["stock"], Json(38));
        QCOMPARE(body["coupon"]["tp_count"], Json(12));
        QCOMPARE(body["goods_id_list"], Json::array());
        QCOMPARE(body["coupon"]["begin_date"], Json("2026-03-01 00:00:00"));
        QCOMPARE(body["coupon"]["end_date"], Json("2026-03-31 23:59:59"));
    }

    // ---- points rules ----

    // Stored per-order rules show in their row; typing in the per-amount row switches the type,
    // ticking the months row stores 12, 15 % saves 0.15, and the scope's ids go along.
    void pointsLoadEditSave() {
        PointsInfoPage page(m_frame->app.get());
        page.resize(700, 900);
        page.show();
        QTRY_COMPARE_WITH_TIMEOUT(promoteRowValue(&page, QStringLiteral("goods")),
                                  QStringLiteral("添加不参与货品，已选4款"), 5000);
        QCOMPARE(promoteLine(&page, QStringLiteral("orderTotal"))->text(), QStringLiteral("3"));
        QCOMPARE(promoteLine(&page, QStringLiteral("orderPoints"))->text(), QStringLiteral("10"));
        QVERIFY(promoteLine(&page, QStringLiteral("amountTotal"))->text().isEmpty());
        QVERIFY(promoteTicked(&page, QStringLiteral("orderType")) && !promoteTicked(&page, QStringLiteral("amountType")));
        QVERIFY(promoteTicked(&page, QStringLiteral("forever")) && !promoteTicked(&page, QStringLiteral("monthsType")));
        QCOMPARE(promoteLine(&page, QStringLiteral("months"))->text(), QStringLiteral("12"));
        QCOMPARE(promoteLine(&page, QStringLiteral("payRate"))->text(), QStringLiteral("20"));
        QCOMPARE(promoteRowValue(&page, QStringLiteral("customers")), QStringLiteral("VIP,  零售价"));

        promoteType(&page, QStringLiteral("amountTotal"), QStringLiteral("100"));
        QVERIFY(promoteTicked(&page, QStringLiteral("amountType")) && !promoteTicked(&page, QStringLiteral("orderType")));
        promoteType(&page, QStringLiteral("amountPoints"), QStringLiteral("2"));
        promoteTick(&page, QStringLiteral("monthsType"));
        QVERIFY(!promoteTicked(&page, QStringLiteral("forever")));
        promoteType(&page, QStringLiteral("payRate"), QStringLiteral("15"));
        testenv::wait(page.save());
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("保存成功！")));
        const Json body = lastBody(QStringLiteral("POST"), QStringLiteral("mall/points/config"));
        QCOMPARE(body["points"]["bonus_type"], Json("y"));
        QCOMPARE(body["points"]["bonus_total"], Json(100));
        QCOMPARE(body["points"]["bonus_points"], Json(2));
        QCOMPARE(body["points"]["expire_month"], Json(12));
        QCOMPARE(body["points"]["pay_rate"].get<double>(), 0.15);
        QCOMPARE(body["points"]["tp_list"], Json("3,1"));
        QCOMPARE(body["goods_id_list"], Json::parse("[4,5,6,7]"));

        // Months 0 ticks "永久生效" again; all goods and all customers send nothing.
        promoteType(&page, QStringLiteral("months"), QStringLiteral("0"));
        QVERIFY(promoteTicked(&page, QStringLiteral("forever")) && !promoteTicked(&page, QStringLiteral("monthsType")));
        testenv::wait(page.chooseGoods(0));
        testenv::wait(page.chooseCustomers(0));
        QCOMPARE(promoteRowValue(&page, QStringLiteral("goods")), QStringLiteral("全部货品"));
        QCOMPARE(promoteRowValue(&page, QStringLiteral("customers")), QStringLiteral("全部客户"));
        testenv::wait(page.save());
        QTRY_COMPARE(sent(QStringLiteral("POST"), QStringLiteral("mall/points/config")), 2);
        const Json again = lastBody(QStringLiteral("POST"), QStringLiteral("mall/points/config"));
        QCOMPARE(again["goods_id_list"], Json::array());
        QCOMPARE(again["points"]["tp_list"], Json(""));
        QCOMPARE(again["points"]["expire_month"], Json(0));
    }

    // The goods picker's list replaces the page's; 1000 goods with a scope are refused unsent;
    // the save closes the window above at once and a refusal answer shows no success.
    void pointsGoodsScopeAndSave() {
        PointsInfoPage page(m_frame->app.get());
        page.resize(700, 900);
        page.show();
        QTRY_COMPARE_WITH_TIMEOUT(promoteRowValue(&page, QStringLiteral("goods")),
                                  QStringLiteral("添加不参与货品，已选4款"), 5000);
        auto picking = page.chooseGoods(1);
        QTRY_VERIFY(promoteWindow<PromoteGoodsPage>());
        PromoteGoodsPage *picker = promoteWindow<PromoteGoodsPage>();
        QCOMPARE(picker->list().ids, (QList<qint64>{4, 5, 6, 7}));
        picker->removeGoods(5);
        picker->save();
        testenv::wait(std::move(picking));
        QCOMPARE(promoteRowValue(&page, QStringLiteral("goods")), QStringLiteral("添加参与货品，已选3款"));

        QList<qint64> many;
        for (int i = 1; i <= 1000; ++i)
            many << i;
        page.edit().goodsIds = many;
        testenv::wait(page.save());
        QCOMPARE(m_dialogs->toasts.value(m_dialogs->toasts.size() - 1), QStringLiteral("货品不能超过999个"));
        QCOMPARE(sent(QStringLiteral("POST"), QStringLiteral("mall/points/config")), 0);
        page.edit().goodsIds = {4, 6, 7};

        // A window over the tab is closed by the save before any answer.
        auto over = Routes::inst().to(new PromoteGoodsPage({1}, 1));
        QTRY_COMPARE(DialogRoute::stack().size(), 1);
        standin::scriptAnswer(server(), QStringLiteral("POST"), QStringLiteral("mall/points/config"), 2,
                              QStringLiteral("稍后"));
        testenv::wait(page.save());
        QCOMPARE(testenv::wait(std::move(over)), QVariant(true));
        QTRY_COMPARE(sent(QStringLiteral("POST"), QStringLiteral("mall/points/config")), 1);
        QTest::qWait(50); // what must not come has had its time
        QVERIFY(!m_dialogs->toasts.contains(QStringLiteral("保存成功！")));
        QVERIFY(page.isVisible());
        QCOMPARE(lastBody(QStringLiteral("POST"), QStringLiteral("mall/points/config"))["goods_id_list"],
                 Json::parse("[4,6,7]"));
    }

    // ---- limited-time discount ----

    // The repeat sheet: weekly dismissed keeps "每周" with no days, monthly days come back in
    // day order, "每天" empties them; the window picker's whole day shows "不限".
    void limitRepeatAndWindow() {
        auto opened = Routes::inst().to(new LimitInfoPage(std::nullopt));
        QTRY_VERIFY(promoteWindow<LimitInfoPage>());
        LimitInfoPage *page = promoteWindow<LimitInfoPage>();
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("rate0")));

        auto weekly = page->chooseRepeat(1);
        QTRY_VERIFY(promoteSheet());
        promoteSheet()->closeSheet();
        testenv::wait(std::move(weekly));
        QCOMPARE(page->edit().rec.repeatType, std::optional<QString>(QStringLiteral("每周")));
        QCOMPARE(page->edit().rec.repeatDays, std::optional<QString>(QString()));

        auto monthly = page->chooseRepeat(2);
        QTRY_VERIFY(promoteSheet());
        BottomDataSheet *sheet = promoteSheet();
        // The sheet loads 30 days a page; the 31st follows while the sheet is not filled.
        QTRY_COMPARE(sheet->entries().size(), 31);
        for (int day : {31, 1, 15})
            sheet->tapEntry(day - 1);
        sheet->confirm();
        testenv::wait(std::move(monthly));
        QCOMPARE(page->edit().rec.repeatDays, std::optional<QString>(QStringLiteral("1,15,31")));
        QVERIFY(promoteRowValue(page, QStringLiteral("repeat")).endsWith(QStringLiteral("1,15,31")));

        testenv::wait(page->chooseRepeat(0));
        QCOMPARE(page->edit().rec.repeatDays, std::optional<QString>(QString()));

        auto window = page->chooseWindow(1);
        QTRY_VERIFY(DialogRoute::top() && qobject_cast<TimeRangePanel *>(DialogRoute::top()->content()));
        auto *panel = qobject_cast<TimeRangePanel *>(DialogRoute::top()->content());
        panel->startEdit()->setTime(QTime(8, 0));
        panel->endEdit()->setTime(QTime(12, 0));
        QTest::mouseClick(panel->okButton(), Qt::LeftButton);
        testenv::wait(std::move(window));
        QCOMPARE(promoteRowValue(page, QStringLiteral("window")), QStringLiteral("08:00 至 12:00"));
        auto whole = page->chooseWindow(1);
        QTRY_VERIFY(DialogRoute::top() && qobject_cast<TimeRangePanel *>(DialogRoute::top()->content()));
        panel = qobject_cast<TimeRangePanel *>(DialogRoute::top()->content());
        QCOMPARE(panel->startEdit()->time(), QTime(8, 0));
        panel->startEdit()->setTime(QTime(0, 0));
        panel->endEdit()->setTime(QTime(23, 59));
        QTest::mouseClick(panel->okButton(), Qt::LeftButton);
        testenv::wait(std::move(whole));
        QCOMPARE(promoteRowValue(page, QStringLiteral("window")), QStringLiteral("不限"));
        page->cancel();
        testenv::wait(std::move(opened));
    }

    // A rate row per customer level without the cost level; "1" and blank are not sent; the new
    // discount is posted, returned with its id, and saved again with PUT.
    void limitRatesPostThenPut() {
        auto opened = Routes::inst().to(new LimitInfoPage(std::nullopt));
        QTRY_VERIFY(promoteWindow<LimitInfoPage>());
        LimitInfoPage *page = promoteWindow<LimitInfoPage>();
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("rate0")));
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("rate3")));
        QVERIFY(page->findChild<QLabel *>(QStringLiteral("rate0")) == nullptr);
        promoteType(page, QStringLiteral("name"), QStringLiteral("weekend"));
        promoteType(page, QStringLiteral("rate0"), QStringLiteral("1"));
        promoteType(page, QStringLiteral("rate1"), QStringLiteral("0.8"));
        promoteType(page, QStringLiteral("rate2"), QString());
        testenv::wait(page->save());
        const QVariant result = testenv::wait(std::move(opened));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("保存成功！")));
        const Json body = lastBody(QStringLiteral("POST"), QStringLiteral("mall/limit/info"));
        QCOMPARE(body["id"], Json());
        QCOMPARE(body["limit"]["discount"].size(), size_t(1));
        QCOMPARE(body["limit"]["discount"][0]["level_id"], Json(2));
        QCOMPARE(body["limit"]["discount"][0]["discount"].get<double>(), 0.8);
        QVERIFY(result.canConvert<LimitInfoData>());
        const LimitInfoData saved = result.value<LimitInfoData>();
        QVERIFY(saved.id.has_value());

        auto again = Routes::inst().to(new LimitInfoPage(saved.id));
        QTRY_VERIFY(promoteWindow<LimitInfoPage>());
        page = promoteWindow<LimitInfoPage>();
        QTRY_COMPARE(promoteLine(page, QStringLiteral("rate1")) ? promoteLine(page, QStringLiteral("rate1"))->text()
                                                                : QString(),
                     QStringLiteral("0.8"));
        QCOMPARE(promoteLine(page, QStringLiteral("rate0"))->text(), QString());
        testenv::wait(page->save());
        testenv::wait(std::move(again));
        QCOMPARE(sent(QStringLiteral("PUT"), QStringLiteral("mall/limit/info")), 1);
        QCOMPARE(lastBody(QStringLiteral("PUT"), QStringLiteral("mall/limit/info"))["id"], Json(*saved.id));
    }

    // A factor that is 0, typed or rounded to 0 at the firm's discount digits, would give the
    // goods away: the save is refused and nothing is sent; under a comma firm as well.
    void limitZeroRateRefused_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("typed");
        QTest::newRow("0") << 0 << "0";
        QTest::newRow("0.00") << 0 << "0.00";
        QTest::newRow("rounds to 0") << 0 << "0.001";
        QTest::newRow("0,0 comma firm") << 3 << "0,0";
    }
    void limitZeroRateRefused() {
        QFETCH(int, style);
        QFETCH(QString, typed);
        firmFormat().currencyStyle = style;
        firmFormat().decimalDiscount = 3;
        if (typed == u"0.001")
            firmFormat().decimalDiscount = 2;
        Currency::init();
        auto opened = Routes::inst().to(new LimitInfoPage(std::nullopt));
        QTRY_VERIFY(promoteWindow<LimitInfoPage>());
        LimitInfoPage *page = promoteWindow<LimitInfoPage>();
        QTRY_VERIFY(promoteLine(page, QStringLiteral("rate1")));
        promoteType(page, QStringLiteral("name"), QStringLiteral("free"));
        promoteType(page, QStringLiteral("rate0"), QStringLiteral("0.8"));
        promoteType(page, QStringLiteral("rate1"), typed);
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->toasts.value(m_dialogs->toasts.size() - 1), QStringLiteral("底部活动折扣不能为空"));
        QCOMPARE(sent(QStringLiteral("POST"), QStringLiteral("mall/limit/info")), 0);
        QVERIFY(promoteWindow<LimitInfoPage>());
        // Mended, the same page saves.
        promoteType(page, QStringLiteral("rate1"), QString());
        testenv::wait(page->save());
        testenv::wait(std::move(opened));
        QCOMPARE(sent(QStringLiteral("POST"), QStringLiteral("mall/limit/info")), 1);
        QCOMPARE(lastBody(QStringLiteral("POST"), QStringLiteral("mall/limit/info"))["limit"]["discount"].size(), size_t(1));
    }

    // ---- spend threshold ----

    // No block: refused; a second block half filled names its number; an erased field is 0.
    void reachBlocks() {
        auto opened = Routes::inst().to(new ReachInfoPage(std::nullopt));
        QTRY_VERIFY(promoteWindow<ReachInfoPage>());
        ReachInfoPage *page = promoteWindow<ReachInfoPage>();
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("name")));
        promoteType(page, QStringLiteral("name"), QStringLiteral("reach"));
        while (!page->edit().rec.reach.isEmpty())
            testenv::wait(page->removeStep(0));
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->toasts.value(m_dialogs->toasts.size() - 1), QStringLiteral("没有设置任何满减方式，不能保存"));
        for (int i = 0; i < 2; ++i) {
            page->edit().addStep();
            page->redraw();
        }
        promoteType(page, QStringLiteral("reach0"), QStringLiteral("100"));
        promoteType(page, QStringLiteral("reduce0"), QStringLiteral("10"));
        promoteType(page, QStringLiteral("reach1"), QStringLiteral("200"));
        testenv::wait(page->save());
        QVERIFY(m_dialogs->toasts.value(m_dialogs->toasts.size() - 1).startsWith(QStringLiteral("第2种")));
        QCOMPARE(sent(QStringLiteral("POST"), QStringLiteral("mall/reach/info")), 0);
        promoteType(page, QStringLiteral("reduce1"), QStringLiteral("5"));
        promoteType(page, QStringLiteral("reduce1"), QString());
        testenv::wait(page->save());
        testenv::wait(std::move(opened));
        const Json body = lastBody(QStringLiteral("POST"), QStringLiteral("mall/reach/info"));
        QCOMPARE(body["reach"]["reach"].size(), size_t(2));
        QCOMPARE(body["reach"]["reach"][1]["reduce"].get<double>(), 0.0);
    }

    // ---- special prices ----

    // A 45-goods promotion shown one page at a time keeps every one of its 90 prices on save.
    void specialSaveKeepsEveryPrice() {
        auto opened = Routes::inst().to(new SpecialInfoPage(7));
        QTRY_VERIFY(promoteWindow<SpecialInfoPage>());
        SpecialInfoPage *page = promoteWindow<SpecialInfoPage>();
        QTRY_COMPARE_WITH_TIMEOUT(page->rows().size(), SpecialInfoPage::kPageSize, 5000);
        QVERIFY(page->findChild<QPushButton *>(QStringLiteral("loadMore")));
        QCOMPARE(promoteLine(page, QStringLiteral("price_1_2"))->text(), QStringLiteral("10.12"));
        promoteType(page, QStringLiteral("price_1_2"), QStringLiteral("9.5"));
        testenv::wait(page->save());
        testenv::wait(std::move(opened));
        const Json body = lastBody(QStringLiteral("PUT"), QStringLiteral("mall/special/info"));
        QCOMPARE(body["goods_list"].size(), size_t(90));
        QCOMPARE(sent(QStringLiteral("PUT"), QStringLiteral("mall/limit/info")), 0);
        int kept = 0;
        for (const Json &p : rows("mall_special_price")) {
            if (p.value("promote_id", Json()) != Json(7))
                continue;
            ++kept;
            if (p["goods_id"] == Json(45) && p["spec_id"] == Json(1))
                QCOMPARE(p["special_price"].get<double>(), 14.51);
            if (p["goods_id"] == Json(1) && p["spec_id"] == Json(2))
                QCOMPARE(p["special_price"].get<double>(), 9.5);
        }
        QCOMPARE(kept, 90);
    }

    // Each goods row shows its photo; a tap on the goods name opens that goods' record.
    void specialRowOpensGoods() {
        auto opened = Routes::inst().to(new SpecialInfoPage(7));
        QTRY_VERIFY(promoteWindow<SpecialInfoPage>());
        SpecialInfoPage *page = promoteWindow<SpecialInfoPage>();
        QTRY_COMPARE_WITH_TIMEOUT(page->rows().size(), SpecialInfoPage::kPageSize, 5000);
        QWidget *row = page->findChild<QWidget *>(QStringLiteral("goods3"));
        QVERIFY(row);
        QVERIFY(row->findChild<GoodsImageWidget *>(QStringLiteral("goodsPhoto")));
        QWidget *tap = row->findChild<QWidget *>(QStringLiteral("goodsName"));
        QVERIFY(tap);
        auto *name = tap->findChild<QLabel *>();
        QVERIFY(name);
        QVERIFY(name->text().endsWith(page->rows().value(2).name.value_or(QStringLiteral("?"))));
        const RouteTable before = Routes::routesList;
        Routes::routesList = FormRouteList::pageRoutes();
        const auto restore = qScopeGuard([&before] { Routes::routesList = before; });
        QTest::mouseClick(name, Qt::LeftButton);
        QTRY_VERIFY(promoteWindow<GoodsInfoPage>());
        QCOMPARE(promoteWindow<GoodsInfoPage>()->goodsId(), 3);
        QVERIFY(!promoteWindow<PlaceholderForm>());
        closeRoutes();
        testenv::wait(std::move(opened));
    }

    // A negative or missing price is refused; a deleted goods loses its prices on save.
    void specialRefusalsAndDelete_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("refused");
        QTest::newRow("negative") << "-1" << true; // the special price takes a sign, the save refuses it
        QTest::newRow("blank") << "" << true;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("priced") << "3" << false;
    }
    void specialRefusalsAndDelete() {
        QFETCH(QString, price);
        QFETCH(bool, refused);
        auto opened = Routes::inst().to(new SpecialInfoPage(7));
        QTRY_VERIFY(promoteWindow<SpecialInfoPage>());
        SpecialInfoPage *page = promoteWindow<SpecialInfoPage>();
        QTRY_COMPARE_WITH_TIMEOUT(page->rows().size(), SpecialInfoPage::kPageSize, 5000);
        promoteType(page, QStringLiteral("price_2_1"), price);
        page->removeGoods(1);
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("goods1")));
        testenv::wait(page->save());
        if (refused) {
            QCOMPARE(m_dialogs->toasts.value(m_dialogs->toasts.size() - 1),
                     QStringLiteral("有商品没有设置特价。请设置后保存"));
            QCOMPARE(sent(QStringLiteral("PUT"), QStringLiteral("mall/special/info")), 0);
            page->cancel();
            testenv::wait(std::move(opened));
            return;
        }
        testenv::wait(std::move(opened));
        const Json body = lastBody(QStringLiteral("PUT"), QStringLiteral("mall/special/info"));
        QCOMPARE(body["goods_list"].size(), size_t(88));
        for (const Json &p : rows("mall_special_price"))
            QVERIFY(!(p.value("promote_id", Json()) == Json(7) && p["goods_id"] == Json(1)));
    }
};

ERP_WIDGET_TEST_MAIN(TstPromoteInfoPages)

#include "tst_promote_info_pages.moc"

} // namespace tst_promote_info_pages
