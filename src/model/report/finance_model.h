#pragma once
// The finance reports' service: the income statement and balance figures (held by an
// instance, which notifies), and static calls for subject balances, the ledger, the money
// account journal and totals and the sales-and-receipts trend. No call throws; a failed call
// gives its empty value after the client's toast.
#include "entity/home/sale_trend_entity.h"
#include "util/screen_work.h"
#include "entity/report/cash_account_entity.h"
#include "entity/report/cash_list_entity.h"
#include "entity/report/cash_total_entity.h"
#include "entity/report/finance_balance_entity.h"
#include "entity/report/finance_detail_entity.h"
#include "entity/report/finance_total_entity.h"
#include "entity/report/sale_trend_detail_entity.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

class FinanceModel : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using Time = std::optional<QDateTime>;

    // A column sorted on the server: ascending true, descending false; sent only with both.
    struct Sort {
        QString field;
        std::optional<bool> asc;
    };
    // Grouping of the money account journal; a false flag sends nothing.
    struct CashGroups {
        bool shop = false;
        bool subject = false;
        bool date = false;
        bool detail = false;
    };
    // How a getFinanceTotal call ended.
    enum class TotalOutcome { Applied, Failed, Superseded };

    // Subject rows are asked in pages of this size until a short page.
    static constexpr int kTotalPageSize = 40;

    explicit FinanceModel(QObject *parent = nullptr);

    QString type = QStringLiteral("profit");
    qint64 shopId = 0;
    Time startTime;
    Time endTime;
    QList<FinanceTotalData> incomeList;
    QList<FinanceTotalData> expenseList;
    QList<FinanceTotalData> assetList;
    QList<FinanceTotalData> liabilityList;
    double incomeTotal = 0;
    double expenseTotal = 0;
    double assetTotal = 0;
    double liabilityTotal = 0;
    double profit = 0;
    double equity = 0;

    // GET "report/finance/total", every page. A call started later supersedes this one: its
    // answer is then dropped. A failure keeps the figures and does not notify.
    QCoro::Task<TotalOutcome> getFinanceTotal(bool allTime, Time start = std::nullopt, Time end = std::nullopt,
                                              std::optional<qint64> shop = std::nullopt);
    // The query of one page from the stored shop and period.
    Json financeTotalQuery(bool allTime, int page) const;
    // Classifies the rows ("60", "64", "1", "2"; others and rows without a code dropped),
    // rounds the four sums to the money digits, takes profit and equity from the exact sums,
    // then notifies.
    void applyFinanceTotal(const QList<FinanceTotalData> &rows);

    static QCoro::Task<QList<FinanceBalanceData>> getFinanceBalance(Time start, Time end,
                                                                    std::optional<qint64> shop = std::nullopt,
                                                                    Sort sort = {});
    static QCoro::Task<QList<FinanceDetailData>> getFinanceDetail(int page, int pageSize, QString subjectCode,
                                                                  Time start = std::nullopt, Time end = std::nullopt,
                                                                  std::optional<qint64> shop = std::nullopt);
    // The text arguments are read before the first suspension (by reference: a by-value
    // optional text was destroyed twice by the compiler's coroutine frame).
    static QCoro::Task<QList<CashListData>> getCashList(int page, int pageSize, Time start, Time end,
                                                        CashGroups groups, std::optional<qint64> shop = std::nullopt,
                                                        const Sort &sort = {},
                                                        const std::optional<QString> &subjectCode = std::nullopt);
    // The journal's sums over the same shop and account as the journal (no grouping keys).
    static QCoro::Task<Json> getCashListSum(Time start, Time end, std::optional<qint64> shop = std::nullopt,
                                            const std::optional<QString> &subjectCode = std::nullopt);
    // "shop_id" unless the shop is 0; a shop of none sends the key without a value.
    static QCoro::Task<QList<CashAccountData>> getCashAccount(Time start, Time end, std::optional<qint64> shop);
    // GET "report/cash/total": "start_time" = day start, "end_time" = day end, each when
    // given; "shop_id" when given. None on failure or without data.
    static QCoro::Task<std::optional<CashTotalData>> getCashTotal(Time start = std::nullopt, Time end = std::nullopt,
                                                                  std::optional<qint64> shopId = std::nullopt);
    // GET "home/block/sale_trend"; "begin_date" and "end_date" are always sent, empty when not
    // given. Empty on failure.
    static QCoro::Task<QList<SaleTrendData>> getSaleTrend(QString dateType, int page, int pageSize,
                                                          Time start = std::nullopt, Time end = std::nullopt);
    static QCoro::Task<Json> getSaleTrendSum(Time start, Time end);
    // GET "report/sale_trend/detail": the bills behind a period's sales ("S") or receipts
    // ("P"). Empty on failure or without data.
    static QCoro::Task<QList<SaleTrendDetailData>> getSaleTrendDetail(int page, int pageSize, QDateTime start,
                                                                      QDateTime end, QString kind);

    // The queries as sent (keys in order).
    static Json financeBalanceQuery(const Time &start, const Time &end, std::optional<qint64> shop, const Sort &sort);
    static Json financeDetailQuery(int page, int pageSize, const QString &subjectCode, const Time &start,
                                   const Time &end, std::optional<qint64> shop);
    static Json cashListQuery(int page, int pageSize, const Time &start, const Time &end, const CashGroups &groups,
                              std::optional<qint64> shop, const Sort &sort, const std::optional<QString> &subjectCode);
    static Json cashListSumQuery(const Time &start, const Time &end, std::optional<qint64> shop,
                                 const std::optional<QString> &subjectCode);
    static Json cashAccountQuery(const Time &start, const Time &end, std::optional<qint64> shop);
    static Json cashTotalQuery(const Time &start, const Time &end, std::optional<qint64> shop);
    static Json saleTrendQuery(const QString &dateType, int page, int pageSize, const Time &start, const Time &end);
    static Json saleTrendSumQuery(const Time &start, const Time &end);
    static Json saleTrendDetailQuery(int page, int pageSize, const QDateTime &start, const QDateTime &end,
                                     const QString &kind);

Q_SIGNALS:
    void changed();

private:
    ScreenWork m_work;
};
