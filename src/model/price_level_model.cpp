#include "model/price_level_model.h"

#include "entity/base/price_level_entity.h"
#include "model/firm.h"
#include "network/dio_utils.h"

QCoro::Task<void> PriceLevelModel::loadPriceLevel() {
    const quint64 session = Firm::generation();
    std::optional<PriceLevelEntity> answer;
    SuccessCallback<PriceLevelEntity> onSuccess = [&answer](const PriceLevelEntity &e, std::optional<qint64>) {
        answer = e;
    };
    co_await DioUtils::requestNetwork<PriceLevelEntity>(Method::GET, QStringLiteral("base/price/level"),
                                                        Json::object(), std::nullopt, onSuccess);
    if (!answer || session != Firm::generation())
        co_return;
    Firm::priceLevelList = answer->data.value_or(QList<PriceLevelData>());
    // No level carries the configured id: keep no default rather than a wrong one.
    Firm::defaultPriceLevel.reset();
    const std::optional<qint64> wanted = Firm::config ? Firm::config->defaultPriceLevelId : std::nullopt;
    for (const PriceLevelData &level : std::as_const(Firm::priceLevelList)) {
        if (wanted && level.id == wanted) {
            Firm::defaultPriceLevel = level;
            break;
        }
    }
}
