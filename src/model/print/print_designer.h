#pragma once
// The rules of the bill template designer that need no screen: how field groups are split and
// extended, where a new row goes, when a save must ask first, the dimension line's geometry,
// where a dropped floating item lands, the totals a table row shows, which table tools are
// shown, and the arithmetic of the text and image tools. The screens call these and draw.
#include "entity/other/prt_field_entity.h"
#include "model/print/print_row.h"

#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPainter;

namespace printdesign {

using Json = nlohmann::ordered_json;

inline constexpr quint32 kAccent = 0xFFFB7135;
// Calculated goods columns are offered under this field id.
inline constexpr qint64 kCalcFieldId = 117;
// A floating picture or QR code is never made lower than this by the narrower tool.
inline constexpr qint64 kMinFloatingHeight = 8;
inline constexpr double kMinImageZoom = 0.1;
inline constexpr double kMaxImageZoom = 5.0;

// ---- field groups ----
struct FieldGroupSplit {
    QList<PrtFieldData> text;
    QList<PrtFieldData> table;
};
// Groups that are not table groups go to `text`; table groups to `table`, a goods group (its
// first field of entity "goods", style not "组合展示") extended by one field per calculated
// column ({"field", "title"} entries).
FieldGroupSplit splitFieldGroups(const QList<PrtFieldData> &groups, const QList<Json> &calcFieldList);

// ---- rows ----
// The order "添加新行" gives: the last row's order + 1, 0 without rows.
qint64 newRowOrder(const QList<PrintRowPtr> &rows);
// Makes room for a row inserted at `order`: that order and every later one move down by one.
void shiftRowsForInsert(const QList<PrintRowPtr> &rows, qint64 order);

// ---- save ----
// The two names the save asks about when the chosen bill types leave out the page's own
// type; none when no question is due (no choice, or the choice holds the page's type).
std::optional<QStringList> saveConfirmArgs(qint64 billTypeId, const QList<qint64> &chosen,
                                           const std::function<QString(qint64)> &typeName);
QString saveConfirmText(const QStringList &args);
// What the editor does with the code a save returned: close with it (absent or 0 or more
// while a code came), close without a result (no code), stay open (negative).
enum class SaveClose { WithCode, WithoutResult, StayOpen };
SaveClose saveCloseOf(std::optional<qint64> code);
// "1,2" -> [1, 2] (pieces read as whole numbers); an empty text gives none.
QList<qint64> billTypeIdsOf(const QString &text);

// ---- dimension line ----
class LinePainter {
public:
    std::optional<double> length;
    QMarginsF insets;
    quint32 color = 0xFFBBBBBB;
    Qt::Orientation axis = Qt::Horizontal;

    struct Lines {
        QLineF main, startTick, endTick;
    };
    Lines geometry(QSizeF size) const;
    void paint(QPainter &painter, QSizeF size) const;
};

// ---- text row tools ----
// Where a floating item of height h dropped at `pos` (row-area coordinates) is placed.
QPointF clampFloatingDrop(QPointF pos, double h, QSizeF area);
// The next height of a floating item for the narrower/wider tool; none when a narrower press
// would bring it below kMinFloatingHeight.
std::optional<qint64> floatingHeightStep(qint64 height, bool wider);
// Changes the selected field (after setSelectField) in the template row, its cell and the
// kept selection alike; false when nothing could be selected.
bool editSelectedField(PrintRow &row, const std::function<void(PrtTemplateDataRowField &)> &change);
// "中文大写" on and off: style and prefix (title + "大写：" / the bare title).
bool toggleCapital(PrintRow &row);
// "重置大小" of a text field: scales 1, share 1, normal width and height.
bool resetTextSize(PrintRow &row);
// The text a repeat line tile shows: the character 2 × maxCharLength times.
QString repeatLineText(const QString &ch, int maxCharLength);

// ---- totals ----
struct TotalPickEntry {
    QString button;
    QString tooltip;
    TmpDataRowTotal total;
    bool columnSum = false; // row 1: asks first when the column is not numeric
    bool plainText = false; // row 11: asks for its text
};
// The picker's eleven entries for the column under a placeholder.
QList<TotalPickEntry> totalPickEntries(const PrtTemplateDataRowField &column);
// Whether a column sum of this key is a number without asking.
bool totalColumnIsNumeric(const QString &key);
enum class TotalApply { Added, Merged, Dropped, NoColumn };
// Puts a chosen total under the placeholder's column: merged into an equal neighbour, dropped
// when the column is covered already, "无法添加合计列，请删除后再添加" when the column is gone.
TotalApply applyTotal(PrintRow &row, TmpDataRowTotal total, const PrtTemplateDataRowField &column);

// ---- table toolbar ----
inline constexpr int kTableToolCount = 26;
// Tools 1..26 of the table editor (index 0 is tool 1): shown for this style, border and
// selected column (none: no column selected).
QList<bool> tableToolsShown(qint64 style, qint64 border, const PrtTemplateDataRowField *selected);
// Which of the marked tools (by number) is marked now.
bool tableToolMarked(int tool, const PrtTemplateDataRowField *selected);

// ---- image row tools ----
// The factor after "放大图片" / "缩小图片" from the selected item (none: 1), kept in 0.1..5.
double imageZoomIn(const PrtTemplateDataRowField *selected);
double imageZoomOut(const PrtTemplateDataRowField *selected);
// "重置大小": factors 1, font size 16, share 1; false without a selected item.
bool resetImageItem(PrintRow &row);
// The text "输入图片整行高度" starts with.
QString rowHeightText(const PrintRow &row);
// Every item gets the typed height (the firm's number format, truncated; 0 for no number).
void setRowHeight(PrintRow &row, const QString &typed);

// ---- system templates ----
// The thumbnail asset of a system template: "other/temp" + id + ("" for Chinese, else "e").
QString sysThumbName(qint64 id, const QString &languageCode);
// "name" + width + "mm" + "连续" (print type 0) or "分页".
QString sysCaption(const QString &name, qint64 pageWidth, qint64 printType);

} // namespace printdesign
