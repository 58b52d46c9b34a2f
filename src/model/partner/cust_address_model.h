#pragma once
// Server calls for a customer's delivery addresses and the recognition of copied address text.
#include "entity/base/customer_side_entity.h"
#include "entity/other/analysis_address_entity.h"

#include <QCoroTask>
#include <QList>
#include <optional>

class CustAddressModel {
public:
    // GET "base/customer/address" with "tp_id"; nothing is sent without an id.
    // A failure sets *ok false (an empty list is then no answer, not "none").
    static QCoro::Task<QList<CustomerAddressData>> loadAddressList(std::optional<qint64> tpId, bool *ok = nullptr);
    // POST "base/customer/address" with the whole record under "address": its "address_id",
    // or none when refused.
    static QCoro::Task<std::optional<qint64>> postAddress(CustomerAddressData address);
    // DELETE "base/customer/address" with "address_id": true on success.
    static QCoro::Task<bool> delAddress(qint64 addressId);
    // GET "base/cloud/address" with "address": the names, phones and address found, or none.
    static QCoro::Task<std::optional<AnalysisAddressData>> analysisAddress(QString text);

    // The editor's checks in order: the first failure's text, or "" when the address may be
    // saved. The address check is on length, not on trimmed text.
    static QString checkAddress(bool mayModify, const QString &linkman, const QString &tel, const QString &address);
    // The fields a recognition answer fills: receiver, phone, address.
    struct Filled {
        QString linkman;
        QString tel;
        QString address;
    };
    static Filled recognised(const AnalysisAddressData &answer);
};
