#include "model/goods/goods_sku_rules.h"

#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/stock/init_goods_stock_rules.h"
#include "model/home/module_model.h"
#include "model/goods/sku_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/state_notify.h"
#include "util/toast.h"

namespace GoodsSkuRules {

namespace {
QString goodsSkuConfiguredName(int typeId) {
    if (!Firm::config)
        return QString();
    return (typeId == SkuType::color ? Firm::config->colorTypeName : Firm::config->sizeTypeName).value_or(QString());
}
} // namespace

QString typeName(const GoodsInfoModel &model, int typeId) {
    for (const SkuType &t : model.skuTypeList)
        if (t.kind == typeId)
            return t.name;
    return QString();
}

QCoro::Task<bool> testHasSkuStockQuit(const GoodsInfoModel &model, int typeId) {
    const GoodsInfoData &r = model.goodsInfo;
    if (r.stockQty == 0 && r.stockOrderQty == 0)
        co_return false;
    const bool bare = (typeId == SkuType::color && r.color.isEmpty()) || (typeId == SkuType::size && r.size.isEmpty());
    if (!bare)
        co_return false;
    if (!DialogHooks::showConfirm)
        co_return true;
    const QString name = goodsSkuConfiguredName(typeId);
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("货品已有库存并没有归属任何【%s】，现在添加【%s】会导致已有库存成为垃圾库存，"
                                        "并无法与后续出入库进行匹配，建议先把此前货品库存清零再添加，强制添加吗？"),
                         {name, name});
    ask.defOk = false;
    ask.alignStart = true;
    co_return !co_await DialogHooks::showConfirm(ask);
}

QCoro::Task<Input> directInput(GoodsInfoModel &model, int typeId, QString name) {
    if (name.isEmpty())
        co_return Input::Nothing;
    const std::optional<SkuInfoData> found = co_await SkuModel::searchAddSkuName(typeId, name);
    if (!found || !found->id)
        co_return Input::Nothing;
    QList<SkuGroupDataSkuList> &list = model.skuMap[typeId];
    const QString shown = found->name.value_or(name);
    for (const SkuGroupDataSkuList &e : std::as_const(list))
        if (e.id == found->id) {
            Toast::show(ttArgs(QStringLiteral("不能重复添加%s！"), {shown}));
            co_return Input::Duplicate;
        }
    SkuGroupDataSkuList entry;
    entry.id = found->id;
    entry.name = shown;
    entry.select = true;
    list.append(entry);
    // The joined names follow the list.
    const QList<SkuGroupDataSkuList> now = list;
    model.setGoodsSku(typeId, now);
    Toast::show(ttArgs(QStringLiteral("已保存%s，可继续输入..."), {shown}));
    InitGoodsStock::publishUpdate(model);
    co_return Input::Added;
}

void applyPicked(GoodsInfoModel &model, int typeId, const QList<SkuGroupDataSkuList> &list) {
    model.setGoodsSku(typeId, list);
    InitGoodsStock::publishUpdate(model);
}

QCoro::Task<bool> renameSkuType(GoodsInfoModel &model, int typeId, QString name) {
    if (name.isEmpty() || name == typeName(model, typeId))
        co_return false;
    if (!DialogHooks::showConfirm)
        co_return false;
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("系统所有涉及该SKU的类型名称都将改为【%s】，确认进行吗？"), {name});
    if (!co_await DialogHooks::showConfirm(ask))
        co_return false;
    // A refusal keeps the old name everywhere: the session may not show a name the firm lacks.
    if (!co_await SkuModel::updateSkuTypeName(typeId, name))
        co_return false;
    for (SkuType &t : model.skuTypeList)
        if (t.kind == typeId)
            t.name = name;
    if (Firm::config) {
        if (typeId == SkuType::color)
            Firm::config->colorTypeName = name;
        else if (typeId == SkuType::size)
            Firm::config->sizeTypeName = name;
    }
    // A failed reload keeps the modules the session has rather than none.
    bool loaded = false;
    ModuleMap modules = co_await ModuleModel::loadModuleList(&loaded);
    if (loaded)
        Firm::moduleList = std::move(modules);
    co_return true;
}

} // namespace GoodsSkuRules
