#pragma once
// What the customer report screens compute apart from drawing: the sum rows of the totals and
// detail grids (exact decimals, withheld profits masked), the bills a drill-down steps
// through, the texts of the compact sale page, and the trend's ranges, largest level, share
// and stacked bars.
#include "entity/base/customer_side_entity.h"
#include "entity/bill/bill_list_item.h"
#include "entity/report/cust_sale_history_entity.h"
#include "entity/report/cust_sale_info_entity.h"
#include "entity/report/cust_sale_list_entity.h"
#include "entity/report/customer_trend_detail_entity.h"
#include "entity/report/customer_trend_entity.h"
#include "util/decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

struct StatementListData;

namespace custreport {
using Json = nlohmann::ordered_json;

inline constexpr const char *kTotalFilterKey = "custTotalFilter";
inline constexpr int kReportPageSize = 50;
inline constexpr int kTrendGridPageSize = 40;
inline constexpr int kCompactPageSize = 20;
inline constexpr const char *kImageSuffix = "?imageMogr2/crop/200x200/gravity/center";

// ---- totals and detail grids ----
// The totals grid's sum under a column: the answer's total over the whole filter; 0 before an
// answer, after a failure and for a key the answer lacks. None for "dual_qty" (the answer
// has no total of it) and for "profit" without the cost right.
std::optional<Decimal> totalsSum(const std::optional<CustSaleListData> &answer, const QString &key, bool canViewCost);
// The detail grid's sum from the summary: sales minus returns for "qty", "dual_qty" and
// "total", the profit for "profit" (none without the cost right), 0 for other columns and
// before the summary arrives.
std::optional<Decimal> detailSum(const std::optional<CustSaleInfoData> &info, const QString &key, bool canViewCost);

struct HeaderFigure {
    QString label;
    QString value;
};
// The figure blocks of the detail header, in order; "***" for the profit without the right.
QList<HeaderFigure> detailHeaderFigures(const std::optional<CustSaleInfoData> &info, bool dualUnit, bool canViewCost);
// "┋" + value + "┋\n" + label.
QString figureText(const HeaderFigure &figure);

// The loaded rows as the bills a bill form steps through, in grid order (rows without a bill
// id are left out).
QList<BillListItem> billListItems(const QList<Json> &rows);
QList<BillListItem> billListItems(const QList<CustSaleHistoryData> &rows);
Json billListJson(const QList<BillListItem> &items);

// ---- compact sale page ----
// "销售 ┋n┋ 笔", with " 退 ‡m‡ 单" when there are returns.
QString saleCountText(const CustSaleInfoData &info);
// "spec/color/size" without the empty parts.
QString detailSpecText(const CustSaleInfoDataDetail &line);
// By amount: ascending or descending (stable).
void sortDetailByTotal(QList<CustSaleInfoDataDetail> &lines, bool ascending);
// "数量：┋|qty|┋" and "金额：┋|total|┋" with the firm's decimals.
QString historyQtyText(const CustSaleHistoryData &row);
QString historyTotalText(const CustSaleHistoryData &row);

// ---- trend ----
// The largest level for the form: the first of the largest counts above 0; none when no
// count is above 0.
std::optional<int> formMaxLevel(const QList<CustomerLevelCountData> &levels);
// The page's rule: the same walk, but when no count is above 0 the kept index stays.
int pageMaxLevel(const QList<CustomerLevelCountData> &levels, int kept);
// count ÷ all × 100 with the firm's amount digits; empty when all is 0.
QString shareNumber(qint64 count, double allCount);
// The ring's centre: share + "%\n" + level name; empty without such a level.
QString centreText(const QList<CustomerLevelCountData> &levels, std::optional<int> index, double allCount);

// The stacked bar of one period: lapsed from 0, active on top of it, the rest up to all.
struct StackSegments {
    double lazyTop = 0;
    double tradeTop = 0;
    double allTop = 0;
};
StackSegments stackSegments(const CustomerTrendData &period);
// A count as a whole number ("12", never "12.0").
QString wholeText(double value);
// Four lines for the form's groups, three under the date for the page's bars.
QString formTooltip(const CustomerTrendData &period);
QString pageTooltip(const CustomerTrendData &period);
// The value of a trend key in a period (0 for an unknown key).
double trendValue(const CustomerTrendData &period, const QString &key);

// The customer list's range of a count: "month" (YYYY-MM), "quarter" (YYYY-Qn), "days" and
// "birthday" (a number of days); an unknown kind leaves both unset.
struct TrendRange {
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
};
TrendRange trendRange(const QString &dateType, const QString &date, const QDateTime &now);

// The lines of a customer of the list.
QString trendCustomerName(const CustomerTrendDetailData &row);
QString trendCustomerCreated(const CustomerTrendDetailData &row);
QString trendCustomerTrade(const CustomerTrendDetailData &row);
// The partner record the statement page opens with.
StatementListData statementRecord(const CustomerTrendDetailData &row);
} // namespace custreport
