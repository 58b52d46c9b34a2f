#pragma once
// The category element as its editor and picker hold it: the column and row clamps, the save
// body and flow, and the picker's rows (classes, system classes, attribute types with values).
#include "entity/mall/mall_category_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace MallCategoryEdit {

// Columns stay within 1 to 3, rows within 1 to 10; anything below 1 becomes 1.
int clampCols(qint64 cols);
int clampRows(qint64 rows);
// A typed count: the integer it reads as, 0 when it is not one.
qint64 typedCount(const QString &text);
int initialCols(const std::optional<MallHomeData> &home);
int initialRows(const std::optional<MallHomeData> &home);

// Whether the element has a category to show (0 stands for none).
bool hasCategory(const MallCategoryEntity &record);
// Types 0 (goods class) and 2 (attribute value) ask about un-shelved goods before a save.
bool checksShelves(qint64 categoryType);

Json saveBody(const MallCategoryEntity &record, const std::optional<MallHomeData> &home, int cols, int rows,
              bool forceShelves);

// The whole save: the un-shelved question where it applies, then POST (the opened record has
// no "id") or PUT to "mall/category/info". True at "retCode" 0. The record is a copy: the
// editor may be closed during the check or its question.
QCoro::Task<bool> save(MallCategoryEntity record, bool isNew, std::optional<MallHomeData> home, int cols,
                       int rows);

struct CategoryItem {
    QString name;
    qint64 id = 0; // an attribute type's row carries its negated id
    QString space;
    qint64 parentId = 0;
    qint64 childCount = 0;
    bool expanded = false;
};

// The rows under a parent for a kind: classes, system classes, attribute types (parent 0) or a
// type's values.
QCoro::Task<QList<CategoryItem>> loadChildren(qint64 categoryType, qint64 parentId);

using ChildLoader = std::function<QCoro::Task<QList<CategoryItem>>(qint64 categoryType, qint64 parentId)>;

// The picker's choices, written straight into the editor's record.
class CategoryPicker {
public:
    explicit CategoryPicker(MallCategoryEntity *record, ChildLoader loader = loadChildren)
        : m_record(record), m_loader(std::move(loader)) {}
    // A load still under way when the picker closes finds it gone and writes nothing.
    ~CategoryPicker() = default;
    CategoryPicker(const CategoryPicker &) = delete;
    CategoryPicker &operator=(const CategoryPicker &) = delete;
    QCoro::Task<void> load();
    // A tab tap: the choice is cleared and the rows of that kind are loaded.
    QCoro::Task<void> switchTab(int categoryType);
    // A row tap: the row is chosen, its children are shown below it (never collapsed); an
    // attribute type chooses its first value and, having none, is no choice at all.
    QCoro::Task<void> select(int index);
    // Whether a row shows ticked: an attribute type row never does.
    bool isChosen(const CategoryItem &row) const;
    // The refusal of the picker's save, empty when a category is chosen.
    QString saveProblem() const;
    const QList<CategoryItem> &rows() const { return m_rows; }
    MallCategoryEntity *record() const { return m_record; }

private:
    MallCategoryEntity *m_record;
    ChildLoader m_loader;
    QList<CategoryItem> m_rows;
    ScreenWork m_work;
};

} // namespace MallCategoryEdit
