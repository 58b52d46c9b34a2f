#pragma once
// The serial numbers in stock of one SKU in one warehouse: one text per serial number, the
// answer a backup list has, so one record under the two names.
#include "entity/home/backup_list_entity.h"

using StockGoodsSnEntity = BackupListEntity;
