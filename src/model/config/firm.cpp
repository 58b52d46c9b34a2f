#include "json/json_value.h"
#include "model/config/firm.h"
#include "util/service_config.h"

#include "entity/home/default_goods_entity.h"
#include "model/base_field.h"
#include "model/common_model.h"
#include "model/home/module_model.h"
#include "model/goods/price_level_model.h"
#include "model/service_call.h"
#include "model/stock/warehouse_model.h"
#include "network/dio_utils.h"
#include "util/currency.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/screen_work.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "util/toast.h"

using Json = Firm::Json;

namespace {

QList<qint64> idList(const QString &text) {
    QList<qint64> out;
    for (const QString &piece : text.split(QLatin1Char(',')))
        out.append(strToInt(piece));
    return out;
}


// The answer's "data" object, or none when the call failed or "data" is no object.
QCoro::Task<std::optional<Json>> getDataObject(QString path, Json query) {
    std::optional<Json> out;
    SuccessCallback<Json> onSuccess = [&out](const Json &answer, std::optional<qint64>) {
        const auto it = answer.find("data");
        if (it != answer.end() && it->is_object())
            out = *it;
    };
    co_await DioUtils::requestNetwork<Json>(Method::GET, path, std::move(query), std::nullopt, onSuccess);
    co_return out;
}

template <class T> std::optional<T> readKey(const Json &object, const char *key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_object())
        return std::nullopt;
    return recordFromJson<T>(*it);
}

QCoro::Task<void> loadWarehouses() {
    const quint64 session = Firm::generation();
    WarehouseListQuery query;
    query.pageSize = 1000;
    QList<WhseData> list = co_await WarehouseModel::loadList(query);
    if (session == Firm::generation())
        Firm::warehouseList = std::move(list);
}

void applyFormat(const FirmDataConfig &c) {
    FirmFormat &f = firmFormat();
    const auto digits = [](const std::optional<qint64> &v) { return v ? std::optional<int>(int(*v)) : std::nullopt; };
    f.decimalQty = digits(c.decimalQty);
    f.decimalPrice = digits(c.decimalPrice);
    f.decimalTotal = digits(c.decimalTotal);
    f.decimalDiscount = digits(c.decimalDiscount);
    f.zeroPadding = c.zeroPadding;
    f.currency = c.currency;
    f.currencyStyle = int(c.currencyStyle);
    f.currencyPosition = int(c.currencyPosition);
    f.dateFormat = c.dateFormat;
    f.timeFormat = c.timeFormat;
}

} // namespace

// ---- session lifetime ----

void Firm::reset() {
    ++s_generation;
    s_signedIn = false;
    s_moduleListLoaded = false;
    data = FirmData{};
    config.reset();
    moduleList.clear();
    warehouseList.clear();
    attrTypeList.clear();
    priceLevelList.clear();
    defaultPriceLevel.reset();
    helpList.clear();
    blockList.clear();
    mallConfig.reset();
    receiptConfig.reset();
    defaultCustomer.reset();
    defaultSupplier.reset();
    defaultWarehouse.reset();
    defaultOwner.reset();
    defaultUnit.reset();
    defaultGoodsClass.reset();
    billConfigList.clear();
    // The goods field list stays for the process, but is no longer known to be a firm's.
    BaseField::listLoaded = false;
    // No firm's number and date style may outlive its session.
    firmFormat() = FirmFormat{};
    Currency::init();
    TimeUtils::deriveDateFormats();
    // The trade list belongs to the service, not to a firm: it stays.
}

void Firm::signIn(const FirmData &record) {
    reset();
    data = record;
    s_signedIn = true;
}

// ---- start sequence ----

QCoro::Task<void> Firm::initConfigData() {
    // Each step waits for the one before; once the session has ended (signed out, or a
    // refused token refresh) the steps left are not sent.
    const quint64 session = s_generation;
    const auto ended = [session] { return session != s_generation; };
    co_await loadFirmInfo();
    if (ended())
        co_return;
    co_await loadFirmConfig();
    if (ended())
        co_return;
    QList<HelpData> help = co_await CommonModel::getHelpList();
    if (ended())
        co_return;
    helpList = std::move(help);
    co_await loadModuleList();
    if (ended())
        co_return;
    loadWarehouses();
    PriceLevelModel::loadPriceLevel();
    loadGoodsDefaultInfo();
    loadBillDefaultInfo();
    StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
    initAttrType();
    loadMallConfig();
    if (ENV::isDesktop)
        co_await loadBillConfig();
    else
        loadBillConfig();
    if (ended())
        co_return;
    loadReceiptConfig();
    BaseField::loadBaseGoodsFieldConfig();
}

