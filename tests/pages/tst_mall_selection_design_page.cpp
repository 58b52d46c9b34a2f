// labels: gui integration
// The category page design offscreen against the stand-in: a stored style outside the two
// buttons, the entry menu's actions, the question before saving no entries and the save; the
// link picker opening the class picker in single choice with the picture's link.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "pages/mall/mall_selection_design_page.h"
#include "pages/mall/view/selection_class_page.h"
#include "pages/mall/view/view_image_select.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "standin_mall_routes.h"
#include "test_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace tst_mall_selection_design_page {

using Json = nlohmann::ordered_json;
using standin::Fault;

class TstMallSelectionDesignPage : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &designs() { return server().store().collection(QStringLiteral("mall_selection")).rows; }
    template <class P> P *page() {
        const QList<DialogRoute *> stack = DialogRoute::stack();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if (auto *p = (*it)->findChild<P *>())
                return p;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMallRoutes(server());
        standin::installCatalogueRoutes(server());
        m_standin->signIn();
    }
    void cleanupTestCase() {
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        designs() = {Json{{"style", 2},
                          {"ls", Json::array({Json{{"list_id", 3}, {"list_name", "上衣"}, {"list_type", 0}},
                                              Json{{"list_id", 5}, {"list_name", "女装"}, {"list_type", 1}}})}}};
        server().store().collection(QStringLiteral("goods_class")).rows = {
            Json{{"id", 1}, {"name", "服装"}, {"par_id", 0}}, Json{{"id", 11}, {"name", "上衣"}, {"par_id", 1}},
            Json{{"id", 111}, {"name", "衬衫"}, {"par_id", 11}}};
        server().store().collection(QStringLiteral("sys_goods_class")).rows = {
            Json{{"id", 5}, {"name", "女装"}, {"tips", "服饰"}}};
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
        m_dialogs.reset();
    }

    // A stored style 2 keeps its explanation with neither button on; the menu moves, renames
    // and deletes entries; no entries ask first, and the save closes without a result.
    void editAndSave() {
        auto opened = Routes::inst().to(new MallSelectionDesignPage());
        QTRY_VERIFY(page<MallSelectionDesignPage>());
        MallSelectionDesignPage *p = page<MallSelectionDesignPage>();
        QTRY_COMPARE(p->selection().ls.size(), qsizetype(2));
        QTRY_VERIFY(p->findChild<QLabel *>(QStringLiteral("styleText")));
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("styleText"))->text(),
                 QStringLiteral("商品分类显示在顶部，左右滑动切换，商品列表为1列大图展示"));
        QVERIFY(!p->findChild<QPushButton *>(QStringLiteral("style0"))->isChecked());
        QVERIFY(!p->findChild<QPushButton *>(QStringLiteral("style1"))->isChecked());
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("chosenCount"))->text(), QStringLiteral("已选分类2个"));
        testenv::wait(p->entryAction(1, 0));
        QCOMPARE(p->selection().ls.value(0).listName, std::optional<QString>(QStringLiteral("女装")));
        m_dialogs->inputAnswers << QStringLiteral("精品女装");
        testenv::wait(p->entryAction(0, 2));
        QCOMPARE(p->selection().ls.value(0).listName, std::optional<QString>(QStringLiteral("精品女装")));
        testenv::wait(p->entryAction(0, 1));
        testenv::wait(p->entryAction(0, 1));
        QVERIFY(p->selection().ls.isEmpty());
        m_dialogs->confirmAnswers << false;
        testenv::wait(p->save());
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("没有选择任何分类，确认保存吗？"));
        QCOMPARE(server().requestsTo(QStringLiteral("mall/selection/info")).size(), qsizetype(1)); // the load
        m_dialogs->confirmAnswers << true;
        testenv::wait(p->save());
        QCOMPARE(testenv::wait(std::move(opened)), QVariant());
        const standin::Request sent = server().requestsTo(QStringLiteral("mall/selection/info")).last();
        QCOMPARE(sent.method, QStringLiteral("POST"));
        QCOMPARE(sent.json(), (Json{{"style", 2}, {"list", Json::array()}}));
    }

    // The stored categories fail to load: no question about an empty list the user never
    // chose, and no save.
    void failedLoadSendsNothing() {
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("mall/selection/info"),
                                .method = QStringLiteral("GET")});
        auto opened = Routes::inst().to(new MallSelectionDesignPage());
        QTRY_VERIFY(page<MallSelectionDesignPage>());
        MallSelectionDesignPage *p = page<MallSelectionDesignPage>();
        QTRY_VERIFY_WITH_TIMEOUT(!p->failedParts().isEmpty(), 5000);
        m_dialogs->confirmAnswers = {true};
        testenv::wait(p->save());
        QTest::qWait(50); // what must not come has had its time
        QVERIFY(m_dialogs->confirms.isEmpty());
        QCOMPARE(server().requestsTo(QStringLiteral("mall/selection/info")).size(), qsizetype(1)); // the load
        QCOMPARE(m_dialogs->tips.value(0), QStringLiteral("分类页设计未能加载，请重新加载后再保存"));
        p->cancel();
        testenv::wait(std::move(opened));
    }

    // The design's entries come to the picker chosen; "清空" asks (untranslated) and empties
    // them; the answer replaces the design's entries.
    void pickerFromDesign() {
        auto opened = Routes::inst().to(new MallSelectionDesignPage());
        QTRY_VERIFY(page<MallSelectionDesignPage>());
        MallSelectionDesignPage *p = page<MallSelectionDesignPage>();
        QTRY_COMPARE(p->selection().ls.size(), qsizetype(2));
        auto adding = p->addClasses();
        QTRY_VERIFY(page<SelectionClassPage>());
        SelectionClassPage *picker = page<SelectionClassPage>();
        QVERIFY(picker->tree().multi());
        QCOMPARE(picker->tree().chosen().size(), qsizetype(2));
        QTRY_COMPARE(picker->tree().rows().size(), qsizetype(1));
        m_dialogs->confirmAnswers << true;
        testenv::wait(picker->clearAll());
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认清除当前所有选择的分类?"));
        QVERIFY(picker->tree().chosen().isEmpty());
        testenv::wait(picker->checkRow(0));
        testenv::wait(picker->save());
        testenv::wait(std::move(adding));
        QCOMPARE(p->selection().ls.size(), qsizetype(1));
        QCOMPARE(p->selection().ls.value(0).listName, std::optional<QString>(QStringLiteral("服装")));
    }

    // A picture without a link opens the class picker on its first tab, in single choice,
    // with an empty link as its selection; its save answers the chosen entry.
    void linkPickerOpensClassPicker() {
        QList<ImgData> images(1);
        ViewImageSelect select(&images, nullptr, nullptr);
        auto choosing = select.chooseTarget(0);
        QTRY_VERIFY(page<SelectionClassPage>());
        SelectionClassPage *picker = page<SelectionClassPage>();
        QCOMPARE(picker->tree().kind(), 0);
        QVERIFY(!picker->tree().multi());
        QCOMPARE(picker->tree().chosen().size(), qsizetype(1));
        QCOMPARE(picker->tree().chosen().value(0).id, qint64(0));
        QTRY_VERIFY(!picker->tree().rows().isEmpty());
        const SelectionClassItem first = picker->tree().rows().value(0);
        testenv::wait(picker->checkRow(0));
        testenv::wait(picker->save());
        testenv::wait(std::move(choosing));
        QCOMPARE(images[0].linkName, first.name);
        QCOMPARE(images[0].linkId, std::optional<Json>(Json(first.id)));
        QCOMPARE(images[0].linkType, std::optional<qint64>(0));
    }
};

ERP_WIDGET_TEST_MAIN(TstMallSelectionDesignPage)

#include "tst_mall_selection_design_page.moc"

} // namespace tst_mall_selection_design_page
