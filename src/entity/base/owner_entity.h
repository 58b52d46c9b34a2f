#pragma once
// Staff members, sign-in users, roles, modules and dashboard blocks.
#include "json/json_envelope.h"

// One staff member; also kept in saved filters and staff grid rows.
struct OwnerData {
    std::optional<QString> actionList;
    std::optional<bool> admin;
    std::optional<bool> autoRegister;
    std::optional<QString> avatar;
    std::optional<QString> code;
    std::optional<QString> email;
    std::optional<qint64> id;
    std::optional<bool> login;
    std::optional<bool> modifyBill;
    std::optional<bool> modifySalePrice;
    std::optional<QString> moduleList;
    std::optional<QString> blockList;
    std::optional<QString> name;
    std::optional<QString> attrList;
    std::optional<QString> tpLabelList;
    std::optional<QString> splLabelList;
    std::optional<QString> whseList;
    std::optional<QString> shopList;
    std::optional<QString> nickName;
    std::optional<QString> openId;
    std::optional<qint64> shopId;
    std::optional<QString> shopName;
    std::optional<qint64> status;
    std::optional<bool> sys;
    std::optional<QString> tel;
    std::optional<qint64> userId;
    std::optional<bool> viewCostPrice;
    std::optional<bool> viewOtherBill;
    std::optional<bool> deleteBill;
    std::optional<bool> receiptBill;
    std::optional<bool> placeBill;
    std::optional<bool> modifyTemplate;
    std::optional<bool> modifyGoods;
    std::optional<bool> modifyTp;
    bool excelImport = true;
    bool excelExport = true;
};
JSON_RECORD_DECL(OwnerData);

using OwnerEntity = JsonEnvelope<QList<OwnerData>>;
JSON_RECORD_DECL(OwnerEntity);

// One sign-in user of the firm.
struct UserData {
    std::optional<QString> actionList;
    std::optional<bool> admin;
    std::optional<QString> avatar;
    std::optional<QString> blockList;
    std::optional<QString> code;
    std::optional<QString> email;
    std::optional<QString> name;
    std::optional<qint64> id;
    std::optional<bool> login;
    std::optional<bool> modifyBill;
    std::optional<bool> modifySalePrice;
    std::optional<QString> moduleList;
    std::optional<QString> nickName;
    std::optional<QString> openId;
    std::optional<bool> viewCostPrice;
    std::optional<bool> viewOtherBill;
    bool pushMsg = false;
    std::optional<bool> deleteBill;
    std::optional<bool> receiptBill;
    std::optional<bool> placeBill;
    std::optional<bool> modifyTemplate;
    std::optional<bool> modifyGoods;
    std::optional<bool> modifyTp;
};
JSON_RECORD_DECL(UserData);

using UserEntity = JsonEnvelope<QList<UserData>>;
JSON_RECORD_DECL(UserEntity);

// "name" is read into both the shown name and the service's own text; the writer keeps the latter.
struct RoleData {
    std::optional<qint64> id;
    std::optional<QString> moduleList;
    std::optional<QString> name;
    std::optional<QString> rawName;
};
JSON_RECORD_DECL(RoleData);

using RoleEntity = JsonEnvelope<QList<RoleData>>;
JSON_RECORD_DECL(RoleEntity);

// One module: menu entry, its routes and the user's right to it.
struct ModuleData {
    std::optional<Json> arguments;
    std::optional<Json> formArguments;
    QString formNames;
    QString icon;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> rawName;
    std::optional<bool> namedRoutes;
    QString newIcon;
    QString pageNames;
    std::optional<bool> power;
    std::optional<qint64> sortId;
    std::optional<QString> typeName;
    std::optional<bool> modol;
    QString tips;
};
JSON_RECORD_DECL(ModuleData);

using ModuleEntity = JsonEnvelope<QList<ModuleData>>;
JSON_RECORD_DECL(ModuleEntity);

// One block of the home dashboard; "title" twins like a role's "name".
struct BlockData {
    std::optional<qint64> sortId;
    std::optional<qint64> id;
    std::optional<qint64> state;
    std::optional<QString> title;
    std::optional<QString> type;
    qint64 index = 0;
    QString rawTitle;
};
JSON_RECORD_DECL(BlockData);

using BlockEntity = JsonEnvelope<QList<BlockData>>;
JSON_RECORD_DECL(BlockEntity);
