#pragma once
// The resizable goods class column at the left of the desktop goods lists: the classes as a
// tree; choosing one filters the list beside it, the clear button lists every goods. Where it
// is editable a right click on a class adds a child or a sibling, deletes or renames it.
#include "entity/base/goods_class_entity.h"
#include "widgets/tovana/tree_panel_frame.h"

#include <QCoroTask>
#include <functional>

class GoodsClassTreePanel : public TreePanel {
    Q_OBJECT
public:
    struct Params {
        std::function<void(qint64 classId)> onChanged; // 0: no class chosen
        std::function<void(double width)> onWidthChanged;
        double width = 200;
        double maxWidth = 0;
        std::function<double()> maxWidthNow; // see TreePanelFrameParams
        bool editable = false;
    };
    explicit GoodsClassTreePanel(Params params, QWidget *parent = nullptr);

    // The tree of a flat class list: roots are the classes whose "par_id" is exactly 0 (one
    // without "par_id" is no root), children follow list order, every node collapsed. A class
    // reached twice (a loop in the data) is not entered again.
    static QList<TreeNode> buildTree(const QList<GoodsClassData> &classes);

    const QList<GoodsClassData> &classList() const { return m_classList; }
    // Loads the classes and builds the tree (at creation and after a new top class).
    QCoro::Task<void> loadClassList();
    // Adds classes typed into the input dialog as children or siblings of a node.
    QCoro::Task<void> addNewClass(TreeNode node, bool child);
    QCoro::Task<void> deleteClass(TreeNode node);
    QCoro::Task<void> renameClass(TreeNode node);

protected:
    void chosen(const std::optional<TreeNode> &node) override;
    QList<QWidget *> menuEntries(const TreeNode &node) override;

private:
    QCoro::Task<void> addOne(TreeNode node, bool child, QString name);
    Params m_p;
    QList<GoodsClassData> m_classList;
};
