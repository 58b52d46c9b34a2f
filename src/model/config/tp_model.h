#pragma once
// Server calls for trading partners, customers and suppliers alike ("base/tp/...", their
// account totals, points and shop applications). Partner types: 1 customer, 0 supplier.
// A failure is the client's toast and the call's default (none, empty, false, 0, "").
#include "entity/base/customer_entity.h"
#include "entity/report/acnt_total_entity.h"
#include "entity/report/tp_acnt_bill_entity.h"
#include "json/json_value.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <optional>

class TpModel {
public:
    // GET "base/tp/top" with "type" (1 customers, 0 suppliers, none for both); empty when the
    // call fails.
    static QCoro::Task<QList<TpData>> loadTopList(std::optional<qint64> tpType = std::nullopt);
    // PUT "base/tp/top" with "id": the partner goes first among the pinned; true on success.
    static QCoro::Task<bool> setTopTp(qint64 id);
    // DELETE "base/tp/top" with "id": the answer's "data" (an integer), or none.
    static QCoro::Task<std::optional<qint64>> removeTopTp(qint64 id);
    // GET "base/tp/list" with "page", "page_size", "q" (when not empty) and "type": the page's
    // partners, or none when the call fails.
    static QCoro::Task<std::optional<QList<TpData>>> searchList(int page, int pageSize, QString q, qint64 tpType);

    static QCoro::Task<std::optional<TpData>> loadTp(qint64 id);
    // "q" goes as it is, also empty; "type_list" the types joined by "," (an empty list as such).
    static QCoro::Task<QList<TpData>> loadPageList(int page, int pageSize, QString q, QList<qint64> typeList);
    // A customer of that name with no phone at the default price level (null when the firm
    // has none): its new id.
    static QCoro::Task<std::optional<qint64>> addTp(QString name);
    static QCoro::Task<bool> updateTp(QString email, qint64 id);
    // Offers to type the missing e-mail address and stores it without waiting: the address,
    // or "" when declined or left empty.
    static QCoro::Task<QString> updateTpEmail(qint64 id, QString name);
    // The customer that `name` is to be merged into: the picker's row, once confirmed.
    static QCoro::Task<std::optional<Json>> mergeTpSelect(QString name);
    // Equal ids are refused with tips and nothing sent.
    static QCoro::Task<bool> mergeTp(qint64 srcId, qint64 dstId);
    static QCoro::Task<std::optional<AcntTotalData>> loadAccountTotal(
        qint64 tpId, std::optional<QList<qint64>> typeIdList = std::nullopt);
    static QCoro::Task<QList<TpAcntBillData>> loadAccountBill(qint64 tpId, qint64 cashOrPay,
                                                              std::optional<QDateTime> endTime = std::nullopt,
                                                              std::optional<QDateTime> startTime = std::nullopt);
    static QCoro::Task<qint64> getPoints(qint64 tpId);
    static QCoro::Task<std::optional<Json>> searchBindTp(QString tel);

    // The merge picker's row: "‡" spans are captions, every match of the search word is put
    // between "┋".
    static QString mergeRowText(const Json &row, const QString &searchWord);
    // "欠款：" and the debt, or "" when it is absent or 0.
    static QString debtText(const Json &row);
};
