#pragma once
// The goods filter panel's working values. Opening, applying and clearing are plain functions
// over these values; the state around them loads the attribute groups and holds every write
// to the record back until the controls hold the record, so an early click cannot overwrite
// the stored filter with empty values. An answer after close changes nothing.
#include "entity/base/price_level_entity.h"
#include "model/goods/goods_list_drawer_data.h"

#include "util/screen_work.h"

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <memory>

struct GoodsFilterPriceRow {
    QString levelId; // decimal text
    QString name;
    QString min;
    QString max;
};

struct GoodsListFilterValues {
    QString minStock;
    QString maxStock;
    int status = 2;
    int onShelves = 2;
    std::optional<QDateTime> begDate;
    std::optional<QDateTime> endDate;
    QList<GoodsFilterPriceRow> priceRows;
    QList<AttrPackageData> attrGroups; // as fetched; a value's "select" is the working choice

    // The controls filled from the record: one price row per level (all of them), the fetched
    // groups marked from the record's groups of the same type.
    static GoodsListFilterValues open(const GoodsListDrawerData &record, const QList<PriceLevelData> &levels,
                                      QList<AttrPackageData> fetched);
    // Replaces the whole record: levels and groups that are gone drop out.
    static void doFilter(const GoodsListFilterValues &values, GoodsListDrawerData &record);
    static void clearFilter(GoodsListFilterValues &values);
};

class GoodsListFilterState : public QObject {
    Q_OBJECT
public:
    using AttrLoader = std::function<QCoro::Task<QList<AttrPackageData>>()>;
    static inline const QStringList statusNames = {QStringLiteral("停用"), QStringLiteral("启用"), QStringLiteral("全部")};
    static inline const QStringList shelfNames = {QStringLiteral("未上架"), QStringLiteral("已上架"), QStringLiteral("全部")};

    GoodsListFilterState(std::shared_ptr<GoodsListDrawerData> record, QString spKey, QObject *parent = nullptr);

    AttrLoader attrLoader; // default: AttrModel::getAttrPackage

    // Fetches the groups, then fills the values from the record and the session's levels.
    QCoro::Task<void> initFilter();
    bool ready() const { return m_ready; }
    // After this, a late answer is dropped.
    void close() { m_work.end(); }

    void toggleAttr(qsizetype group, qsizetype value);

    // Each false (nothing written) before the values hold the record.
    bool doFilter();
    bool remember(); // doFilter, then stores the record
    bool reset();    // clearFilter, doFilter, then removes the stored record

    GoodsListFilterValues values;
    std::shared_ptr<GoodsListDrawerData> record() const { return m_record; }
    QString spKey() const { return m_spKey; }

Q_SIGNALS:
    void filled();

private:
    std::shared_ptr<GoodsListDrawerData> m_record;
    QString m_spKey;
    bool m_ready = false;
    ScreenWork m_work; // ended by close
};
