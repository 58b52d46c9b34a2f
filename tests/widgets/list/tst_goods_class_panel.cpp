// labels: gui integration
// The three-column goods class panel and its sheet, against the stand-in's class paths.
#include "widget_test_main.h"
#include "model/goods/goods_class_model.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "ui/util/toast_widget.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/class_sheet.h"
#include "widgets/list/context_menu.h"
#include "widgets/list/goods_class_panel.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_goods_class_panel {

namespace {
using standin::Json;
using Entry = GoodsClassPanel::Entry;

QString toastText() { return ToastWidget::current() && ToastWidget::current()->isVisible() ? ToastWidget::current()->text() : QString(); }
DialogRoute *topRoute() {
    DialogRoute *r = DialogRoute::top();
    return r && !r->isClosed() ? r : nullptr;
}
QLineEdit *inputField() {
    DialogRoute *r = topRoute();
    auto *ed = r ? r->findChild<TextEditor *>(QStringLiteral("inputField")) : nullptr;
    return ed ? ed->lineEdit() : nullptr;
}
bool pressInTop(const QString &name) {
    DialogRoute *r = topRoute();
    auto *b = r ? r->findChild<ExIconButton *>(name) : nullptr;
    if (!b)
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}
QString tipsText() {
    DialogRoute *r = topRoute();
    auto *content = r ? r->findChild<QLabel *>(QStringLiteral("content")) : nullptr;
    return content ? content->text() : QString();
}
void typeAndOk(const QString &text) {
    QTRY_VERIFY(inputField());
    inputField()->clear();
    inputField()->insert(text);
    QVERIFY(pressInTop(QStringLiteral("okButton")));
}
void closeRoutes() {
    for (DialogRoute *r : DialogRoute::stack())
        r->pop();
    QTest::qWait(10); // the closed routes are deleted before the next test
}

// The names of a column as listed.
QString names(const QList<Entry> &column) {
    QStringList out;
    for (const Entry &e : column)
        out << e->name;
    return out.join(QLatin1Char(','));
}
// The shown rows of a column.
QList<QWidget *> rows(GoodsClassPanel *panel, int level) {
    QList<QWidget *> out;
    for (QWidget *w : panel->findChildren<QWidget *>(QStringLiteral("classEntry")))
        if (w->isVisibleTo(panel) && w->property("level").toInt() == level)
            out.append(w);
    return out;
}
QWidget *row(GoodsClassPanel *panel, int level, qint64 id) {
    for (QWidget *w : rows(panel, level))
        if (w->property("classId").toLongLong() == id)
            return w;
    return nullptr;
}
void tap(GoodsClassPanel *panel, int level, qint64 id) {
    QWidget *w = row(panel, level, id);
    QVERIFY2(w, qPrintable(QStringLiteral("%1 in column %2").arg(id).arg(level)));
    QTest::mouseClick(w, Qt::LeftButton);
}
QList<int> addButtons(GoodsClassPanel *panel) {
    QList<int> levels;
    for (auto *b : panel->findChildren<ExIconButton *>(QStringLiteral("addClassButton")))
        if (!b->isHidden())
            levels << b->property("level").toInt();
    std::sort(levels.begin(), levels.end());
    return levels;
}
Entry entryOf(GoodsClassPanel *panel, qint64 id) {
    for (const Entry &e : panel->classList())
        if (e->id == id)
            return e;
    return nullptr;
}
GoodsClassData classRecord(qint64 id, qint64 parId, const QString &name) {
    GoodsClassData c;
    c.id = id;
    c.parId = parId;
    c.name = name;
    return c;
}
} // namespace

