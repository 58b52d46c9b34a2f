#include "model/goods/selection_class_tree.h"

#include "model/goods/attr_model.h"
#include "model/config/firm.h"
#include "model/goods/goods_class_model.h"

SelectionClassTree::Loaders SelectionClassTree::serviceLoaders() {
    Loaders l;
    l.goodsClasses = [](qint64 parId) -> QCoro::Task<QList<GoodsClassData>> {
        co_return co_await GoodsClassModel::loadList(parId);
    };
    l.attributes = [](qint64 typeId) -> QCoro::Task<QList<AttrData>> {
        AttrListQuery q;
        q.typeId = typeId;
        co_return co_await AttrModel::getAttrList(q);
    };
    l.sysClasses = []() -> QCoro::Task<QList<SysGoodsClassData>> { co_return co_await Firm::loadSysClassType(); };
    l.attrTypes = [] { return Firm::attrTypeList; };
    return l;
}

SelectionClassTree::SelectionClassTree(const QList<MallSelectionDataL> &entries, bool multi, int kind, Loaders loaders)
    : m_loaders(std::move(loaders)), m_multi(multi), m_kind(kind) {
    for (const MallSelectionDataL &e : entries) {
        SelectionClassItem item;
        item.name = e.listName.value_or(QString());
        item.id = e.listId.value_or(0);
        item.kind = e.listType.value_or(0);
        if (!isChosen(item))
            m_chosen << item;
    }
}

QCoro::Task<void> SelectionClassTree::open() {
    if (m_loaders.sysClasses)
        m_sysClasses = co_await m_loaders.sysClasses();
    m_rows = co_await loadClassChild(0, m_kind);
}

QCoro::Task<QList<SelectionClassItem>> SelectionClassTree::loadClassChild(qint64 parentId, int kind) {
    QList<SelectionClassItem> cached;
    for (SelectionClassItem &item : m_store)
        if (item.kind == kind && item.parentId == parentId) {
            item.expanded = false;
            cached << item;
        }
    if (!cached.isEmpty())
        co_return cached;
    QList<SelectionClassItem> fresh;
    if (kind == 0 && m_loaders.goodsClasses) {
        for (const GoodsClassData &c : co_await m_loaders.goodsClasses(parentId)) {
            SelectionClassItem item;
            item.name = c.name;
            item.id = c.id.value_or(0);
            item.parentId = c.parId.value_or(0);
            item.childCount = c.sonCount;
            fresh << item;
        }
    } else if (kind == 1) {
        for (const SysGoodsClassData &c : m_sysClasses) {
            SelectionClassItem item;
            item.kind = 1;
            item.name = c.name;
            item.note = QStringLiteral("\n┋") + c.tips + QStringLiteral("┋");
            item.id = c.id.value_or(0);
            item.parentId = 1;
            fresh << item;
        }
    } else if (kind == 2 && parentId == 0) {
        for (const AttrTypeData &t : m_loaders.attrTypes ? m_loaders.attrTypes() : QList<AttrTypeData>()) {
            SelectionClassItem item;
            item.kind = 2;
            item.name = t.name.value_or(QString());
            item.id = -t.id.value_or(0);
            item.parentId = 0;
            item.childCount = 1;
            fresh << item;
        }
    } else if (kind == 2 && m_loaders.attributes) {
        for (const AttrData &a : co_await m_loaders.attributes(qAbs(parentId))) {
            SelectionClassItem item;
            item.kind = 2;
            item.name = a.name.value_or(QString());
            item.id = a.id.value_or(0);
            item.parentId = parentId;
            fresh << item;
        }
    }
    // System classes are made again from the list read at opening; the others are kept.
    if (kind != 1)
        m_store << fresh;
    co_return fresh;
}

QCoro::Task<void> SelectionClassTree::switchTab(int kind) {
    m_kind = kind;
    m_current = -1;
    m_rows = co_await loadClassChild(0, kind);
}

QCoro::Task<void> SelectionClassTree::expand(int row) {
    SelectionClassItem parent = m_rows.at(row);
    const int kind = m_kind;
    QList<SelectionClassItem> children = co_await loadClassChild(parent.id, kind);
    // The rows may have changed while the children loaded: find the row again.
    int at = -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].sameChoice(parent)) {
            at = i;
            break;
        }
    if (at < 0 || m_kind != kind)
        co_return;
    m_rows[at].expanded = true;
    for (SelectionClassItem &c : children)
        c.indent = m_rows[at].indent + QString(kIndent, QLatin1Char(' '));
    for (int i = 0; i < children.size(); ++i)
        m_rows.insert(at + 1 + i, children[i]);
}

void SelectionClassTree::collapse(int row) {
    m_rows[row].expanded = false;
    deleteChildren(m_rows[row]);
}

void SelectionClassTree::deleteChildren(const SelectionClassItem &item) {
    const QList<SelectionClassItem> shown = m_rows;
    for (const SelectionClassItem &r : shown)
        if (r.kind == item.kind && r.parentId == item.id && !r.sameChoice(item))
            deleteChildren(r);
    const bool current = m_current >= 0 && m_current < m_rows.size() && m_rows[m_current].sameChoice(item);
    if (current)
        return;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].sameChoice(item)) {
            if (m_current > i)
                --m_current;
            m_rows.removeAt(i);
            return;
        }
}

QCoro::Task<void> SelectionClassTree::onExpand(int row) {
    if (row < 0 || row >= m_rows.size())
        co_return;
    m_current = row;
    if (m_rows[row].childCount == 0) {
        co_await onCheck(row);
        co_return;
    }
    if (m_rows[row].expanded)
        collapse(row);
    else
        co_await expand(row);
}

bool SelectionClassTree::isChosen(const SelectionClassItem &item) const {
    for (const SelectionClassItem &c : m_chosen)
        if (c.sameChoice(item))
            return true;
    return false;
}

void SelectionClassTree::choose(const SelectionClassItem &item) {
    if (!isChosen(item))
        m_chosen << item;
}

void SelectionClassTree::unchoose(const SelectionClassItem &item) {
    m_chosen.removeIf([&item](const SelectionClassItem &c) { return c.sameChoice(item); });
}

QCoro::Task<void> SelectionClassTree::onCheck(int row) {
    if (row < 0 || row >= m_rows.size())
        co_return;
    m_current = row;
    const SelectionClassItem item = m_rows[row];
    if (!m_multi) {
        m_chosen = {item};
        co_return;
    }
    if (isChosen(item)) {
        unchoose(item);
        if (item.childCount > 0 && item.expanded)
            for (const SelectionClassItem &r : m_rows)
                if (r.parentId == item.id && r.kind == item.kind)
                    unchoose(r);
        co_return;
    }
    if (item.kind == 2 && item.childCount > 0) {
        if (item.expanded)
            collapse(row);
        else
            co_await expand(row);
        co_return;
    }
    choose(item);
}

QList<MallSelectionDataL> SelectionClassTree::result() const {
    QList<MallSelectionDataL> out;
    for (const SelectionClassItem &c : m_chosen) {
        MallSelectionDataL e;
        e.listId = c.id;
        e.listName = c.name;
        e.listType = c.kind;
        out << e;
    }
    return out;
}
