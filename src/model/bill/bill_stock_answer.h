#pragma once
// Writing a stock answer into a bill: kept out of the bill's header so that the bill
// refresh and its benchmark share it without every user of the bill rebuilding.
#include <QList>

class BM;
struct BillGoodsStockPriceData;

namespace billstock {
// Writes the answer into every line of the side and the bill's cached records of their goods.
void applyStockAnswer(BM &bill, const QList<BillGoodsStockPriceData> &answer, bool side);
} // namespace billstock