class TstGoodsClassPanel : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<QWidget> m_host;
    standin::Server &server() { return m_standin->server(); }

    void seed(bool any = true) {
        server().store().collection(QStringLiteral("goods_class")).rows.clear();
        if (!any)
            return;
        server().store().seed(QStringLiteral("goods_class"),
                              {Json{{"id", 1}, {"name", "食品"}, {"par_id", 0}},
                               Json{{"id", 2}, {"name", "饮料"}, {"par_id", 1}},
                               Json{{"id", 3}, {"name", "果汁"}, {"par_id", 2}},
                               Json{{"id", 4}, {"name", "零食"}, {"par_id", 1}},
                               Json{{"id", 5}, {"name", "日用"}, {"par_id", 0}},
                               Json{{"id", 6}, {"name", "杂项"}}});
    }

    GoodsClassPanel *panel(bool editable, QList<qint64> *changed = nullptr, QList<qint64> *selected = nullptr,
                           std::optional<GoodsClassData> given = std::nullopt) {
        GoodsClassPanel::Params p;
        p.style = ClassSheetStyle{editable, editable};
        p.goodsClass = given;
        p.onChanged = [changed](const GoodsClassData &c) {
            if (changed)
                changed->append(c.id.value_or(-1));
        };
        if (selected)
            p.onSelected = [selected](const GoodsClassData &c) { selected->append(c.id.value_or(-1)); };
        auto *w = new GoodsClassPanel(p, m_host.get());
        w->resize(600, 450);
        w->show();
        [&] { QTRY_VERIFY(w->loaded()); }();
        return w;
    }

    // Opens the sheet and waits for its panel.
    GoodsClassPanel *sheetPanel() {
        GoodsClassPanel *found = nullptr;
        [&] {
            QTRY_VERIFY(topRoute() && (found = topRoute()->findChild<GoodsClassPanel *>()) && found->loaded());
        }();
        return found;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCatalogueRoutes(server());
        m_standin->signIn();
    }
    void init() {
        Toast::dismissAll();
        server().clearRequests();
        seed();
        m_host = std::make_unique<QWidget>();
        m_host->resize(700, 500);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    }
    void cleanup() {
        closeRoutes();
        m_host.reset();
    }
    void cleanupTestCase() {
        closeRoutes();
        m_standin.reset();
        m_frame.reset();
    }

    // ---- loading and tapping

    void columnsFromTheFlatList() {
        QList<qint64> changed;
        auto *p = panel(true, &changed);
        // A class without "par_id" counts as a top class here.
        QCOMPARE(names(p->sheetList(0)), QStringLiteral("食品,日用,杂项"));
        QVERIFY(p->sheetList(1).isEmpty() && p->sheetList(2).isEmpty());
        QCOMPARE(rows(p, 0).size(), 3);
        QCOMPARE(row(p, 0, 1)->property("mark").toInt(), 0xE70C); // has children
        QCOMPARE(row(p, 0, 5)->property("mark").toInt(), 0);
        // Management mode: no add button before the first tap.
        QVERIFY(addButtons(p).isEmpty());

        tap(p, 0, 1);
        QCOMPARE(names(p->sheetList(1)), QStringLiteral("饮料,零食"));
        QCOMPARE(addButtons(p), (QList<int>{0, 1}));
        QCOMPARE(row(p, 0, 1)->property("mark").toInt(), 0xE61A);
        tap(p, 1, 2);
        QCOMPARE(names(p->sheetList(2)), QStringLiteral("果汁"));
        QCOMPARE(addButtons(p), (QList<int>{0, 1, 2}));
        // Back at level 0: column 2 empties.
        tap(p, 0, 5);
        QVERIFY(p->sheetList(1).isEmpty());
        QVERIFY(p->sheetList(2).isEmpty());
        QCOMPARE(changed, (QList<qint64>{1, 2, 5}));
        QVERIFY(!entryOf(p, 1)->isSelected);
        QVERIFY(entryOf(p, 2)->isSelected); // other columns keep their marks
    }

    void finalChoices_data() {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QList<int>>("path"); // level 0 id, level 1 id, ...
        QTest::addColumn<QList<qint64>>("selected");
        QTest::newRow("pick: all") << false << QList<int>{0} << QList<qint64>{0};
        QTest::newRow("pick: leaf top class") << false << QList<int>{5} << QList<qint64>{5};
        QTest::newRow("pick: class with children") << false << QList<int>{1} << QList<qint64>{};
        QTest::newRow("pick: third level") << false << QList<int>{1, 2, 3} << QList<qint64>{3};
        QTest::newRow("manage: leaf top class") << true << QList<int>{5} << QList<qint64>{};
        QTest::newRow("manage: leaf second level") << true << QList<int>{1, 4} << QList<qint64>{};
        QTest::newRow("manage: third level") << true << QList<int>{1, 2, 3} << QList<qint64>{3};
    }
    void finalChoices() {
        QFETCH(bool, editable);
        QFETCH(QList<int>, path);
        QFETCH(QList<qint64>, selected);
        QList<qint64> chosen;
        auto *p = panel(editable, nullptr, &chosen);
        if (!editable)
            QCOMPARE(p->sheetList(0).first()->name, QStringLiteral("全部"));
        for (int level = 0; level < path.size(); ++level)
            tap(p, level, path[level]);
        QCOMPARE(chosen, selected);
    }

    void pickAllFillsTheTopClasses() {
        QList<qint64> chosen;
        auto *p = panel(false, nullptr, &chosen);
        tap(p, 0, 0);
        QCOMPARE(names(p->sheetList(1)), QStringLiteral("食品,日用,杂项"));
        QCOMPARE(chosen, QList<qint64>{0});
        QVERIFY(addButtons(p).isEmpty());
    }

    void entryMenu() {
        auto *p = panel(false);
        // Also in pick mode; "全部" is no class of the service and has none.
        QTest::mouseClick(row(p, 0, 1), Qt::RightButton);
        QStringList names;
        for (auto *menu : m_host->findChildren<ContextMenuWidget *>())
            if (!ModalRoute::of(menu)->isPopped())
                for (QWidget *e : menu->entries())
                    names << e->objectName();
        QCOMPARE(names, (QStringList{QStringLiteral("editClass"), QStringLiteral("deleteClass"), QStringLiteral("topClass")}));
        for (auto *menu : m_host->findChildren<ContextMenuWidget *>())
            ModalRoute::of(menu)->pop();
        QTest::qWait(10); // the closed menu is deleted before the next press
        QTest::mouseClick(row(p, 0, 0), Qt::RightButton);
        int open = 0;
        for (auto *menu : m_host->findChildren<ContextMenuWidget *>())
            open += !ModalRoute::of(menu)->isPopped();
        QCOMPARE(open, 0);
    }

    // ---- the sheet

    void sheetPickAll() {
        auto task = showClassSheet(m_host.get(), std::nullopt, ClassSheetStyle{false, false});
        GoodsClassPanel *p = sheetPanel();
        QVERIFY(!topRoute()->findChild<QLabel *>(QStringLiteral("classSheetHint")));
        tap(p, 0, 0);
        const std::optional<GoodsClassData> result = testenv::wait(std::move(task));
        QVERIFY(result);
        QCOMPARE(result->id, std::optional<qint64>(0));
        QCOMPARE(result->name, QStringLiteral("全部"));
    }

    void sheetPickAllWithoutClasses() {
        seed(false);
        auto task = showClassSheet(m_host.get(), std::nullopt, ClassSheetStyle{false, false});
        GoodsClassPanel *p = sheetPanel();
        QCOMPARE(rows(p, 0).size(), 1);
        tap(p, 0, 0);
        const std::optional<GoodsClassData> result = testenv::wait(std::move(task));
        QVERIFY(result && result->id == 0);
        QVERIFY(!topRoute());
    }

    void sheetManageConfirmAndGiveUp() {
        auto task = showClassSheet(m_host.get(), std::nullopt, ClassSheetStyle{true, true});
        GoodsClassPanel *p = sheetPanel();
        QVERIFY(topRoute()->findChild<QLabel *>(QStringLiteral("classSheetHint")));
        // Nothing chosen yet: "确定" stays.
        QVERIFY(pressInTop(QStringLiteral("okButton")));
        QCOMPARE(toastText(), QStringLiteral("请先选择分类！"));
        QVERIFY(!task.isReady());
        tap(p, 0, 5); // no children: management mode does not close
        QVERIFY(!task.isReady());
        QVERIFY(pressInTop(QStringLiteral("okButton")));
        std::optional<GoodsClassData> result = testenv::wait(std::move(task));
        QVERIFY(result && result->id == 5);

        auto again = showClassSheet(m_host.get(), classRecord(5, 0, QStringLiteral("日用")), ClassSheetStyle{true, true});
        sheetPanel();
        QVERIFY(pressInTop(QStringLiteral("giveUpButton")));
        QCOMPARE(testenv::wait(std::move(again)), std::nullopt);
    }

    void sheetWithThirdLevelClass() {
        const GoodsClassData juice = classRecord(3, 2, QStringLiteral("果汁"));
        auto task = showClassSheet(m_host.get(), juice, ClassSheetStyle{true, true});
        GoodsClassPanel *p = sheetPanel();
        // The path shows only as marks: the top ancestor orange with its arrow.
        QVERIFY(entryOf(p, 1)->isSelected && entryOf(p, 2)->isSelected && entryOf(p, 3)->isSelected);
        QVERIFY(!entryOf(p, 5)->isSelected);
        QCOMPARE(row(p, 0, 1)->property("mark").toInt(), 0xE70C);
        QVERIFY(p->sheetList(1).isEmpty() && p->sheetList(2).isEmpty());
        QVERIFY(!p->currLevel());
        QVERIFY(pressInTop(QStringLiteral("okButton")));
        const std::optional<GoodsClassData> result = testenv::wait(std::move(task));
        QVERIFY(result && result->id == 3);
        QCOMPARE(result->name, QStringLiteral("果汁"));
    }

    // ---- adding, renaming, deleting, pinning

    void addSeveralInOneDialog() {
        auto *p = panel(true);
        tap(p, 0, 1);
        const qint64 before = entryOf(p, 1)->sonCount;
        p->addPressed(1);
        typeAndOk(QStringLiteral("冻品"));
        QVERIFY(pressInTop(QStringLiteral("okButton"))); // an empty text adds nothing
        typeAndOk(QStringLiteral("粮油"));
        QTRY_COMPARE(names(p->sheetList(1)), QStringLiteral("饮料,零食,冻品,粮油"));
        QCOMPARE(entryOf(p, 1)->sonCount, before + 2);
        QCOMPARE(p->classList().size(), 8);
        QCOMPARE(server().requestsTo(QStringLiteral("base/goods_class/list")).size(), 1 + 2);
        const Json body = server().requestsTo(QStringLiteral("base/goods_class/list")).last().json();
        QCOMPARE(body.value("par_id", -1), 1);
        QVERIFY(body.at("curr_id").is_null());
        QCOMPARE(body.value("ret_value", false), true);

        // A refusal: the service's message and the panel's own toast; nothing added.
        typeAndOk(QStringLiteral("冻品"));
        QTRY_COMPARE(tipsText(), QStringLiteral("分类名称已存在"));
        QCOMPARE(toastText(), QStringLiteral("分类添加失败！"));
        QCOMPARE(p->sheetList(1).size(), 4);
        closeRoutes();

        // A new top class from column 0.
        p->addPressed(0);
        typeAndOk(QStringLiteral("文具"));
        QTRY_COMPARE(names(p->sheetList(0)), QStringLiteral("食品,日用,杂项,文具"));
        QCOMPARE(server().requestsTo(QStringLiteral("base/goods_class/list")).last().json().value("par_id", -1), 0);
    }

    void renameAcceptedOrRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("accepted") << QStringLiteral("休闲零食") << QStringLiteral("休闲零食");
        QTest::newRow("refused") << QStringLiteral("饮料") << QStringLiteral("零食");
    }
    void renameAcceptedOrRefused() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        auto *p = panel(true);
        tap(p, 0, 1);
        auto task = p->editClass(entryOf(p, 4));
        QTRY_VERIFY(inputField());
        QCOMPARE(inputField()->text(), QStringLiteral("零食"));
        typeAndOk(name);
        testenv::wait(std::move(task));
        // The column and the flat list hold one record.
        QCOMPARE(p->sheetList(1).last()->name, shown);
        QCOMPARE(entryOf(p, 4)->name, shown);
        if (name != shown)
            QTRY_COMPARE(toastText(), QStringLiteral("分类名称已存在"));
    }

    void renameCancelled() {
        auto *p = panel(true);
        auto task = p->editClass(entryOf(p, 5));
        QTRY_VERIFY(inputField());
        QVERIFY(pressInTop(QStringLiteral("cancelButton")));
        testenv::wait(std::move(task));
        QCOMPARE(toastText(), QStringLiteral("名称不能为空"));
        QCOMPARE(entryOf(p, 5)->name, QStringLiteral("日用"));
        QVERIFY(server().requestsTo(QStringLiteral("base/goods_class/list")).size() == 1);
    }

    void deleteClasses() {
        auto *p = panel(true);
        tap(p, 0, 1);
        tap(p, 1, 2);
        // Refused (sub-classes): the service's message, the lists unchanged.
        testenv::wait(p->deleteClass(entryOf(p, 2), 1));
        QTRY_COMPARE(tipsText(), QStringLiteral("该分类下有子分类，不能删除"));
        closeRoutes();
        QCOMPARE(names(p->sheetList(1)), QStringLiteral("饮料,零食"));
        QVERIFY(p->currClass());

        // A leaf: out of its column and the list, its parent has one child less.
        testenv::wait(p->deleteClass(entryOf(p, 3), 2));
        QVERIFY(p->sheetList(2).isEmpty());
        QVERIFY(!entryOf(p, 3));
        QCOMPARE(entryOf(p, 2)->sonCount, 0);
        QVERIFY(!p->currClass());
        QVERIFY(!server().store().find(QStringLiteral("goods_class"), QStringLiteral("3")));

        // With the marked class of column 0 gone, column 1 has no parent to add to.
        testenv::wait(p->deleteClass(entryOf(p, 5), 0)); // not marked: 食品 stays marked
        QCOMPARE(names(p->sheetList(0)), QStringLiteral("食品,杂项"));
        tap(p, 0, 6);
        testenv::wait(p->deleteClass(entryOf(p, 6), 0));
        p->addPressed(1);
        QCOMPARE(toastText(), QStringLiteral("请选择上级分类"));
        QVERIFY(!inputField());
    }

    void pinClass() {
        auto *p = panel(true);
        tap(p, 0, 1);
        testenv::wait(p->topClass(entryOf(p, 4), 1));
        QCOMPARE(names(p->sheetList(1)), QStringLiteral("零食,饮料"));
        const Json body = server().requestsTo(QStringLiteral("base/goods_class/top")).last().json();
        QCOMPARE(body.value("id", 0), 4);
        QCOMPARE(body.value("par_id", -1), 1);
        // The flat list keeps its order: refilling the column shows the loaded order.
        tap(p, 0, 5);
        tap(p, 0, 1);
        QCOMPARE(names(p->sheetList(1)), QStringLiteral("饮料,零食"));
        // The service moved it too.
        const QList<GoodsClassData> children = testenv::wait(GoodsClassModel::loadList(1));
        QCOMPARE(children.first().id, std::optional<qint64>(4));
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsClassPanel)

#include "tst_goods_class_panel.moc"

} // namespace tst_goods_class_panel