QCoro::Task<void> Firm::loadModuleList() {
    const quint64 session = s_generation;
    bool ok = false;
    ModuleMap map = co_await ModuleModel::loadModuleList(&ok);
    if (!ok || session != s_generation)
        co_return; // keep the list that was there: no module opens unchecked
    moduleList = std::move(map);
    s_moduleListLoaded = true;
}

QCoro::Task<void> Firm::refreshConfig() {
    const quint64 session = s_generation;
    co_await loadFirmConfig();
    if (session != s_generation)
        co_return;
    loadFirmInfo();
    loadBillDefaultInfo();
    loadGoodsDefaultInfo();
    co_await loadModuleList();
}

// ---- loaders ----

QCoro::Task<bool> Firm::loadFirmInfo() {
    const quint64 session = s_generation;
    const std::optional<FirmInfoData> info =
        co_await servicecall::data<FirmInfoEntity>(QStringLiteral("sys/firm/info"), Json::object());
    if (!info || session != s_generation)
        co_return false;
    const FirmInfoData &i = *info;
    FirmData &d = data;
    d.shopId = i.shopId;
    if (i.shopName)
        d.shopName = *i.shopName;
    d.openId = i.openId;
    d.ownerId = i.ownerId;
    d.nickName = i.nickName;
    d.avatar = i.avatar;
    d.userName = i.userName;
    d.logo = i.logo;
    d.firmName = i.firmName;
    d.tel = i.tel;
    d.profile = i.profile;
    if (i.admin)
        d.admin = *i.admin;
    if (i.login)
        d.login = *i.login;
    d.viewCostPrice = i.viewCostPrice;
    d.modifySalePrice = i.modifySalePrice;
    d.modifyBill = i.modifyBill;
    d.viewOtherBill = i.viewOtherBill;
    d.pushMsg = i.pushMsg;
    d.attrIdList = idList(i.attrList);
    d.tpLabelIdList = idList(i.tpLabelList);
    d.splLabelIdList = idList(i.splLabelList);
    d.whseIdList = idList(i.whseList);
    d.shopIdList = idList(i.shopList);
    d.deleteBill = i.deleteBill;
    d.receiptBill = i.receiptBill;
    d.placeBill = i.placeBill;
    d.modifyTemplate = i.modifyTemplate;
    d.modifyGoods = i.modifyGoods;
    d.modifyTp = i.modifyTp;
    d.excelImport = i.excelImport;
    d.excelExport = i.excelExport;
    d.language = i.language;
    d.email = i.email;
    d.smtpHost = i.smtpHost;
    d.smtpPassword = i.smtpPassword;
    d.smtpPort = i.smtpPort;
    // The administrator holds every right: a flag the answer leaves out is his, not refused.
    if (d.admin)
        for (std::optional<bool> *right : {&d.viewCostPrice, &d.modifySalePrice, &d.modifyBill, &d.viewOtherBill,
                                           &d.deleteBill, &d.receiptBill, &d.placeBill, &d.modifyTemplate,
                                           &d.modifyGoods, &d.modifyTp})
            if (!right->has_value())
                *right = true;
    co_return true;
}

QCoro::Task<void> Firm::loadFirmConfig() {
    const quint64 session = s_generation;
    const std::optional<Json> object = co_await getDataObject(QStringLiteral("other/config/system"), Json::object());
    if (!object || session != s_generation)
        co_return;
    std::optional<FirmDataConfig> read = FirmDataConfigFromJson(*object);
    if (!read)
        co_return;
    config = std::move(read);
    applyFormat(*config);
    Currency::init();
    co_await TimeUtils::init();
}

QCoro::Task<void> Firm::loadReceiptConfig() {
    const quint64 session = s_generation;
    const std::optional<Json> object = co_await getDataObject(QStringLiteral("other/config/receipt"), Json::object());
    if (!object || session != s_generation)
        co_return;
    if (auto read = ReceiptConfigEntityFromJson(*object))
        receiptConfig = std::move(read);
}

QCoro::Task<bool> Firm::loadMallConfig() {
    const quint64 session = s_generation;
    const std::optional<Json> object = co_await getDataObject(QStringLiteral("other/config/mall"), Json::object());
    if (!object || session != s_generation)
        co_return false;
    auto read = FirmDataMallConfigFromJson(*object);
    if (!read)
        co_return false;
    mallConfig = std::move(read);
    co_return true;
}

