#pragma once
// The session of the signed-in firm: its record, configuration, modules and rights,
// warehouses, price levels, defaults of new records, help and trades. Process-wide static
// values and static asynchronous loaders; never an instance. Loaders report a failed call
// through the HTTP client's toast (or their own) and leave the value they fill as it was.
#include "entity/base/attr_type_entity.h"
#include "entity/base/customer_entity.h"
#include "entity/base/goods_class_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/base/price_level_entity.h"
#include "entity/base/unit_entity.h"
#include "entity/base/whse_entity.h"
#include "entity/bill/bill_list_entity.h"
#include "entity/bill/bill_type.h"
#include "entity/home/block_sale_entity.h"
#include "entity/home/firm_data_config.h"
#include "entity/home/firm_entity.h"
#include "entity/home/firm_info_entity.h"
#include "entity/other/help_entity.h"
#include "entity/other/receipt_config_entity.h"
#include "entity/home/sys_goods_class_entity.h"
#include "entity/home/sys_trade_entity.h"
#include "util/ordered_map.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// The named arguments of Firm::updateFirm: only those given are sent.
struct FirmUpdate {
    std::optional<QString> logo;
    std::optional<QString> name;
    std::optional<QString> tel;
    std::optional<QString> userName;
    std::optional<QString> email;
    std::optional<QString> smtpHost;
    std::optional<qint64> smtpPort;
    std::optional<QString> smtpPassword;
};

// What Firm::initFirm deletes.
struct FirmInitOptions {
    bool delGoods = false;
    bool delUnit = false;
    bool delClass = false;
    bool delSku = false;
    bool delAttr = false;
    bool delWhse = false;
    bool delTp = false;
    bool delSubject = false;
};

class Firm {
public:
    using Json = nlohmann::ordered_json;

    static inline FirmData data;
    static inline std::optional<FirmDataConfig> config;
    // Bill type id -> settings; entries are replaced by id, type 0 after the first load.
    static inline OrderedMap<qint64, BillConfigData> billConfigList;
    static inline OrderedMap<qint64, ModuleData> moduleList;
    static inline QList<WhseData> warehouseList;
    static inline QList<AttrTypeData> attrTypeList;
    static inline QList<PriceLevelData> priceLevelList;
    static inline std::optional<PriceLevelData> defaultPriceLevel;
    static inline QList<HelpData> helpList;
    static inline QList<SysTradeData> tradeList;
    static inline QList<BlockData> blockList;
    // The sales figures last shown by a sales block; kept for the whole process.
    static inline BlockSaleData foreSaleData;
    static inline std::optional<FirmDataMallConfig> mallConfig;
    static inline std::optional<ReceiptConfigEntity> receiptConfig;
    static inline std::optional<TpData> defaultCustomer;
    static inline std::optional<TpData> defaultSupplier;
    static inline std::optional<WhseData> defaultWarehouse;
    static inline std::optional<OwnerData> defaultOwner;
    static inline std::optional<UnitData> defaultUnit;
    static inline std::optional<GoodsClassData> defaultGoodsClass;

    // A sign-in: every value back to its initial one, then the signed-in record. The caller
    // then stores the tokens and awaits initConfigData.
    static void signIn(const FirmData &record);
    // Signing out: every value back to its initial one, so nothing of this firm is left for
    // the next. Answers of loads still running are dropped.
    static void reset();
    // Changes with every reset; a load whose answer arrives under another session drops it.
    static quint64 generation() { return s_generation; }
    // True from signIn to reset; with it, modules are refused until the module list loaded.
    static bool signedIn() { return s_signedIn; }
    static bool moduleListLoaded() { return s_moduleListLoaded; }
    // The signed-in firm is the service's demonstration firm (its code is a setting).
    static bool isTestAccount();

    // The session start sequence; completes when its awaited steps are done.
    static QCoro::Task<void> initConfigData();

    static QCoro::Task<bool> loadFirmInfo();
    static QCoro::Task<void> loadFirmConfig();
    static QCoro::Task<void> loadReceiptConfig();
    // False when the configuration did not come (the one held stays).
    static QCoro::Task<bool> loadMallConfig();
    static QCoro::Task<void> initAttrType();
    static QCoro::Task<void> loadBillDefaultInfo();
    static QCoro::Task<void> loadGoodsDefaultInfo();
    // True when the bill types were received; a failure shows its own toast.
    static QCoro::Task<bool> loadBillConfig();
    // Reloads the module list into moduleList; a failed load keeps the list it had.
    static QCoro::Task<void> loadModuleList();
    // After the system settings were saved.
    static QCoro::Task<void> refreshConfig();
    static QCoro::Task<bool> updateFirm(FirmUpdate update);
    // True when the service accepted the new trade; a refusal has shown its message.
    static QCoro::Task<bool> updateFirmTrade(qint64 tradeId);
    // True when the service answered with "retCode" 0.
    static QCoro::Task<bool> initFirm(QString code, FirmInitOptions options);
    static QCoro::Task<void> saveBlockList(QList<qint64> idList);
    // Once per process: only while tradeList is empty.
    static QCoro::Task<void> loadTradeList();
    static QCoro::Task<std::optional<FirmLicenseData>> loadLicense();
    static QCoro::Task<QList<SysGoodsClassData>> loadSysClassType();

    // The module that a route or form name belongs to (the stored record), or an empty record
    // whose id is absent. Page names are tested before form names; the first module wins.
    static const ModuleData &findModule(const QString &name, const Json &arguments = Json());
    // Whether the user may open the route or form; a refusal has already told the user.
    static bool modulePower(const QString &name, const Json &arguments = Json());
    // The shown name of a bill type, "" when the firm does not configure it. The number is the
    // firm's own key; a type read from the service is looked up by its number.
    // The firm's configuration of a bill type (keyed by the service's number); none for a type it lacks.
    static BillConfigData *billConfig(BillType type) { return billConfigList.find(billTypeNumber(type)); }
    static QString billTypeName(qint64 typeId);
    static QString billTypeName(BillType type);

    // The language switch: shown names of bill types and modules again.
    static void retranslate();

private:
    static inline quint64 s_generation = 0;
    static inline bool s_signedIn = false;
    static inline bool s_moduleListLoaded = false;
};
