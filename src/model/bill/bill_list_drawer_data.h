#pragma once
// The bill list's filter record: the report filter plus the bill list's own criteria.
#include "model/report/report_model.h"

struct BillListDrawerData : ReportDrawerData {
    // Order time ("下单时间") and ship time ("发货时间") ranges.
    std::optional<QDateTime> createStart;
    std::optional<QDateTime> createEnd;
    std::optional<QDateTime> sendStart;
    std::optional<QDateTime> sendEnd;
    // The bill's second warehouse ("扩展仓库").
    std::optional<WhseData> toWarehouse;
    QString goodsComment;
    QString snCode;
    QString batchCode;
    QString customText;
    // None "全部", 0 "未开票", 1 "已开票", 2 "无需票".
    std::optional<qint64> invoice;
    QString addressName;
    QString addressTel;

    // The stored form: the report filter's 20 keys, then the 12 of the bill list; date-times in
    // the firm's date and time formats, none as "".
    Json toJson() const;
    // None when a required key is missing or of the wrong kind (the whole stored filter is
    // then ignored); dates that do not read give none.
    static std::optional<BillListDrawerData> fromJson(const Json &json);
};

// The merge-and-convert dialog's start: the types offered for the bills' types, the one
// preselected, and the refusal when there is nothing to merge or the kinds differ. A first bill
// whose type is not offered (the cost adjustment 12) preselects the first offered type; bills of
// no kind (17, 18) offer nothing and cannot be confirmed.
struct BillMergeTargets {
    QList<qint64> offered;
    std::optional<qint64> preselected;
    QString refusal;
    bool canConfirm() const { return refusal.isEmpty() && !offered.isEmpty(); }
    static BillMergeTargets of(const QList<qint64> &billTypes);
};
