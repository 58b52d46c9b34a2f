#include "widgets/tovana/tp_label_tree_panel.h"

#include "model/partner/cust_label_model.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/tovana/serial_text_queue.h"

#include <QPointer>

QList<TreeNode> TpLabelTreePanel::buildTree(const QList<LabelGroupData> &groups) {
    QList<TreeNode> roots;
    for (const LabelGroupData &g : groups) {
        TreeNode group{g.typeName, g.typeName, {}, false};
        for (const LabelGroupDataLabelList &label : g.labelList)
            if (label.id)
                group.children.append(TreeNode{QString::number(*label.id), label.name, {}, false});
        roots.append(group);
    }
    return roots;
}

TpLabelTreePanel::TpLabelTreePanel(Params params, QWidget *parent) : TreePanel(parent), m_p(std::move(params)) {
    TreePanelFrameParams fp;
    fp.title = tt(QStringLiteral("属性")) + QStringLiteral("(") + tt(QStringLiteral("右键加")) + QStringLiteral(")");
    fp.expandTip = tt(QStringLiteral("展开/收缩全部属性"));
    fp.clearTip = tt(QStringLiteral("取消属性选择"));
    fp.width = m_p.width;
    fp.maxWidth = m_p.maxWidth;
    fp.onWidthChanged = m_p.onWidthChanged;
    placeFrame(fp);
    loadLabelList(); // not awaited
}

void TpLabelTreePanel::chosen(const std::optional<TreeNode> &node) {
    if (m_p.onChanged)
        m_p.onChanged(node);
}

QCoro::Task<void> TpLabelTreePanel::loadLabelList() {
    const ScreenWork::Ticket self = work().alive();
    std::optional<QList<LabelGroupData>> groups = co_await self(CustLabelModel::loadLabelGroupList());
    if (!groups)
        co_return;
    m_groups = *groups;
    frame()->setRoots(buildTree(m_groups));
}

QList<QWidget *> TpLabelTreePanel::menuEntries(const TreeNode &node) {
    QList<QWidget *> entries;
    entries << menuEntry(tt(QStringLiteral("添加属性")), node, [this](const TreeNode &n) { addNewLabel(n, false); },
                         QStringLiteral("addLabel"));
    // A group node (one with children) takes a new group; a label can be deleted.
    if (!node.children.isEmpty())
        entries << menuEntry(tt(QStringLiteral("添加属性分类")), node,
                             [this](const TreeNode &n) { addNewLabel(n, true); }, QStringLiteral("addLabelGroup"));
    else
        entries << menuEntry(tt(QStringLiteral("删除属性")), node, [this](const TreeNode &n) { deleteLabel(n); },
                             QStringLiteral("deleteLabel"));
    entries << menuEntry(tt(QStringLiteral("修改名称")), node, [this](const TreeNode &n) { rename(n); },
                         QStringLiteral("renameLabel"));
    return entries;
}

