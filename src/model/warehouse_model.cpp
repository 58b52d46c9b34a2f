#include "model/warehouse_model.h"

#include "network/dio_utils.h"

QCoro::Task<QList<WhseData>> WarehouseModel::loadList(WarehouseListQuery query) {
    Json param = Json::object();
    param["page"] = query.page;
    param["page_size"] = query.pageSize;
    if (query.id)
        param["id"] = *query.id;
    if (!query.q.isEmpty())
        param["q"] = query.q.toStdString();
    if (query.skipPower)
        param["skip_power"] = true;
    QList<WhseData> list;
    SuccessCallback<WhseEntity> onSuccess = [&list](const WhseEntity &answer, std::optional<qint64>) {
        list = answer.data.value_or(QList<WhseData>());
    };
    co_await DioUtils::requestNetwork<WhseEntity>(Method::GET, QStringLiteral("base/warehouse/list"), param,
                                                  std::nullopt, onSuccess);
    co_return list;
}
