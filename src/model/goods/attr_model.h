#pragma once
// Server calls for goods attribute types and their details ("base/attr/..."). The session's
// types (Firm::attrTypeList) change only when the service accepted a change of a type.
#include "entity/base/attr_entity.h"
#include "entity/base/attr_package_entity.h"
#include "entity/base/attr_type_entity.h"

#include <QCoroTask>
#include <QList>
#include <optional>

// The named arguments of AttrModel::getAttrList.
struct AttrListQuery {
    std::optional<QList<qint64>> idList; // sent joined by ","
    int page = 1;
    int pageSize = 50;
    std::optional<qint64> typeId;
};

class AttrModel {
public:
    static QCoro::Task<QList<AttrTypeData>> loadAttrType(int page, int pageSize,
                                                         std::optional<qint64> typeId = std::nullopt);
    // Creates (no type id) or changes a type: the stored type's id, or none. The session's
    // list takes the change: the entry of that id, else a new one at its end.
    static QCoro::Task<std::optional<qint64>> updateAttrType(bool multi, std::optional<qint64> typeId, QString typeName);
    // 0 when deleted (and gone from the session's list). -1 (goods carry the type's details)
    // is answered silently, so that the caller can ask before forcing; any other refusal is
    // shown. A failure without a code is -9999 (unknown), never 0.
    static QCoro::Task<qint64> deleteAttrType(qint64 typeId, bool force = false);
    // Empty on failure; ok, when given, tells a failure from an empty answer.
    static QCoro::Task<QList<AttrData>> getAttrList(AttrListQuery query = {}, bool *ok = nullptr);
    // POST without an id, PUT with one: the stored detail's id; a refusal is a toast.
    static QCoro::Task<std::optional<qint64>> saveAttr(QString name, qint64 typeId, std::optional<qint64> id = std::nullopt);
    static QCoro::Task<bool> deleteAttr(qint64 id);
    static QCoro::Task<void> topAttr(qint64 id, qint64 typeId);
    static QCoro::Task<QList<AttrPackageData>> getAttrPackage();
};
