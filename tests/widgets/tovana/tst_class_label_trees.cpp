// labels: gui integration
// The goods class tree and the partner label tree of the desktop lists, against the stand-in
// service's class and label paths.
#include "widget_test_main.h"
#include "model/goods/goods_class_model.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "ui/util/toast_widget.h"
#include "widgets/widget_fixture.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/context_menu.h"
#include "widgets/tovana/goods_class_tree_panel.h"
#include "widgets/tovana/tp_label_tree_panel.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_class_label_trees {

namespace {
using standin::Json;

// "a(b(c),d)": keys with their children, for comparing whole trees.
QString shape(const QList<TreeNode> &nodes) {
    QStringList parts;
    for (const TreeNode &n : nodes)
        parts << (n.children.isEmpty() ? n.key : n.key + QLatin1Char('(') + shape(n.children) + QLatin1Char(')'));
    return parts.join(QLatin1Char(','));
}

QString labels(const QList<TreeNode> &nodes) {
    QStringList parts;
    for (const TreeNode &n : nodes)
        parts << (n.children.isEmpty() ? n.label : n.label + QLatin1Char('(') + labels(n.children) + QLatin1Char(')'));
    return parts.join(QLatin1Char(','));
}

GoodsClassData cls(qint64 id, std::optional<qint64> par, const QString &name = {}) {
    GoodsClassData c;
    c.id = id;
    c.parId = par;
    c.name = name.isEmpty() ? QStringLiteral("c%1").arg(id) : name;
    return c;
}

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
bool inTop(const QString &name) {
    DialogRoute *r = topRoute();
    return r && r->findChild<ExIconButton *>(name);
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
// Types a text into the open input dialog and presses OK.
void typeAndOk(const QString &text) {
    QTRY_VERIFY(inputField());
    inputField()->clear();
    inputField()->insert(text); // as typed (key clicks take no Chinese)
    QVERIFY(pressInTop(QStringLiteral("okButton")));
}
void closeRoutes() {
    for (DialogRoute *r : DialogRoute::stack())
        r->pop();
    QTest::qWait(10); // the closed routes are deleted before the next test
}

void tapRow(TreeNodeView *view, const QString &key) {
    const QRect r = view->rowRect(key);
    QVERIFY2(r.isValid(), qPrintable(key));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}
void rightClickRow(TreeNodeView *view, const QString &key) {
    const QRect r = view->rowRect(key);
    QVERIFY2(r.isValid(), qPrintable(key));
    QContextMenuEvent e(QContextMenuEvent::Mouse, r.center(), view->viewport()->mapToGlobal(r.center()));
    QApplication::sendEvent(view->viewport(), &e);
}
// The entries of the open context menu, by object name.
QStringList menuNames(QWidget *window) {
    QStringList names;
    for (auto *menu : window->findChildren<ContextMenuWidget *>())
        if (!ModalRoute::of(menu)->isPopped())
            for (QWidget *e : menu->entries())
                names << e->objectName();
    return names;
}
bool pressMenu(QWidget *window, const QString &name) {
    for (auto *menu : window->findChildren<ContextMenuWidget *>()) {
        if (ModalRoute::of(menu)->isPopped())
            continue;
        for (QWidget *e : menu->entries())
            if (e->objectName() == name) {
                QTest::mouseClick(e, Qt::LeftButton);
                return true;
            }
    }
    return false;
}
void closeMenus(QWidget *window) {
    for (auto *menu : window->findChildren<ContextMenuWidget *>())
        ModalRoute::of(menu)->pop();
    QTest::qWait(10); // the closed menu is deleted before the next test
}
} // namespace

} // namespace tst_class_label_trees
Q_DECLARE_METATYPE(GoodsClassData)
namespace tst_class_label_trees {

class TstClassLabelTrees : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<QWidget> m_host;

    standin::Server &server() { return m_standin->server(); }