QCoro::Task<void> TpLabelTreePanel::addNewLabel(TreeNode node, bool group) {
    if (node.key.isEmpty()) {
        Toast::show(tt(QStringLiteral("请先选择一个属性分类")));
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    InputDialogOptions o = nameOptions(100);
    o.iniValue = QString();
    o.continueInput = true;
    // The group node's key; a label belongs to its parent group.
    QString groupKey = node.key;
    if (node.children.isEmpty())
        if (const std::optional<TreeNode> parent = frame()->model()->findParent(node.key))
            groupKey = parent->key;
    auto route = std::make_shared<QPointer<DialogRoute>>();
    SerialTextQueue queue([self, this, groupKey, group, route](QString name) -> QCoro::Task<void> {
        if (!self)
            co_return;
        if (!group) {
            co_await this->addLabel(groupKey, name);
            co_return;
        }
        // One group per dialog: the first group the service accepts closes it.
        if (!*route || (*route)->isClosed())
            co_return;
        const std::function<void()> close = [route] {
            if (*route)
                (*route)->pop();
        };
        co_await this->addGroup(name, close);
    });
    o.onOk = [queue](const QString &text) mutable {
        if (!text.isEmpty())
            queue.push(text);
    };
    auto dialog = showInputDialog(treeDialogTitle(tt(QStringLiteral("请输入属性名称"))), o);
    *route = DialogRoute::top();
    co_await std::move(dialog);
}

QCoro::Task<void> TpLabelTreePanel::addLabel(QString groupKey, QString name) {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<TreeNode> group = frame()->model()->findNode(groupKey);
    if (!group)
        co_return;
    // The group's current name: a rename changes the label and keeps the key.
    const std::optional<Json> answer = co_await self(CustLabelModel::postLabel(name, group->label));
    if (!self)
        co_return;
    const std::optional<qint64> id = CustLabelModel::savedId(answer);
    if (!id)
        co_return;
    const TreeNode label{QString::number(*id), name, {}, false};
    frame()->model()->addChild(groupKey, label);
}

QCoro::Task<bool> TpLabelTreePanel::addGroup(QString name, std::function<void()> closeDialog) {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<Json> answer = co_await self(CustLabelModel::postLabel(name, name));
    if (!self || !CustLabelModel::savedId(answer))
        co_return false;
    frame()->setSelectedKey(name);
    if (closeDialog)
        closeDialog();
    if (!co_await self(loadLabelList()))
        co_return true;
    if (std::optional<TreeNode> added = frame()->model()->findNode(name)) {
        added->expanded = true;
        frame()->model()->replaceNode(*added);
    }
    frame()->setSelectedKey(name);
    co_return true;
}

QCoro::Task<void> TpLabelTreePanel::deleteLabel(TreeNode node) {
    const ScreenWork::Busy busy = work().once(slot::remove);
    if (!busy)
        co_return;
    const QStringList args{node.label};
    const QString question = ttArgs(QStringLiteral("确认删除当前属性%s？"), args);
    const ScreenWork::Answer<bool> sure = co_await busy(showConfirmDialog(question));
    if (!sure.yes())
        co_return;
    const qint64 id = node.key.toLongLong();
    const std::optional<Json> use = co_await busy(CustLabelModel::searchCustLabel(id));
    if (!busy)
        co_return;
    if (use) {
        const auto name = use->find("tp_name");
        const QString partner =
            name != use->end() && name->is_string() ? QString::fromStdString(name->get<std::string>()) : QString();
        const auto type = use->find("type");
        const bool supplier = type != use->end() && ((type->is_number() && type->get<double>() == 0) ||
                                                        (type->is_string() && type->get<std::string>() == "0"));
        const QString kind = supplier ? tt(QStringLiteral("供应商")) : tt(QStringLiteral("客户"));
        const QStringList useArgs{partner, kind};
        const QString again = ttArgs(QStringLiteral("要删除的属性已经被【%s】等 %s 使用，确认继续删除吗？"), useArgs);
        const ScreenWork::Answer<bool> still = co_await busy(showConfirmDialog(again));
        if (!still.yes())
            co_return;
    }
    const ScreenWork::Answer<bool> deleted = co_await busy(CustLabelModel::deleteLabel(id));
    if (!deleted.yes())
        co_return;
    frame()->model()->deleteNode(node.key);
    frame()->model()->removeEmptyRoots();
}

QCoro::Task<void> TpLabelTreePanel::rename(TreeNode node) {
    const ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return;
    const QString title = tt(QStringLiteral("请输入名称"));
    const std::optional<QString> text = co_await busy(askNewName(node.label, title));
    if (!text)
        co_return;
    const std::optional<TreeNode> parent = frame()->model()->findParent(node.key);
    bool accepted = false;
    if (!parent) {
        // A group: its current name is the one the service knows.
        const std::optional<TreeNode> shown = frame()->model()->findNode(node.key);
        const ScreenWork::Answer<bool> took =
            co_await busy(CustLabelModel::updateTypeName(shown ? shown->label : node.label, *text));
        if (!took.held())
            co_return;
        accepted = took.answer();
    } else {
        const std::optional<Json> answer =
            co_await busy(CustLabelModel::postLabel(*text, parent->label, node.key.toLongLong()));
        if (!busy)
            co_return;
        accepted = CustLabelModel::savedId(answer).has_value();
    }
    // Only a name the service took is shown, so later labels go under the name it knows.
    if (accepted)
        showName(node.key, *text);
}

#include "moc_tp_label_tree_panel.cpp"
