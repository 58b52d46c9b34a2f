#include "widgets/tovana/tree_node_model.h"

#include <functional>

bool sameTree(const TreeNode &a, const TreeNode &b) {
    return a.key == b.key && a.label == b.label && a.expanded == b.expanded && sameTrees(a.children, b.children);
}

bool sameTrees(const QList<TreeNode> &a, const QList<TreeNode> &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameTree(a[i], b[i]))
            return false;
    return true;
}

struct TreeNodeModel::Item {
    QString key;
    QString label;
    bool expanded = false;
    Item *parent = nullptr;
    std::vector<std::unique_ptr<Item>> children;

    int row() const {
        if (!parent)
            return 0;
        for (size_t i = 0; i < parent->children.size(); ++i)
            if (parent->children[i].get() == this)
                return int(i);
        return 0;
    }
    static std::unique_ptr<Item> from(const TreeNode &node, Item *parent) {
        auto item = std::make_unique<Item>();
        item->key = node.key;
        item->label = node.label;
        item->expanded = node.expanded;
        item->parent = parent;
        for (const TreeNode &c : node.children)
            item->children.push_back(from(c, item.get()));
        return item;
    }
    TreeNode value() const {
        TreeNode n{key, label, {}, expanded};
        for (const auto &c : children)
            n.children.append(c->value());
        return n;
    }
    Item *find(const QString &k) {
        for (const auto &c : children) {
            if (c->key == k)
                return c.get();
            if (Item *f = c->find(k))
                return f;
        }
        return nullptr;
    }
};

TreeNodeModel::TreeNodeModel(QObject *parent) : QAbstractItemModel(parent), m_root(std::make_unique<Item>()) {}
TreeNodeModel::~TreeNodeModel() = default;

void TreeNodeModel::setTree(const QList<TreeNode> &roots, const QString &selectedKey) {
    beginResetModel();
    m_root = std::make_unique<Item>();
    for (const TreeNode &n : roots)
        m_root->children.push_back(Item::from(n, m_root.get()));
    m_selectedKey = selectedKey;
    endResetModel();
}

QList<TreeNode> TreeNodeModel::roots() const { return m_root->value().children; }
bool TreeNodeModel::isEmpty() const { return m_root->children.empty(); }

void TreeNodeModel::setSelectedKey(const QString &key) {
    if (key == m_selectedKey)
        return;
    const QModelIndex before = indexOfKey(m_selectedKey);
    m_selectedKey = key;
    if (before.isValid())
        Q_EMIT dataChanged(before, before, {SelectedRole});
    const QModelIndex now = indexOfKey(key);
    if (now.isValid())
        Q_EMIT dataChanged(now, now, {SelectedRole});
}

TreeNodeModel::Item *TreeNodeModel::find(const QString &key) const { return m_root->find(key); }

std::optional<TreeNode> TreeNodeModel::findNode(const QString &key) const {
    if (const Item *i = find(key))
        return i->value();
    return std::nullopt;
}

std::optional<TreeNode> TreeNodeModel::findParent(const QString &key) const {
    const Item *i = find(key);
    if (!i || i->parent == m_root.get())
        return std::nullopt;
    return i->parent->value();
}

bool TreeNodeModel::replaceNode(const TreeNode &node) {
    Item *item = find(node.key);
    if (!item)
        return false;
    const QModelIndex at = indexOf(item);
    QList<TreeNode> children;
    for (const auto &c : item->children)
        children.append(c->value());
    if (!sameTrees(children, node.children)) {
        if (!item->children.empty()) {
            beginRemoveRows(at, 0, int(item->children.size()) - 1);
            item->children.clear();
            endRemoveRows();
        }
        if (!node.children.isEmpty()) {
            beginInsertRows(at, 0, int(node.children.size()) - 1);
            for (const TreeNode &c : node.children)
                item->children.push_back(Item::from(c, item));
            endInsertRows();
        }
    }
    item->label = node.label;
    item->expanded = node.expanded;
    Q_EMIT dataChanged(at, at, {Qt::DisplayRole, ExpandedRole});
    return true;
}

