// labels: gui integration
// The shop's home page and goods page designers offscreen against the stand-in: which kinds
// draw a row and what a new element starts from, the status menu (nothing sent for the state
// already held, a cancelled delete, a refused change that keeps the old state, the moves that
// reload), the text under the list, the shop's share; the goods page's questions and switches.
#include "road_support.h"
#include "widget_test_main.h"
#include "model/common_model.h"
#include "model/config/firm.h"
#include "model/mall/mall_home_design.h"
#include "nav/form_routes.h"
#include "network/dio_utils.h"
#include "pages/mall/mall_goods_design_page.h"
#include "pages/mall/mall_home_design_page.h"
#include "widgets/button/menu_button.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_mall_routes.h"
#include "standin_object_store.h"
#include "standin_query.h"
#include "test_env.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/f_switch.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_fixture.h"
#include "widgets/image/load_image.h"

#include <QLabel>
#include <QtTest>

namespace tst_mall_design_pages {

using Json = nlohmann::ordered_json;
using standin::Fault;

Json homeRow(qint64 id, qint64 kind, qint64 status = 1, Json widget = Json::object()) {
    return Json{{"id", id},           {"widget_id", 100 + id}, {"type_id", kind},   {"status", status},
                {"type_name", "组件"}, {"goods_cols", 2},       {"goods_rows", 1},    {"widget", widget}};
}

class TstMallDesignPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const char *name) { return server().store().collection(QString::fromLatin1(name)).rows; }
    QList<qint64> storedIds() {
        QList<qint64> ids;
        for (const Json &r : rows("mall_home"))
            ids << r["id"].get<qint64>();
        return ids;
    }
    std::unique_ptr<MallHomeDesignPage> openPage() {
        auto page = std::make_unique<MallHomeDesignPage>(m_frame->app.get());
        page->resize(420, 800);
        page->show();
        return page;
    }
    MallGoodsDesignPage *goodsDesignPage() {
        for (DialogRoute *r : DialogRoute::stack())
            if (auto *p = r->findChild<MallGoodsDesignPage *>())
                return p;
        return nullptr;
    }
    qsizetype statusPuts() { return server().requestsTo(QStringLiteral("mall/widget/status")).size(); }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMallRoutes(server());
        standin::objectStore(server());
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        CommonModel::shareHooks = {};
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.ownerId = 3;
        record.firmName = QStringLiteral("甲商行");
        Firm::signIn(record);
        m_standin->signIn();
        rows("mall_shop").clear();
        rows("mall_home").clear();
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
        m_dialogs.reset();
    }

    void kindTable_data() {
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<bool>("row");
        QTest::addColumn<QString>("record");
        QTest::newRow("search bar") << qint64(1) << true << "";
        QTest::newRow("carousel") << qint64(2) << true << R"({"image_list":[],"style":0,"ratio":0.33})";
        QTest::newRow("brochure") << qint64(3) << true
                                  << R"({"caption":"","name":"","image":"","goods_list":[],"style":0})";
        QTest::newRow("category") << qint64(4) << true << R"({"category_type":0,"name":"","goods_list":[]})";
        QTest::newRow("shop") << qint64(5) << true << "";
        QTest::newRow("buttons") << qint64(6) << true
                                 << R"({"style":0,"ratio":1.0,"column_count":3,"corner":0,"gap":10,"image_list":[]})";
        QTest::newRow("7") << qint64(7) << false << "";
        QTest::newRow("8") << qint64(8) << false << "";
        QTest::newRow("special") << qint64(9) << true << R"({"goods_list":[]})";
        QTest::newRow("limit") << qint64(10) << true << R"({"goods_list":[]})";
        QTest::newRow("reach") << qint64(11) << true << "{}";
        QTest::newRow("coupon") << qint64(12) << true << R"({"show_all":true,"color_style":1})";
        QTest::newRow("unknown") << qint64(40) << false << "";
    }
    // Each kind's row and new record; the search bar and the shop are added without one.
    void kindTable() {
        QFETCH(qint64, kind);
        QFETCH(bool, row);
        QFETCH(QString, record);
        QCOMPARE(MallHomeDesign::drawsRow(kind), row);
        const std::optional<Json> fresh = MallHomeDesign::newRecord(kind);
        QCOMPARE(fresh ? QString::fromStdString(fresh->dump()) : QString(), record);
        QCOMPARE(!MallHomeDesign::addPath(kind).isEmpty(), kind == 1 || kind == 5);
    }

    // Page 1 of the 200 elements: 20 rows, no header for 7, 8 and the unknown kinds, hidden
    // elements without their preview; the next page follows the scroll.
    void loadsPages() {
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/mall/home_200.json")));
        auto page = openPage();
        QTRY_COMPARE_WITH_TIMEOUT(page->rows.size(), qsizetype(20), 5000);
        QCOMPARE(server().requestsTo(QStringLiteral("mall/widget/list")).first().queryValue(QStringLiteral("device_type")),
                 std::optional<QString>(QStringLiteral("0")));
        QTRY_COMPARE(page->findChildren<TitleSwitchWidget *>().size(), qsizetype(16));
        for (qint64 id : {7, 8, 13, 14})
            QVERIFY(!page->header(id));
        QVERIFY(page->header(1) && page->header(1)->preview()->isHidden());
        QVERIFY(page->header(3) && !page->header(3)->preview()->isHidden());
        testenv::wait(page->loadListData(false));
        QCOMPARE(page->rows.size(), qsizetype(40));
    }

    // The state already held sends nothing; a refused change keeps the element as the service
    // holds it, so choosing it again still sends; an accepted one hides the preview.
    void hideAndShow() {
        rows("mall_home") = {homeRow(1, 2, 1, Json{{"image_list", Json::array()}}), homeRow(2, 12, 0)};
        auto page = openPage();
        QTRY_VERIFY_WITH_TIMEOUT(page->header(1), 5000);
        TitleSwitchWidget *shown = page->header(1);
        testenv::wait(shown->choose(MallHomeDesign::show));
        testenv::wait(page->header(2)->choose(MallHomeDesign::hide));
        QTest::qWait(50); // a write that must not come has had its time
        QCOMPARE(statusPuts(), qsizetype(0));

        standin::scriptAnswer(server(), QStringLiteral("PUT"), QStringLiteral("mall/widget/status"), -1,
                              QStringLiteral("稍后再试"));
        testenv::wait(page->updateWidgetShow(1, MallHomeDesign::hide));
        QCOMPARE(statusPuts(), qsizetype(1));
        QCOMPARE(page->header(1)->status(), qint64(1));
        QCOMPARE(page->rows[0].status, std::optional<qint64>(1));
        QCOMPARE(rows("mall_home")[0]["status"], Json(1));

        testenv::wait(page->updateWidgetShow(1, MallHomeDesign::hide));
        QCOMPARE(statusPuts(), qsizetype(2));
        QCOMPARE(server().requestsTo(QStringLiteral("mall/widget/status")).last().json(),
                 (Json{{"id", 1}, {"status", 0}}));
        QCOMPARE(page->header(1)->status(), qint64(0));
        QVERIFY(page->header(1)->preview()->isHidden());
        QCOMPARE(rows("mall_home")[0]["status"], Json(0));
    }

    // "隐藏" and at once "显示" again while the first PUT runs: the element's menu is held off
    // until the answer, one PUT goes out, and the element shows what the service has.
    void statusWhileSending() {
        rows("mall_home") = {homeRow(1, 2, 1, Json{{"image_list", Json::array()}})};
        auto page = openPage();
        QTRY_VERIFY_WITH_TIMEOUT(page->header(1), 5000);
        server().addFault(Fault{.kind = Fault::Kind::Stall, .path = QStringLiteral("mall/widget/status"), .delayMs = 300});
        TitleSwitchWidget *header = page->header(1);
        auto hiding = header->choose(MallHomeDesign::hide);
        QTRY_COMPARE(statusPuts(), qsizetype(1));
        QVERIFY(!header->menu()->isEnabled());
        testenv::wait(header->choose(MallHomeDesign::show));
        testenv::wait(std::move(hiding));
        QTRY_VERIFY_WITH_TIMEOUT(page->header(1) && page->header(1)->menu()->isEnabled(), 5000);
        QCOMPARE(statusPuts(), qsizetype(1));
        QCOMPARE(rows("mall_home")[0]["status"], Json(0));
        QCOMPARE(page->header(1)->status(), qint64(0));
    }

    void moves_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<qint64>>("order");
        QTest::newRow("to top") << 3 << QList<qint64>{3, 1, 2};
        QTest::newRow("to end") << 4 << QList<qint64>{1, 2, 3};
        QTest::newRow("delete") << 2 << QList<qint64>{1, 2};
    }
    // Deleting asks first; the accepted moves and the delete reload page 1 in the service's order.
    void moves() {
        QFETCH(int, code);
        QFETCH(QList<qint64>, order);
        rows("mall_home") = {homeRow(1, 1), homeRow(2, 5), homeRow(3, 12)};
        auto page = openPage();
        QTRY_VERIFY_WITH_TIMEOUT(page->header(3), 5000);
        if (code == MallHomeDesign::remove) {
            m_dialogs->confirmAnswers << false;
            testenv::wait(page->header(3)->choose(code));
            QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认删除当前组件吗?"));
            QCOMPARE(statusPuts(), qsizetype(0));
            m_dialogs->confirmAnswers << true;
        }
        const qsizetype loads = server().requestsTo(QStringLiteral("mall/widget/list")).size();
        testenv::wait(page->header(3)->choose(code));
        QTRY_COMPARE(server().requestsTo(QStringLiteral("mall/widget/list")).size(), loads + 1);
        QTRY_COMPARE(page->rows.size(), order.size());
        QList<qint64> shown;
        for (const MallHomeData &r : page->rows)
            shown << r.id.value_or(0);
        QCOMPARE(shown, order);
        QCOMPARE(storedIds(), order);
    }

    void carouselPictures_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("accepted") << 0;
        QTest::newRow("answered 2") << 2;
    }
    // A deleted carousel's stored pictures go only once the service accepted with code 0.
    void carouselPictures() {
        QFETCH(int, answer);
        auto &cos = standin::objectStore(server());
        cos.put(QStringLiteral("mall/1001/s1.png"), "S1");
        const Json widget{{"image_list", Json::array({Json{{"image_id", 1}, {"image_url", "mall/1001/s1.png"}}})}};
        rows("mall_home") = {homeRow(1, 2, 1, widget), homeRow(2, 1)};
        auto page = openPage();
        QTRY_VERIFY_WITH_TIMEOUT(page->header(1), 5000);
        if (answer != 0)
            standin::scriptAnswer(server(), QStringLiteral("PUT"), QStringLiteral("mall/widget/status"), answer,
                                  QStringLiteral("稍后再试"));
        m_dialogs->confirmAnswers << true;
        testenv::wait(page->header(1)->choose(MallHomeDesign::remove));
        if (answer == 0) {
            QTRY_COMPARE(server().requestsTo(QStringLiteral("other/cos/delete")).size(), qsizetype(1));
        } else {
            QVERIFY(roads::settle(server()));
            QCOMPARE(server().requestsTo(QStringLiteral("other/cos/delete")).size(), qsizetype(0));
        }
        QCOMPARE(cos.objects().contains(QStringLiteral("mall/1001/s1.png")), answer != 0);
    }

    void footer_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("hint");
        QTest::newRow("none") << 0 << true;
        QTest::newRow("one") << 1 << true;
        QTest::newRow("two") << 2 << false;
    }
    // Fewer than two elements: the hint; else the shelving link. The add box is always there.
    void footer() {
        QFETCH(int, count);
        QFETCH(bool, hint);
        for (int i = 1; i <= count; ++i)
            rows("mall_home") << homeRow(i, 1);
        auto page = openPage();
        QTRY_VERIFY_WITH_TIMEOUT(!server().requestsTo(QStringLiteral("mall/widget/list")).isEmpty(), 5000);
        QTRY_COMPARE(page->rows.size(), qsizetype(count));
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("homeAddMore")));
        auto *label = page->findChild<QLabel *>(QStringLiteral("homeHint"));
        QCOMPARE(bool(label), hint);
        if (hint)
            QCOMPARE(label->text(), QStringLiteral("你的商城首页太简单，还需增加栏目"));
        else
            QCOMPARE(page->findChild<ExIconButton *>(QStringLiteral("homeShelving"))->params().text,
                     std::optional<QString>(QStringLiteral("商品没有显示？去上架商品...")));
    }

    // The search bar is added at once, reloading the list; a refused add leaves it.
    void addAtOnce() {
        auto page = openPage();
        QTRY_VERIFY_WITH_TIMEOUT(!server().requestsTo(QStringLiteral("mall/widget/list")).isEmpty(), 5000);
        testenv::wait(page->goToViewPage(1));
        QTRY_COMPARE(page->rows.size(), qsizetype(1));
        QCOMPARE(page->rows[0].typeId, std::optional<qint64>(1));
        standin::scriptAnswer(server(), QStringLiteral("POST"), QStringLiteral("mall/shop/add_widget"), -1,
                              QStringLiteral("稍后再试"));
        const qsizetype loads = server().requestsTo(QStringLiteral("mall/widget/list")).size();
        testenv::wait(page->goToViewPage(5));
        QTest::qWait(100); // what must not come has had its time
        QCOMPARE(server().requestsTo(QStringLiteral("mall/widget/list")).size(), loads);
    }

    void share_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("path");
        QTest::newRow("named, with picture") << "小店" << "mall/1001/shop.png" << "小店" << "mall/1001/shop.png";
        QTest::newRow("no name, no picture") << "" << "" << "甲商行在线商城" << "/sys/share/mall_share.jpg";
    }
    // The mini-program share: the shop's name or the firm's, the shop's picture or the default.
    void share() {
        QFETCH(QString, name);
        QFETCH(QString, picture);
        QFETCH(QString, title);
        QFETCH(QString, path);
        rows("mall_shop") = {Json{{"name", name.toStdString()}, {"shop_image", picture.toStdString()}}};
        QString gotTitle, gotPath, gotImage;
        CommonModel::shareHooks.wechatMall = [&](QString t, QString p, std::optional<QString> img) -> QCoro::Task<void> {
            gotTitle = t;
            gotPath = p;
            gotImage = img.value_or(QString());
            co_return;
        };
        auto page = openPage();
        QTRY_VERIFY_WITH_TIMEOUT(page->shop(), 5000);
        testenv::wait(page->shareMiniProgram());
        CommonModel::shareHooks = {};
        QCOMPARE(gotTitle, title);
        QVERIFY2(gotPath.startsWith(QStringLiteral("pages/home/index?firmId=1001&server=")), qPrintable(gotPath));
        QVERIFY(gotPath.endsWith(QStringLiteral("&ownerId=3")));
        QVERIFY2(gotImage.contains(path + QStringLiteral("?imageMogr2/crop/640x640/gravity/center")), qPrintable(gotImage));
    }

    void goodsPage_data() {
        QTest::addColumn<bool>("codeOn");
        QTest::addColumn<bool>("nameOn");
        QTest::newRow("both off") << false << false;
        QTest::newRow("name off") << true << false;
    }
    // Hiding both code and name asks first, cancel being the default, and a no sends nothing;
    // switches the answer left unset show on and go back as null.
    void goodsPage() {
        QFETCH(bool, codeOn);
        QFETCH(bool, nameOn);
        rows("mall_goods_widget") = {Json{{"firm_id", 1001}, {"show_attr", false}, {"show_code", true}}};
        Firm::reset(); // the window opens without a module list to check
        auto opened = Routes::inst().to(new MallGoodsDesignPage());
        QTRY_VERIFY(goodsDesignPage());
        MallGoodsDesignPage *page = goodsDesignPage();
        QTRY_VERIFY_WITH_TIMEOUT(page->record().firmId == 1001, 5000);
        QTRY_VERIFY(page->findChild<ItemSwitch *>(QStringLiteral("showStock")));
        QVERIFY(page->findChild<ItemSwitch *>(QStringLiteral("showStock"))->fswitch()->value());
        // The sketches show the empty picture place, the carousel's with its page dots.
        for (const auto &[sketch, sizes] : {std::pair{QStringLiteral("swiperSketch"), QList<QSize>{{80, 80}, {80, 12}}},
                                            std::pair{QStringLiteral("photoSketch2"), QList<QSize>{{80, 80}}}}) {
            QWidget *box = page->findChild<QWidget *>(sketch);
            QVERIFY2(box, qPrintable(sketch));
            const QList<LoadAssetImage *> pictures = box->findChildren<LoadAssetImage *>();
            QCOMPARE(pictures.size(), sizes.size());
            for (int i = 0; i < sizes.size(); ++i) {
                QVERIFY(!pictures[i]->pixmap().isNull());
                QCOMPARE(pictures[i]->size(), sizes[i]);
            }
        }
        QVERIFY(!page->findChild<ItemSwitch *>(QStringLiteral("showAttr"))->fswitch()->value());
        page->record().showCode = codeOn;
        page->record().showName = nameOn;
        const bool asks = !codeOn && !nameOn;
        if (asks) {
            m_dialogs->confirmAnswers << false;
            testenv::wait(page->save());
            QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认商城所有商品都无法看到编号和名称吗?"));
            QVERIFY(!m_dialogs->confirmRequests.value(0).defOk);
            QCOMPARE(server().requestsTo(QStringLiteral("mall/widget/goods")).size(), qsizetype(1)); // the load
            m_dialogs->confirmAnswers << true;
        }
        m_dialogs->confirmAnswers << true;
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->confirms.last(),
                 QStringLiteral("保存后，商城所有涉及商品的显示都将按此配置进行控制，确认继续吗?"));
        QCOMPARE(m_dialogs->confirms.size(), asks ? 3 : 1);
        QCOMPARE(testenv::wait(std::move(opened)), QVariant(true));
        const Json body = server().requestsTo(QStringLiteral("mall/widget/goods")).last().json();
        QCOMPARE(body, (Json{{"goods_widget",
                              Json{{"firm_id", 1001}, {"show_attr", false}, {"show_comment", nullptr},
                                   {"show_code", codeOn}, {"show_name", nameOn}, {"show_photos", nullptr},
                                   {"show_price", nullptr}, {"show_promote", nullptr}, {"show_stock", nullptr},
                                   {"show_swiper", nullptr}, {"show_description", nullptr}}}}));
    }
    // The stored design fails to load: its switches show on, yet confirming both questions
    // sends nothing and the tips names what did not load.
    void goodsPageFailedLoadSendsNothing() {
        rows("mall_goods_widget") = {Json{{"firm_id", 1001}, {"show_attr", false}, {"show_code", true}}};
        Firm::reset();
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("mall/widget/goods"),
                                .method = QStringLiteral("GET")});
        auto opened = Routes::inst().to(new MallGoodsDesignPage());
        QTRY_VERIFY(goodsDesignPage());
        MallGoodsDesignPage *page = goodsDesignPage();
        QTRY_VERIFY_WITH_TIMEOUT(!page->failedParts().isEmpty(), 5000);
        m_dialogs->confirmAnswers = {true, true};
        testenv::wait(page->save());
        QTest::qWait(50); // a write that must not come has had its time
        for (const standin::Request &r : server().requestsTo(QStringLiteral("mall/widget/goods")))
            QCOMPARE(r.method, QStringLiteral("GET"));
        QCOMPARE(m_dialogs->tips.value(0), QStringLiteral("商品页设计未能加载，请重新加载后再保存"));
        page->cancel();
        testenv::wait(std::move(opened));
    }
};

ERP_WIDGET_TEST_MAIN(TstMallDesignPages)

#include "tst_mall_design_pages.moc"

} // namespace tst_mall_design_pages
