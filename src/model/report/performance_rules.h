#pragma once
// What the staff performance screens compute apart from drawing: the five sort options and
// the direction a pick gives, the measure of a row and its sum in exact decimals, the shares
// of the ring and the legend, the card values, the masking of profits for a user without the
// cost right, the detail page's query and its bill texts and colours. A list state keeps the
// rows of the latest request only.
#include "entity/report/performance_entity.h"
#include "entity/report/performance_info_entity.h"
#include "util/decimal.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace perfreport {
using Json = nlohmann::ordered_json;

inline constexpr qint64 kModuleId = 309;
inline constexpr int kFormPeriods = 30;
inline constexpr int kPagePeriods = 12;
inline constexpr int kDetailPageSize = 10;
inline constexpr QRgb kProfitGain = 0xFFFB7135; // a profit of 0 or more
inline constexpr QRgb kProfitLoss = 0xFF59B21E;
inline constexpr const char *kMask = "***";

struct SortOption {
    QString title; // translated
    QString tips;  // translated
    QString key;   // the measure and the sort field sent
};
// The five options in their order.
QList<SortOption> sortOptions();

// The chosen option and direction: a pick always flips the direction, so picking the chosen
// option reverses the order and picking another one flips it too.
struct SortChoice {
    int index = 0;
    bool asc = false;
    void pick(int option);
    QString key() const;
    QString title() const;
};

// The value of a row under a measure key; 0 for an absent value or an unknown key.
Decimal measure(const PerformanceData &row, const QString &key);
Decimal measureSum(const QList<PerformanceData> &rows, const QString &key);
// The profit measure for a user who may not see it: sums, shares and card values are "***".
bool measureMasked(const QString &key, bool canViewCost);

// The summary strip and the ring, for the rows and the measure in force.
struct Summary {
    int count = 0;
    Decimal sum;
    QString sumText;       // money format, or "***"
    QList<double> ring;    // one section per row; all 1 when the sum is 0 or masked
    QStringList shares;    // "75%" with the amount digits; "0%" for a zero sum; "***" masked
};
Summary summarize(const QList<PerformanceData> &rows, const QString &key, bool canViewCost);
// measure ÷ sum × 100 with the firm's amount digits (half away from zero) and "%".
QString shareText(const Decimal &value, const Decimal &sum);

// The value of a compact card under the chosen measure: the profit signed, the others with
// the amount digits, "***" masked.
QString cardValueText(const PerformanceData &row, const QString &key, bool canViewCost);
// A profit figure in the money format, "***" without the right or when withheld.
QString profitMoneyText(const std::optional<double> &profit, bool canViewCost);

// The grid row of a record: every key, a withheld or hidden profit as "***".
Json gridRow(const PerformanceData &row, bool canViewCost);
// A grid row's map back into a record (a masked profit stays absent).
PerformanceData rowRecord(const Json &map);

// ---- detail page ----
// "page", "page_size", "start_time", "end_time", "owner_id" in this order; a date that is
// not given is sent as the bare key (null).
Json detailQuery(int page, const std::optional<QDateTime> &start, const std::optional<QDateTime> &end,
                 std::optional<qint64> ownerId);
// "start ~ end" in the firm's date format; an absent date is empty.
QString rangeText(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end);
// A bill's figures: quantity and amount without their sign, the profit with a plus sign.
QString billQtyText(const PerformanceInfoDataBillList &bill);
QString billTotalText(const PerformanceInfoDataBillList &bill);
QString billProfitText(const PerformanceInfoDataBillList &bill, bool canViewCost);
QRgb billProfitColour(const PerformanceInfoDataBillList &bill);
// The top-three ring: each total ÷ the staff member's sale total, or equal sections when
// that is 0.
QList<double> topRing(const QList<std::optional<double>> &totals, const std::optional<double> &saleTotal);

// The report rows of the choice in force. A load's answer is kept only when no later load
// started meanwhile, so rows of an older choice never show under a newer one.
class PerformanceListState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    SortChoice sort;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    QList<PerformanceData> rows;
    Decimal sum;

    QString key() const { return sort.key(); }
    // Sends the request; true when its answer became the rows.
    QCoro::Task<bool> load();

Q_SIGNALS:
    void changed();

private:
    ScreenWork m_work;
};
} // namespace perfreport
