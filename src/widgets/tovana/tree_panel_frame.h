#pragma once
// The frame shared by the class and label tree panels at the left of the desktop lists: a
// bordered column with a header (title, expand/collapse-all and clear buttons), the tree, and
// a grip on its right that changes the width. Selection, expansion and width follow one set
// of rules; the panels add their loading, their menu and what a choice means.
#include "util/screen_work.h"
#include "widgets/tovana/tree_node_model.h"

#include <QCoroTask>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <optional>

class ExIconButton;
class QLabel;
struct InputDialogOptions;

// The tree control: tapping a collapsed node that has children also expands it; each expander
// toggle is reported with the node's key and its new state.
class TreeNodeView : public QTreeView {
    Q_OBJECT
public:
    explicit TreeNodeView(TreeNodeModel *model, QWidget *parent = nullptr);
    TreeNodeModel *nodeModel() const { return m_model; }
    // The row's rectangle in the viewport for a key (empty when it is not shown).
    QRect rowRect(const QString &key) const;

    std::function<void(const QString &key)> onTap;
    std::function<void(const QString &key, bool expanded)> onExpansion;
    // A right click or a long press on a row, at a point of the viewport.
    std::function<void(const QString &key, QPoint at)> onMenu;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void syncExpansion(const QModelIndex &parent);
    TreeNodeModel *m_model;
    class QTimer *m_longPress;
    QPoint m_pressPos;
    bool m_syncing = false;
    bool m_longPressed = false;
};

struct TreePanelFrameParams {
    QString title;      // header text (already translated)
    QString expandTip;  // tooltip of the expand/collapse button
    QString clearTip;   // tooltip of the clear button
    QString rowTip;     // tooltip of every row; empty for none
    double width = 200;
    double maxWidth = 0;
    // When set, the limit asked at each drag (it follows the window); maxWidth otherwise.
    std::function<double()> maxWidthNow;
    std::function<void(double)> onWidthChanged;
};

class TreePanelFrame : public QWidget {
    Q_OBJECT
public:
    // Above this width the header buttons and the tree are shown.
    static constexpr double kNarrowWidth = 100;

    explicit TreePanelFrame(TreePanelFrameParams params, QWidget *parent = nullptr);

    TreeNodeModel *model() const { return m_model; }
    TreeNodeView *view() const { return m_view; }
    QString selectedKey() const { return m_selectedKey; }
    bool expandAllState() const { return m_expandAll; }
    double panelWidth() const { return m_width; }
    // The expand/collapse button as now shown (its icon tells the state).
    ExIconButton *expandButton() const { return m_expandAll ? m_expandedAllButton : m_expandButton; }
    ExIconButton *clearButton() const { return m_clearButton; }
    QLabel *titleLabel() const { return m_title; }

    // Replaces the tree, keeping the selected key.
    void setRoots(const QList<TreeNode> &roots);
    // Selects a node: false (and nothing else) when it is already the selected one.
    bool select(const QString &key);
    void setSelectedKey(const QString &key);
    // The clear button: no node selected.
    void clearSelection();
    // The expand/collapse-all button.
    void toggleExpandAll();
    // One drag step of the grip, clamped to the largest width.
    void dragBy(double dx);
    // The owner sets it as it is laid out (its width less what its grid needs).
    void setMaxWidth(double width) { m_p.maxWidth = width; }
    double maxWidth() const { return m_p.maxWidth; }
    // Shows what the width and the tree allow.
    void refresh();

    // After a selection changed (tap or right click): the selected node.
    std::function<void(const TreeNode &node)> onSelect;
    // After the clear button.
    std::function<void()> onClear;
    // The menu of a node; an empty list shows no menu. Each entry closes the menu first.
    std::function<QList<QWidget *>(const TreeNode &node)> menuEntries;

    // A menu entry as the panels show them: 120 x 40 with a text.
    static QWidget *menuButton(const QString &text, std::function<void()> action, const QString &name = {});

private:
    void openMenu(const QString &key, QPoint at);
    TreePanelFrameParams m_p;
    TreeNodeModel *m_model;
    TreeNodeView *m_view;
    QWidget *m_box;
    QWidget *m_treeHolder;
    QWidget *m_header;
    QLabel *m_title;
    ExIconButton *m_expandButton;
    ExIconButton *m_expandedAllButton;
    ExIconButton *m_clearButton;
    QString m_selectedKey;
    bool m_expandAll = false;
    double m_width;
};

// The base of the class and label panels: one frame filling the panel, a choice or a cleared
// choice told to the panel, and menu entries that do nothing once the panel has gone.
class TreePanel : public QWidget {
    Q_OBJECT
public:
    TreePanelFrame *frame() const { return m_frame; }

protected:
    explicit TreePanel(QWidget *parent = nullptr);
    void placeFrame(TreePanelFrameParams params);
    // The node chosen; none when the choice was cleared.
    virtual void chosen(const std::optional<TreeNode> &node) = 0;
    virtual QList<QWidget *> menuEntries(const TreeNode &node) = 0;
    QWidget *menuEntry(const QString &text, const TreeNode &node, std::function<void(const TreeNode &)> run,
                       const QString &name);
    // The options of a name typed for a node: left-aligned, nothing preselected.
    static InputDialogOptions nameOptions(int maxLength);
    // The new name typed for a node (up to 20 characters); none when cancelled or left empty.
    static QCoro::Task<std::optional<QString>> askNewName(QString current, QString title);
    // A node shows its new name only once the service took it.
    void showName(const QString &key, const QString &name);
    ScreenWork &work() { return m_work; }

private:
    TreePanelFrame *m_frame = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
};
