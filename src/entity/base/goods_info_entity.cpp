#include "entity/base/goods_info_entity.h"

#include "entity/record_alias.h"
#include "json/json_record.h"

static JsonRecordAlias<SpecData> s_goodsInfoDataSpec("GoodsInfoDataSpec");
static JsonRecordAlias<GoodsInfoDataColor> s_goodsInfoDataSize("GoodsInfoDataSize");

JSON_RECORD(GoodsInfoDataAttrAttrList,
    F("id", id),
    F("name", name));

JSON_RECORD(GoodsInfoDataAttr,
    F("attr_list", attrList),
    F("type_id", typeId),
    F("type_name", typeName));

JSON_RECORD(GoodsInfoDataColor,
    F("id", id).unset(),
    F("name", name));

JSON_RECORD(GoodsInfoDataPrice,
    F("price", price),
    F("price_level_id", priceLevelId),
    F("spec_id", specId));

JSON_RECORD(GoodsInfoDataIniStock,
    F("id", id),
    F("whse_id", whseId).unset(),
    F("goods_id", goodsId),
    F("spec_id", specId).unset(),
    F("color_id", colorId).unset(),
    F("size_id", sizeId).unset(),
    F("qty", qty));

JSON_RECORD(GoodsInfoData,
    F("attr", attr),
    F("barcode", barcode),
    F("batch_state", batchState),
    F("class_id", classId),
    F("class_std_id", classStdId),
    F("class_name", className),
    F("class_par_id", classParId),
    F("class_top_id", classTopId),
    F("code", code),
    F("color", color),
    F("color_count", colorCount),
    F("comment", comment),
    F("description", description),
    F("create_time", createTime),
    F("def_price", defPrice),
    F("exp_days", expDays),
    F("exp_state", expState),
    F("firm_id", firmId),
    F("id", id),
    F("lower_limit", lowerLimit),
    F("moq", moq),
    F("name", name),
    F("on_shelves", onShelves),
    F("photo", photo),
    F("photo_list", photoList),
    F("price", price),
    F("shelves_time", shelvesTime),
    F("shelves_tp", shelvesTp),
    F("size", size),
    F("size_count", sizeCount),
    F("sn_state", snState),
    F("spec", spec),
    F("spec_count", specCount),
    F("spell", spell),
    F("status", status),
    F("stock_warn", stockWarn),
    F("unit_default_spec_id", unitDefaultSpecId).unset(),
    F("unit_id", unitId).unset(),
    F("unit_name", unitName),
    F("unit_type", unitType),
    F("upper_limit", upperLimit),
    F("warn_days", warnDays),
    F("video", video),
    F("video_thumbnail", videoThumbnail),
    F("shelves_tp_names", shelvesTpNames),
    F("stock_qty", stockQty),
    F("stock_dual_qty", stockDualQty),
    F("stock_order_qty", stockOrderQty),
    F("dual_name", dualName),
    F("type", type),
    F("extra_photo_list", extraPhotoList),
    F("ini_stock", iniStock));

JSON_ENVELOPE(GoodsInfoEntity);
