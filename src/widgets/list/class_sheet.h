#pragma once
// The goods class panel in a sheet with "放弃" and "确定": completes with the chosen class,
// or none when left by "放弃" (or, in the compact layout, a tap beside the card).
#include "entity/base/goods_class_entity.h"
#include "widgets/list/class_style.h"

#include <QCoroTask>
#include <optional>

class QWidget;

QCoro::Task<std::optional<GoodsClassData>> showClassSheet(QWidget *context, std::optional<GoodsClassData> goodsClass,
                                                          ClassSheetStyle style);
