#include "model/goods/goods_list_filter_state.h"

#include "model/goods/attr_model.h"
#include "model/config/firm.h"
#include "util/sp_util.h"

#include <QSet>

GoodsListFilterValues GoodsListFilterValues::open(const GoodsListDrawerData &record, const QList<PriceLevelData> &levels,
                                                  QList<AttrPackageData> fetched) {
    GoodsListFilterValues v;
    v.minStock = record.minStock;
    v.maxStock = record.maxStock;
    v.status = record.status;
    v.onShelves = record.onShelves;
    v.begDate = record.begDate;
    v.endDate = record.endDate;
    for (const PriceLevelData &level : levels) {
        GoodsFilterPriceRow row;
        row.levelId = QString::number(level.id.value_or(0));
        row.name = level.name.value_or(QString());
        if (const auto range = record.priceRange(row.levelId)) {
            row.min = range->min;
            row.max = range->max;
        }
        v.priceRows << row;
    }
    for (AttrPackageData &group : fetched) {
        const AttrPackageData *stored = nullptr;
        for (const AttrPackageData &g : record.attrList)
            if (g.typeId == group.typeId)
                stored = &g;
        if (!stored)
            continue;
        QSet<qint64> chosen;
        for (const AttrPackageDataAttrList &value : stored->attrList)
            if (value.id)
                chosen.insert(*value.id);
        for (AttrPackageDataAttrList &value : group.attrList)
            value.select = value.id && chosen.contains(*value.id);
    }
    v.attrGroups = std::move(fetched);
    return v;
}

void GoodsListFilterValues::doFilter(const GoodsListFilterValues &v, GoodsListDrawerData &record) {
    record.priceMap.clear();
    for (const GoodsFilterPriceRow &row : v.priceRows)
        if (!row.min.isEmpty() || !row.max.isEmpty())
            record.priceMap.append({row.levelId, GoodsPriceRange{row.min, row.max}});
    record.minStock = v.minStock;
    record.maxStock = v.maxStock;
    record.status = v.status;
    record.onShelves = v.onShelves;
    record.begDate = v.begDate;
    record.endDate = v.endDate;
    record.attrList.clear();
    for (const AttrPackageData &group : v.attrGroups) {
        AttrPackageData kept;
        kept.typeId = group.typeId;
        kept.typeName = group.typeName;
        for (const AttrPackageDataAttrList &value : group.attrList)
            if (value.select)
                kept.attrList << value;
        if (!kept.attrList.isEmpty())
            record.attrList << kept;
    }
}

void GoodsListFilterValues::clearFilter(GoodsListFilterValues &v) {
    for (GoodsFilterPriceRow &row : v.priceRows) {
        row.min.clear();
        row.max.clear();
    }
    v.minStock.clear();
    v.maxStock.clear();
    v.status = 2;
    v.onShelves = 2;
    for (AttrPackageData &group : v.attrGroups)
        for (AttrPackageDataAttrList &value : group.attrList)
            value.select = false;
    v.begDate.reset();
    v.endDate.reset();
}

GoodsListFilterState::GoodsListFilterState(std::shared_ptr<GoodsListDrawerData> record, QString spKey, QObject *parent)
    : QObject(parent), attrLoader([] { return AttrModel::getAttrPackage(); }),
      m_record(record ? std::move(record) : std::make_shared<GoodsListDrawerData>()), m_spKey(std::move(spKey)) {}

QCoro::Task<void> GoodsListFilterState::initFilter() {
    const ScreenWork::Ticket self = m_work.alive();
    QList<AttrPackageData> groups;
    if (values.attrGroups.isEmpty() && attrLoader) {
        std::optional<QList<AttrPackageData>> answer = co_await self(attrLoader());
        if (!answer)
            co_return;
        groups = std::move(*answer);
    }
    if (m_work.ended())
        co_return;
    values = GoodsListFilterValues::open(*m_record, Firm::priceLevelList, std::move(groups));
    m_ready = true;
    Q_EMIT filled();
}

void GoodsListFilterState::toggleAttr(qsizetype group, qsizetype value) {
    if (group < 0 || group >= values.attrGroups.size())
        return;
    auto &list = values.attrGroups[group].attrList;
    if (value >= 0 && value < list.size())
        list[value].select = !list[value].select;
}

bool GoodsListFilterState::doFilter() {
    if (!m_ready || m_work.ended())
        return false;
    GoodsListFilterValues::doFilter(values, *m_record);
    return true;
}

bool GoodsListFilterState::remember() {
    if (!doFilter())
        return false;
    SpUtil::putObject(m_spKey, m_record->toJson());
    return true;
}

bool GoodsListFilterState::reset() {
    if (!m_ready || m_work.ended())
        return false;
    GoodsListFilterValues::clearFilter(values);
    doFilter();
    SpUtil::remove(m_spKey);
    return true;
}

#include "moc_goods_list_filter_state.cpp"
