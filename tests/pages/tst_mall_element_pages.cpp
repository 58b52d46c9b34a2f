// labels: gui integration
// The button and carousel editors offscreen against the stand-in: the preview hint, the
// limits and the link question before anything is sent, the ratio boxes, the picture rows
// with their targets, the whole-carousel delete and a save that closes with true.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "network/session_hooks.h"
#include "pages/mall/view/button_view_page.h"
#include "pages/mall/view/swiper_view_page.h"
#include "pages/mall/view/view_image_select.h"
#include "pages/mall/widgets/mall_swiper_widget.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_mall_routes.h"
#include "standin_object_store.h"
#include "standin_query.h"
#include "test_env.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/common_widget/slider_bar.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_fixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_mall_element_pages {

using Json = nlohmann::ordered_json;

ImgData linked(int i, std::optional<qint64> linkId) {
    ImgData d;
    d.source = ImgSource::net;
    d.path = QStringLiteral("mall/1001/b%1.png").arg(i);
    d.fileKey = *d.path;
    if (linkId)
        d.linkId = Json(*linkId);
    d.linkType = 0;
    return d;
}

class TstMallElementPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    template <class P> P *page() {
        for (DialogRoute *r : DialogRoute::stack())
            if (auto *p = r->findChild<P *>())
                return p;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMallRoutes(server());
        standin::objectStore(server());
        m_standin->signIn();
        sessionHooks().firmId = [] { return std::optional<qint64>(1001); };
    }
    void cleanupTestCase() {
        sessionHooks().firmId = [] { return std::optional<qint64>(); };
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        server().store().collection(QStringLiteral("mall_button")).rows = {Json{{"id", 6}}};
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
        m_dialogs.reset();
    }

    void buttonLimits_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("toast");
        QTest::newRow("none") << 0 << "请至少添加一个按钮";
        QTest::newRow("twenty-one") << 21 << "按钮太多，无法保存";
    }
    // Without pictures the preview is a hint; a count out of bounds is told and sends nothing.
    void buttonLimits() {
        QFETCH(int, count);
        QFETCH(QString, toast);
        MallButtonEntity record;
        for (int i = 0; i < count; ++i)
            record.imageList << MallButtonImageList{QStringLiteral("mall/1001/b%1.png").arg(i), 0, 1, 1, QString()};
        auto opened = Routes::inst().to(new ButtonViewPage(&record, std::nullopt));
        QTRY_VERIFY(page<ButtonViewPage>());
        ButtonViewPage *p = page<ButtonViewPage>();
        QTRY_VERIFY(p->findChild<QWidget *>(QStringLiteral("preview")));
        if (count == 0)
            QVERIFY(p->findChild<QLabel *>(QStringLiteral("previewHint")));
        else
            QVERIFY(p->findChild<MallButtonWidget *>());
        testenv::wait(p->save());
        QVERIFY(m_dialogs->toasts.contains(toast));
        QCOMPARE(server().requestsTo(QStringLiteral("mall/button")).size(), qsizetype(0));
        QVERIFY(page<ButtonViewPage>());
    }

    // Twenty buttons save; the question names the first one without a target and a refusal
    // sends nothing; after confirming, the element is sent and the page closes with true.
    void buttonLinkQuestion() {
        MallButtonEntity record;
        auto opened = Routes::inst().to(new ButtonViewPage(&record, std::nullopt));
        QTRY_VERIFY(page<ButtonViewPage>());
        ButtonViewPage *p = page<ButtonViewPage>();
        for (int i = 0; i < 20; ++i)
            p->images() << linked(i, (i == 1 || i == 3) ? std::nullopt : std::optional<qint64>(i + 100));
        m_dialogs->confirmAnswers << false;
        testenv::wait(p->save());
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("第【2】个按钮没有选择跳转内容，确认继续保存吗"));
        QCOMPARE(server().requestsTo(QStringLiteral("mall/button")).size(), qsizetype(0));
        m_dialogs->confirmAnswers << true;
        testenv::wait(p->save());
        QCOMPARE(testenv::wait(std::move(opened)), QVariant(true));
        const Json body = server().requestsTo(QStringLiteral("mall/button")).last().json();
        QCOMPARE(server().requestsTo(QStringLiteral("mall/button")).last().method, QStringLiteral("POST"));
        QCOMPARE(body["button"]["image_list"].size(), size_t(20));
        QVERIFY(body["button"]["image_list"][1]["link_id"].is_null());
        QVERIFY(body["button"]["image_list"][3]["link_id"].is_null());
        QCOMPARE(body["button"]["image_list"][2]["link_id"], Json(102));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("保存成功！")));
    }

    // The sliders' ranges and steps; each move goes into the record and the preview at once.
    void buttonSliders() {
        MallButtonEntity record;
        record.columnCount = 3;
        record.imageList << MallButtonImageList{QStringLiteral("mall/1001/b0.png"), 0, 1, 1, QString()};
        auto opened = Routes::inst().to(new ButtonViewPage(&record, std::nullopt));
        QTRY_VERIFY(page<ButtonViewPage>());
        ButtonViewPage *p = page<ButtonViewPage>();
        QTRY_VERIFY(p->findChild<SliderBar *>(QStringLiteral("ratio")));
        StepSlider *ratio = p->findChild<SliderBar *>(QStringLiteral("ratio"))->slider();
        QCOMPARE(ratio->divisions(), 24); // 0.2 to 5 by 0.2
        StepSlider *cols = p->findChild<SliderBar *>(QStringLiteral("columnCount"))->slider();
        QCOMPARE(cols->divisions(), 7); // 1 to 8
        QCOMPARE(p->findChild<SliderBar *>(QStringLiteral("corner"))->slider()->divisions(), 100);
        QCOMPARE(p->findChild<SliderBar *>(QStringLiteral("gap"))->slider()->divisions(), 50);
        p->findChild<SliderBar *>(QStringLiteral("columnCount"))->sliderChanged(5);
        QCOMPARE(record.columnCount, qint64(5));
        p->findChild<SliderBar *>(QStringLiteral("ratio"))->sliderChanged(1.4);
        QCOMPARE(record.ratio, 1.4);
        QTRY_VERIFY(p->findChild<MallButtonWidget *>());
        p->setStyle(1);
        QCOMPARE(record.style, qint64(1));
        QTRY_VERIFY(p->findChild<QPushButton *>(QStringLiteral("style1")));
        QVERIFY(p->findChild<QPushButton *>(QStringLiteral("style1"))->isChecked());
    }

    // A ratio of no box shows "1:1" and is kept by a save that leaves the boxes alone; a new
    // carousel offers no whole delete, and seven pictures are refused.
    void swiperRatioAndLimits() {
        MallSwiperEntity record;
        record.ratio = 0.6;
        record.style = 0;
        for (int i = 0; i < 7; ++i)
            record.imageList << MallSwiperImageList{std::nullopt, QStringLiteral("mall/1001/s%1.png").arg(i), 1, 0,
                                                    QStringLiteral("类")};
        auto opened = Routes::inst().to(new SwiperViewPage(&record, std::nullopt));
        QTRY_VERIFY(page<SwiperViewPage>());
        SwiperViewPage *p = page<SwiperViewPage>();
        QTRY_VERIFY(p->findChild<CheckBoxList *>(QStringLiteral("ratioBoxes")));
        QCOMPARE(p->findChild<CheckBoxList *>(QStringLiteral("ratioBoxes"))->selection(), QList<int>{3});
        QVERIFY(!p->findChild<QPushButton *>(QStringLiteral("deleteWhole")));
        QCOMPARE(p->findChild<ViewImageSelect *>()->findChildren<ClickItem *>(QStringLiteral("linkTarget")).size(), 7);
        testenv::wait(p->save());
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("轮播图图片最多不超过6张")));
        QCOMPARE(server().requestsTo(QStringLiteral("mall/swiper")).size(), qsizetype(0));
        p->images().removeLast();
        testenv::wait(p->save());
        QCOMPARE(testenv::wait(std::move(opened)), QVariant(true));
        const Json body = server().requestsTo(QStringLiteral("mall/swiper")).last().json();
        QCOMPARE(body["id"], Json(0));
        QCOMPARE(body["status"], Json(1));
        QCOMPARE(body["swiper"]["ratio"], Json(0.6));
        QCOMPARE(record.imageList.size(), qsizetype(6));
    }

    // The whole delete asks first; answered 2, the page stays and no picture is deleted.
    void swiperWholeDelete() {
        MallSwiperEntity record;
        record.id = 9;
        record.ratio = 0.5;
        record.imageList << MallSwiperImageList{100, QStringLiteral("mall/1001/s0.png"), 1, 0, QString()};
        MallHomeData home;
        home.id = 5;
        home.status = 1;
        auto opened = Routes::inst().to(new SwiperViewPage(&record, home));
        QTRY_VERIFY(page<SwiperViewPage>());
        SwiperViewPage *p = page<SwiperViewPage>();
        QTRY_VERIFY(p->findChild<QPushButton *>(QStringLiteral("deleteWhole")));
        QCOMPARE(p->findChild<CheckBoxList *>(QStringLiteral("ratioBoxes"))->selection(), QList<int>{1});
        standin::scriptAnswer(server(), QStringLiteral("PUT"), QStringLiteral("mall/widget/status"), 2,
                              QStringLiteral("稍后"));
        m_dialogs->confirmAnswers << true;
        testenv::wait(p->deleteWhole());
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认删除当前轮播图？"));
        QTest::qWait(100); // a close or a delete that must not come: a fixed wait is the check
        QVERIFY(page<SwiperViewPage>());
        QCOMPARE(server().requestsTo(QStringLiteral("other/cos/delete")).size(), qsizetype(0));
        m_dialogs->confirmAnswers << true;
        testenv::wait(p->deleteWhole());
        QCOMPARE(testenv::wait(std::move(opened)), QVariant(true));
        QTRY_COMPARE(server().requestsTo(QStringLiteral("other/cos/delete")).size(), qsizetype(1));
    }

    void goodsRows_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("text");
        QTest::newRow("no search") << "" << "690" << "A01红衬衫，条码：690";
        QTest::newRow("no barcode") << "" << "" << "A01红衬衫，";
        QTest::newRow("search marks every text") << "a0" << "A0690" << "┋A0┋1，红衬衫，条码：┋A0┋690";
        QTest::newRow("search in the name") << "衬" << "" << "A01，红┋衬┋衫，";
    }
    // The goods chooser's rows: a "，" after the code only while searching.
    void goodsRows() {
        QFETCH(QString, search);
        QFETCH(QString, barcode);
        QFETCH(QString, text);
        const Json goods{{"code", "A01"}, {"name", "红衬衫"}, {"barcode", barcode.toStdString()}};
        QCOMPARE(ViewImageSelect::goodsRowText(goods, search), text);
    }

    // A coupon target only tells that it is not supported; a kind change keeps the target.
    void linkKinds() {
        QList<ImgData> images{linked(0, 55)};
        images[0].linkName = QStringLiteral("货品A");
        images[0].linkType = CategoryType::kGoods;
        ViewImageSelect select(&images, nullptr, nullptr);
        select.setKind(0, 0);
        QCOMPARE(images[0].linkType, std::optional<qint64>(0));
        QCOMPARE(images[0].linkName, QStringLiteral("货品A"));
        QCOMPARE(images[0].linkId, std::optional<Json>(Json(55)));
        select.setKind(0, CategoryType::kCoupon);
        testenv::wait(select.chooseTarget(0));
        QCOMPARE(m_dialogs->tips.value(0), QStringLiteral("暂不支持优惠券的跳转功能"));
        QCOMPARE(images[0].linkName, QStringLiteral("货品A"));
        // A removed row reports the stored picture it held.
        QList<ImgData> removed;
        ViewImageSelect withCallback(&images, [&removed](const ImgData &d) { removed << d; }, nullptr);
        withCallback.removeRow(0);
        QCOMPARE(images.size(), qsizetype(0));
        QCOMPARE(removed.value(0).fileKey, QStringLiteral("mall/1001/b0.png"));
    }
    void closedDuringSave_data() {
        QTest::addColumn<bool>("button");
        QTest::addColumn<QString>("stalled");
        QTest::newRow("button, picture upload") << true << "other/cos/sign_list";
        QTest::newRow("carousel, record save") << false << "mall/swiper";
    }
    // The editor's window closed while its save runs: the save ends without touching the
    // freed page (ASan watches), and nothing of it is written back afterwards.
    void closedDuringSave() {
        QFETCH(bool, button);
        QFETCH(QString, stalled);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("new.png"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("NEW");
        f.close();
        ImgData picture = linked(0, 101);
        picture.source = ImgSource::file;
        picture.path = file;
        picture.fileKey.clear();
        picture.exName = QStringLiteral("png");
        server().addFault(standin::Fault{.kind = standin::Fault::Kind::Stall, .path = stalled, .delayMs = 300});
        MallButtonEntity buttons;
        MallSwiperEntity swiper;
        swiper.ratio = 0.5;
        QCoro::Task<QVariant> opened = button ? Routes::inst().to(new ButtonViewPage(&buttons, std::nullopt))
                                              : Routes::inst().to(new SwiperViewPage(&swiper, std::nullopt));
        InfoPageState *editor = nullptr;
        if (button) {
            QTRY_VERIFY(page<ButtonViewPage>());
            page<ButtonViewPage>()->images() << picture;
            editor = page<ButtonViewPage>();
        } else {
            QTRY_VERIFY(page<SwiperViewPage>());
            page<SwiperViewPage>()->images() << picture;
            editor = page<SwiperViewPage>();
        }
        QPointer<InfoPageState> alive(editor);
        auto saving = editor->save();
        QTRY_VERIFY(!server().requestsTo(stalled).isEmpty());
        // The window's close.
        DialogRoute::top()->pop();
        QTRY_VERIFY(!alive);
        testenv::wait(std::move(saving));
        QTest::qWait(400); // the stalled answer arrives after the close
        testenv::wait(std::move(opened));
        // The closed editor's records are as they were.
        QVERIFY(buttons.imageList.isEmpty());
        QVERIFY(swiper.imageList.isEmpty());
    }

    // Without this sign-in's module list the goods list is refused at once: the toast says so,
    // and the title the selector took over goes with it, freed once.
    void goodsTargetRefused() {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        Firm::signIn(record);
        const auto restore = qScopeGuard([] { Firm::reset(); });
        server().addFault(standin::Fault{.kind = standin::Fault::Kind::NegativeCode,
                                         .path = QStringLiteral("sys/module/list"), .times = -1});
        testenv::wait(Firm::loadModuleList());
        server().clearFaults();
        QVERIFY(!Firm::moduleListLoaded());
        QList<ImgData> images{linked(0, std::nullopt)};
        ViewImageSelect select(&images, nullptr, nullptr);
        select.setKind(0, CategoryType::kGoods);
        testenv::wait(select.chooseTarget(0));
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("你没有权限进入此模块！")));
        QTest::qWait(20); // what must not come has had its time
        QVERIFY(!images[0].linkId);
    }
};

ERP_WIDGET_TEST_MAIN(TstMallElementPages)

#include "tst_mall_element_pages.moc"

} // namespace tst_mall_element_pages
