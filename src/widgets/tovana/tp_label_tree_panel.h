#pragma once
// The resizable label ("属性") column at the left of the desktop customer and supplier lists:
// label groups with their labels. A label node filters the list by its id (its key); a group
// node (one with children) or no node lists everyone. A right click adds labels or a group,
// deletes a label or renames a label or a group.
#include "entity/base/customer_side_entity.h"
#include "widgets/tovana/tree_panel_frame.h"

#include <QCoroTask>
#include <functional>
#include <optional>

class TpLabelTreePanel : public TreePanel {
    Q_OBJECT
public:
    struct Params {
        std::function<void(const std::optional<TreeNode> &node)> onChanged; // none: choice cleared
        std::function<void(double width)> onWidthChanged;
        double width = 200;
        double maxWidth = 0;
    };
    explicit TpLabelTreePanel(Params params, QWidget *parent = nullptr);

    // Group nodes keyed and labelled by "type_name", their labels keyed by id; all collapsed.
    static QList<TreeNode> buildTree(const QList<LabelGroupData> &groups);

    const QList<LabelGroupData> &groups() const { return m_groups; }
    // Loads the labels and builds the tree (at creation and after a new group).
    QCoro::Task<void> loadLabelList();
    // Adds labels (or one group) typed into the input dialog, for a node.
    QCoro::Task<void> addNewLabel(TreeNode node, bool group);
    QCoro::Task<void> deleteLabel(TreeNode node);
    QCoro::Task<void> rename(TreeNode node);

protected:
    void chosen(const std::optional<TreeNode> &node) override;
    QList<QWidget *> menuEntries(const TreeNode &node) override;

private:
    QCoro::Task<void> addLabel(QString groupKey, QString name);
    QCoro::Task<bool> addGroup(QString name, std::function<void()> closeDialog);
    Params m_p;
    QList<LabelGroupData> m_groups;
};