QCoro::Task<void> Firm::initAttrType() {
    const quint64 session = s_generation;
    std::optional<AttrTypeEntity> answer;
    SuccessCallback<AttrTypeEntity> onSuccess = [&answer](const AttrTypeEntity &e, std::optional<qint64>) {
        answer = e;
    };
    co_await DioUtils::requestNetwork<AttrTypeEntity>(Method::GET, QStringLiteral("base/attr/type"), Json::object(),
                                                      std::nullopt, onSuccess);
    if (answer && session == s_generation)
        attrTypeList = answer->data.value_or(QList<AttrTypeData>());
}

QCoro::Task<void> Firm::loadBillDefaultInfo() {
    const quint64 session = s_generation;
    const std::optional<FirmDataConfig> c = config;
    Json query = Json::object();
    query["default_cust_id"] = jsonOrNull(c ? c->defaultCustId : std::nullopt);
    query["default_spl_id"] = jsonOrNull(c ? c->defaultSplId : std::nullopt);
    query["default_whse_id"] = jsonOrNull(c ? c->defaultWhseId : std::nullopt);
    query["default_owner_id"] = jsonOrNull(data.ownerId ? data.ownerId : (c ? c->defaultOwnerId : std::nullopt));
    const std::optional<Json> object = co_await getDataObject(QStringLiteral("other/config/default_bill_info"), query);
    if (!object || session != s_generation)
        co_return;
    defaultCustomer = readKey<TpData>(*object, "customer").value_or(TpData{});
    defaultSupplier = readKey<TpData>(*object, "supplier").value_or(TpData{});
    defaultWarehouse = readKey<WhseData>(*object, "warehouse").value_or(WhseData{});
    defaultOwner = readKey<OwnerData>(*object, "owner").value_or(OwnerData{});
    // A user limited to some warehouses starts new bills in the first one allowed.
    const QList<qint64> allowed = data.whseIdList;
    if (!data.admin && !allowed.isEmpty() && !(defaultWarehouse->id && allowed.contains(*defaultWarehouse->id))) {
        WarehouseListQuery q;
        q.id = allowed.first();
        const QList<WhseData> found = co_await WarehouseModel::loadList(q);
        if (!found.isEmpty() && session == s_generation)
            defaultWarehouse = found.first();
    }
}

QCoro::Task<void> Firm::loadGoodsDefaultInfo() {
    const quint64 session = s_generation;
    Json query = Json::object();
    query["default_unit_id"] = jsonOrNull(config ? config->defaultUnitId : std::nullopt);
    query["default_class_id"] = jsonOrNull(config ? config->defaultClassId : std::nullopt);
    std::optional<DefaultGoodsEntity> answer;
    SuccessCallback<DefaultGoodsEntity> onSuccess = [&answer](const DefaultGoodsEntity &e, std::optional<qint64>) {
        answer = e;
    };
    co_await DioUtils::requestNetwork<DefaultGoodsEntity>(
        Method::GET, QStringLiteral("other/config/default_goods_info"), query, std::nullopt, onSuccess);
    if (!answer || !answer->data || session != s_generation)
        co_return;
    const DefaultGoodsData &d = *answer->data;
    if (d.unit) {
        if (const std::optional<Json> unit = DefaultGoodsDataUnitToJson(*d.unit))
            if (auto read = UnitDataFromJson(*unit))
                defaultUnit = std::move(read);
    }
    if (d.goodsClass) {
        GoodsClassData gc;
        gc.id = d.goodsClass->id;
        gc.name = d.goodsClass->name.value_or(QString());
        gc.parId = d.goodsClass->parId;
        defaultGoodsClass = gc; // the constructor's flags: not expanded, not selected, no sons
    }
}

QCoro::Task<void> Firm::loadTradeList() {
    if (!tradeList.isEmpty())
        co_return;
    std::optional<SysTradeEntity> answer;
    SuccessCallback<SysTradeEntity> onSuccess = [&answer](const SysTradeEntity &e, std::optional<qint64>) {
        answer = e;
    };
    co_await DioUtils::requestNetwork<SysTradeEntity>(Method::GET, QStringLiteral("sys/login/trade"), Json::object(),
                                                      std::nullopt, onSuccess);
    if (answer && tradeList.isEmpty())
        tradeList = answer->data;
}

