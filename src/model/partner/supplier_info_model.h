#pragma once
// One supplier record while its page shows or edits it.
#include "entity/base/customer_entity.h"
#include "entity/base/customer_side_entity.h"
#include "entity/report/acnt_total_entity.h"
#include "util/firm_format.h"
#include "util/num_util.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class SupplierInfoModel {
public:
    // Fills the fields; with an id also the totals, then the labels. None changes nothing.
    // The names of the parts a save sends that did not load.
    QCoro::Task<QStringList> loadSupplierInfo(std::optional<SupplierData> record);
    void fillFrom(const SupplierData &record);
    // Totals and, when not loaded yet, the labels; the labels' name when they failed.
    QCoro::Task<QStringList> loadExtras(qint64 id);
    // GET "base/supplier/list" by "id": the supplier, or none; *ok false when the request failed.
    static QCoro::Task<std::optional<SupplierData>> loadSupplier(qint64 id, bool *ok = nullptr);
    bool labelsLoaded = false;
    // POST "base/supplier/list": the saved record with "labels" set, or none.
    QCoro::Task<std::optional<SupplierData>> saveSupplierInfo(std::optional<qint64> supplierId);
    Json saveBody(std::optional<qint64> supplierId) const;

    bool showsIniDebtField() const;
    // "交易%s单%s\n付款%s笔%s": the payments negated.
    QString tradeText() const;
    void resetForNext();

    QString name;
    QString tel;
    // "0.0" as the firm writes it, so that a save of the untouched field reads 0.
    QString iniDebt = QStringLiteral("0") + TypedNumber::decimalMark(firmFormat().currencyStyle) + QStringLiteral("0");
    QString discount;
    QString comment;
    QString email;
    bool enabled = true;
    std::optional<AcntTotalData> totals;
    QList<CustomerLabelData> labels;
    std::optional<SupplierData> record;
};
