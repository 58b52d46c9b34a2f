#include "model/goods/select_unit_rules.h"

#include "entity/base/price_level_entity.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/grid_editor_controller.h"
#include "model/goods/price_level_model.h"
#include "util/decimal.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"

namespace SelectUnitRules {

double packagePrice(const QString &typed, double rate, int decimals) {
    const Decimal price = Decimal::fromDouble(TypedNumber::read(typed, false).value_or(0.0));
    const Decimal v = (price * Decimal::fromDouble(rate)).rounded(decimals);
    return v.isValid() ? v.toDouble() : 0.0;
}

bool fillMultiPackage(const GoodsInfoModel &model, GridEditorController &controller, const QString &columnKey,
                      int row, const QString &text) {
    if (model.selectUnit.unitType.value_or(0) != 3 || row != 1)
        return false;
    // A text that is no number yet (a lone decimal mark) leaves the package prices as they are.
    if (!TypedNumber::readable(text, false))
        return true;
    const int decimals = int(Firm::config ? Firm::config->decimalPrice.value_or(2) : 2);
    for (const UnitDataSpecList &s : model.selectUnit.specList)
        if (s.select)
            controller.setValue(QString::number(s.id.value_or(0)), columnKey, packagePrice(text, s.unitRate, decimals));
    return true;
}

bool applySpecAnswer(GoodsInfoModel &model, qint64 specId, const std::optional<Json> &answer) {
    UnitDataSpecList *spec = nullptr;
    for (UnitDataSpecList &s : model.selectUnit.specList)
        if (s.id == specId) {
            spec = &s;
            break;
        }
    if (!spec || !answer || !answer->is_object())
        return false;
    const auto nameIt = answer->find("name");
    const QString name = nameIt != answer->end() && nameIt->is_string()
                             ? QString::fromStdString(nameIt->get<std::string>())
                             : QString();
    const auto rateIt = answer->find("unit_rate");
    const double rate = rateIt != answer->end() && rateIt->is_number() ? rateIt->get<double>() : spec->unitRate;
    if (name.isEmpty() || (name == spec->name && rate == spec->unitRate))
        return false;
    spec->name = name;
    spec->unitRate = rate;
    if (model.goodsInfo.id)
        GoodsInfoModel::updateGoodsSpec(*model.goodsInfo.id, specId, name, rate);
    return true;
}

QCoro::Task<bool> mayAddSpec(qint64 unitType) {
    if (unitType != 1)
        co_return true;
    if (DialogHooks::showTips) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("主副单位的双单位，不能添加更多单位。可在【单位规格】模块修改名称。"));
        co_await DialogHooks::showTips(tips);
    }
    co_return false;
}

QString deleteLevelQuestion(const QString &levelName) {
    return ttArgs(QStringLiteral("请谨慎操作！\n\n删除报价类型后，将删除其他所有商品输入的【%s】，并不可恢复，确认继续吗？"),
                  {levelName});
}

QCoro::Task<bool> deleteLevel(PriceLevelData level) {
    if (!DialogHooks::showConfirm || !level.id)
        co_return false;
    ConfirmRequest ask;
    ask.content = deleteLevelQuestion(level.name.value_or(QString()));
    ask.defOk = false;
    if (!co_await DialogHooks::showConfirm(ask))
        co_return false;
    co_return co_await PriceLevelModel::deleteLevel(*level.id);
}

} // namespace SelectUnitRules
