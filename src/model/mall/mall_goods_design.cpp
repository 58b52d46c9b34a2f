#include "model/mall/mall_goods_design.h"

#include "model/service_call.h"
#include "network/dio_utils.h"

namespace MallGoodsDesign {

bool hidesCodeAndName(const MallGoodsData &record) { return !isOn(record.showCode) && !isOn(record.showName); }

Json saveBody(const MallGoodsData &record) {
    Json body = Json::object();
    body["goods_widget"] = MallGoodsDataToJson(record).value_or(Json::object());
    return body;
}

QCoro::Task<std::optional<MallGoodsData>> load() {
    std::optional<MallGoodsData> out;
    SuccessCallback<MallGoodsEntity> onSuccess = [&out](const MallGoodsEntity &e, std::optional<qint64>) {
        out = e.data.value_or(MallGoodsData{});
    };
    co_await DioUtils::requestNetwork<MallGoodsEntity>(Method::GET, QStringLiteral("mall/widget/goods"), Json::object(),
                                                       std::nullopt, onSuccess);
    co_return out;
}

QCoro::Task<bool> save(MallGoodsData record) {
    co_return co_await servicecall::done(Method::POST, QStringLiteral("mall/widget/goods"), Json::object(),
                                         saveBody(record));
}

} // namespace MallGoodsDesign
