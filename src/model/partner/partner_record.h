#pragma once
// What the customer and the supplier records share: the loads of a page and of one by its id, and their labels.
#include "entity/base/customer_side_entity.h"
#include "json/json_value.h"
#include "model/partner/cust_label_model.h"
#include "network/dio_utils.h"

#include <QCoroTask>
#include <QLatin1Char>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace PartnerRecord {

// GET path with the query (its keys in the caller's order): the record with that id, or none;
// *ok false when the request failed.
template <class Entity, class Data>
QCoro::Task<std::optional<Data>> loadById(QString path, Json query, qint64 id, bool *ok) {
    std::optional<Data> found;
    bool answered = false;
    // Only the partner asked for: an answer holding another one is no record of it.
    SuccessCallback<Entity> onSuccess = [&found, &answered, id](const Entity &e, std::optional<qint64>) {
        answered = true;
        if (!e.data)
            return;
        for (const Data &r : *e.data)
            if (r.id == id) {
                found = r;
                break;
            }
    };
    co_await DioUtils::requestNetwork<Entity>(Method::GET, path, query, std::nullopt, onSuccess);
    if (ok)
        *ok = answered;
    co_return found;
}

// GET path with the query: the page of records, empty when the request failed.
template <class Entity, class Data> QCoro::Task<QList<Data>> loadList(QString path, Json query) {
    QList<Data> result;
    SuccessCallback<Entity> onSuccess = [&result](const Entity &answer, std::optional<qint64>) {
        if (answer.data)
            result = *answer.data;
    };
    co_await DioUtils::requestNetwork<Entity>(Method::GET, path, query, std::nullopt, onSuccess);
    co_return result;
}

// Fills the model from the record, then (with an id) loads its extras. Without a record nothing
// changes. The names of the parts a save sends that did not load.
template <class Model, class Data> QCoro::Task<QStringList> takeRecord(Model &model, std::optional<Data> given) {
    if (!given)
        co_return QStringList();
    model.fillFrom(*given);
    if (!given->id)
        co_return QStringList();
    co_return co_await model.loadExtras(*given->id);
}

// Loads the labels once: a failed load leaves them as they were, to be tried on the next call.
inline QCoro::Task<void> loadLabelsOnce(qint64 id, QList<CustomerLabelData> &labels, bool &loaded) {
    if (loaded)
        co_return;
    bool ok = false;
    QList<CustomerLabelData> got = co_await CustLabelModel::loadCustLabel(id, &ok);
    if (ok)
        labels = got;
    loaded = ok;
}

// The names as the saved record lists them.
inline QString joinedNames(const QList<CustomerLabelData> &labels) {
    QStringList names;
    for (const CustomerLabelData &l : labels)
        names << l.name.value_or(QString());
    return names.join(QLatin1Char(','));
}

} // namespace PartnerRecord
