#include "model/common_model.h"

#include "network/dio_utils.h"

QCoro::Task<QList<HelpData>> CommonModel::getHelpList() {
    QList<HelpData> list;
    SuccessCallback<HelpEntity> onSuccess = [&list](const HelpEntity &e, std::optional<qint64>) {
        list = e.data.value_or(QList<HelpData>());
    };
    co_await DioUtils::requestNetwork<HelpEntity>(Method::GET, QStringLiteral("other/help/list"), Json::object(),
                                                  std::nullopt, onSuccess);
    co_return list;
}
