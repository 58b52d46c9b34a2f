#pragma once
// What a cashier meets when a scanned code finds no goods: the error sound, then, when the
// public goods library knows the code, a small prefilled form that creates the goods.
#include "entity/bill/bill_type.h"
#include "entity/bill/bill_goods_entity.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// The created goods, ready for a bill line; none for an unknown code, a cancel or a failed save.
// typeId picks the price caption; levelId is the partner's price level the price is saved for.
QCoro::Task<std::optional<BillGoodsData>> appendDesktopBarcodeGoodsDialog(QString code, BillType typeId,
                                                                         qint64 levelId);
