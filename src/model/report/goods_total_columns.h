#pragma once
// The columns of the goods purchase/sale totals grids as data: which show, which are summed,
// which are cost columns (masked, no sum, exported as "***") and which are masked in the
// export only, for the variant, the firm's configuration, the user's cost right and the
// detail switch; and the sum cells read from the service's last answer.
#include "util/decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace goodstotal {
using Json = nlohmann::ordered_json;

inline constexpr const char *kPurFilterKey = "goodsPurListFilter";
inline constexpr const char *kSaleFilterKey = "goodsSaleListFilter";
inline constexpr const char *kClassFilterKey = "goodsTotalClassFilter";
inline constexpr const char *kDetailSwitchKey = "goodsTotalCheckMap";
inline constexpr const char *kClassLayoutKey = "goods_class_list_form";
inline constexpr int kListPageSize = 50;
inline constexpr int kClassPageSize = 1000;

inline bool isPurchase(const QString &totalType) { return totalType == QStringLiteral("进货"); }
inline QString filterKey(bool purchase) { return QString::fromLatin1(purchase ? kPurFilterKey : kSaleFilterKey); }
inline QString listLayoutKey(bool purchase) {
    return QStringLiteral("goods_total_list_form_") + (purchase ? QStringLiteral("0") : QStringLiteral("1"));
}
inline qint64 listModuleId(bool purchase) { return purchase ? 207 : 307; }
inline qint64 classModuleId(bool purchase) { return purchase ? 210 : 316; }

enum class ColumnKind { text, count, qty, price, amount, date, dualQty };

struct ColumnSpec {
    QString field;
    QString title;
    ColumnKind kind = ColumnKind::text;
    double width = 100;
    bool hidden = false;
    bool summed = false;
    // Masked for this user: "***" in every cell, no sum, "***" in the export.
    bool cost = false;
    // Shown as it stands but exported as "***".
    bool exportMasked = false;
    bool trueSort = false;
    bool print = true;
};

struct ListColumnConfig {
    bool purchase = false;
    bool dualUnit = false;
    bool colorOpen = false;
    QString colorName;
    bool sizeOpen = false;
    QString sizeName;
    bool canViewCost = true;
    bool detail = false; // the detail switch as stored when the form opens
};
// The signed-in firm and user.
ListColumnConfig currentListConfig(bool purchase, bool detail);

// The columns after the firm's goods columns (picture, code, name).
QList<ColumnSpec> listColumns(const ListColumnConfig &config);
// Shown when the detail switch goes on, hidden when it goes off; the second list the reverse.
const QStringList &detailShownColumns();
const QStringList &detailHiddenColumns();

// The sum row of the totals list: the value under the field in the last answer, 0 when
// there is none or the key is missing.
Decimal listSumCell(const Json &lastAnswer, const QString &field);

// The class grid after its "cls" column.
QList<ColumnSpec> classColumns(bool purchase, bool dualUnit, bool canViewCost);
// The class grid's sum: every loaded row, class and goods rows alike.
Decimal classSum(const QList<Json> &rows, const QString &field);
// "name" of a class row; the code followed by the name for a goods row.
QString classNameCell(const Json &row);

// The tab title of one goods' detail: "货品001进货 详情" (the type translated or not).
QString detailTitle(const QString &goodsName, const QString &typeText);
} // namespace goodstotal
