#pragma once
// Server calls for the partner labels ("属性"): label groups, labels and their use.
#include "entity/base/customer_side_entity.h"

#include <QCoroTask>
#include <QList>
#include <optional>

class CustLabelModel {
public:
    // GET "base/customer/label_group": the groups with their labels; empty on failure.
    // `ok` (kept alive by the awaiting caller) tells a failure from an empty list.
    static QCoro::Task<QList<LabelGroupData>> loadLabelGroupList(bool *ok = nullptr);
    // GET "base/customer/label" with "tp_id": the labels the partner carries; empty when none.
    // A failure sets *ok false (an empty list is then no answer, not "none").
    static QCoro::Task<QList<CustomerLabelData>> loadCustLabel(qint64 tpId, bool *ok = nullptr);
    // POST "base/customer/label" with "id" (null for a new label), "name" and "type_name": the
    // answer (its "data" holds the saved label's "id"), or none when the service refused it
    // (its message shown as a toast). A name or group name above 50 characters is not sent:
    // the tips "标签文字长度不超过50个字符" are shown instead.
    static QCoro::Task<std::optional<Json>> postLabel(QString name, QString typeName,
                                                      std::optional<qint64> id = std::nullopt);
    // The saved label's id in an answer of postLabel, or none.
    static std::optional<qint64> savedId(const std::optional<Json> &answer);
    // POST "base/customer/label_type" with "fore_name" and "new_name": true on success.
    static QCoro::Task<bool> updateTypeName(QString foreName, QString newName);
    // DELETE "base/customer/label" with "id": true on success.
    static QCoro::Task<bool> deleteLabel(qint64 id);
    // GET "base/customer/search_label" with "label_id": a partner that uses the label
    // ("tp_name", "type": 0 supplier, else customer), or none.
    static QCoro::Task<std::optional<Json>> searchCustLabel(qint64 labelId);
};
