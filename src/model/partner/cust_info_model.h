#pragma once
// One customer record while its page shows or edits it: the editing state, its extras (totals,
// labels, addresses, points), the phone check and the save with the avatar.
#include "entity/base/customer_entity.h"
#include "entity/base/customer_side_entity.h"
#include "entity/base/price_level_entity.h"
#include "entity/report/acnt_total_entity.h"
#include "util/firm_format.h"
#include "util/num_util.h"
#include "util/img_data.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class CustInfoModel {
public:
    CustInfoModel();

    // GET "base/customer/list" by "id" (page 1, one row): the customer, or none; *ok false
    // when the request failed (none with ok: no such customer).
    static QCoro::Task<std::optional<CustomerData>> loadCustomerInfo(qint64 id, bool *ok = nullptr);

    // Fills the state from the record, then loads totals, labels, addresses and points in turn.
    // Without a record nothing changes (a new customer keeps the start values). The names of
    // the parts a save sends that did not load.
    QCoro::Task<QStringList> copyCustomerInfo(std::optional<CustomerData> record);
    // The record's own fields, at once.
    void fillFrom(const CustomerData &record);
    // Totals, points and the labels and addresses not loaded yet; the names of the parts a
    // save sends (labels, addresses) that failed.
    QCoro::Task<QStringList> loadExtras(qint64 id);
    bool labelsLoaded = false;
    bool addressesLoaded = false;
    // The saved record (with "level_name", "owner_name" and "labels" set), or none when nothing
    // was saved; the editing state is kept either way.
    QCoro::Task<std::optional<CustomerData>> saveCustomerInfo(std::optional<qint64> customerId);

    // The body of the save, in the service's key order (the image key given).
    std::optional<Json> saveBody(std::optional<qint64> customerId, const QString &imageKey) const;

    // No trade bill and no receipt yet: the initial debt can still be typed.
    bool showsIniDebtField() const;
    // "交易%s单%s，收款%s笔%s" filled from the totals.
    QString tradeText() const;
    QString levelName() const;
    // After a new customer was saved, ready for the next one: e-mail, term, labels, level,
    // owner and enabled flag stay.
    void resetForNext();

    // Paste: the confirmation text for a recognised name, phone and address.
    static QString pasteQuestion(const QString &clip, const QString &name, const QString &phone, const QString &address);
    // Whether an address page left a new address worth keeping with an unsaved customer.
    static bool addressFilled(const CustomerAddressData &address);

    QString name;
    QString email;
    QString tel;
    // "0.0" as the firm writes it, so that a save of the untouched field reads 0.
    QString iniDebt = QStringLiteral("0") + TypedNumber::decimalMark(firmFormat().currencyStyle) + QStringLiteral("0");
    QString discount;
    QString settleDays = QStringLiteral("30");
    QString comment;
    QString birthday;
    bool enabled = true;
    ImgData image;
    QList<CustomerLabelData> labels;
    QList<CustomerAddressData> addresses;
    std::optional<PriceLevelData> level;
    std::optional<qint64> ownerId;
    QString ownerName;
    bool sys = false;
    std::optional<AcntTotalData> totals;
    qint64 points = 0;
    // The record as loaded (its "debt" and "source").
    std::optional<CustomerData> record;

private:
    // Another partner's name with that phone, "" when none, none when the check failed.
    static QCoro::Task<std::optional<QString>> checkDuplicate(std::optional<qint64> customerId, QString tel);
};
