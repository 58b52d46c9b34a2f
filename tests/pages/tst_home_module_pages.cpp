// labels: gui integration
// The often-used module chooser and the module name page on screen: the limit with a module
// flying, quick taps, the save against the stand-in, and custom names kept and signed in again.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "network/session_hooks.h"
#include "pages/home/home_select_module_page.h"
#include "pages/home/module_list_page.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "util/env.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVariantAnimation>
#include <QtTest>

namespace tst_home_module_pages {

using Json = nlohmann::ordered_json;

namespace {
ModuleData chooserModule(qint64 id, const char *type, const char *rawName = nullptr) {
    ModuleData m;
    m.id = id;
    m.rawName = rawName ? QString::fromUtf8(rawName) : QStringLiteral("模块%1").arg(id);
    m.name = m.rawName;
    m.typeName = QString::fromUtf8(type);
    m.icon = QStringLiteral("m%1.png").arg(id);
    m.power = true;
    m.namedRoutes = true;
    return m;
}

QString topDialogText() {
    DialogRoute *top = DialogRoute::top();
    if (!top || top->isClosed())
        return {};
    QStringList texts;
    for (QLabel *l : top->findChildren<QLabel *>())
        texts << l->text();
    return texts.join(QLatin1Char('\n'));
}

void closeModuleDialogs() {
    for (DialogRoute *r : DialogRoute::stack())
        r->pop();
    QTest::qWait(20); // the closed screens are deleted before the next test
}

ExModuleButton *groupTile(HomeSelectModulePage *page, qint64 id) {
    for (ExModuleButton *t : page->groupTiles())
        if (t->module().id.value_or(0) == id)
            return t;
    return nullptr;
}

void tapTile(ExModuleButton *tile) { QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(40, 40)); }
} // namespace

