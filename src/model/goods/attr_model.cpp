#include "model/goods/attr_model.h"

#include "entity/base/id_entity.h"
#include "model/config/firm.h"
#include "model/service_call.h"
#include "network/dio_utils.h"
#include "network/error_handle.h"
#include "util/screen_work.h"
#include "util/toast.h"

namespace {
const QString kType = QStringLiteral("base/attr/type");
const QString kAttrList = QStringLiteral("base/attr/list");
constexpr ScreenWork::Slot kAttrSave{"attrSave"};
} // namespace

QCoro::Task<QList<AttrTypeData>> AttrModel::loadAttrType(int page, int pageSize, std::optional<qint64> typeId) {
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = pageSize;
    if (typeId)
        q["type_id"] = *typeId;
    const std::optional<QList<AttrTypeData>> answer = co_await servicecall::data<AttrTypeEntity>(kType, q);
    co_return answer.value_or(QList<AttrTypeData>());
}

QCoro::Task<std::optional<qint64>> AttrModel::updateAttrType(bool multi, std::optional<qint64> typeId, QString typeName) {
    Json body = Json::object();
    body["type_id"] = typeId ? Json(*typeId) : Json();
    body["type_name"] = typeName.toStdString();
    body["multi"] = multi;
    const quint64 session = Firm::generation();
    std::optional<qint64> id;
    SuccessCallback<IdEntity> onSuccess = [&id](const IdEntity &e, std::optional<qint64>) {
        if (e.data)
            id = e.data->id;
    };
    co_await DioUtils::requestNetwork<IdEntity>(Method::POST, kType, std::nullopt, body, onSuccess);
    if (!id || session != Firm::generation())
        co_return id;
    for (AttrTypeData &type : Firm::attrTypeList) {
        if (type.id == id) {
            type.name = typeName;
            type.multi = multi;
            co_return id;
        }
    }
    AttrTypeData added;
    added.id = id;
    added.name = typeName;
    added.multi = multi;
    Firm::attrTypeList.append(added);
    co_return id;
}

QCoro::Task<qint64> AttrModel::deleteAttrType(qint64 typeId, bool force) {
    Json body = Json::object();
    body["id"] = typeId;
    if (force)
        body["force"] = true;
    const quint64 session = Firm::generation();
    bool deleted = false;
    qint64 code = 0;
    std::optional<QString> refusal;
    SuccessCallback<Json> onSuccess = [&deleted](const Json &, std::optional<qint64>) { deleted = true; };
    ErrorCallback<Json> onErr = [&code, &refusal](std::optional<qint64> c, std::optional<QString> message,
                                                  const std::optional<Json> &) {
        // A failure without a code did not delete anything either.
        code = c.value_or(ExceptionHandle::unknownError);
        refusal = message;
    };
    co_await DioUtils::requestNetwork<Json>(Method::DELETE, kType, std::nullopt, body, onSuccess, onErr);
    if (deleted) {
        if (session == Firm::generation())
            Firm::attrTypeList.removeIf([typeId](const AttrTypeData &t) { return t.id == typeId; });
        co_return 0;
    }
    if (code != -1)
        Toast::show(refusal);
    co_return code;
}

QCoro::Task<QList<AttrData>> AttrModel::getAttrList(AttrListQuery query, bool *ok) {
    Json q = Json::object();
    q["page"] = query.page;
    q["page_size"] = query.pageSize;
    if (query.typeId)
        q["type_id"] = *query.typeId;
    if (query.idList) {
        QStringList ids;
        for (qint64 id : std::as_const(*query.idList))
            ids << QString::number(id);
        q["id_list"] = ids.join(QLatin1Char(',')).toStdString();
    }
    QList<AttrData> list;
    bool answered = false;
    SuccessCallback<AttrEntity> onSuccess = [&list, &answered](const AttrEntity &e, std::optional<qint64>) {
        list = e.data.value_or(QList<AttrData>());
        answered = true;
    };
    co_await DioUtils::requestNetwork<AttrEntity>(Method::GET, kAttrList, q, std::nullopt, onSuccess);
    if (ok)
        *ok = answered;
    co_return list;
}

QCoro::Task<std::optional<qint64>> AttrModel::saveAttr(QString name, qint64 typeId, std::optional<qint64> id) {
    // The same value (the same record, or the same new name of the type) sent again while the
    // first is unanswered sends nothing.
    const ScreenWork::Busy busy = sharedWrites().once(
        {kAttrSave, id ? QString::number(*id) : QStringLiteral("new:%1:%2").arg(typeId).arg(name)});
    if (!busy)
        co_return std::nullopt;
    Json body = Json::object();
    body["id"] = id ? Json(*id) : Json();
    body["name"] = name.toStdString();
    body["type_id"] = typeId;
    std::optional<qint64> stored;
    SuccessCallback<IdEntity> onSuccess = [&stored](const IdEntity &e, std::optional<qint64>) {
        if (e.data)
            stored = e.data->id;
    };
    ErrorCallback<IdEntity> onErr = [](std::optional<qint64>, std::optional<QString> message,
                                       const std::optional<IdEntity> &) { Toast::show(message); };
    co_await DioUtils::requestNetwork<IdEntity>(id ? Method::PUT : Method::POST, kAttrList, std::nullopt, body, onSuccess,
                                                onErr);
    co_return stored;
}

QCoro::Task<bool> AttrModel::deleteAttr(qint64 id) {
    Json body = Json::object();
    body["id"] = id;
    co_return co_await servicecall::done(Method::DELETE, kAttrList, std::nullopt, body);
}

QCoro::Task<void> AttrModel::topAttr(qint64 id, qint64 typeId) {
    Json body = Json::object();
    body["id"] = id;
    body["type_id"] = typeId;
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("base/attr/top"), std::nullopt, body);
}

QCoro::Task<QList<AttrPackageData>> AttrModel::getAttrPackage() {
    const std::optional<QList<AttrPackageData>> answer =
        co_await servicecall::data<AttrPackageEntity>(QStringLiteral("base/attr/package"), Json::object());
    co_return answer.value_or(QList<AttrPackageData>());
}
