#pragma once
// What the compact goods purchase and sale pages compute apart from drawing: the seven day
// entries, the goods card figures, the totals card, the export sheets, the drop place of the
// export button, and the texts of one goods' detail page (summary, partners, counts, lines).
#include "entity/report/goods_pur_history_entity.h"
#include "entity/report/goods_pur_info_entity.h"
#include "entity/report/goods_pur_list_entity.h"
#include "entity/report/goods_sale_history_entity.h"
#include "entity/report/goods_sale_info_entity.h"
#include "entity/report/goods_sale_list_entity.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <nlohmann/json.hpp>
#include <optional>

struct GoodsSortOption;

namespace goodscompact {
using Json = nlohmann::ordered_json;

inline constexpr int kListPageSize = 20;
inline constexpr int kHistoryPageSize = 20;
inline constexpr int kPeriodSlots = 12;
inline constexpr const char *kFloatPositionKey = "floatButtonPosition";
inline constexpr int kFloatButtonSize = 60;

// ---- totals pages ----
struct DayEntry {
    QString title;
    QDateTime start;
    QDateTime end;
};
// The six days before today by calendar date, oldest first, titled "d号", then "今日".
QList<DayEntry> sevenDays(const QDate &today);

// One goods row of either list, with the record as the service sent it.
struct GoodsRow {
    qint64 id = 0;
    QString code;
    QString name;
    QString unitName;
    QString photo;
    qint64 count = 0;
    double qty = 0;
    double price = 0;
    double total = 0;
    double profit = 0;
    Json record;
};
GoodsRow rowOf(const GoodsPurListDataLs &row);
GoodsRow rowOf(const GoodsSaleListDataL &row);

struct Figure {
    QString label;
    QString value;
};
// The card's value on the right for the sort entry's key; empty for the entry without a key.
QString sortValueText(bool sale, const QString &key, const GoodsRow &row, bool canViewCost);
// The figures under it: every entry but the current one and "时间" (sale also without "笔数").
QList<Figure> cardFigures(bool sale, const QList<GoodsSortOption> &sorts, int current, const GoodsRow &row,
                          bool canViewCost);
// The totals card: purchase quantity and amount, sale quantity, amount and profit.
QList<Figure> totalsCard(bool sale, double qty, double total, double profit, bool canViewCost);

// "(全部时间)" without dates, else "(start 至 end)" in the firm's date format.
QString periodText(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end);
// The purchase sheet: title and period, header, one row per goods, the total row from the
// latest answer (average = amount ÷ quantity, 0 for quantity 0); "***" for prices and
// amounts without the cost right.
QList<QVariantList> purchaseSheet(const QList<GoodsRow> &rows, const std::optional<GoodsPurListData> &latest,
                                  const QString &period, bool canViewCost);

// What the sale page hands to the report export.
struct SaleExport {
    QList<Json> records;
    QString period;
    QStringList fields;
    QStringList columns;
    bool loadedAll = false;
    QString title;
};
// The records with profit and costs 0 without the cost right.
SaleExport saleExport(const QList<GoodsRow> &rows, const QString &period, bool loadedAll, bool canViewCost);

// The button's distances from the right and the bottom after a drop at `drop` (window
// coordinates) on a page at `page`, each kept in −30 … size − 30.
QPoint floatDrop(const QPoint &drop, const QRect &page);
QPoint clampFloat(const QPoint &fromRightBottom, const QSize &page);

// ---- detail pages ----
struct DetailLine {
    QString specName;
    QString colorName;
    QString sizeName;
    double qty = 0;
    double price = 0;
    double total = 0;
};
struct Summary {
    double qty = 0;
    double price = 0;
    double total = 0;
    double backQty = 0;
    double backTotal = 0;
    double profit = 0;
    double count = 0;
    double backCount = 0;
    qint64 tpCount = 0;
    QString tpFirst;
    QList<DetailLine> detail;
};
Summary summaryOf(const GoodsPurInfoData &info);
Summary summaryOf(const GoodsSaleInfoData &info);

struct HistoryLine {
    std::optional<QString> date;
    std::optional<qint64> id;
    BillType typeId = BillType::Opening;
    QString tpName;
    double qty = 0;
    double total = 0;
    double profit = 0;
    QString summary;
};
HistoryLine lineOf(const GoodsPurHistoryData &row);
HistoryLine lineOf(const GoodsSaleHistoryData &row);

// The six places of the summary card (the purchase page's last one empty).
QList<Figure> summaryFigures(bool sale, const Summary &s, bool canViewCost);
// The partner card's text; none when no partner traded the goods.
std::optional<QString> partnerText(bool sale, const Summary &s);
// The history head's bill counts, with the return part only when there are returns.
QString countText(bool sale, const Summary &s);
// "spec/color/size" without the empty parts.
QString specText(const DetailLine &line);
// "qty x price" and the amount; prices and amounts masked on the purchase page.
QString detailQtyPrice(bool sale, const DetailLine &line, bool canViewCost);
QString detailTotal(bool sale, const DetailLine &line, bool canViewCost);
// By quantity, stable.
void sortDetail(QList<DetailLine> &lines, bool ascending);
// "数量：┋|qty|┋", "金额：┋|total|┋" (masked on purchase), sale "利润：┋±profit┋" (masked).
QString historyQty(const HistoryLine &row);
QString historyTotal(bool sale, const HistoryLine &row, bool canViewCost);
QString historyProfit(const HistoryLine &row, bool canViewCost);
} // namespace goodscompact