QCoro::Task<std::optional<FirmLicenseData>> Firm::loadLicense() {
    std::optional<FirmLicenseData> out;
    SuccessCallback<FirmLicenseEntity> onSuccess = [&out](const FirmLicenseEntity &e, std::optional<qint64>) {
        if (e.data && e.data->state)
            out = e.data;
    };
    co_await DioUtils::requestNetwork<FirmLicenseEntity>(Method::GET, QStringLiteral("sys/firm/license"),
                                                         Json::object(), std::nullopt, onSuccess);
    co_return out;
}

QCoro::Task<QList<SysGoodsClassData>> Firm::loadSysClassType() {
    QList<SysGoodsClassData> out;
    SuccessCallback<SysGoodsClassEntity> onSuccess = [&out](const SysGoodsClassEntity &e, std::optional<qint64>) {
        out = e.data.value_or(QList<SysGoodsClassData>());
        for (SysGoodsClassData &c : out) {
            c.name = Language::trans(c.rawName);
            c.tips = Language::trans(c.rawTips);
        }
    };
    co_await DioUtils::requestNetwork<SysGoodsClassEntity>(Method::GET, QStringLiteral("sys/firm/goods_class"),
                                                           Json::object(), std::nullopt, onSuccess);
    co_return out;
}

// ---- changes ----

namespace {
constexpr ScreenWork::Slot kFirmUpdate{"firmUpdate"};
constexpr ScreenWork::Slot kFirmTrade{"firmTrade"};
} // namespace

QCoro::Task<bool> Firm::updateFirm(FirmUpdate u) {
    // A second press while the first update runs sends nothing.
    const ScreenWork::Busy busy = sharedWrites().once(kFirmUpdate);
    if (!busy)
        co_return false;
    Json body = Json::object();
    const auto put = [&body](const char *key, const std::optional<QString> &v) {
        if (v)
            body[key] = v->toStdString();
    };
    put("logo", u.logo);
    put("name", u.name);
    put("tel", u.tel);
    put("user_name", u.userName);
    put("email", u.email);
    put("smtp_host", u.smtpHost);
    if (u.smtpPort) // the service takes the port as the text typed
        body["smtp_port"] = QString::number(*u.smtpPort).toStdString();
    put("smtp_password", u.smtpPassword);
    co_return co_await servicecall::done(Method::POST, QStringLiteral("sys/firm/update"), std::nullopt, body);
}

QCoro::Task<bool> Firm::updateFirmTrade(qint64 tradeId) {
    const ScreenWork::Busy busy = sharedWrites().once(kFirmTrade);
    if (!busy)
        co_return false;
    Json body = Json::object();
    body["trade_id"] = tradeId;
    co_return co_await servicecall::done(Method::POST, QStringLiteral("sys/firm/trade"), std::nullopt, body);
}

QCoro::Task<void> Firm::saveBlockList(QList<qint64> ids) {
    Json list = Json::array();
    for (qint64 id : std::as_const(ids))
        list.push_back(id);
    Json body = Json::object();
    body["id_list"] = list;
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("home/block/list"), std::nullopt, body);
}

QCoro::Task<bool> Firm::initFirm(QString code, FirmInitOptions o) {
    Json body = Json::object();
    body["code"] = encryptStr(code).toStdString();
    body["del_goods"] = o.delGoods;
    body["del_unit"] = o.delUnit;
    body["del_class"] = o.delClass;
    body["del_sku"] = o.delSku;
    body["del_attr"] = o.delAttr;
    body["del_whse"] = o.delWhse;
    body["del_tp"] = o.delTp;
    body["del_subject"] = o.delSubject;
    bool ok = false;
    SuccessCallback<Json> onSuccess = [&ok](const Json &answer, std::optional<qint64>) {
        const auto it = answer.find("retCode");
        ok = it != answer.end() && it->is_number_integer() && it->get<qint64>() == 0;
        // Any other accepted code did not reset: its message replaces the waiting notice.
        if (!ok) {
            const auto msg = answer.find("msg");
            Toast::show(msg != answer.end() && msg->is_string() ? QString::fromStdString(msg->get<std::string>())
                                                                : tt(QStringLiteral("操作失败")),
                        8000);
        }
    };
    // Deleting a firm's data can take long: no time-out.
    const ErrorCallback<Json> noErr;
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("sys/firm/init"), std::nullopt, body,
                                            onSuccess, noErr, false);
    co_return ok;
}

// ---- modules ----

