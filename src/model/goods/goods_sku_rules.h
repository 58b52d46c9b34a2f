#pragma once
// The colour and size section without its screen: the stock guard before colours or sizes
// are added, the direct input of a name, the picker's answer, and the firm-wide rename of the
// SKU type.
#include "entity/base/sku_group_entity.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class GoodsInfoModel;

namespace GoodsSkuRules {
// True when the action must stop: the goods as loaded holds stock (or open order stock) but
// no colour (or size) yet, and the user did not force the first one.
QCoro::Task<bool> testHasSkuStockQuit(const GoodsInfoModel &model, int typeId);

enum class Input { Nothing, Duplicate, Added };
// One name typed in the continuous input: found or created on the service, then appended to
// the type's selection unless it is there already (with the matching toast).
QCoro::Task<Input> directInput(GoodsInfoModel &model, int typeId, QString name);

// The picker's answer becomes the type's selection; the opening stock follows.
void applyPicked(GoodsInfoModel &model, int typeId, const QList<SkuGroupDataSkuList> &list);

// The type's name for the whole firm. Asks first; the session, the type record and the module
// list change only once the service took the name. True when renamed.
QCoro::Task<bool> renameSkuType(GoodsInfoModel &model, int typeId, QString name);
// The section's type name ("" when the model lists no such type).
QString typeName(const GoodsInfoModel &model, int typeId);
} // namespace GoodsSkuRules