    // Three levels under "食品", a second top class and one without "par_id".
    void seedClasses() {
        server().store().collection(QStringLiteral("goods_class")).rows.clear();
        server().store().seed(QStringLiteral("goods_class"),
                              {Json{{"id", 1}, {"name", "食品"}, {"par_id", 0}},
                               Json{{"id", 2}, {"name", "饮料"}, {"par_id", 1}},
                               Json{{"id", 3}, {"name", "果汁"}, {"par_id", 2}},
                               Json{{"id", 4}, {"name", "零食"}, {"par_id", 1}},
                               Json{{"id", 5}, {"name", "日用"}, {"par_id", 0}},
                               Json{{"id", 6}, {"name", "无上级"}}});
    }
    void seedLabels() {
        server().store().collection(QStringLiteral("customer_label")).rows.clear();
        server().store().collection(QStringLiteral("label_usage")).rows.clear();
        server().store().seed(QStringLiteral("customer_label"),
                              {Json{{"id", 11}, {"name", "批发"}, {"type_name", "渠道"}},
                               Json{{"id", 12}, {"name", "零售"}, {"type_name", "渠道"}},
                               Json{{"id", 21}, {"name", "华东"}, {"type_name", "地区"}}});
    }

    GoodsClassTreePanel *classPanel(bool editable, QList<qint64> *changes = nullptr, QList<double> *widths = nullptr,
                                    double width = 220, double maxWidth = 400) {
        GoodsClassTreePanel::Params p;
        p.editable = editable;
        p.width = width;
        p.maxWidth = maxWidth;
        p.onChanged = [changes](qint64 id) {
            if (changes)
                changes->append(id);
        };
        p.onWidthChanged = [widths](double w) {
            if (widths)
                widths->append(w);
        };
        auto *panel = new GoodsClassTreePanel(p, m_host.get());
        panel->resize(400, 480);
        panel->show();
        return panel;
    }

    TpLabelTreePanel *labelPanel(QList<std::optional<TreeNode>> *changes = nullptr) {
        TpLabelTreePanel::Params p;
        p.width = 220;
        p.maxWidth = 400;
        p.onChanged = [changes](const std::optional<TreeNode> &node) {
            if (changes)
                changes->append(node);
        };
        auto *panel = new TpLabelTreePanel(p, m_host.get());
        panel->resize(400, 480);
        panel->show();
        return panel;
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
        seedClasses();
        seedLabels();
        m_host = std::make_unique<QWidget>();
        m_host->resize(600, 500);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    }
    void cleanup() {
        if (m_host)
            closeMenus(m_host.get());
        closeRoutes();
        m_host.reset();
        QVERIFY(server().fixtureErrors().isEmpty());
    }
    void cleanupTestCase() {
        closeRoutes();
        m_standin.reset();
        m_frame.reset();
    }

    // ---- building the class tree

    void buildTreeFromFlatList_data() {
        QTest::addColumn<QList<GoodsClassData>>("classes");
        QTest::addColumn<QString>("tree");
        QTest::newRow("parents in any order") << QList<GoodsClassData>{cls(3, 2), cls(1, 0), cls(2, 1), cls(4, 0)}
                                              << QStringLiteral("1(2(3)),4");
        QTest::newRow("siblings keep list order")
            << QList<GoodsClassData>{cls(1, 0), cls(9, 1), cls(7, 1), cls(8, 1)} << QStringLiteral("1(9,7,8)");
        QTest::newRow("deeper than three levels")
            << QList<GoodsClassData>{cls(1, 0), cls(2, 1), cls(3, 2), cls(4, 3), cls(5, 4)}
            << QStringLiteral("1(2(3(4(5))))");
        // A class without "par_id" is a root (an absent id counts as 0), with its children.
        QTest::newRow("no par_id") << QList<GoodsClassData>{cls(1, std::nullopt), cls(2, 1), cls(3, 0)}
                                   << QStringLiteral("1(2),3");
        QTest::newRow("unknown parent") << QList<GoodsClassData>{cls(1, 0), cls(2, 99)} << QStringLiteral("1");
        QTest::newRow("loop in the data") << QList<GoodsClassData>{cls(1, 0), cls(2, 1), cls(1, 2)}
                                          << QStringLiteral("1(2)");
        QTest::newRow("empty") << QList<GoodsClassData>{} << QString();
    }
    void buildTreeFromFlatList() {
        QFETCH(QList<GoodsClassData>, classes);
        QFETCH(QString, tree);
        const QList<TreeNode> roots = GoodsClassTreePanel::buildTree(classes);
        QCOMPARE(shape(roots), tree);
        std::function<bool(const QList<TreeNode> &)> collapsed = [&](const QList<TreeNode> &nodes) {
            for (const TreeNode &n : nodes)
                if (n.expanded || !collapsed(n.children))
                    return false;
            return true;
        };
        QVERIFY(collapsed(roots));
    }

