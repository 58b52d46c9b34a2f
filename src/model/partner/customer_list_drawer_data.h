#pragma once
// The customer filter record: what the customer list keeps, stores under "custListFilter" and
// turns into query keys. The filter panel changes it only when the user applies.
#include <QDateTime>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

struct CustomerListDrawerData {
    using Json = nlohmann::ordered_json;

    static constexpr const char *kSpKey = "custListFilter";

    // Range bounds as typed; empty: no bound.
    QString minDebt;
    QString maxDebt;
    QString minTotal;
    QString maxTotal;
    QString minBillCount;
    QString maxBillCount;
    QString minRecentDays;
    QString maxRecentDays;
    QString minDiscount;
    QString maxDiscount;
    int status = 2; // 0 disabled, 1 enabled, 2 all
    QList<qint64> labelList;
    QList<qint64> levelList;
    std::optional<QDateTime> begDate; // creation date, 00:00:00 of the first day
    std::optional<QDateTime> endDate; // 23:59:59 of the last day
    std::optional<QDateTime> begBirthday;
    std::optional<QDateTime> endBirthday;

    // Keys in the record's order; dates in the firm's date format (birthdays with the year),
    // an unset date as "".
    Json toJson() const;
    // Starts from the defaults and reads every key present; a value of the wrong kind keeps
    // its default.
    static CustomerListDrawerData fromJson(const Json &json);
    // The stored record, when one is stored.
    static std::optional<CustomerListDrawerData> loadStored(const QString &spKey = QString::fromLatin1(kSpKey));

    bool operator==(const CustomerListDrawerData &) const = default;
};
