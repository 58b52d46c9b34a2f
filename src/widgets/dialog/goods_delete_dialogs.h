#pragma once
// The two dialogs of a goods deletion that the service refused because bills use the goods:
// "删除失败" (disable the goods instead, or open the bill) and "警示" for drafts (force the
// deletion, give up, or open the draft). They answer GoodsListModel::deleteDialogs.
#include "model/goods/goods_list_model.h"

#include <QCoroTask>

QCoro::Task<GoodsRefusalChoice> showGoodsRefusal(GoodsDeleteRefusal refusal);
QCoro::Task<GoodsWarningChoice> showGoodsDraftWarning(GoodsDeleteRefusal refusal);
void installGoodsDeleteDialogs();