    void treeModelOperations() {
        TreeNodeModel model;
        model.setTree(GoodsClassTreePanel::buildTree({cls(1, 0), cls(2, 1), cls(3, 2), cls(5, 0)}), QStringLiteral("2"));
        QCOMPARE(model.findParent(QStringLiteral("3"))->key, QStringLiteral("2"));
        QVERIFY(!model.findParent(QStringLiteral("1")));
        QVERIFY(model.addChild(QStringLiteral("1"), TreeNode{QStringLiteral("7"), QStringLiteral("c7"), {}, false}, 0));
        QVERIFY(!model.addChild(QStringLiteral("42"), TreeNode{QStringLiteral("8"), {}, {}, false}));
        QCOMPARE(shape(model.roots()), QStringLiteral("1(7,2(3)),5"));
        model.expandAll();
        QVERIFY(model.findNode(QStringLiteral("3"))->expanded);
        model.collapseAll();
        QVERIFY(!model.findNode(QStringLiteral("1"))->expanded);
        QVERIFY(model.deleteNode(QStringLiteral("2")));
        QVERIFY(!model.findNode(QStringLiteral("3")));
        QCOMPARE(shape(model.roots()), QStringLiteral("1(7),5"));
        QCOMPARE(model.removeEmptyRoots(), 1);
        QCOMPARE(shape(model.roots()), QStringLiteral("1(7)"));
        QCOMPARE(model.index(0, 0).data(TreeNodeModel::KeyRole).toString(), QStringLiteral("1"));
        QCOMPARE(model.rowCount(model.index(0, 0)), 1);
    }

    // ---- goods class tree panel

    void classTreeLoadsAndSelects() {
        QList<qint64> changes;
        auto *panel = classPanel(false, &changes);
        QTRY_COMPARE(shape(panel->frame()->model()->roots()), QStringLiteral("1(2(3),4),5,6"));
        TreeNodeView *view = panel->frame()->view();
        QVERIFY(view->isVisible());
        QVERIFY(view->viewport()->toolTip().isEmpty());

        tapRow(view, QStringLiteral("1"));
        QCOMPARE(changes, QList<qint64>{1});
        QVERIFY(view->isExpanded(panel->frame()->model()->indexOfKey(QStringLiteral("1"))));
        QVERIFY(panel->frame()->model()->findNode(QStringLiteral("1"))->expanded);
        tapRow(view, QStringLiteral("1")); // the selected node again
        QCOMPARE(changes, QList<qint64>{1});
        tapRow(view, QStringLiteral("4"));
        QCOMPARE(changes, (QList<qint64>{1, 4}));

        // A right click selects also in the read-only forms, where no menu opens.
        rightClickRow(view, QStringLiteral("5"));
        QCOMPARE(changes, (QList<qint64>{1, 4, 5}));
        QVERIFY(menuNames(m_host.get()).isEmpty());

        QTest::mouseClick(panel->frame()->clearButton(), Qt::LeftButton);
        QTest::mouseClick(panel->frame()->clearButton(), Qt::LeftButton);
        QCOMPARE(changes, (QList<qint64>{1, 4, 5, 0, 0}));
        QCOMPARE(panel->frame()->selectedKey(), QString());

        // Collapse all, then expand all.
        panel->frame()->toggleExpandAll();
        QVERIFY(!panel->frame()->model()->findNode(QStringLiteral("1"))->expanded);
        panel->frame()->toggleExpandAll();
        QVERIFY(panel->frame()->model()->findNode(QStringLiteral("2"))->expanded);
        QVERIFY(view->isExpanded(panel->frame()->model()->indexOfKey(QStringLiteral("2"))));
    }

