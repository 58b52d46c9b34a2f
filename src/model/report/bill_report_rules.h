#pragma once
// The report centre's five grids as data: their columns, which columns each grouping shows,
// the values the forms derive from a row, the drill-down from a row to its bill list or bill,
// the parameters of the detail searches, the bills a bill form steps through and the cell
// texts. The forms only place and draw what these give.
#include "entity/bill/bill_type.h"
#include "entity/bill/bill_list_item.h"
#include "entity/report/report_overall_total_entity.h"
#include "model/bill/bill_list_drawer_data.h"
#include "model/bill/bill_total_model.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace billreport {
using Json = nlohmann::ordered_json;

enum class ColKind { text, date, dateTime, qty, price, amount, discount, percent, integer, image, billType,
                     jxcStatus, accountStatus, cartState, goodsType, signedTotal, initMark };
enum class ColSort { server, local, none };

struct ColSpec {
    QString key;
    QString title; // already translated where the form translates it
    ColKind kind = ColKind::text;
    double width = 80;
    bool shown = true;
    bool sum = false;
    ColSort sort = ColSort::server;
    bool cost = false;  // a cost figure: "***", no sum and no configuration without the right
    bool print = true;
    bool bold = false;
    QString tooltip;
};

// What the tables read of the firm and the signed-in user.
struct FirmView {
    QStringList goodsFields; // "主图", "货号", "品名" switched on, in the firm's order
    QList<std::pair<qint64, QString>> attrTypes;
    bool dualUnit = false;
    bool colorOpen = false;
    bool sizeOpen = false;
    QString specName, colorName, sizeName;
    bool viewCost = false;
    static FirmView current();
};

using Visibility = QList<std::pair<QString, bool>>;

// ---- bill totals ----
QList<ColSpec> billTotalColumns(BillType typeId, const FirmView &firm);
Visibility billTotalVisibility(const QList<int> &groups, BillType typeId, const FirmView &firm);
QStringList billTotalGroupLabels(BillType typeId, const FirmView &firm);
// Derived values of one row: average price, shares of the sums (null when the sum is 0 or
// missing, so no row reads as the whole), cost values 0 without the right.
Json billTotalRow(Json row, const Json &sums, bool viewCost);

// The stored grouping shared by the bill and order totals forms of one type.
QString groupPrefKey(BillType typeId);
QString groupText(const QList<int> &groups);
QList<int> parseGroupText(const QString &text);

// ---- order totals ----
QList<ColSpec> orderTotalColumns(BillType typeId, const FirmView &firm);
QStringList orderTotalGroupLabels(BillType typeId);
// Grouped by delivery date until a grouping is first applied.
BillTotalModel::OrderGroups initialOrderGroups();
BillTotalModel::OrderGroups orderGroups(const QList<int> &groups);
Visibility orderTotalVisibility(const BillTotalModel::OrderGroups &groups, BillType typeId);

// ---- overall totals ----
QList<ColSpec> overallColumns(const FirmView &firm);
QList<std::pair<QString, QStringList>> overallColumnGroups();
QStringList overallDimensionLabels();
QStringList overallTargetLabels();
BillTotalModel::OverallGroups overallGroups(const QList<int> &indexes);
BillTotalModel::OverallTargets overallTargets(const QList<int> &indexes);
Visibility overallDimensionVisibility(const BillTotalModel::OverallGroups &groups);
Visibility overallTargetVisibility(const BillTotalModel::OverallTargets &targets);
// The row map with the average prices; the adjustment amount falls back to "stock_total".
Json overallRow(const ReportOverallTotalData &row);
// The bill types behind a clicked column; none lists every type.
std::optional<QList<qint64>> overallBillTypes(const QString &columnKey);

// ---- drill-down ----
struct DrillTarget {
    bool openBill = false; // the row's own bill: typeId and billId
    BillType typeId = BillType::Opening;
    std::optional<qint64> billId;
    std::optional<QList<qint64>> typeList; // the bill list over these types, none: all
    BillListDrawerData filter;
    // The bill list's route arguments.
    Json arguments() const;
};
DrillTarget billTotalDrill(const ReportDrawerData &filter, const QList<int> &groups, BillType typeId, const Json &row);
DrillTarget orderTotalDrill(const ReportDrawerData &filter, const BillTotalModel::OrderGroups &groups, BillType typeId,
                            const Json &row);
DrillTarget overallDrill(const ReportDrawerData &filter, const BillTotalModel::OverallGroups &groups,
                         const QString &columnKey, const Json &row);

// ---- detail lines and account lines ----
QList<ColSpec> jxcDetailColumns(const FirmView &firm);
QList<ColSpec> accountDetailColumns();
QStringList cartStateLabels();
QStringList goodsTypeLabels();
struct DetailTexts {
    QString bill, goods, sku, batch, sn;
};
// Kinds "全部" (3 and 4) send nothing.
BillTotalModel::DetailSearch detailSearch(int cartChoice, int goodsChoice, const DetailTexts &texts);
// A tapped quick filter changes the choice only when it is another option.
bool quickFilterChanges(int current, int tapped);
// Each bill once, at the place of its first line, with its type from typeKey.
QList<BillListItem> browseList(const QList<Json> &rows, const char *typeKey);
Json browseListJson(const QList<BillListItem> &items);

// ---- cell texts ----
QString cartStateText(qint64 state);
std::optional<QColor> cartStateColor(qint64 state);
QString goodsTypeText(qint64 type);
std::optional<QColor> goodsTypeColor(qint64 type);
QString initText(const Json &value);
// A share as "12%"; "" for a missing share.
QString percentCell(const Json &value);
} // namespace billreport
