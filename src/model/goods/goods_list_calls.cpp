// The stateless goods calls of GoodsListModel: deleting and disabling, shelving, pinning and
// the look-ups other screens share.
#include "model/config/firm.h"
#include "model/goods/goods_list_model.h"
#include "entity/base/id_list_entity.h"
#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"

namespace {
using Json = GoodsListModel::Json;

std::optional<qint64> intOf(const Json &obj, const char *key) {
    const auto it = obj.is_object() ? obj.find(key) : obj.end();
    if (it == obj.end())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

QString textOf(const Json &obj, const char *key) {
    const auto it = obj.is_object() ? obj.find(key) : obj.end();
    if (it == obj.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

bool isSuccessCode(const Json &answer) {
    const auto code = intOf(answer, "retCode");
    return code && *code == 0;
}
} // namespace

QCoro::Task<int> GoodsListModel::deleteGoods(QList<qint64> idList) {
    if (!Firm::data.modifyGoods.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限删除商品")));
        co_return 0;
    }
    Toast::dismissAll();
    if (DialogHooks::showProgress)
        DialogHooks::showProgress(tt(QStringLiteral("正在删除商品，请稍后")));
    // The notice goes when the loop ends, however it ends.
    struct Notice {
        ~Notice() {
            if (DialogHooks::hideProgress)
                DialogHooks::hideProgress();
        }
    } notice;
    Json ids = Json::array();
    for (qint64 id : idList)
        ids.push_back(id);
    bool force = false;
    int result = 0;
    while (true) {
        result = 0;
        qint64 code = 0;
        Json data = Json::object();
        QString failure;
        bool failed = false;
        SuccessCallback<Json> onSuccess = [&result](const Json &, std::optional<qint64>) { result = 1; };
        ErrorCallback<Json> onErr = [&](std::optional<qint64> c, std::optional<QString> message,
                                        const std::optional<Json> &answer) {
            failed = true;
            code = c.value_or(0);
            failure = message.value_or(QString());
            if (answer && answer->is_object()) {
                const auto it = answer->find("data");
                if (it != answer->end() && it->is_object())
                    data = *it;
            }
        };
        const Json arg0 = Json{{"id_list", ids}, {"force_delete", force}};
        co_await DioUtils::requestNetwork<Json>(Method::DELETE, QStringLiteral("base/goods/list"), Json::object(),
                                                arg0, onSuccess, onErr);
        if (result == 1) {
            Toast::show(tt(QStringLiteral("商品删除成功")));
            break;
        }
        if (!failed)
            break;
        const bool named = !data.empty() && (code == -1 || code == -2);
        if (!named) {
            // Any other refusal or a transport failure is told, not swallowed.
            if (DialogHooks::hideProgress)
                DialogHooks::hideProgress();
            Toast::show(failure.isEmpty() ? tt(QStringLiteral("删除失败")) : failure, 8000);
            break;
        }
        GoodsDeleteRefusal refusal;
        refusal.message = textOf(data, "msg");
        refusal.billCode = textOf(data, "code");
        refusal.billId = intOf(data, "bill_id").value_or(0);
        refusal.typeId = jsonBillType(data, "type_id").value_or(BillType::Opening);
        Toast::dismissAll();
        if (DialogHooks::hideProgress)
            DialogHooks::hideProgress();
        if (code == -1) {
            const GoodsRefusalChoice choice =
                deleteDialogs.refusal ? co_await deleteDialogs.refusal(refusal) : GoodsRefusalChoice::close;
            if (choice == GoodsRefusalChoice::stopGoods) {
                // Disabled only when the service took the change.
                if (co_await stopGoods(textOf(data, "ids")))
                    result = 2;
            } else if (choice == GoodsRefusalChoice::openBill && deleteDialogs.openBill) {
                deleteDialogs.openBill(refusal.billId, refusal.typeId);
            }
            break;
        }
        const GoodsWarningChoice choice =
            deleteDialogs.warning ? co_await deleteDialogs.warning(refusal) : GoodsWarningChoice::close;
        if (choice == GoodsWarningChoice::forceDelete) {
            force = true;
            if (DialogHooks::showProgress)
                DialogHooks::showProgress(tt(QStringLiteral("正在删除商品，请稍后")));
            continue;
        }
        if (choice == GoodsWarningChoice::openDraft && deleteDialogs.openBill)
            deleteDialogs.openBill(refusal.billId, refusal.typeId);
        break;
    }
    co_return result;
}

QCoro::Task<bool> GoodsListModel::stopGoods(QString idListText) {
    const Json arg0 = Json{{"id_list", idListText.toStdString()}, {"status", 0}};
    co_return co_await servicecall::done(Method::PUT, QStringLiteral("base/goods/status"), arg0, std::nullopt);
}

QCoro::Task<bool> GoodsListModel::batchShelves(QList<qint64> goodsIdList, QString tpList, double moq) {
    Json ids = Json::array();
    for (qint64 id : goodsIdList)
        ids.push_back(id);
    bool done = false;
    SuccessCallback<Json> onSuccess = [&done](const Json &answer, std::optional<qint64>) { done = isSuccessCode(answer); };
    const Json arg0 = Json{{"moq", moq}, {"tp_list", tpList.toStdString()}, {"goods_id_list", ids}};
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("mall/shelves/goods"), Json::object(),
                                            arg0,
                                            onSuccess);
    if (done)
        Toast::show(tt(QStringLiteral("货品上架成功！")));
    co_return done;
}

QCoro::Task<QList<qint64>> GoodsListModel::getPowerGoodsIdList(QList<qint64> idList) {
    co_return (co_await loadPowerGoodsIdList(std::move(idList))).value_or(QList<qint64>());
}

QCoro::Task<std::optional<QList<qint64>>> GoodsListModel::loadPowerGoodsIdList(QList<qint64> idList) {
    std::optional<QList<qint64>> ids;
    if (idList.isEmpty())
        co_return QList<qint64>();
    SuccessCallback<IdListEntity> onSuccess = [&ids](const IdListEntity &e, std::optional<qint64>) {
        ids = e.data.value_or(QList<qint64>());
    };
    const Json arg0 = Json{{"id_list", joinIds(idList).toStdString()}};
    co_await DioUtils::requestNetwork<IdListEntity>(Method::GET, QStringLiteral("base/goods/power"),
                                                    arg0, std::nullopt,
                                                    onSuccess);
    co_return ids;
}

QCoro::Task<QList<GoodsComboData>> GoodsListModel::loadComboGoodsList(int page, int pageSize, QString searchStr,
                                                                     std::optional<qint64> status) {
    Json query{{"page", page}, {"page_size", pageSize}};
    if (!searchStr.isEmpty())
        query["q"] = searchStr.toStdString();
    if (status)
        query["status"] = *status;
    const std::optional<QList<GoodsComboData>> answer =
        co_await servicecall::data<GoodsComboEntity>(QStringLiteral("base/goods/combo/list"), query);
    co_return answer.value_or(QList<GoodsComboData>());
}

QCoro::Task<bool> GoodsListModel::deleteComboGoods(qint64 id) {
    const Json arg0 = Json{{"id", id}};
    const QString path = QStringLiteral("base/goods/combo/list");
    const bool done = co_await servicecall::done(Method::DELETE, path, std::nullopt, arg0);
    if (done)
        Toast::show(tt(QStringLiteral("删除成功")));
    co_return done;
}

QCoro::Task<bool> GoodsListModel::setTopGoods(qint64 id) {
    const Json arg0 = Json{{"id", id}};
    co_return co_await servicecall::done(Method::PUT, QStringLiteral("base/goods/top"), arg0, std::nullopt);
}

QCoro::Task<std::optional<qint64>> GoodsListModel::removeTopGoods(qint64 id) {
    std::optional<qint64> out;
    SuccessCallback<Json> onSuccess = [&out](const Json &answer, std::optional<qint64>) { out = intOf(answer, "data"); };
    const Json arg0 = Json{{"id", id}};
    co_await DioUtils::requestNetwork<Json>(Method::DELETE, QStringLiteral("base/goods/remove_top"), arg0,
                                            std::nullopt, onSuccess);
    co_return out;
}

QCoro::Task<QList<BillGoodsAttrListData>> GoodsListModel::getGoodsAttrList(QString goodsIds) {
    if (goodsIds.isEmpty())
        co_return QList<BillGoodsAttrListData>();
    const Json arg0 = Json{{"goods_id_list", goodsIds.toStdString()}};
    co_return co_await servicecall::rows<BillGoodsAttrListEntity>(QStringLiteral("bill/goods/attr_list"), arg0,
                                                                  Method::POST);
}

QCoro::Task<std::optional<GoodsInfoData>> GoodsListModel::getGoodsInfo(qint64 id) {
    const Json arg0 = Json{{"id", id}};
    const QList<GoodsInfoData> rows =
        co_await servicecall::rows<GoodsInfoEntity>(QStringLiteral("base/goods/info"), arg0);
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first();
}

QCoro::Task<QList<BillGoodsPriceData>> GoodsListModel::getGoodsPrice(QString goodsIds) {
    if (goodsIds.isEmpty())
        co_return QList<BillGoodsPriceData>();
    const Json arg0 = Json{{"goods_id_list", goodsIds.toStdString()}};
    co_return co_await servicecall::data<BillGoodsPriceEntity>(QStringLiteral("bill/goods/price"), arg0, Method::POST);
}

QCoro::Task<std::optional<qint64>> GoodsListModel::getGoodsIdFromBarcode(QString barcode) {
    std::optional<qint64> out;
    if (barcode.size() > 100) {
        Toast::show(tt(QStringLiteral("条码太长，不能超过100个字符")));
        co_return out;
    }
    const bool sn = Firm::config && Firm::config->openSn.value_or(false);
    const bool batch = Firm::config && Firm::config->openBatch.value_or(false);
    SuccessCallback<Json> onSuccess = [&out](const Json &answer, std::optional<qint64>) {
        const auto data = answer.is_object() ? answer.find("data") : answer.end();
        if (data != answer.end())
            out = intOf(*data, "id");
    };
    const Json arg0 = Json{{"barcode", barcode.toStdString()}, {"open_sn", sn}, {"open_batch", batch}};
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("base/goods/barcode"),
                                            arg0,
                                            std::nullopt, onSuccess);
    co_return out;
}

QCoro::Task<std::optional<CodeNameData>> GoodsListModel::getCodeNameGoods(QString code, QString name) {
    std::optional<CodeNameData> out;
    SuccessCallback<CodeNameEntity> onSuccess = [&out](const CodeNameEntity &e, std::optional<qint64>) {
        out = e.data.value_or(CodeNameData{});
    };
    const Json arg0 = Json{{"code", code.toStdString()}, {"name", name.toStdString()}, {"whse_id", Json()}};
    co_await DioUtils::requestNetwork<CodeNameEntity>(
        Method::GET, QStringLiteral("base/goods/code_name"),
        arg0, std::nullopt, onSuccess);
    co_return out;
}