    void classTreeWidth() {
        QList<double> widths;
        auto *panel = classPanel(true, nullptr, &widths, 150, 300);
        QTRY_VERIFY(!panel->frame()->model()->isEmpty());
        TreePanelFrame *frame = panel->frame();
        QVERIFY(frame->view()->isVisible());
        frame->dragBy(-60);
        QCOMPARE(frame->panelWidth(), 90.0);
        QVERIFY(!frame->view()->isVisible());
        QVERIFY(!frame->clearButton()->isVisible());
        QVERIFY(!frame->expandButton()->isVisible());
        QVERIFY(frame->titleLabel()->isVisible());
        frame->dragBy(500);
        QCOMPARE(frame->panelWidth(), 300.0);
        QVERIFY(frame->view()->isVisible());
        QCOMPARE(shape(frame->model()->roots()), QStringLiteral("1(2(3),4),5,6"));
        frame->dragBy(-1000);
        QCOMPARE(frame->panelWidth(), 0.0);
        QCOMPARE(widths, (QList<double>{90, 300, 0}));
    }

    void classTreeMenu() {
        auto *panel = classPanel(true);
        QTRY_VERIFY(!panel->frame()->model()->isEmpty());
        QCOMPARE(panel->frame()->view()->viewport()->toolTip(), QStringLiteral("鼠标右键增删改"));
        rightClickRow(panel->frame()->view(), QStringLiteral("5"));
        QCOMPARE(menuNames(m_host.get()), (QStringList{QStringLiteral("addChildClass"), QStringLiteral("addSiblingClass"),
                                                       QStringLiteral("deleteClass"), QStringLiteral("renameClass")}));
    }

