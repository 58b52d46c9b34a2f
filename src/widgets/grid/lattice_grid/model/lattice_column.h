#pragma once
// The grid column record. Every list, report and bill form describes its grid as a list of
// columns:
//     auto qty = LatticeColumn::create("qty", tt("数量"), LatticeColumnType::doubleType({.decimalPoint = 2}),
//                                      {.width = 90, .showTotal = true});
// All attributes stay writable; the layout, the configuration dialog and the grid state
// change them.
#include "widgets/grid/calc_list_item.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"

#include <QMarginsF>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <functional>

class QWidget;
class LatticeGridStateManager;
class LatticeFilterType;
class LatticeColumnGroup;
using LatticeColumnGroupPtr = std::shared_ptr<LatticeColumnGroup>;

enum class LatticeColumnFrozen { none, start, end };
enum class LatticeColumnTextAlign { start, left, center, right, end };
enum class LatticeColumnSort { none, ascending, descending };

// What a column's renderer is given to build a cell.
struct LatticeRenderContext {
    LatticeColumn *column = nullptr;
    int rowIdx = 0;
    LatticeRow *row = nullptr;
    LatticeCell *cell = nullptr;
};

// The optional attributes of a column, with their defaults (designated-initialiser friendly:
// every member has an initialiser, so {.width = 90} leaves the others at their defaults).
struct LatticeColumnOptions {
    // layout
    double width = 200;
    double minWidth = 40;
    LatticeColumnFrozen frozen = LatticeColumnFrozen::none;
    bool hide = false;
    LatticeColumnTextAlign textAlign = LatticeColumnTextAlign::start;
    LatticeColumnTextAlign titleTextAlign = LatticeColumnTextAlign::start;
    std::optional<QMarginsF> titlePadding{};
    std::optional<QMarginsF> cellPadding{};
    // behaviour
    bool readOnly = false;
    // A read-only column the arrows and Tab still stop at (a tick the Space key sets).
    bool keyStop = false;
    // Per-cell read-only rule; see LatticeColumn::isCellReadOnly.
    std::function<bool(const LatticeRow &, const LatticeCell &)> checkReadOnly{};
    bool enableEditingMode = true;
    bool enableSorting = true;
    bool enableColumnDrag = true;
    bool enableDropToResize = true;
    bool enableFilterMenuItem = true;
    bool enableRowChecked = false;
    // display and input
    // The value shown for a cell instead of its stored one; also its sort value and its part
    // of the column total.
    std::function<QVariant(const LatticeCell &)> formatter{};
    bool applyFormatterInEditing = false;
    std::function<QWidget *(const LatticeRenderContext &)> renderer{};
    std::function<QWidget *(const LatticeColumn &)> titleWidget{};
    std::function<QWidget *(const LatticeCell &, LatticeGridStateManager &)> additionalWidget{};
    QString hintText{};
    QList<QRegularExpression> inputFormatter{}; // allow-patterns of the cell editor
    QString toolTip{};
    std::function<QWidget *(const QVariantMap &item, bool isCurrent)> selectItemBuilder{};
    // form grid layer
    bool print = true;
    bool showTotal = false;
    double total = 0;
    bool trueSort = false;
    bool sys = false;
    bool fixedConfig = false;
    bool hideCost = false;
    // Shown and sorted as it stands, but the export writes "***" for it (a figure the user
    // may read on screen yet not take away).
    bool maskInExport = false;
    bool skipCalc = false;
    QList<CalcListItem> calcList{};
};

class LatticeColumn : public LatticeColumnOptions {
public:
    LatticeColumn(QString field, QString title, LatticeColumnTypePtr type, LatticeColumnOptions options = {});
    static LatticeColumnPtr create(QString field, QString title, LatticeColumnTypePtr type,
                                   LatticeColumnOptions options = {}) {
        return std::make_shared<LatticeColumn>(std::move(field), std::move(title), std::move(type), std::move(options));
    }

    QString field;
    QString title;
    LatticeColumnTypePtr type;
    LatticeKey key;

    // state kept on the column
    double startPosition = 0; // start inside its block, set by the layout
    LatticeColumnSort sort = LatticeColumnSort::none;
    LatticeColumnGroupPtr group;
    QPointer<QObject> filterFocusNode;
    std::shared_ptr<const LatticeFilterType> defaultFilter;

    // The column's read-only rule for a cell: its checkReadOnly function's answer when it has
    // one and both row and cell are given, else readOnly.
    bool isCellReadOnly(const LatticeRow *row, const LatticeCell *cell) const;
    // Text of a value for this kind: double and int their toStr, date its applyFormat, other
    // kinds the plain text (empty for none).
    QString formattedValueForType(const QVariant &value) const;
    // What a cell shows: formattedValueForType of the formatter's result (with a formatter),
    // else of the cell's value.
    QString formattedValueForDisplay(const LatticeCell *cell) const;
    QString formattedValueForDisplayInEditing(const LatticeCell *cell) const;
    // The title, or "group title" + " " + title while the column is in a folded group.
    QString titleWithGroup() const;
    bool isCalculated() const { return !calcList.isEmpty(); }
    // Decimals its values are rounded to: its type's for calc, text, custom and real columns,
    // else 0.
    int decimals() const;
};

class LatticeColumnGroup {
public:
    LatticeColumnGroup(QString title, QStringList fields, bool expandedColumn = false)
        : title(std::move(title)), fields(std::move(fields)), expandedColumn(expandedColumn), key(latticeNewKey()) {}
    static LatticeColumnGroupPtr create(QString title, QStringList fields, bool expandedColumn = false) {
        return std::make_shared<LatticeColumnGroup>(std::move(title), std::move(fields), expandedColumn);
    }
    QString title;
    QStringList fields;
    bool expandedColumn;
    LatticeKey key;
};

namespace LatticeColumnGroupHelper {
// Groups hold column fields only, never groups: the depth of any group list is 1.
inline int maxDepth(const std::vector<LatticeColumnGroupPtr> &) { return 1; }
} // namespace LatticeColumnGroupHelper
