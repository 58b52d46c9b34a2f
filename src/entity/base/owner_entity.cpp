#include "entity/base/owner_entity.h"

#include "json/json_record.h"

JSON_RECORD(OwnerData,
    F("action_list", actionList),
    F("admin", admin),
    F("auto_register", autoRegister),
    F("avatar", avatar),
    F("code", code),
    F("email", email),
    F("id", id),
    F("login", login),
    F("modify_bill", modifyBill),
    F("modify_sale_price", modifySalePrice),
    F("module_list", moduleList),
    F("block_list", blockList),
    F("name", name),
    F("attr_list", attrList),
    F("tp_label_list", tpLabelList),
    F("spl_label_list", splLabelList),
    F("whse_list", whseList),
    F("shop_list", shopList),
    F("nick_name", nickName),
    F("open_id", openId),
    F("shop_id", shopId),
    F("shop_name", shopName),
    F("status", status),
    F("sys", sys),
    F("tel", tel),
    F("user_id", userId),
    F("view_cost_price", viewCostPrice),
    F("view_other_bill", viewOtherBill),
    F("delete_bill", deleteBill),
    F("receipt_bill", receiptBill),
    F("place_bill", placeBill),
    F("modify_template", modifyTemplate),
    F("modify_goods", modifyGoods),
    F("modify_tp", modifyTp),
    F("excel_import", excelImport),
    F("excel_export", excelExport));

JSON_ENVELOPE(OwnerEntity);

JSON_RECORD(UserData,
    F("action_list", actionList),
    F("admin", admin),
    F("avatar", avatar),
    F("block_list", blockList),
    F("code", code),
    F("email", email),
    F("name", name),
    F("id", id).unset(),
    F("login", login),
    F("modify_bill", modifyBill),
    F("modify_sale_price", modifySalePrice),
    F("module_list", moduleList),
    F("nick_name", nickName),
    F("open_id", openId),
    F("view_cost_price", viewCostPrice),
    F("view_other_bill", viewOtherBill),
    F("push_msg", pushMsg),
    F("delete_bill", deleteBill),
    F("receipt_bill", receiptBill),
    F("place_bill", placeBill),
    F("modify_template", modifyTemplate),
    F("modify_goods", modifyGoods),
    F("modify_tp", modifyTp));

JSON_ENVELOPE(UserEntity);

JSON_RECORD(RoleData,
    F("id", id),
    F("module_list", moduleList),
    F("name", name),
    F("name", rawName));

JSON_ENVELOPE(RoleEntity);

JSON_FIELDS(ModuleData,
    F("arguments", arguments).any(),
    F("formArguments", formArguments).any(),
    F("form_names", formNames),
    F("icon", icon),
    F("id", id),
    F("name", name),
    F("name", rawName),
    F("named_routes", namedRoutes).unset(),
    F("new_icon", newIcon),
    F("page_names", pageNames),
    F("power", power).unset(),
    F("sort_id", sortId),
    F("type_name", typeName),
    F("modol", modol),
    F("tips", tips));

// The two route-argument maps are taken as they are; anything but an object (or null) there
// is a malformed module and fails the reader like a malformed list.
JSON_READER(ModuleData, json) {
    if (json.is_object()) {
        for (const char *key : {"arguments", "formArguments"}) {
            const auto it = json.find(key);
            if (it != json.end() && !it->is_null() && !it->is_object())
                throw JsonError(QStringLiteral("type '%1' is not a subtype of type 'Map<String, dynamic>?' in type cast")
                                    .arg(QString::fromLatin1(jsonKindName(*it))));
        }
    }
    return jsonReadFields<ModuleData>(json);
}
JSON_WRITER(ModuleData, record) { return jsonWriteFields(record); }

JSON_ENVELOPE(ModuleEntity);

JSON_RECORD(BlockData,
    F("sort_id", sortId),
    F("id", id),
    F("state", state),
    F("title", title),
    F("type", type),
    F("index", index),
    F("title", rawTitle));

JSON_ENVELOPE(BlockEntity);
