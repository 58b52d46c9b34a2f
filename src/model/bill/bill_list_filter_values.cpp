#include "model/bill/bill_list_filter_values.h"

#include "model/config/firm.h"
#include "util/language.h"
#include "util/sp_util.h"

BillListFilterValues BillListFilterValues::fromRecord(const BillListDrawerData &record)
{
    BillListFilterValues out;
    out.values = record;
    out.values.goodsClass.reset();
    out.values.specId.reset();
    if (record.attrDict.is_object())
        for (auto it = record.attrDict.begin(); it != record.attrDict.end(); ++it) {
            QList<qint64> ids;
            if (it.value().is_array())
                for (const auto &v : it.value())
                    if (v.is_number_integer())
                        ids << v.get<qint64>();
            out.chosenAttr.insert(QString::fromStdString(it.key()), ids);
        }
    out.chosenLabels = record.labelIdList;
    return out;
}

QString BillListFilterValues::toggleAttr(const QString &typeId, qint64 valueId)
{
    QList<qint64> &chosen = chosenAttr[typeId];
    if (chosen.removeAll(valueId) > 0)
        return {};
    if (chosen.size() >= 10)
        return tt("属性筛选项最多选择10个");
    chosen << valueId;
    return {};
}

QString BillListFilterValues::toggleLabel(qint64 labelId)
{
    if (chosenLabels.removeAll(labelId) > 0)
        return {};
    if (chosenLabels.size() >= 10)
        return tt("标签筛选项最多选择10个");
    chosenLabels << labelId;
    return {};
}

void BillListFilterValues::toggleType(qint64 typeId)
{
    if (values.typeIdList.removeAll(std::optional<qint64>(typeId)) == 0)
        values.typeIdList << typeId;
}

bool BillListFilterValues::typeChosen(qint64 typeId) const
{
    return values.typeIdList.contains(std::optional<qint64>(typeId));
}

void BillListFilterValues::applyTo(BillListDrawerData &record, const QList<qint64> &loadedAttrTypes) const
{
    const BillListDrawerData &v = values;
    record.minQty = v.minQty;
    record.maxQty = v.maxQty;
    record.minTotal = v.minTotal;
    record.maxTotal = v.maxTotal;
    record.status = v.status;
    record.settle = v.settle;
    record.source = v.source;
    record.invoice = v.invoice;
    record.startTime = v.startTime;
    record.endTime = v.endTime;
    record.createStart = v.createStart;
    record.createEnd = v.createEnd;
    record.sendStart = v.sendStart;
    record.sendEnd = v.sendEnd;
    record.goodsList = v.goodsList;
    record.tpList = v.tpList;
    record.shop = v.shop;
    record.warehouse = v.warehouse;
    record.toWarehouse = v.toWarehouse;
    record.owner = v.owner;
    record.placer = v.placer;
    record.sender = v.sender;
    record.comment = v.comment;
    record.deliveryName = v.deliveryName;
    record.goodsComment = v.goodsComment;
    record.snCode = v.snCode;
    record.batchCode = v.batchCode;
    record.customText = v.customText;
    record.typeIdList.clear();
    for (const std::optional<qint64> &t : v.typeIdList)
        if (t)
            record.typeIdList << t;
    if (!record.attrDict.is_object())
        record.attrDict = nlohmann::ordered_json::object();
    for (qint64 type : loadedAttrTypes) {
        const QString key = QString::number(type);
        nlohmann::ordered_json ids = nlohmann::ordered_json::array();
        for (qint64 id : chosenAttr.value(key))
            ids.push_back(id);
        record.attrDict[key.toStdString()] = ids;
    }
    record.labelIdList = chosenLabels;
    record.addressName = v.addressName;
    record.addressTel = v.addressTel;
}

void BillListFilterValues::remember(const QString &spKey, const BillListDrawerData &record)
{
    if (!spKey.isEmpty())
        SpUtil::putObject(spKey, record.toJson());
}

void BillListFilterValues::reset(const QString &spKey, BillListDrawerData &record)
{
    record = BillListDrawerData{};
    if (!spKey.isEmpty())
        SpUtil::remove(spKey);
}

QList<qint64> BillListFilterValues::offeredTypes()
{
    QList<qint64> out;
    for (const qint64 id : Firm::billConfigList.keys())
        if (id != 0)
            out << id;
    return out;
}
