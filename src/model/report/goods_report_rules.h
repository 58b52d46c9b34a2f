#pragma once
// What the goods report screens compute apart from drawing: the end-of-period figures (the
// opening plus every movement), the sum cells of the purchase-sale-stock grids and of one
// goods' detail, the header figures, the rate texts and the stored grouping.
#include "entity/report/goods_jxc_info_entity.h"
#include "entity/report/goods_jxc_list_entity.h"
#include "entity/report/goods_pur_info_entity.h"
#include "entity/report/goods_sale_info_entity.h"
#include "util/decimal.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace goodsreport {
using Json = nlohmann::ordered_json;

inline constexpr const char *kImageSuffix = "?imageMogr2/crop/200x200/gravity/center";
inline constexpr const char *kJxcListFilterKey = "goodJxcListFilter";
inline constexpr const char *kAnalysisFilterKey = "goodJxcAnalysisFilter";
inline constexpr const char *kAnalysisGroupsKey = "StockAnalysis";
inline constexpr int kGridPageSize = 50;
inline constexpr int kCompactHistoryPageSize = 30;

// up + pur + sale + trans + adj: every movement is added (outgoing ones come signed).
Decimal endQty(const GoodsJxcListData &d);
Decimal endTotal(const GoodsJxcListData &d);
// The same over the service's sum map; a missing figure counts 0.
Decimal sumEndQty(const Json &sums);
Decimal sumEndTotal(const Json &sums);
// The totals grid's sum cell: the end columns from the five parts, any other the sum map's
// value (0 when missing).
Decimal jxcSumCell(const Json &sums, const QString &field);
// The sum answer of one goods read as its header record ({} gives every figure 0).
GoodsJxcListData headerFromSums(const Json &sums);

// A rate of the analysis as a whole percent, halves away from zero: 0.125 → "13%", 0 → "0%".
QString rateText(double value);
// The grouping as stored ("1,3") and read back; a part that is no number reads 0, an empty
// text gives no group.
QString groupsText(const QList<int> &groups);
QList<int> groupsFromText(const QString &text);

struct Figure {
    QString label;
    QString value;
};
// "┋" + value + "┋\n" + label.
QString figureText(const Figure &f);
// The twelve figures of the desktop history head, the end figures computed.
QList<Figure> jxcHeadFigures(const GoodsJxcListData &d);

// The five blocks of the compact history: a label, a quantity text (with the unit) and an
// amount text; the three period blocks signed.
struct JxcBlock {
    QString label;
    QString qty;
    QString total;
};
QList<JxcBlock> jxcCompactBlocks(const GoodsJxcListData &d);
// "数量：" and "金额：" of a compact history item, signed.
QString jxcItemQtyText(const GoodsJxcInfoData &row);
QString jxcItemTotalText(const GoodsJxcInfoData &row);

// The detail form's head figures of one goods; "***" for cost figures without the right.
QList<Figure> purInfoFigures(const std::optional<GoodsPurInfoData> &info, bool dualUnit, bool canViewCost);
QList<Figure> saleInfoFigures(const std::optional<GoodsSaleInfoData> &info, bool dualUnit, bool canViewCost);
// The detail grid's sum cells from the summary: bought (or sold) minus returned; the profit
// as it is; 0 for any other column and before the summary arrives.
Decimal purInfoSum(const std::optional<GoodsPurInfoData> &info, const QString &field);
Decimal saleInfoSum(const std::optional<GoodsSaleInfoData> &info, const QString &field);
} // namespace goodsreport
