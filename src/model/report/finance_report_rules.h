#pragma once
// The decisions of the finance report screens, kept apart from the widgets: print rows of
// the income statement, the indent of sub-subjects, the balance lines and the period of a
// clicked column, what a double-click on a journal row opens, the day pages of the compact
// money page and the trend list with its points and running sums.
#include "entity/bill/bill_type.h"
#include "entity/home/sale_trend_entity.h"
#include "entity/report/finance_balance_entity.h"
#include "entity/report/finance_total_entity.h"
#include "util/decimal.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

class FinanceModel;

namespace financerules {
using Json = nlohmann::ordered_json;
using Time = std::optional<QDateTime>;

// Six blanks before the names (and codes) of sub-subjects in flat grids.
inline const QString kSubjectIndent = QStringLiteral("      ");

// What a screen hands to the subject ledger.
struct LedgerRequest {
    FinanceTotalData subject;
    Time start;
    Time end;
    std::optional<qint64> shopId;
    QString title;
};

// --- income statement and balance view
// One grid row per subject; a code longer than four characters puts the indent before the
// code and the name once, however often the rows are rebuilt.
QList<Json> financeGridRows(const QList<FinanceTotalData> &list);
// The printout: section, left rows, "合计", blank, section, right rows, "合计", blank, result.
// Every row has one cell per column; only "subject_name" and "total" are filled.
QList<Json> financePrintRows(bool incomeView, const QList<Json> &leftRows, const QList<Json> &rightRows,
                             const FinanceModel &model, const QStringList &columns);
// A row's ledger: none when its total is 0 or missing. Code and name trimmed; the period
// widened to whole days.
std::optional<LedgerRequest> financeLedger(const Json &row, const Time &start, const Time &end, qint64 shopId);

// --- subject balances
bool isBalanceGroupCode(const QString &code);
// The "10" line first, then the lines that pass the search (code contains it as typed, or
// the upper-case name contains it in upper case), names of sub-subjects and money accounts
// indented.
QList<Json> balanceLines(const QList<FinanceBalanceData> &lines, const QString &search);
// The period of an amount column: "init_total" ends one second before the start; "year_total"
// is today's calendar year; "curr_total"/"end_total" the chosen period. None for other columns.
std::optional<std::pair<Time, Time>> balancePeriod(const QString &column, const Time &start, const Time &end,
                                                   const QDateTime &now);
// None for a group line or a column without a period.
std::optional<LedgerRequest> balanceLedger(const Json &line, const QString &column, const QString &columnTitle,
                                           const Time &start, const Time &end, qint64 shopId, const QDateTime &now);

// --- money account journal
struct CashFlags {
    bool shop = true;
    bool subject = true;
    bool date = false;
    bool detail = false;
};
struct CashRowAction {
    enum class Kind { Nothing, Bill, Ledger, Toast };
    Kind kind = Kind::Nothing;
    qint64 billId = 0;
    BillType billTypeId = BillType::Opening;
    LedgerRequest ledger;
    QString toast;
};
// A ledger gets the row's shop when "机构" is ticked, else the shop chosen in the menu (none for
// "全部机构"), so its lines add up to the row.
CashRowAction cashRowAction(const Json &row, const CashFlags &flags, const Time &start, const Time &end,
                            std::optional<qint64> menuShop = std::nullopt);
// The last seven days, oldest first; today is "今日", the others the day and "号".
struct DayEntry {
    QString title;
    QDateTime start;
    QDateTime end;
};
QList<DayEntry> cashDayEntries(const QDateTime &today);
struct AccountLook {
    int codePoint = 59294;
    int size = 28;
    std::optional<quint32> colour; // none: the theme's
};
AccountLook cashAccountLook(const QString &code);

// --- sales and receipts trend
// The form's list: a reload empties it; each page goes to the front reversed, so the list
// runs from the oldest period to the newest.
void mergeTrendPage(QList<SaleTrendData> &list, const QList<SaleTrendData> &page, bool reset);
// (i, sale_total) and (i, cash_money) for every entry of the list as given.
void trendPoints(const QList<SaleTrendData> &list, QList<QPointF> &sales, QList<QPointF> &receipts);
// The period of a row's date text: the day, or the month of "yyyy-MM" + "-01". None when
// the text cannot be read.
std::optional<std::pair<QDateTime, QDateTime>> trendPeriod(const QString &dateType, const QString &date);
// The axis label: "MM-dd" for days; "yyyy-MM" (form) or "yy-MM" (compact) for months.
QString trendLabel(const QString &dateType, const QString &date, bool compact);

// The compact trend page's paging. Each begin() numbers its load; an answer of an older load
// (a tab change or refresh started since) is dropped.
class TrendPager {
public:
    // None when the load is not to start (one running and no rebuild, or finished).
    std::optional<quint64> begin(const QString &dateType, bool rebuild);
    // False (and nothing kept) for an answer of a superseded load.
    bool take(quint64 load, const QList<SaleTrendData> &rows);

    QString dateType = QStringLiteral("day");
    int page = 1;
    int pageSize = 30;
    bool finished = false;
    bool loading = false;
    QList<SaleTrendData> list; // newest first, as received
    Decimal salesSum;
    Decimal receiptsSum;
    QList<QPointF> salesPoints;
    QList<QPointF> receiptsPoints;

private:
    quint64 m_load = 0;
};
} // namespace financerules