class TstHomeModulePages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;

    QList<ModuleData> firstModules(int count) {
        QList<ModuleData> list;
        for (int i = 1; i <= count; ++i)
            list.append(*Firm::moduleList.find(i));
        return list;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(800, 800));
        ENV::isDesktop = false; // pages are stacked, so the one shown is the navigator's current
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(m_standin->server());
        QVERIFY(m_standin->server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_home.json")));
    }
    void init() {
        Firm::reset();
        Firm::data.firmId = 1001;
        Firm::data.tradeId = 1;
        m_standin->signIn();
        m_standin->server().clearRequests();
        m_standin->server().clearFaults();
        for (int i = 1; i <= 20; ++i)
            Firm::moduleList.insert(i, chooserModule(i, i <= 10 ? "基础资料" : "销售"));
    }
    void cleanup() {
        closeModuleDialogs();
        Toast::dismissAll();
    }
    void cleanupTestCase() { Firm::reset(); }

    void limitCountsTheFlyingModule() {
        HomeSelectModulePage page(firstModules(14));
        page.resize(800, 700);
        page.show();
        QCOMPARE(page.groupTiles().size(), 20);
        QVERIFY(!groupTile(&page, 3)->isActive()); // chosen: greyed in its group
        tapTile(groupTile(&page, 15));
        QVERIFY(page.flyingTile());
        tapTile(groupTile(&page, 16));
        QTRY_VERIFY(topDialogText().contains(QStringLiteral("最多选择15个常用哦")));
        closeModuleDialogs();
        QTRY_COMPARE(page.chooser().chosen().size(), 15);
        QTRY_VERIFY(!page.flyingTile());
        QCOMPARE(page.stripTiles().size(), 15);
        QVERIFY(!groupTile(&page, 15)->isActive());

        // A tap in the strip empties its place at once and frees the module after 100 ms.
        QTest::mouseClick(page.stripTiles().first(), Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(page.stripTiles().size(), 14);
        QCOMPARE(page.chooser().chosen().size(), 15);
        QTRY_COMPARE(page.chooser().chosen().size(), 14);
        QVERIFY(groupTile(&page, 1)->isActive());
    }

    void quickTapsAddBothInOrder() {
        HomeSelectModulePage page({});
        page.show();
        tapTile(groupTile(&page, 12));
        tapTile(groupTile(&page, 4));
        QCOMPARE(page.chooser().chosenIds(), QList<qint64>{12}); // the first flight ended at once
        QTRY_COMPARE(page.chooser().chosenIds(), (QList<qint64>{12, 4}));
        QCOMPARE(page.flight()->duration(), HomeSelectModulePage::kFlightMs);
        QCOMPARE(page.stripTiles().size(), 2);
        QCOMPARE(page.stripTiles().at(1)->module().id, std::optional<qint64>(4));
    }

    void saveClosesWithTrueOrStays() {
        auto *page = new HomeSelectModulePage(firstModules(2));
        auto result = Routes::inst().to(page);
        QTest::qWait(20); // the page is pushed and shown
        tapTile(groupTile(page, 11));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QCOMPARE(testenv::wait(std::move(result)), QVariant(true));
        const auto saves = m_standin->server().requestsTo(QStringLiteral("sys/module/often"));
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves.first().json().dump(), std::string(R"({"module_id_list":[1,2,11]})"));
        QCOMPARE(m_standin->server().requestsTo(QStringLiteral("sys/module/list")).size(), 1);
        QVERIFY(Firm::moduleList.find(101));

        // Refused: the page stays with the choice.
        standin::Fault refuse;
        refuse.kind = standin::Fault::Kind::NegativeCode;
        refuse.path = QStringLiteral("sys/module/often");
        m_standin->server().addFault(refuse);
        auto *again = new HomeSelectModulePage({});
        auto second = Routes::inst().to(again);
        QTest::qWait(20); // the page is pushed and shown
        QTest::mouseClick(again->saveButton(), Qt::LeftButton);
        QTest::qWait(100); // what must not come has had its time
        QVERIFY(!second.isReady());
        QCOMPARE(Routes::navigator()->currentWidget(), again);
        Routes::inst().back();
        QCOMPARE(testenv::wait(std::move(second)), QVariant());
    }

    void customNamesAreKeptAndSignInAgain() {
        Firm::moduleList = ModuleMap();
        Firm::moduleList.insert(101, chooserModule(101, "基础资料", "货品资料"));
        Firm::moduleList.insert(303, chooserModule(303, "往来单位", "客户"));
        Firm::moduleList.insert(102, chooserModule(102, "基础资料", "货品分类"));
        Firm::moduleList.insert(609, chooserModule(609, "系统设置", "模块名称"));
        if (!Language::dataTable().contains(Language::currLan().code))
            Language::dataTable().add(Language::currLan().code, TransMap());
        // A name given before: the dialog starts with it.
        Language::dataTable().table(Language::currLan().code)->insert(QStringLiteral("货品资料"), QStringLiteral("商品资料"));
        int signIns = 0;
        const auto savedHook = sessionHooks().backToLogin;
        sessionHooks().backToLogin = [&signIns] { ++signIns; };

        ModuleListPage page;
        page.show();
        QCOMPARE(page.groupNames(), (QStringList{QStringLiteral("基础资料"), QStringLiteral("往来单位"), QStringLiteral("系统设置")}));
        QStringList rows;
        for (ExIconButton *b : page.moduleButtons())
            rows << b->property("moduleName").toString();
        QCOMPARE(rows, (QStringList{QStringLiteral("货品资料"), QStringLiteral("货品分类"), QStringLiteral("客户"),
                                    QStringLiteral("模块名称")}));

        // Renamed to nothing: shown empty at once, stored, and the sign-in screen on confirm.
        auto rename = page.updateModuleName(QStringLiteral("货品资料"));
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<TextEditor *>());
        QLineEdit *field = DialogRoute::top()->findChild<TextEditor *>()->lineEdit();
        QCOMPARE(field->text(), QStringLiteral("商品资料"));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::mouseClick(DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        testenv::wait(std::move(rename));
        QCOMPARE(page.moduleButtons().first()->findChild<QLabel *>(QStringLiteral("moduleName"))->text().trimmed(), QString());
        auto save = page.save();
        QTRY_VERIFY(topDialogText().contains(QStringLiteral("要重新登录才能完全生效")));
        QTest::mouseClick(DialogRoute::top()->findChild<ConfirmDialog *>()->confirmButton(), Qt::LeftButton);
        testenv::wait(std::move(save));
        QCOMPARE(signIns, 1);
        QCOMPARE(SpUtil::getObject(QStringLiteral("moduleNameTrans"))->dump(), std::string(R"({"货品资料":""})"));

        // Declined: the names are stored all the same and the page stays.
        auto second = page.updateModuleName(QStringLiteral("客户"));
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<TextEditor *>());
        QCOMPARE(DialogRoute::top()->findChild<TextEditor *>()->lineEdit()->text(), QString()); // not renamed yet
        QTest::keyClicks(DialogRoute::top()->findChild<TextEditor *>()->lineEdit(), QStringLiteral("buyer"));
        QTest::mouseClick(DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        testenv::wait(std::move(second));
        auto declined = page.save();
        QTRY_VERIFY(topDialogText().contains(QStringLiteral("要重新登录才能完全生效")));
        QTest::mouseClick(DialogRoute::top()->findChild<ConfirmDialog *>()->cancelButton(), Qt::LeftButton);
        testenv::wait(std::move(declined));
        QCOMPARE(signIns, 1);
        const Json stored = *SpUtil::getObject(QStringLiteral("moduleNameTrans"));
        QCOMPARE(stored.value("客户", std::string()), std::string("buyer"));
        QVERIFY(stored.contains("货品资料"));

        const auto table = Language::dataTable().table(Language::currLan().code);
        for (const char *name : {"货品资料", "客户"}) {
            Language::moduleCustomNameMap().remove(QString::fromUtf8(name));
            table->remove(QString::fromUtf8(name));
        }
        sessionHooks().backToLogin = savedHook;
    }
};

ERP_WIDGET_TEST_MAIN(TstHomeModulePages)

#include "tst_home_module_pages.moc"

} // namespace tst_home_module_pages
