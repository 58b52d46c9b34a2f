#include "model/home/home_model.h"

#include "model/config/firm.h"
#include "network/dio_utils.h"

namespace {

template <class Entity, class Data>
QCoro::Task<std::optional<Data>> getData(QString url) {
    std::optional<Data> out;
    SuccessCallback<Entity> onSuccess = [&out](const Entity &e, std::optional<qint64>) { out = e.data; };
    co_await DioUtils::requestNetwork<Entity>(Method::GET, url, Json::object(), std::nullopt, onSuccess);
    co_return out;
}

} // namespace

QCoro::Task<std::optional<DesktopTotalData>> HomeModel::desktopTotal() {
    auto r = co_await getData<DesktopTotalEntity, DesktopTotalData>(QStringLiteral("home/block/desktop_total"));
    co_return r;
}

QCoro::Task<std::optional<DesktopWarnData>> HomeModel::desktopWarn() {
    auto r = co_await getData<DesktopWarnEntity, DesktopWarnData>(QStringLiteral("home/block/desktop_warn"));
    co_return r;
}

QCoro::Task<std::optional<BlockSaleData>> HomeModel::homeBlockSale() {
    auto r = co_await getData<BlockSaleEntity, BlockSaleData>(QStringLiteral("home/block/sale"));
    co_return r;
}

QCoro::Task<std::optional<nlohmann::ordered_json>> HomeModel::homeSearch(QString text) {
    std::optional<Json> out;
    if (text.trimmed().isEmpty())
        co_return out;
    Json query = Json::object();
    query["str"] = text.toStdString();
    query["open_sn"] = Firm::config && Firm::config->openSn.value_or(false);
    query["open_batch"] = Firm::config && Firm::config->openBatch.value_or(false);
    SuccessCallback<Json> onSuccess = [&out](const Json &e, std::optional<qint64>) {
        if (e.is_object() && e.contains("data") && e["data"].is_object())
            out = e["data"];
    };
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("home/search/list"), query, std::nullopt, onSuccess);
    co_return out;
}