namespace {
bool listed(const QString &names, const QString &name) { return names.split(QLatin1Char(',')).contains(name); }

// Every key of the given map holds an equal value in the module's map (absent equals null).
bool argumentsMatch(const std::optional<Json> &moduleArgs, const Json &given) {
    if (!moduleArgs || !moduleArgs->is_object())
        return false;
    if (!given.is_object())
        return true;
    for (const auto &[key, value] : given.items()) {
        const auto it = moduleArgs->find(key);
        const Json mine = it == moduleArgs->end() ? Json(nullptr) : *it;
        if (mine != value)
            return false;
    }
    return true;
}
} // namespace

const ModuleData &Firm::findModule(const QString &name, const Json &arguments) {
    static const ModuleData none;
    for (const auto &[id, module] : std::as_const(moduleList)) {
        const bool asPage = listed(module.pageNames, name);
        if (!asPage && !listed(module.formNames, name))
            continue;
        if (arguments.is_null())
            return module;
        if (argumentsMatch(asPage ? module.arguments : module.formArguments, arguments))
            return module;
    }
    return none;
}

bool Firm::isTestAccount() {
    return s_signedIn && data.code && !data.code->isEmpty() && *data.code == ServiceConfig::demoFirmCode();
}

bool Firm::modulePower(const QString &name, const Json &arguments) {
    // Without this sign-in's module list no right is known: refuse rather than fall open.
    if (s_signedIn && !s_moduleListLoaded) {
        Toast::show(tt(QStringLiteral("你没有权限进入此模块！")));
        return false;
    }
    const ModuleData module = findModule(name, arguments);
    if (!module.id || module.power.value_or(false))
        return true;
    Toast::show(tt(QStringLiteral("你没有权限进入此模块！")));
    return false;
}


// ---- bill types ----

namespace {
void translateBillType(BillConfigData &c) {
    c.typeName = Language::trans(c.rawTypeName);
    c.className = Language::trans(c.rawClassName);
    c.shortName = Language::trans(c.rawShortName);
    QStringList states = c.rawStatusName.split(QLatin1Char(','));
    for (QString &s : states)
        s = Language::trans(s);
    c.statusName = states.join(QLatin1Char(','));
}

// The opening-balance type that the service does not send.
BillConfigData openingBalanceType() {
    BillConfigData c;
    c.typeId = BillType::Opening;
    const QString name = tt(QStringLiteral("期初"));
    c.typeName = name;
    c.rawTypeName = name;
    c.className = name;
    c.shortName = name;
    c.prefix = QStringLiteral("QC");
    c.modId = 111;
    return c;
}
} // namespace

QCoro::Task<bool> Firm::loadBillConfig() {
    const quint64 session = s_generation;
    std::optional<BillConfigEntity> answer;
    std::optional<QString> failure;
    SuccessCallback<BillConfigEntity> onSuccess = [&answer](const BillConfigEntity &e, std::optional<qint64>) {
        answer = e;
    };
    ErrorCallback<BillConfigEntity> onError = [&failure](std::optional<qint64>, std::optional<QString> message,
                                                         const std::optional<BillConfigEntity> &) {
        failure = message.value_or(QString());
    };
    co_await DioUtils::requestNetwork<BillConfigEntity>(Method::GET, QStringLiteral("other/config/bill"),
                                                        Json::object(), std::nullopt, onSuccess, onError);
    if (failure) {
        Toast::show(ttArgs(QStringLiteral("单据配置信息加载失败,%s"), {*failure}), 4000);
        co_return false;
    }
    if (!answer || session != s_generation)
        co_return false;
    billConfigList.insert(0, openingBalanceType());
    for (BillConfigData c : answer->data.value_or(QList<BillConfigData>())) {
        translateBillType(c);
        const qint64 id = billTypeNumber(c.typeId.value_or(BillType::Opening));
        billConfigList.insert(id, std::move(c));
    }
    co_return true;
}

QString Firm::billTypeName(qint64 typeId) {
    const BillConfigData *c = billConfigList.find(typeId);
    return c ? c->typeName.value_or(QString()) : QString();
}

QString Firm::billTypeName(BillType type) {
    return billTypeName(billTypeNumber(type));
}

void Firm::retranslate() {
    for (auto &[id, module] : moduleList)
        module.name = ModuleModel::shownName(module);
    for (auto &[id, type] : billConfigList) {
        if (id == 0)
            type = openingBalanceType();
        else
            translateBillType(type);
    }
}
