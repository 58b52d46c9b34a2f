#pragma once
// The switches of the shop's goods detail page: an unset switch reads on and goes back unset,
// the question before a save that hides both code and name, and the saved body.
#include "entity/mall/mall_goods_entity.h"

#include <QCoroTask>
#include <optional>

namespace MallGoodsDesign {
inline bool isOn(const std::optional<bool> &v) { return v.value_or(true); }
// Both the code and the name are off: the shop would show neither.
bool hidesCodeAndName(const MallGoodsData &record);
// {"goods_widget": the record, unset switches as null}.
Json saveBody(const MallGoodsData &record);
// GET "mall/widget/goods": the record, or none when the answer holds none or it failed.
QCoro::Task<std::optional<MallGoodsData>> load();
// POST "mall/widget/goods"; true when accepted.
QCoro::Task<bool> save(MallGoodsData record);
} // namespace MallGoodsDesign
