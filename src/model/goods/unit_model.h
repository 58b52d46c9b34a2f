#pragma once
// Server calls for units of measure and their specs ("base/unit/..."). Every call answers a
// value and never throws; a failure without a path of its own is the client's toast.
#include "entity/base/goods_use_unit_entity.h"
#include "entity/base/spec_entity.h"
#include "entity/base/unit_entity.h"
#include "json/json_value.h"
#include "util/pub_enums.h"

#include <QCoroTask>
#include <QList>
#include <optional>

// The named arguments of UnitModel::loadList.
struct UnitListQuery {
    int pageSize = 30;
    QString q;                        // sent only when not empty
    std::optional<bool> sortAsc;      // the sort goes only with a field and a direction
    std::optional<QString> sortField;
    std::optional<qint64> unitId;
};

class UnitModel {
public:
    static QCoro::Task<QList<UnitData>> loadList(int page, UnitListQuery query = {});
    // Find or create: the firm's unit for these names and rates (spec names and rates joined
    // by ","). A unit name over 50 characters is refused before any request.
    static QCoro::Task<std::optional<UnitData>> searchAddUnit(QString specNames, QString unitName, QString dualName,
                                                              QString unitRates);
    // *ok false when the request failed.
    static QCoro::Task<QList<SpecData>> specList(qint64 unitId, bool *ok = nullptr);
    // The new spec's map ("id", "name", "unit_rate"); a refusal is a toast and gives none.
    static QCoro::Task<std::optional<Json>> appendSpec(QString specName, qint64 unitId, double specRate = 1);
    // POST for ADD, PUT for EDIT (also with no unit id). Lines are sent as "id", "name",
    // "rate" and, for multi-spec and multi-package units, their 1-based "sort_id".
    static QCoro::Task<std::optional<UnitData>> saveUnit(InfoAction action, std::optional<qint64> baseUnitId,
                                                         QString baseUnitName, QString dualName,
                                                         QList<UnitDataSpecList> specList, qint64 unitType,
                                                         QList<qint64> updateGoodsSpecIdList = {});
    // An empty list is false at once.
    static QCoro::Task<bool> deleteUnit(QList<qint64> idList);
    static QCoro::Task<std::optional<GoodsUseUnitData>> goodsUseUnit(qint64 unitId);
    static QCoro::Task<std::optional<GoodsUseUnitData>> goodsUseSpec(qint64 specId);

    // The spec lines as the save sends them.
    static Json specLines(const QList<UnitDataSpecList> &specList, qint64 unitType);
};
