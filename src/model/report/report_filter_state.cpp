#include "model/report/report_filter_state.h"
#include "json/json_value.h"

#include "model/goods/attr_model.h"
#include "model/partner/cust_label_model.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"

#include <QStringList>

namespace {
using Json = ReportDrawerData::Json;

QString typeKey(qint64 typeId) { return QString::number(typeId); }

QString textOf(const Json &row, const char *key) { return jsonString(row, key); }

QString marked(QString text, const QString &search) {
    if (!search.isEmpty())
        text.replace(search, QStringLiteral("┋") + search + QStringLiteral("┋"));
    return text;
}
} // namespace

ReportFilterState::ReportFilterState(std::shared_ptr<ReportDrawerData> record, QString spKey)
    : attrLoader([] { return AttrModel::getAttrPackage(); }),
      labelLoader([] { return CustLabelModel::loadLabelGroupList(); }),
      m_record(record ? std::move(record) : std::make_shared<ReportDrawerData>()), m_spKey(std::move(spKey)) {}

QCoro::Task<void> ReportFilterState::loadAttrList() {
    if (!m_attrsLoaded && attrTypes.isEmpty() && attrLoader) {
        attrTypes = co_await attrLoader();
        m_attrsLoaded = true;
    }
    attrSelection.clear();
    for (const AttrPackageData &type : attrTypes) {
        if (!type.typeId)
            continue;
        const QString key = typeKey(*type.typeId);
        QList<qint64> chosen;
        const auto it = m_record->attrDict.find(key.toStdString());
        if (it != m_record->attrDict.end() && it->is_array())
            for (const auto &id : *it)
                if (id.is_number_integer())
                    chosen.append(id.get<qint64>());
        attrSelection.insert(key, chosen);
    }
}

QCoro::Task<void> ReportFilterState::initFilter() {
    co_await loadAttrList();
    if (labelLoader)
        labelGroups = co_await labelLoader();
    const ReportDrawerData &r = *m_record;
    minQty = r.minQty;
    maxQty = r.maxQty;
    minTotal = r.minTotal;
    maxTotal = r.maxTotal;
    status = r.status;
    settle = r.settle;
    source = r.source;
    goodsList = r.goodsList;
    tpList = r.tpList;
    warehouse = r.warehouse;
    owner = r.owner;
    shop = r.shop;
    typeIdList = r.typeIdList;
    chosenLabels = r.labelIdList;
    startTime = r.startTime;
    endTime = r.endTime;
    goodsClass = r.goodsClass;
    comment = r.comment;
    deliveryName = r.deliveryName;
    specId = r.specId;
    m_ready = true;
}

void ReportFilterState::chooseStatus(int position) { status = qBound(0, position, 3); }
void ReportFilterState::chooseSettle(int position) { settle = qBound(0, position, 3); }
void ReportFilterState::chooseSource(int position) { source = qBound(0, position, 2); }

void ReportFilterState::toggleBillType(qint64 typeId) {
    const qsizetype at = typeIdList.indexOf(std::optional<qint64>(typeId));
    if (at >= 0)
        typeIdList.removeAt(at);
    else
        typeIdList.append(typeId);
}

bool ReportFilterState::attrChosen(qint64 typeId, qint64 valueId) const {
    return attrSelection.value(typeKey(typeId)).contains(valueId);
}

bool ReportFilterState::toggleAttr(qint64 typeId, qint64 valueId) {
    QList<qint64> &chosen = attrSelection[typeKey(typeId)];
    if (chosen.removeOne(valueId))
        return true;
    if (chosen.size() >= kAttrLimit) {
        Toast::show(tt(QStringLiteral("属性筛选项最多选择10个")));
        return false;
    }
    chosen.append(valueId);
    return true;
}

bool ReportFilterState::toggleLabel(qint64 labelId) {
    if (chosenLabels.removeOne(labelId))
        return true;
    if (chosenLabels.size() >= kLabelLimit) {
        Toast::show(tt(QStringLiteral("标签筛选项最多选择10个")));
        return false;
    }
    chosenLabels.append(labelId);
    return true;
}

