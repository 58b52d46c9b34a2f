#pragma once
// The goods class tree as the class list shows it: a flat list of rows in which a class's
// open children follow it, each level indented six blanks more than its parent. Expanding
// loads one level; collapsing drops every descendant. Adds land after the anchor's whole open
// subtree.
#include "entity/base/goods_class_entity.h"

#include <QCoroTask>
#include <QList>
#include <functional>
#include <optional>

enum class ClassDeleteOutcome { Kept, RenameOffered, Deleted };

class GoodsClassRows {
public:
    using Loader = std::function<QCoro::Task<QList<GoodsClassData>>(qint64 parId)>;
    static inline const QString kIndent = QStringLiteral("      ");

    GoodsClassRows();
    explicit GoodsClassRows(Loader loadChildren);

    const QList<GoodsClassData> &rows() const { return m_rows; }
    int size() const { return m_rows.size(); }
    int indexOf(qint64 id) const;
    std::optional<qint64> currentId() const { return m_currId; }

    // The top level, all collapsed.
    void setTop(QList<GoodsClassData> top);
    // A further page of the top level, after the rows shown.
    void appendTop(QList<GoodsClassData> more);
    // Drops the rows of every descendant; the row itself stays.
    void collapse(int index);
    // Puts the children directly after the row.
    void expandWith(int index, QList<GoodsClassData> children);
    // Collapses an open row, else loads its children and opens it.
    QCoro::Task<void> toggle(int index);
    // One past the anchor's last descendant: where a new sibling or child goes.
    int insertIndex(int anchorIndex) const;

    // Adds one class beside or under the anchor (none: the top level, no current class).
    // False when the service gave no class ("分类添加失败！" has been shown).
    QCoro::Task<bool> addClass(std::optional<qint64> anchorId, bool child, const QString &name);
    // The add dialog, asked again after every name until it is cancelled; the anchor is the
    // one taken when it opened (for "新增": the last row, none on an empty grid).
    // `onAdded` runs after each class the service stored.
    QCoro::Task<int> addByDialog(std::optional<qint64> anchorId, bool child, std::function<void()> onAdded = {});
    // The rename dialog; the row shows the new name only once the service took it.
    QCoro::Task<bool> rename(int index);
    // The questions and the delete; the caller reloads on Deleted and renames on RenameOffered.
    QCoro::Task<ClassDeleteOutcome> remove(int index);

private:
    Loader m_load;
    QList<GoodsClassData> m_rows;
    std::optional<qint64> m_currId;
};
