#pragma once
// The tree behind the class and label tree panels: nodes with a text key, a label, child
// nodes and an expanded flag, and the key of the selected node. Read and edited as values
// (TreeNode); shown through QAbstractItemModel. Keys are unique within one tree.
#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

struct TreeNode {
    QString key;
    QString label;
    QList<TreeNode> children;
    bool expanded = false;
};
// Same key, label, flag and children, all the way down.
bool sameTree(const TreeNode &a, const TreeNode &b);
bool sameTrees(const QList<TreeNode> &a, const QList<TreeNode> &b);

class TreeNodeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role { KeyRole = Qt::UserRole + 1, SelectedRole, ExpandedRole };

    explicit TreeNodeModel(QObject *parent = nullptr);
    ~TreeNodeModel() override;

    // Replaces the whole tree.
    void setTree(const QList<TreeNode> &roots, const QString &selectedKey);
    QList<TreeNode> roots() const;
    bool isEmpty() const;
    QString selectedKey() const { return m_selectedKey; }
    void setSelectedKey(const QString &key);

    std::optional<TreeNode> findNode(const QString &key) const;
    // The parent of a node; none for a root or an unknown key.
    std::optional<TreeNode> findParent(const QString &key) const;
    // The node with the same key takes the given label, flag and children; false when unknown.
    bool replaceNode(const TreeNode &node);
    // Removes the node and its subtree; false when unknown.
    bool deleteNode(const QString &key);
    // Appends (or inserts at a position, clamped) a child; false when the parent is unknown.
    bool addChild(const QString &parentKey, const TreeNode &node, std::optional<int> position = std::nullopt);
    // Removes every root that has no children (returns how many).
    int removeEmptyRoots();
    void expandAll();
    void collapseAll();

    QModelIndex indexOfKey(const QString &key) const;
    TreeNode nodeAt(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Item;
    Item *itemOf(const QModelIndex &index) const;
    Item *find(const QString &key) const;
    QModelIndex indexOf(const Item *item) const;
    void setExpandedAll(bool expanded);
    std::unique_ptr<Item> m_root;
    QString m_selectedKey;
};
