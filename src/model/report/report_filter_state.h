#pragma once
// The working values of the report filter panel. The panel edits these; the record is
// written only by a query, remember or reset, and only once both loads at opening are done,
// so a panel closed without a query leaves the report's filter as it was.
#include "entity/base/attr_package_entity.h"
#include "entity/base/customer_side_entity.h"
#include "model/report/report_model.h"

#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <functional>
#include <memory>

class ReportFilterState {
public:
    using AttrLoader = std::function<QCoro::Task<QList<AttrPackageData>>()>;
    using LabelLoader = std::function<QCoro::Task<QList<LabelGroupData>>()>;

    // Most values one attribute type may hold, and most labels in all.
    static constexpr int kAttrLimit = 10;
    static constexpr int kLabelLimit = 10;

    ReportFilterState(std::shared_ptr<ReportDrawerData> record, QString spKey);

    // Seams for the two loads at opening (the catalogue's attribute package, the label groups).
    AttrLoader attrLoader;
    LabelLoader labelLoader;

    // Loads attribute types and label groups, then takes over the record's values.
    QCoro::Task<void> initFilter();
    // Loads the attribute types once and rebuilds the selection from the record.
    QCoro::Task<void> loadAttrList();
    bool ready() const { return m_ready; }

    // A position in the fixed list; the last ("全部") or beyond means all.
    void chooseStatus(int position);
    void chooseSettle(int position);
    void chooseSource(int position);
    void toggleBillType(qint64 typeId);
    // False (with a toast) when the limit refused the tap.
    bool toggleAttr(qint64 typeId, qint64 valueId);
    bool toggleLabel(qint64 labelId);
    bool attrChosen(qint64 typeId, qint64 valueId) const;
    // A start day begins at 00:00:00, an end day ends at 23:59:59.
    void setStartDay(const QDate &day);
    void setEndDay(const QDate &day);
    void clearDates();

    // Writes the working values into the record; false (nothing written) before initFilter ended.
    bool doFilter();
    // doFilter, then stores the record under the key.
    bool remember();
    // Resets the record in place to its defaults and forgets the stored one.
    bool reset();
    // The record back to its defaults, the same list objects emptied.
    static void clearFilter(ReportDrawerData &record);

    // The rows of the three pickers, each match of the search text between two "┋". A goods
    // row: code, "，" (only while searching, after a code), name, "，", then "条码：" and the
    // barcode when it has one.
    static QString goodsRowText(const ReportDrawerData::Json &row, const QString &search);
    static QString tpRowText(const ReportDrawerData::Json &row, const QString &search);
    static QString classRowText(const ReportDrawerData::Json &row, const QString &search);
    // What the goods and partner rows show: the names joined with ",".
    QString goodsNames() const;
    QString tpNames() const;

    std::shared_ptr<ReportDrawerData> record() const { return m_record; }
    QString spKey() const { return m_spKey; }

    // Working values.
    QString minQty, maxQty, minTotal, maxTotal;
    std::optional<int> status, settle, source;
    QList<GoodsListData> goodsList;
    QList<TpData> tpList;
    std::optional<WhseData> warehouse;
    std::optional<OwnerData> owner;
    std::optional<ShopListData> shop;
    QList<std::optional<qint64>> typeIdList;
    QHash<QString, QList<qint64>> attrSelection;
    QList<AttrPackageData> attrTypes;
    QList<LabelGroupData> labelGroups;
    QList<qint64> chosenLabels;
    std::optional<QDateTime> startTime, endTime;
    std::optional<GoodsClassData> goodsClass;
    QString comment, deliveryName;
    std::optional<qint64> specId;

private:
    std::shared_ptr<ReportDrawerData> m_record;
    QString m_spKey;
    bool m_ready = false;
    bool m_attrsLoaded = false;
};