void ReportFilterState::setStartDay(const QDate &day) { startTime = QDateTime(day, QTime(0, 0)); }
void ReportFilterState::setEndDay(const QDate &day) { endTime = QDateTime(day, QTime(23, 59, 59)); }

void ReportFilterState::clearDates() {
    startTime.reset();
    endTime.reset();
}

bool ReportFilterState::doFilter() {
    if (!m_ready)
        return false;
    ReportDrawerData &r = *m_record;
    r.minQty = minQty;
    r.maxQty = maxQty;
    r.minTotal = minTotal;
    r.maxTotal = maxTotal;
    r.status = status.value_or(3);
    r.settle = settle.value_or(3);
    r.source = source.value_or(2);
    r.goodsList = goodsList;
    r.tpList = tpList;
    r.shop = shop;
    r.warehouse = warehouse;
    r.owner = owner;
    QList<std::optional<qint64>> types;
    for (const auto &id : typeIdList)
        if (id)
            types.append(id);
    r.typeIdList = types;
    r.labelIdList = chosenLabels;
    r.startTime = startTime;
    r.endTime = endTime;
    r.goodsClass = goodsClass;
    r.deliveryName = deliveryName;
    r.comment = comment;
    r.specId = specId;
    if (!r.attrDict.is_object())
        r.attrDict = ReportDrawerData::Json::object();
    for (const AttrPackageData &type : attrTypes) {
        if (!type.typeId)
            continue;
        const QString key = typeKey(*type.typeId);
        ReportDrawerData::Json ids = ReportDrawerData::Json::array();
        for (qint64 id : attrSelection.value(key))
            ids.push_back(id);
        r.attrDict[key.toStdString()] = ids;
    }
    return true;
}

bool ReportFilterState::remember() {
    if (!doFilter())
        return false;
    SpUtil::putObject(m_spKey, m_record->toJson());
    return true;
}

bool ReportFilterState::reset() {
    if (!m_ready)
        return false;
    clearFilter(*m_record);
    SpUtil::remove(m_spKey);
    return true;
}

void ReportFilterState::clearFilter(ReportDrawerData &r) {
    r.minQty.clear();
    r.maxQty.clear();
    r.minTotal.clear();
    r.maxTotal.clear();
    r.status = 3;
    r.settle = 3;
    r.source = 2;
    r.goodsList.clear();
    r.tpList.clear();
    r.typeIdList.clear();
    r.attrDict = ReportDrawerData::Json::object();
    r.labelIdList.clear();
    r.shop.reset();
    r.warehouse.reset();
    r.owner.reset();
    r.startTime.reset();
    r.endTime.reset();
    r.goodsClass.reset();
    r.comment.clear();
    r.deliveryName.clear();
    r.specId.reset();
}

QString ReportFilterState::goodsRowText(const Json &row, const QString &search) {
    const QString code = textOf(row, "code");
    QString text = marked(code, search);
    if (!search.isEmpty() && !code.isEmpty())
        text += QStringLiteral("，");
    text += marked(textOf(row, "name"), search) + QStringLiteral("，");
    const QString barcode = textOf(row, "barcode");
    if (!barcode.isEmpty())
        text += tt(QStringLiteral("条码")) + QStringLiteral("：") + marked(barcode, search);
    return text;
}

QString ReportFilterState::tpRowText(const Json &row, const QString &search) {
    return marked(textOf(row, "tel"), search) + marked(textOf(row, "name"), search);
}

QString ReportFilterState::classRowText(const Json &row, const QString &search) {
    return marked(textOf(row, "name"), search);
}

QString ReportFilterState::goodsNames() const {
    QStringList names;
    for (const GoodsListData &g : goodsList)
        names << g.name;
    return names.join(QLatin1Char(','));
}

QString ReportFilterState::tpNames() const {
    QStringList names;
    for (const TpData &tp : tpList)
        names << tp.name.value_or(QString());
    return names.join(QLatin1Char(','));
}
