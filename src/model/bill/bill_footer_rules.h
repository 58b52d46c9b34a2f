#pragma once
// The texts of the information block under a goods bill on the bill page: the state line,
// the people and times of the two actions, the print count, and whether the bill type's
// settings may be opened. The block draws them; what shows is decided here.
#include "entity/bill/bill_type.h"
#include "entity/base/owner_entity.h"
#include "util/ordered_map.h"

#include <QString>
#include <QStringList>
#include <optional>

class BM;

namespace BillFooterRules {

// Shops the shop sheet offers: the service's first page of this many.
inline constexpr qint64 kShopSheetSize = 40;

// "业务归属：总店    ".
QString shopText(const QString &shopName);
// "单据状态：已审核，已结算，商城订单": the settle part when settled, the shop-order part for
// bills of the online shop.
QString stateLine(BillType typeId, qint64 source, qint64 status, qint64 settle);
// "审核 人：张三", "审核 时间：…", then the second action's two: each only when it has a value.
QStringList actionLines(const BM &bill);
// "打印次数：2"; none before the first print.
std::optional<QString> printCountLine(qint64 printCount);
// The bill type's settings open without the settings module in the list or with its right.
bool mayOpenConfig(const OrderedMap<qint64, ModuleData> &modules);

} // namespace BillFooterRules
