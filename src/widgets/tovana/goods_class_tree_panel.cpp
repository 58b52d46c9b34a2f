#include "widgets/tovana/goods_class_tree_panel.h"

#include "model/goods/goods_class_model.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/tovana/serial_text_queue.h"

#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>

namespace {
QString keyOf(qint64 id) { return QString::number(id); }

void showTips(const QString &text) {
    TipsDialogOptions tips;
    tips.content = text;
    showTipsDialog(tips); // not awaited
}
} // namespace

QList<TreeNode> GoodsClassTreePanel::buildTree(const QList<GoodsClassData> &classes) {
    QSet<qint64> seen;
    std::function<TreeNode(const GoodsClassData &)> node = [&](const GoodsClassData &c) {
        const qint64 id = c.id.value_or(0);
        seen.insert(id);
        TreeNode n{keyOf(id), c.name, {}, false};
        // An absent "par_id" counts as 0, as everywhere ids are read: such a class is a root.
        for (const GoodsClassData &child : classes)
            if (id != 0 && child.parId.value_or(0) == id && child.id && !seen.contains(*child.id))
                n.children.append(node(child));
        return n;
    };
    QList<TreeNode> roots;
    for (const GoodsClassData &c : classes)
        if (c.parId.value_or(0) == 0 && c.id && !seen.contains(*c.id))
            roots.append(node(c));
    return roots;
}

GoodsClassTreePanel::GoodsClassTreePanel(Params params, QWidget *parent) : TreePanel(parent), m_p(std::move(params)) {
    TreePanelFrameParams fp;
    fp.title = tt(QStringLiteral("分类"));
    fp.expandTip = tt(QStringLiteral("展开/收缩全部分类"));
    fp.clearTip = tt(QStringLiteral("取消分类选择，列出全部货品"));
    fp.rowTip = m_p.editable ? tt(QStringLiteral("鼠标右键增删改")) : QString();
    fp.width = m_p.width;
    fp.maxWidth = m_p.maxWidth;
    fp.maxWidthNow = m_p.maxWidthNow;
    fp.onWidthChanged = m_p.onWidthChanged;
    placeFrame(fp);
    loadClassList(); // not awaited
}

void GoodsClassTreePanel::chosen(const std::optional<TreeNode> &node) {
    if (m_p.onChanged)
        m_p.onChanged(node ? node->key.toLongLong() : 0);
}

QCoro::Task<void> GoodsClassTreePanel::loadClassList() {
    const ScreenWork::Ticket self = work().alive();
    std::optional<QList<GoodsClassData>> list = co_await self(GoodsClassModel::loadList());
    if (!list)
        co_return;
    m_classList = *list;
    frame()->setRoots(buildTree(m_classList));
}

QList<QWidget *> GoodsClassTreePanel::menuEntries(const TreeNode &node) {
    if (!m_p.editable)
        return {};
    return {
        menuEntry(tt(QStringLiteral("新增子类")), node, [this](const TreeNode &n) { addNewClass(n, true); },
                  QStringLiteral("addChildClass")),
        menuEntry(tt(QStringLiteral("添加同级分类")), node, [this](const TreeNode &n) { addNewClass(n, false); },
                  QStringLiteral("addSiblingClass")),
        menuEntry(tt(QStringLiteral("删除分类")), node, [this](const TreeNode &n) { deleteClass(n); },
                  QStringLiteral("deleteClass")),
        menuEntry(tt(QStringLiteral("修改名称")), node, [this](const TreeNode &n) { renameClass(n); },
                  QStringLiteral("renameClass")),
    };
}

QCoro::Task<void> GoodsClassTreePanel::addNewClass(TreeNode node, bool child) {
    if (node.key.isEmpty()) {
        Toast::show(tt(QStringLiteral("请先选择一个分类")));
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    SerialTextQueue queue([self, this, node, child](QString name) -> QCoro::Task<void> {
        if (self)
            co_await this->addOne(node, child, name);
    });
    InputDialogOptions o = nameOptions(100);
    o.iniValue = QString();
    o.continueInput = true;
    o.onOk = [queue](const QString &text) mutable {
        if (!text.isEmpty())
            queue.push(text);
    };
    co_await showInputDialog(treeDialogTitle(tt(QStringLiteral("请输入分类名称"))), o);
}

QCoro::Task<void> GoodsClassTreePanel::addOne(TreeNode node, bool child, QString name) {
    const ScreenWork::Ticket self = work().alive();
    const qint64 id = node.key.toLongLong();
    if (child) {
        const std::optional<GoodsClassData> added = co_await self(GoodsClassModel::addClass(id, name));
        if (!added || !added->id)
            co_return;
        const TreeNode childNode{keyOf(*added->id), name, {}, false};
        frame()->model()->addChild(node.key, childNode);
        co_return;
    }
    const std::optional<GoodsClassData> current = co_await self(GoodsClassModel::getClass(id));
    if (!self)
        co_return;
    if (!current) {
        Toast::show(tt(QStringLiteral("分类新增失败")));
        co_return;
    }
    const qint64 parId = current->parId.value_or(0);
    const std::optional<GoodsClassData> added =
        co_await self(GoodsClassModel::addClass(parId, name, id));
    if (!added || !added->id)
        co_return;
    if (parId == 0) {
        co_await loadClassList();
        co_return;
    }
    const QString parentKey = keyOf(parId);
    int position = 0;
    if (const std::optional<TreeNode> parent = frame()->model()->findNode(parentKey))
        for (int i = 0; i < parent->children.size(); ++i)
            if (parent->children[i].key == node.key)
                position = i + 1;
    const TreeNode sibling{keyOf(*added->id), name, {}, false};
    frame()->model()->addChild(parentKey, sibling, position);
}

QCoro::Task<void> GoodsClassTreePanel::deleteClass(TreeNode node) {
    const ScreenWork::Busy busy = work().once(slot::remove);
    if (!busy)
        co_return;
    const QStringList args{node.label};
    const QString question = ttArgs(QStringLiteral("确认删除当前分类%s？"), args);
    const ScreenWork::Answer<bool> confirmed = co_await busy(showConfirmDialog(question));
    if (!confirmed.yes())
        co_return;
    const std::optional<QString> error = co_await busy(GoodsClassModel::delClass(node.key.toLongLong()));
    if (!error)
        co_return;
    if (!error->isEmpty()) {
        showTips(*error);
        co_return;
    }
    frame()->model()->deleteNode(node.key);
}

QCoro::Task<void> GoodsClassTreePanel::renameClass(TreeNode node) {
    const ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return;
    const QString title = tt(QStringLiteral("请输入分类名称"));
    const std::optional<QString> text = co_await busy(askNewName(node.label, title));
    if (!text)
        co_return;
    // The tree shows the new name only once the service took it.
    const ScreenWork::Answer<bool> accepted = co_await busy(GoodsClassModel::editClass(node.key.toLongLong(), *text));
    if (accepted.yes())
        showName(node.key, *text);
}

#include "moc_goods_class_tree_panel.cpp"