bool TreeNodeModel::deleteNode(const QString &key) {
    Item *item = find(key);
    if (!item)
        return false;
    Item *parent = item->parent;
    const int row = item->row();
    beginRemoveRows(indexOf(parent), row, row);
    parent->children.erase(parent->children.begin() + row);
    endRemoveRows();
    return true;
}

bool TreeNodeModel::addChild(const QString &parentKey, const TreeNode &node, std::optional<int> position) {
    Item *parent = find(parentKey);
    if (!parent)
        return false;
    const int count = int(parent->children.size());
    const int at = position ? std::clamp(*position, 0, count) : count;
    beginInsertRows(indexOf(parent), at, at);
    parent->children.insert(parent->children.begin() + at, Item::from(node, parent));
    endInsertRows();
    return true;
}

int TreeNodeModel::removeEmptyRoots() {
    int removed = 0;
    for (int row = int(m_root->children.size()) - 1; row >= 0; --row) {
        if (!m_root->children[row]->children.empty())
            continue;
        beginRemoveRows({}, row, row);
        m_root->children.erase(m_root->children.begin() + row);
        endRemoveRows();
        ++removed;
    }
    return removed;
}

void TreeNodeModel::setExpandedAll(bool expanded) {
    std::function<void(Item *)> walk = [&](Item *i) {
        for (const auto &c : i->children) {
            if (c->expanded != expanded) {
                c->expanded = expanded;
                const QModelIndex at = indexOf(c.get());
                Q_EMIT dataChanged(at, at, {ExpandedRole});
            }
            walk(c.get());
        }
    };
    walk(m_root.get());
}

void TreeNodeModel::expandAll() { setExpandedAll(true); }
void TreeNodeModel::collapseAll() { setExpandedAll(false); }

QModelIndex TreeNodeModel::indexOfKey(const QString &key) const {
    if (key.isEmpty())
        return {};
    return indexOf(find(key));
}

TreeNode TreeNodeModel::nodeAt(const QModelIndex &index) const {
    const Item *i = itemOf(index);
    return i && i != m_root.get() ? i->value() : TreeNode{};
}

TreeNodeModel::Item *TreeNodeModel::itemOf(const QModelIndex &index) const {
    return index.isValid() ? static_cast<Item *>(index.internalPointer()) : m_root.get();
}

QModelIndex TreeNodeModel::indexOf(const Item *item) const {
    if (!item || item == m_root.get())
        return {};
    return createIndex(item->row(), 0, const_cast<Item *>(item));
}

QModelIndex TreeNodeModel::index(int row, int column, const QModelIndex &parent) const {
    const Item *p = itemOf(parent);
    if (column != 0 || row < 0 || row >= int(p->children.size()))
        return {};
    return createIndex(row, 0, p->children[row].get());
}

QModelIndex TreeNodeModel::parent(const QModelIndex &child) const {
    const Item *i = itemOf(child);
    if (!child.isValid() || !i->parent)
        return {};
    return indexOf(i->parent);
}

int TreeNodeModel::rowCount(const QModelIndex &parent) const {
    if (parent.column() > 0)
        return 0;
    return int(itemOf(parent)->children.size());
}

int TreeNodeModel::columnCount(const QModelIndex &) const { return 1; }

QVariant TreeNodeModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const Item *i = itemOf(index);
    switch (role) {
    case Qt::DisplayRole: return i->label;
    case KeyRole: return i->key;
    case SelectedRole: return !m_selectedKey.isEmpty() && i->key == m_selectedKey;
    case ExpandedRole: return i->expanded;
    default: return {};
    }
}

QHash<int, QByteArray> TreeNodeModel::roleNames() const {
    auto names = QAbstractItemModel::roleNames();
    names.insert(KeyRole, "key");
    names.insert(SelectedRole, "selected");
    names.insert(ExpandedRole, "expanded");
    return names;
}

#include "moc_tree_node_model.cpp"
