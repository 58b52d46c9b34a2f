#include "model/goods/select_spec_state.h"

#include "json/json_value.h"
#include "model/goods/goods_info_model.h"
#include "model/stock/stock_model.h"
#include "model/goods/unit_model.h"
#include "util/language.h"
#include "util/pub_item.h"
#include "util/toast.h"

#include <memory>

namespace {
void selectSpecTypeToast(qint64 unitType) {
    Toast::show(ttArgs(QStringLiteral("%s单位必须选择默认规格！"), {UnitType::getTypeName(unitType)}));
}

} // namespace

SelectSpecState::SelectSpecState(GoodsInfoModel &model) : m_model(model) {
    for (const UnitDataSpecList &s : model.selectUnit.specList)
        if (s.id && s.id == model.selectUnit.defaultSpecId) {
            defaultSpecName = s.name;
            break;
        }
}

QCoro::Task<SelectSpecState::Tap> SelectSpecState::tapSpec(int specIndex) {
    UnitData &unit = m_model.selectUnit;
    if (specIndex < 0 || specIndex >= unit.specList.size())
        co_return Tap::Nothing;
    const qint64 type = unit.unitType.value_or(0);
    const UnitDataSpecList spec = unit.specList[specIndex];
    if (spec.id && spec.id == unit.defaultSpecId && spec.select && type != 2) {
        selectSpecTypeToast(type);
        co_return Tap::Nothing;
    }
    if (type == 0 || type == 1)
        co_return Tap::Close;
    if (spec.select) {
        StockQuitArgs args;
        args.goodsId = m_model.goodsInfo.id;
        args.goodsName = m_model.goodsInfo.name.value_or(QString());
        args.skuName = spec.name;
        args.unitName = unit.name.value_or(QString());
        args.specId = spec.id;
        if (co_await StockModel::checkGoodsSkuStockQuit(args))
            co_return Tap::Nothing;
    }
    // The list may have changed while the question was open: find the spec again.
    UnitDataSpecList *target = nullptr;
    for (UnitDataSpecList &s : m_model.selectUnit.specList)
        if (s.id == spec.id) {
            target = &s;
            break;
        }
    if (!target)
        co_return Tap::Nothing;
    target->select = !target->select;
    bool any = false;
    for (const UnitDataSpecList &s : m_model.selectUnit.specList)
        any = any || s.select;
    if (!any) {
        Toast::show(tt(QStringLiteral("至少要选择一个规格!")));
        target->select = true;
        co_return Tap::Nothing;
    }
    co_return Tap::Rebuild;
}

QCoro::Task<bool> SelectSpecState::addSpec(std::optional<Json> answer) {
    if (!answer || !answer->is_object())
        co_return false;
    const auto nameIt = answer->find("name");
    const QString name = nameIt != answer->end() && nameIt->is_string()
                             ? QString::fromStdString(nameIt->get<std::string>())
                             : QString();
    if (name.isEmpty())
        co_return false;
    // The same spec again while it is being stored stores nothing.
    const ScreenWork::Busy busy = m_work.once({slot::add, name});
    if (!busy)
        co_return false;
    const auto rateIt = answer->find("unit_rate");
    const double rate = rateIt != answer->end() && rateIt->is_number() ? rateIt->get<double>() : 1.0;
    const std::optional<Json> sent = co_await busy(UnitModel::appendSpec(name, m_model.selectUnit.id.value_or(0), rate));
    if (!busy)
        co_return false;
    const std::optional<Json> &made = sent;
    if (!made || !made->is_object())
        co_return false;
    const std::optional<qint64> id = jsonInt(*made, "id");
    if (!id)
        co_return false;
    UnitData &unit = m_model.selectUnit;
    for (UnitDataSpecList &s : unit.specList)
        if (s.id == id) {
            s.select = true;
            co_return true;
        }
    if (unit.unitType.value_or(0) == 0)
        unit.unitType = 2;
    UnitDataSpecList spec;
    spec.id = id;
    spec.name = name;
    spec.unitRate = rate;
    spec.select = true;
    unit.specList.append(spec);
    co_return true;
}

bool SelectSpecState::save() const {
    const UnitData &unit = m_model.selectUnit;
    bool any = false;
    bool allPackages = true;
    for (const UnitDataSpecList &s : unit.specList) {
        if (!s.select)
            continue;
        any = true;
        allPackages = allPackages && s.unitRate != 1.0;
    }
    if (!any) {
        Toast::show(tt(QStringLiteral("至少要选择一个规格!")));
        return false;
    }
    const qint64 type = unit.unitType.value_or(0);
    if (type == 3 && allPackages) {
        selectSpecTypeToast(type);
        return false;
    }
    return true;
}