    void classRenameAcceptedOrRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("accepted") << QStringLiteral("汤料") << QStringLiteral("汤料") << QStringLiteral("汤料");
        // A sibling has that name: the service refuses and the old name stays on screen.
        QTest::newRow("refused") << QStringLiteral("饮料") << QStringLiteral("零食") << QStringLiteral("零食");
    }
    void classRenameAcceptedOrRefused() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        auto *panel = classPanel(true);
        QTRY_VERIFY(!panel->frame()->model()->isEmpty());
        auto task = panel->renameClass(*panel->frame()->model()->findNode(QStringLiteral("4")));
        QTRY_VERIFY(inputField());
        QCOMPARE(inputField()->text(), QStringLiteral("零食"));
        typeAndOk(name);
        testenv::wait(std::move(task));
        QCOMPARE(panel->frame()->model()->findNode(QStringLiteral("4"))->label, shown);
        QCOMPARE(QString::fromStdString(server().store().find(QStringLiteral("goods_class"), QStringLiteral("4"))->value("name", std::string())),
                 stored);
        if (shown != name)
            QTRY_COMPARE(toastText(), QStringLiteral("分类名称已存在"));
    }

    void classDelete() {
        QList<qint64> changes;
        auto *panel = classPanel(true, &changes);
        QTRY_VERIFY(!panel->frame()->model()->isEmpty());
        TreeNodeModel *model = panel->frame()->model();
        panel->frame()->select(QStringLiteral("2"));
        changes.clear();

        // Declined: nothing is sent.
        auto declined = panel->deleteClass(*model->findNode(QStringLiteral("3")));
        QTRY_VERIFY(topRoute());
        QVERIFY(pressInTop(QStringLiteral("cancelButton")));
        testenv::wait(std::move(declined));
        QVERIFY(server().requestsTo(QStringLiteral("base/goods_class/list")).size() == 1);

        // A class with sub-classes is refused: the service's message, the tree unchanged.
        auto refused = panel->deleteClass(*model->findNode(QStringLiteral("2")));
        QTRY_VERIFY(inTop(QStringLiteral("confirmButton")));
        QVERIFY(pressInTop(QStringLiteral("confirmButton")));
        testenv::wait(std::move(refused));
        QTRY_COMPARE(tipsText(), QStringLiteral("该分类下有子分类，不能删除"));
        closeRoutes();
        QVERIFY(model->findNode(QStringLiteral("2")));

        // A leaf goes with its row; the selection and the list filter stay.
        auto deleted = panel->deleteClass(*model->findNode(QStringLiteral("3")));
        QTRY_VERIFY(inTop(QStringLiteral("confirmButton")));
        QVERIFY(pressInTop(QStringLiteral("confirmButton")));
        testenv::wait(std::move(deleted));
        QVERIFY(!model->findNode(QStringLiteral("3")));
        QVERIFY(!server().store().find(QStringLiteral("goods_class"), QStringLiteral("3")));
        QCOMPARE(panel->frame()->selectedKey(), QStringLiteral("2"));
        QVERIFY(changes.isEmpty());
    }

    void classAddChildrenAndSiblings() {
        auto *panel = classPanel(true);
        QTRY_VERIFY(!panel->frame()->model()->isEmpty());
        TreeNodeModel *model = panel->frame()->model();

        // Two children typed in one dialog, in order; an empty text adds nothing.
        auto children = panel->addNewClass(*model->findNode(QStringLiteral("5")), true);
        typeAndOk(QStringLiteral("纸品"));
        QVERIFY(pressInTop(QStringLiteral("okButton"))); // empty
        typeAndOk(QStringLiteral("洗护"));
        QTRY_COMPARE(labels(model->findNode(QStringLiteral("5"))->children), QStringLiteral("纸品,洗护"));
        QVERIFY(pressInTop(QStringLiteral("cancelButton")));
        testenv::wait(std::move(children));
        QCOMPARE(server().requestsTo(QStringLiteral("base/goods_class/list")).size(), 1 + 2);

        // A sibling of a deeper class goes right after it and keeps the expansion.
        TreeNode food = *model->findNode(QStringLiteral("1"));
        food.expanded = true;
        model->replaceNode(food);
        auto sibling = panel->addNewClass(*model->findNode(QStringLiteral("2")), false);
        typeAndOk(QStringLiteral("冻品"));
        QTRY_COMPARE(labels(model->findNode(QStringLiteral("1"))->children), QStringLiteral("饮料(果汁),冻品,零食"));
        QVERIFY(model->findNode(QStringLiteral("1"))->expanded);
        QVERIFY(pressInTop(QStringLiteral("cancelButton")));
        testenv::wait(std::move(sibling));

        // A sibling of a top class reloads the tree: everything collapsed, the new class
        // after the current one as the service placed it.
        auto top = panel->addNewClass(*model->findNode(QStringLiteral("1")), false);
        typeAndOk(QStringLiteral("文具"));
        QTRY_COMPARE(labels(model->roots()), QStringLiteral("食品(饮料(果汁),冻品,零食),文具,日用(纸品,洗护),无上级"));
        QVERIFY(!model->findNode(QStringLiteral("1"))->expanded);
        QVERIFY(pressInTop(QStringLiteral("cancelButton")));
        testenv::wait(std::move(top));

        // A fourth level is refused by the service: its message, nothing added.
        auto deep = panel->addNewClass(*model->findNode(QStringLiteral("3")), true);
        typeAndOk(QStringLiteral("太深"));
        QTRY_COMPARE(tipsText(), QStringLiteral("分类最多只能有三级"));
        QVERIFY(model->findNode(QStringLiteral("3"))->children.isEmpty());
        closeRoutes();
        testenv::wait(std::move(deep));
    }

    void classAddWithoutNode() {
        auto *panel = classPanel(true);
        testenv::wait(panel->addNewClass(TreeNode{}, true));
        QCOMPARE(toastText(), QStringLiteral("请先选择一个分类"));
        QVERIFY(!topRoute());
    }

    // ---- partner label tree panel

    void labelTreeSelection() {
        QList<std::optional<TreeNode>> changes;
        auto *panel = labelPanel(&changes);
        QTRY_COMPARE(shape(panel->frame()->model()->roots()), QStringLiteral("渠道(11,12),地区(21)"));
        QCOMPARE(labels(panel->frame()->model()->roots()), QStringLiteral("渠道(批发,零售),地区(华东)"));
        QCOMPARE(panel->frame()->titleLabel()->text(), QStringLiteral("属性(右键加)"));
        TreeNodeView *view = panel->frame()->view();

        // A group hands over a node with children; a label a node whose key is its id.
        tapRow(view, QStringLiteral("渠道"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0]->key, QStringLiteral("渠道"));
        QCOMPARE(changes[0]->children.size(), 2);
        tapRow(view, QStringLiteral("12"));
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[1]->key.toLongLong(), 12);
        QCOMPARE(changes[1]->label, QStringLiteral("零售"));
        QVERIFY(changes[1]->children.isEmpty());
        tapRow(view, QStringLiteral("12"));
        QCOMPARE(changes.size(), 2);
        QTest::mouseClick(panel->frame()->clearButton(), Qt::LeftButton);
        QTest::mouseClick(panel->frame()->clearButton(), Qt::LeftButton);
        QCOMPARE(changes.size(), 4);
        QVERIFY(!changes[2] && !changes[3]);
    }

    void labelTreeMenus() {
        auto *panel = labelPanel();
        QTRY_VERIFY(!panel->frame()->model()->isEmpty());
        tapRow(panel->frame()->view(), QStringLiteral("渠道")); // opens the group
        rightClickRow(panel->frame()->view(), QStringLiteral("11"));
        QCOMPARE(menuNames(m_host.get()), (QStringList{QStringLiteral("addLabel"), QStringLiteral("deleteLabel"),
                                                       QStringLiteral("renameLabel")}));
        closeMenus(m_host.get());
        rightClickRow(panel->frame()->view(), QStringLiteral("渠道"));
        QCOMPARE(menuNames(m_host.get()), (QStringList{QStringLiteral("addLabel"), QStringLiteral("addLabelGroup"),
                                                       QStringLiteral("renameLabel")}));
        // "添加属性" on a group adds to the group itself.
        QVERIFY(pressMenu(m_host.get(), QStringLiteral("addLabel")));
        typeAndOk(QStringLiteral("团购"));
        QTRY_COMPARE(labels(panel->frame()->model()->roots()), QStringLiteral("渠道(批发,零售,团购),地区(华东)"));
        QVERIFY(pressInTop(QStringLiteral("cancelButton")));
    }

    void labelAddToLabelsGroupAndAddGroup() {
        auto *panel = labelPanel();
        QTRY_VERIFY(!panel->frame()->model()->isEmpty());
        TreeNodeModel *model = panel->frame()->model();
        // On a label, new labels go to its group; the dialog stays open for more.
        auto add = panel->addNewLabel(*model->findNode(QStringLiteral("21")), false);
        typeAndOk(QStringLiteral("华南"));
        typeAndOk(QStringLiteral("华北"));
        QTRY_COMPARE(labels(model->roots()), QStringLiteral("渠道(批发,零售),地区(华东,华南,华北)"));
        const auto posts = server().requestsTo(QStringLiteral("base/customer/label"));
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts[0].json().value("type_name", std::string()), std::string("地区"));
        QVERIFY(posts[0].json().at("id").is_null());
        QVERIFY(pressInTop(QStringLiteral("cancelButton")));
        testenv::wait(std::move(add));

        // A new group holds a label of its own name; the tree reloads with it open and chosen,
        // and the dialog closes after the first name.
        auto group = panel->addNewLabel(*model->findNode(QStringLiteral("渠道")), true);
        typeAndOk(QStringLiteral("等级"));
        testenv::wait(std::move(group));
        QVERIFY(!topRoute());
        QTRY_COMPARE(labels(model->roots()), QStringLiteral("渠道(批发,零售),地区(华东,华南,华北),等级(等级)"));
        QVERIFY(model->findNode(QStringLiteral("等级"))->expanded);
        QCOMPARE(panel->frame()->selectedKey(), QStringLiteral("等级"));
        QCOMPARE(server().requestsTo(QStringLiteral("base/customer/label_group")).size(), 2);
    }

    void labelDelete() {
        server().store().seed(QStringLiteral("label_usage"), {Json{{"label_id", 21}, {"tp_name", "张记"}, {"type", 0}}},
                              QStringLiteral("label_id"));
        auto *panel = labelPanel();
        QTRY_VERIFY(!panel->frame()->model()->isEmpty());
        TreeNodeModel *model = panel->frame()->model();

        // A label in use asks twice; declining the second question keeps it.
        auto kept = panel->deleteLabel(*model->findNode(QStringLiteral("21")));
        QTRY_VERIFY(inTop(QStringLiteral("confirmButton")));
        QVERIFY(pressInTop(QStringLiteral("confirmButton")));
        QTRY_VERIFY(topRoute() && topRoute()->findChild<QLabel *>(QStringLiteral("question")) &&
                    topRoute()->findChild<QLabel *>(QStringLiteral("question"))->text().contains(QStringLiteral("【张记】等 供应商")));
        QVERIFY(pressInTop(QStringLiteral("cancelButton")));
        testenv::wait(std::move(kept));
        QVERIFY(model->findNode(QStringLiteral("21")));
        QVERIFY(server().requestsTo(QStringLiteral("base/customer/label")).isEmpty());

        // Confirmed twice: the last label of its group goes, and the group with it.
        auto gone = panel->deleteLabel(*model->findNode(QStringLiteral("21")));
        QTRY_VERIFY(inTop(QStringLiteral("confirmButton")));
        QVERIFY(pressInTop(QStringLiteral("confirmButton")));
        QTest::qWait(50); // a second press, not a double click
        QTRY_VERIFY(inTop(QStringLiteral("confirmButton")));
        QVERIFY(pressInTop(QStringLiteral("confirmButton")));
        testenv::wait(std::move(gone));
        QCOMPARE(shape(model->roots()), QStringLiteral("渠道(11,12)"));

        // A label nobody uses asks once.
        auto once = panel->deleteLabel(*model->findNode(QStringLiteral("11")));
        QTRY_VERIFY(inTop(QStringLiteral("confirmButton")));
        QVERIFY(pressInTop(QStringLiteral("confirmButton")));
        testenv::wait(std::move(once));
        QCOMPARE(shape(model->roots()), QStringLiteral("渠道(12)"));
    }

    void labelRenameGroupAcceptedOrRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::newRow("accepted") << QStringLiteral("销售渠道") << QStringLiteral("销售渠道");
        // Another group has that name: the old name stays and later labels go under it.
        QTest::newRow("refused") << QStringLiteral("地区") << QStringLiteral("渠道");
    }
    void labelRenameGroupAcceptedOrRefused() {
        QFETCH(QString, name);
        QFETCH(QString, group);
        auto *panel = labelPanel();
        QTRY_VERIFY(!panel->frame()->model()->isEmpty());
        TreeNodeModel *model = panel->frame()->model();
        auto rename = panel->rename(*model->findNode(QStringLiteral("渠道")));
        typeAndOk(name);
        testenv::wait(std::move(rename));
        QCOMPARE(model->findNode(QStringLiteral("渠道"))->label, group);

        auto add = panel->addNewLabel(*model->findNode(QStringLiteral("11")), false);
        typeAndOk(QStringLiteral("代理"));
        QTRY_COMPARE(model->findNode(QStringLiteral("渠道"))->children.size(), 3);
        QVERIFY(pressInTop(QStringLiteral("cancelButton")));
        testenv::wait(std::move(add));
        const auto posts = server().requestsTo(QStringLiteral("base/customer/label"));
        QCOMPARE(posts.last().json().value("type_name", std::string()), group.toStdString());
    }

    void labelRenameLabel() {
        auto *panel = labelPanel();
        QTRY_VERIFY(!panel->frame()->model()->isEmpty());
        TreeNodeModel *model = panel->frame()->model();
        auto rename = panel->rename(*model->findNode(QStringLiteral("12")));
        typeAndOk(QStringLiteral("批发")); // its group has that label: refused
        testenv::wait(std::move(rename));
        QCOMPARE(model->findNode(QStringLiteral("12"))->label, QStringLiteral("零售"));
        auto again = panel->rename(*model->findNode(QStringLiteral("12")));
        typeAndOk(QStringLiteral("门店"));
        testenv::wait(std::move(again));
        QCOMPARE(model->findNode(QStringLiteral("12"))->label, QStringLiteral("门店"));
        const Json last = server().requestsTo(QStringLiteral("base/customer/label")).last().json();
        QCOMPARE(last.value("id", 0), 12);
        QCOMPARE(last.value("type_name", std::string()), std::string("渠道"));
    }

    void labelTooLongIsNotSent() {
        auto *panel = labelPanel();
        QTRY_VERIFY(!panel->frame()->model()->isEmpty());
        auto add = panel->addNewLabel(*panel->frame()->model()->findNode(QStringLiteral("渠道")), false);
        typeAndOk(QString(51, QLatin1Char('x')));
        QTRY_COMPARE(tipsText(), QStringLiteral("标签文字长度不超过50个字符"));
        QVERIFY(server().requestsTo(QStringLiteral("base/customer/label")).isEmpty());
        closeRoutes();
        testenv::wait(std::move(add));
    }
};

ERP_WIDGET_TEST_MAIN(TstClassLabelTrees)

#include "tst_class_label_trees.moc"

} // namespace tst_class_label_trees
