#include "model/config/shop_model.h"

#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/language.h"
#include "util/screen_work.h"
#include "util/toast.h"

namespace {
constexpr ScreenWork::Slot kShopSave{"shopSave"};
const QString shopPath = QStringLiteral("base/shop/list");
}

QCoro::Task<QList<ShopListData>> ShopModel::loadList(ShopListQuery query, bool *ok) {
    Json param = Json::object();
    param["page"] = query.page;
    param["page_size"] = query.pageSize;
    if (!query.q.isEmpty())
        param["q"] = query.q.toStdString();
    QList<ShopListData> list;
    bool received = false;
    SuccessCallback<ShopListEntity> onSuccess = [&list, &received](const ShopListEntity &e, std::optional<qint64>) {
        received = true;
        list = e.data.value_or(QList<ShopListData>());
    };
    co_await DioUtils::requestNetwork<ShopListEntity>(Method::GET, shopPath, param, std::nullopt, onSuccess);
    if (ok)
        *ok = received;
    co_return list;
}

QCoro::Task<std::optional<QList<ShopListData>>> ShopModel::loadAll() {
    QList<ShopListData> all;
    ShopListQuery query;
    for (;;) {
        bool ok = false;
        const QList<ShopListData> page = co_await loadList(query, &ok);
        if (!ok)
            co_return std::nullopt;
        all += page;
        if (page.size() < query.pageSize)
            break;
        ++query.page;
    }
    co_return all;
}

QCoro::Task<bool> ShopModel::deleteData(qint64 id) {
    Json body = Json::object();
    body["id"] = id;
    co_return co_await servicecall::done(Method::DELETE, shopPath, std::nullopt, body);
}

QCoro::Task<SaveAnswer<ShopListData>> ShopModel::saveInfo(QString name, std::optional<qint64> id) {
    // A second press while the first save runs sends nothing.
    const ScreenWork::Busy busy = sharedWrites().once(kShopSave);
    if (!busy)
        co_return {};
    if (name.isEmpty()) {
        Toast::show(tt(QStringLiteral("名称不能为空!")));
        co_return {};
    }
    Json body = Json::object();
    body["id"] = id ? Json(*id) : Json(nullptr);
    body["name"] = name.toStdString();
    SaveAnswer<ShopListData> result;
    SuccessCallback<ShopListEntity> onSuccess = [&result](const ShopListEntity &e, std::optional<qint64>) {
        result.accepted = true;
        if (e.data && !e.data->isEmpty())
            result.record = e.data->first();
    };
    co_await DioUtils::requestNetwork<ShopListEntity>(Method::POST, shopPath, std::nullopt, body, onSuccess);
    co_return result;
}
