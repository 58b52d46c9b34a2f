#pragma once
// The rows and choices of the class picker: goods classes as a tree, system classes, and goods
// attributes under their types; children are loaded once per (kind, parent) and served from
// the store afterwards, a load that brought nothing is asked again.
#include "entity/base/attr_entity.h"
#include "entity/base/attr_type_entity.h"
#include "entity/base/goods_class_entity.h"
#include "entity/home/sys_goods_class_entity.h"
#include "entity/mall/mall_selection_entity.h"

#include <QCoroTask>
#include <QList>
#include <functional>

struct SelectionClassItem {
    QString name;
    QString note;    // appended to the name; its part between "┋" marks is a grey note
    qint64 kind = 0; // 0 goods class, 1 system class, 2 goods attribute
    qint64 id = 0;   // an attribute type has its id negated
    QString indent;
    qint64 parentId = 0;
    qint64 childCount = 0;
    bool expanded = false;
    bool sameChoice(const SelectionClassItem &o) const { return id == o.id && kind == o.kind; }
};

class SelectionClassTree {
public:
    static constexpr int kIndent = 9;
    struct Loaders {
        std::function<QCoro::Task<QList<GoodsClassData>>(qint64 parId)> goodsClasses;
        std::function<QCoro::Task<QList<AttrData>>(qint64 typeId)> attributes;
        std::function<QCoro::Task<QList<SysGoodsClassData>>()> sysClasses;
        std::function<QList<AttrTypeData>()> attrTypes;
    };
    // The service's calls and the session's attribute types.
    static Loaders serviceLoaders();

    SelectionClassTree(const QList<MallSelectionDataL> &entries, bool multi, int kind, Loaders loaders = serviceLoaders());

    // Reads the system classes, then the top rows of the starting kind.
    QCoro::Task<void> open();
    QCoro::Task<QList<SelectionClassItem>> loadClassChild(qint64 parentId, int kind);
    QCoro::Task<void> switchTab(int kind);
    // A press on a row: a leaf is chosen, an expanded row collapses, a collapsed one expands.
    QCoro::Task<void> onExpand(int row);
    // The check box of a row.
    QCoro::Task<void> onCheck(int row);
    void clearChoices() { m_chosen.clear(); }

    bool isChosen(const SelectionClassItem &item) const;
    QList<MallSelectionDataL> result() const;
    const QList<SelectionClassItem> &rows() const { return m_rows; }
    const QList<SelectionClassItem> &chosen() const { return m_chosen; }
    int kind() const { return m_kind; }
    bool multi() const { return m_multi; }
    int currentRow() const { return m_current; }

private:
    QCoro::Task<void> expand(int row);
    void collapse(int row);
    void deleteChildren(const SelectionClassItem &item);
    void choose(const SelectionClassItem &item);
    void unchoose(const SelectionClassItem &item);
    Loaders m_loaders;
    bool m_multi;
    int m_kind;
    QList<SelectionClassItem> m_rows;
    QList<SelectionClassItem> m_chosen;
    QList<SelectionClassItem> m_store;
    QList<SysGoodsClassData> m_sysClasses;
    int m_current = -1;
};
