#pragma once
// The grid's configuration: Enter key, look, scroll bar, column filter and sizing settings,
// texts and the sum footer switch. Built by the form grid; QtGui only.
#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QStringList>
#include <memory>
#include <optional>

class LatticeColumn;
using LatticeColumnPtr = std::shared_ptr<LatticeColumn>;
template <class T> class FilteredList;

enum class LatticeGridMode { normal, select, selectWithOneTap, popup };
enum class LatticeGridEnterKeyAction { editingAndMoveDown, editingAndMoveRight, toggleEditing, none };
enum class LatticeGridSelectingMode { cell, row, none, horizontal };
enum class LatticeMoveDirection { left, right, up, down };
enum class LatticeAutoSizeMode { none, equal, scale };
enum class LatticeResizeMode { none, normal };

// A text style: font and colour.
struct LatticeTextStyle {
    QFont font;
    QColor color = QColor(0x33, 0x33, 0x33);
};

struct LatticeGridStyleConfig {
    QColor gridBackgroundColor = Qt::white;
    QColor rowColor = Qt::white;
    // Never set in this system; kept so a copy keeps them unset.
    std::optional<QColor> oddRowColor;
    std::optional<QColor> evenRowColor;
    QColor activatedColor = QColor(0xDC, 0xF5, 0xFF);
    QColor checkedColor = QColor(0x11, 0xC9, 0x88, 0x20);
    QColor cellColorInEditState = Qt::white;
    QColor cellColorInReadOnlyState = QColor(0xC4, 0xC7, 0xCC);
    QColor iconColor = QColor(0x95, 0xA5, 0xA6);
    QColor menuBackgroundColor = Qt::white;
    QColor gridBorderColor = QColor(0xA1, 0xA5, 0xAE);
    QColor borderColor = QColor(0xE5, 0xE5, 0xE5);
    QColor cellBorderColor = QColor(0xE5, 0xE5, 0xE5);
    QColor activatedBorderColor = QColor(0x93, 0x96, 0x9B);
    QColor inactivatedBorderColor = QColor(0xC4, 0xC7, 0xCC);
    QColor headerColor = QColor(0xF5, 0xF5, 0xF5);
    double iconSize = 18;
    double rowHeight = 30;
    double columnHeight = 30;
    double columnFilterHeight = 30;
    QMarginsF defaultColumnTitlePadding = QMarginsF(6, 0, 6, 0);
    QMarginsF defaultCellPadding = QMarginsF(6, 0, 6, 0);
    double gridBorderRadius = 5;
    LatticeTextStyle columnTextStyle;
    LatticeTextStyle cellTextStyle;

    LatticeGridStyleConfig copyWith() const { return *this; }
};

struct LatticeGridScrollbarConfig {
    bool isAlwaysShown = false;
    double scrollbarThickness = 6;
    double scrollbarThicknessWhileDragging = 8;
    double scrollbarRadius = 3;
    double scrollbarRadiusWhileDragging = 4;
};

struct LatticeGridColumnFilterConfig {
    int debounceMilliseconds = 300; // typed filter text applies after this pause
};

// Fixed for every grid: no automatic sizing, normal resizing.
struct LatticeGridColumnSizeConfig {
    LatticeAutoSizeMode autoSizeMode = LatticeAutoSizeMode::none;
    LatticeResizeMode resizeMode = LatticeResizeMode::normal;
};

struct LatticeGridLocaleText {
    // column menu
    QString unfreezeColumn = QStringLiteral("Unfreeze");
    QString freezeColumnToStart = QStringLiteral("Freeze to start");
    QString freezeColumnToEnd = QStringLiteral("Freeze to end");
    QString autoFitColumn = QStringLiteral("Auto fit");
    QString hideColumn = QStringLiteral("Hide column");
    QString setColumns = QStringLiteral("Set columns");
    QString setFilter = QStringLiteral("Set filter");
    QString resetFilter = QStringLiteral("Reset filter");
    // filter popup
    QString setColumnsTitle = QStringLiteral("Column title");
    QString filterColumn = QStringLiteral("Column");
    QString filterType = QStringLiteral("Type");
    QString filterValue = QStringLiteral("Value");
    QString filterAllColumns = QStringLiteral("All columns");
    // the eight filter kinds
    QString filterContains = QStringLiteral("Contains");
    QString filterEquals = QStringLiteral("Equals");
    QString filterStartsWith = QStringLiteral("Starts with");
    QString filterEndsWith = QStringLiteral("Ends with");
    QString filterGreaterThan = QStringLiteral("Greater than");
    QString filterGreaterThanOrEqualTo = QStringLiteral("Greater than or equal to");
    QString filterLessThan = QStringLiteral("Less than");
    QString filterLessThanOrEqualTo = QStringLiteral("Less than or equal to");
    // date and time pickers
    QStringList weekdays{QStringLiteral("Su"), QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"),
                         QStringLiteral("Th"), QStringLiteral("Fr"), QStringLiteral("Sa")};
    QString hour = QStringLiteral("Hour");
    QString minute = QStringLiteral("Minute");
    QString loadingText = QStringLiteral("Loading");
};

struct LatticeGridConfiguration {
    LatticeGridEnterKeyAction enterKeyAction = LatticeGridEnterKeyAction::editingAndMoveDown;
    LatticeGridStyleConfig style;
    LatticeGridScrollbarConfig scrollbar;
    LatticeGridColumnFilterConfig columnFilter;
    LatticeGridColumnSizeConfig columnSize;
    LatticeGridLocaleText localeText;
    bool showSumFooter = false;
    // A pasted cell is reported as submitted (cell by cell, right after it is written), for
    // screens that act on submitted cells only; otherwise as changed.
    bool pasteSubmitsCells = false;

    // Gives every visible column the "contains" filter kind as its default filter.
    void applyColumnFilter(const FilteredList<LatticeColumnPtr> &columns) const;
    // A configuration with the given style and this one's Enter action, scroll bar and texts,
    // without the sum footer, with the standard filter and size settings (filter popup).
    LatticeGridConfiguration copyWith(const LatticeGridStyleConfig &newStyle) const {
        LatticeGridConfiguration c;
        c.enterKeyAction = enterKeyAction;
        c.style = newStyle;
        c.scrollbar = scrollbar;
        c.localeText = localeText;
        c.pasteSubmitsCells = pasteSubmitsCells;
        return c;
    }
};
