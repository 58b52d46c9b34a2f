#pragma once
// The dashboard column without its screens: the block factory's decision, the column's width
// rules and chooser outcome, and one model per block kind that loads, keeps and shapes the
// block's figures. Screens own a model through a shared pointer and redraw when a load says
// it changed something.
//
// Every loader drops the answer of a request that a later request of the same model replaced
// (a quick tab or period switch), so a block never shows the figures of another tab.
#include "entity/base/owner_entity.h"
#include "util/screen_work.h"
#include "entity/home/block_sale_entity.h"
#include "entity/home/cust_debt_entity.h"
#include "entity/home/customer_lost_entity.h"
#include "entity/home/goods_exp_warn_entity.h"
#include "entity/home/goods_rank_entity.h"
#include "entity/home/goods_stock_warn_entity.h"
#include "entity/home/money_account_entity.h"
#include "entity/home/my_performance_entity.h"
#include "entity/home/sale_trend_entity.h"
#include "entity/home/stock_ratio_entity.h"
#include "entity/home/sys_ad_entity.h"
#include "entity/other/help_entity.h"
#include "entity/report/customer_birthday_entity.h"
#include "entity/report/customer_trend_entity.h"
#include "entity/report/cash_total_entity.h"
#include "entity/report/finance_total_entity.h"
#include "entity/report/performance_entity.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace dashboard {

using Json = nlohmann::ordered_json;

// ---- the column ---------------------------------------------------------------------------

// The view a block entry becomes: its class name, or "" for an empty element of no size.
QString blockKind(qint64 id, bool desktop);
// One built entry of the factory: the entry and the view it becomes.
struct BlockSlot {
    BlockData block;
    QString kind;
};
// The factory's walk: state 2 is left out on the desktop; every other entry yields a slot.
QList<BlockSlot> factorySlots(const QList<BlockData> &blocks, bool desktop);

enum class ColumnShape { Full, Dots, Nothing };
struct ColumnWidth {
    static constexpr const char *prefKey = "mainFormRightWidth";
    static constexpr double defaultWidth = 340;
    // 260 on a tablet, else the stored width (default 340); below 0 reads as 0.
    static double initial(bool pad);
    // The width after a drag of dx (towards the centre is negative dx), at most half the
    // window while shown, never below 0; stored at once.
    static double drag(double width, double dx, double windowWidth);
    static ColumnShape shape(double width);
    // The block list is loaded only from a width of 10.
    static bool loads(double width) { return width >= 10; }
};

// What the chooser's answer led to.
enum class ChoiceOutcome { Closed, TooMany, Saved };
// None: closed. More than 10: the toast, nothing saved. Otherwise saved; the caller reloads
// the column whatever the save answered.
QCoro::Task<ChoiceOutcome> applyChoice(std::optional<QList<BlockData>> chosen);
// The column's load: the answer kept as the session's block list, the chosen entries by
// "sort_id".
QCoro::Task<QList<BlockData>> loadColumn();

// Where a tap leads: a desktop tab (form, title, tab arguments) or a page, each with the
// arguments the form or page is built with.
struct TapTarget {
    QString route;
    Json arguments;                    // what the form or page is built with
    Json tabArguments;                 // the module match of a tab
    std::optional<QString> title;      // the tab's title; else the module's name
    bool tab = false;                  // desktop tab, else a page
};

// ---- blocks -------------------------------------------------------------------------------

// 101: today's sales.
class SaleBlockModel {
public:
    // Starts from the figures last shown anywhere in the process.
    SaleBlockModel();
    BlockSaleData saleData;
    // True when an answer with data replaced the figures.
    QCoro::Task<bool> loadData();
    // The count has arrived: these figures are where the next sales block starts from.
    void countArrived() const;
    static TapTarget cardTarget();
    TapTarget receiptsTarget() const;

private:
    ScreenWork m_work; // a newer load drops the older answer; ends with the block
};

// Counting amount: start and end, the value shown, the callback rule.
class NumberCount {
public:
    NumberCount(double from, double to) : m_from(from), m_to(to), m_value(from) {}
    double value() const { return m_value; }
    double end() const { return m_to; }
    // A new end value restarts the count from the value shown; an unchanged one does nothing.
    // True when a count restarted.
    bool setEnd(double to);
    // The value at progress t (0..1, ease-out); true when the arrival callback is due.
    bool step(double t);

private:
    double m_from;
    double m_to;
    double m_value;
};

// 203: sales per staff member.
class OwnerSaleModel {
public:
    OwnerSaleModel();
    static QStringList tabs();
    int tab = 3; // "今日"
    QDateTime start;
    QDateTime end;
    QList<PerformanceData> rows;
    double total = 0;
    // Sets the period of a tab (0 year, 1 quarter, 2 month, 3 today).
    void setTab(int index);
    QCoro::Task<bool> loadData();
    // A member's share of the total, 0..1 (0 when the total is 0), and its ring text.
    double share(const PerformanceData &row) const;
    QString shareText(const PerformanceData &row) const;
    static TapTarget moreTarget(bool desktop);
    TapTarget rowTarget(const PerformanceData &row) const;

private:
    ScreenWork m_work; // a newer load drops the older answer; ends with the block
};

struct BarGroup {
    int x = 0;
    double value = 0;
};

// 212: the signed-in user's own sales.
class MyPerformanceModel {
public:
    MyPerformanceModel();
    QDateTime begin;
    QDateTime end;
    int quarter = 0; // 0 month mode, 1 quarter mode
    int getList = 0; // 1 once the chart was asked for
    std::optional<MyPerformanceData> answer;
    QList<BarGroup> bars;
    double maxValue = 0;
    double minValue = 0;
    // "月" (this month) or "季" (this quarter).
    void setMode(int quarterMode);
    QCoro::Task<bool> loadData();
    // The bars of an answer: the first 13, unreadable dates skipped.
    void buildBars(const MyPerformanceData &data);
    QString barLabel(int x) const;
    double sumTotal() const { return answer ? answer->sumTotal.value_or(0) : 0; }
    // A tapped bar sets the period to its month; false when it has no readable date.
    bool tapBar(int index);
    // The period detail's request: GET "report/performance/list" for the user's owner id.
    QCoro::Task<std::optional<PerformanceData>> periodRecord() const;
    static std::optional<QDateTime> readDate(const QString &text);

private:
    ScreenWork m_work; // a newer load drops the older answer; ends with the block
};

// 202: sales and receipts trend.
class SaleTrendModel {
public:
    QString dateType = QStringLiteral("day");
    int pageSize = 30;
    QList<SaleTrendData> points;
    std::optional<double> top;
    std::optional<double> bottom;
    double saleSum = 0;
    double cashSum = 0;
    QList<QPointF> saleSeries;
    QList<QPointF> cashSeries;
    QCoro::Task<bool> loadSaleData(QString type);
    QCoro::Task<bool> loadData() { return loadSaleData(dateType); }
    // Range, sums and series of an answer.
    void compute(const QList<SaleTrendData> &answer);
    // The label below x: the day of the month, or the month in two digits.
    QString label(int x) const;
    static TapTarget chartTarget(bool desktop);

private:
    ScreenWork m_work; // a newer load drops the older answer; ends with the block
};

// 201: goods ranking of the last 30 days.
class GoodsRankModel {
public:
    QString rankType = QStringLiteral("total");
    QList<GoodsRankData> rows;
    QCoro::Task<bool> loadRankList(QString type);
    // A refresh keeps the selected type.
    QCoro::Task<bool> loadData() { return loadRankList(rankType); }
    static TapTarget rowTarget(const GoodsRankData &row, bool desktop);
    static TapTarget moreTarget(bool desktop);

private:
    ScreenWork m_work; // a newer load drops the older answer; ends with the block
};

struct StockGroup {
    QString name;
    double value = 0;
};

// 204: stock distribution.
class StockRatioModel {
public:
    QList<StockRatioData> rows;
    QString totalType = QStringLiteral("total");
    QString classType = QStringLiteral("class");
    QList<StockGroup> groups;
    double grandTotal = 0;
    // A reload resets both switches.
    QCoro::Task<bool> loadData();
    void groupData(std::optional<QString> total = std::nullopt, std::optional<QString> cls = std::nullopt);
    // "value (share%)" of group i.
    QString legendValue(int i) const;
    // ARGB of group i.
    static quint32 paletteColor(int i);

private:
    ScreenWork m_work; // a newer load drops the older answer; ends with the block
};

// 205: goods above and below their stock limits.
class StockWarnModel {
public:
    QList<GoodsStockWarnDataUpperList> upperList;
    QList<GoodsStockWarnDataLowerList> lowerList;
    QCoro::Task<bool> loadData();

private:
    ScreenWork m_work; // a newer load drops the older answer; ends with the block
};

// The list-valued blocks that ask one path and keep its list (empty without one).
template <class Row>
class ListBlockModel {
public:
    QList<Row> rows;
    QCoro::Task<bool> loadData();
    // The path and query of the current state.
    virtual QString path() const = 0;
    virtual Json query() const { return Json(); }
    virtual ~ListBlockModel() = default;

protected:
    ScreenWork m_work; // a newer load drops the older answer; ends with the block
};

class ExpWarnModel : public ListBlockModel<GoodsExpWarnData> {
public:
    QString path() const override { return QStringLiteral("home/block/goods_exp_warn"); }
};
class CustDebtModel : public ListBlockModel<CustDebtData> {
public:
    QString path() const override { return QStringLiteral("home/block/customer_debt"); }
};
class CustLostModel : public ListBlockModel<CustomerLostData> {
public:
    QString path() const override { return QStringLiteral("home/block/customer_lost"); }
    // From now minus "lost_cust_days" (30 when the firm sets none) to the end of today.
    Json query() const override;    // Compact: the lapsed customers of "lost_cust_days"; desktop: the trend form as a tab.
    static TapTarget moreTarget(bool desktop);
};
class CustBirthdayModel : public ListBlockModel<CustomerBirthdayData> {
public:
    QString path() const override { return QStringLiteral("home/block/customer_birthday"); }
    Json query() const override { return Json{{"page", 1}, {"page_size", 5}}; }    // Both layouts: the customers whose birthday falls in the next "birthday_ahead" days.
    static TapTarget moreTarget();
};
class MoneyAccountModel : public ListBlockModel<MoneyAccountData> {
public:
    QDateTime start;
    QDateTime end;
    QString path() const override { return QStringLiteral("home/block/money_account"); }
    Json query() const override;
    QCoro::Task<bool> loadAccounts();
};

// 208: customer trend.
class CustTrendModel {
public:
    QString dateType = QStringLiteral("month");
    QList<CustomerTrendData> rows;
    std::optional<CustomerTrendData> last;
    double allCount = 0;
    // An empty answer keeps the previous last entry and total.
    QCoro::Task<bool> loadData();
    // Compact: the trend page; desktop: the trend form as a tab.
    static TapTarget chartTarget(bool desktop);

private:
    ScreenWork m_work; // a newer load drops the older answer; ends with the block
};

// 104: the first three help items and a blank "更多" entry.
class HelpBlockModel {
public:
    QList<HelpDataItems> items;
    QCoro::Task<bool> loadData();
    QCoro::Task<bool> loadHelpList() { return loadData(); }

private:
    ScreenWork m_work; // a newer load drops the older answer; ends with the block
};

// 102: the often-used modules of the session, by "sort_id".
class OftenBlockModel {
public:
    QList<ModuleData> modules;
    void loadData();
};

// 500: adverts.
class AdBlockModel {
public:
    QList<SysAdData> rows;
    QCoro::Task<bool> loadData();

private:
    ScreenWork m_work; // a newer load drops the older answer; ends with the block
};

// ---- stock, customer and advert blocks ------------------------------------------------------

// 206: the expiry date (prod_date + exp_days, without the year) and the status of a batch.
QString expiryDateText(const GoodsExpWarnData &row);
struct ExpiryStatus {
    QString text;
    quint32 color = 0; // ARGB
};
ExpiryStatus expiryStatus(std::optional<qint64> expireDays);

// When a list block shows "更多": the stock lists from 10 records, expiry from 5, birthdays
// from 3, lost customers from 5; the debt block always.
enum class MoreList { StockUpper, StockLower, Expiry, Birthday, Lost, Debt };
bool showsMore(MoreList list, qsizetype count);

// 500: what a tap on an advert does with its "open_url". A link without a scheme opens as a
// secure web address; one already on "https://" as it is; any other scheme is refused (the
// toast names the link), so no "javascript:" or "file:" address reaches the browser.
struct AdvertAddress {
    enum Kind { Nothing, Open, Refused } kind = Nothing;
    QString url;
};
AdvertAddress advertAddress(const std::optional<QString> &openUrl);

// 208: the figures of one period and its stacked bar (dormant, trading, the rest), bottom up.
double activeOldCount(const CustomerTrendData &row);
struct TrendSegment {
    double from = 0;
    double to = 0;
    quint32 color = 0; // ARGB; 0: the theme's primary colour
};
QList<TrendSegment> trendSegments(const CustomerTrendData &row);
// The label under a bar: for "month" the period's month in two digits, else its text as sent.
QString trendLabel(const QString &dateType, const QString &date);
// The tooltip of a touched bar.
QString trendTip(const CustomerTrendData &row);

// 211: the look of a money account by its subject code (cash, bank, other money, the rest).
struct SubjectLook {
    quint32 from = 0; // gradient, top left
    quint32 to = 0;   // bottom right
    char16_t glyph = 0;
};
SubjectLook subjectLook(const std::optional<QString> &subjectCode);
// The payments shown: always the absolute value.
double shownPay(const MoneyAccountData &row);
// The ledger of today a tapped card opens: only when receipts or payments are not 0; the
// total is receipts + payments, added exactly.
struct MoneyLedger {
    FinanceTotalData subject;
    QDateTime start;
    QDateTime end;
    std::optional<qint64> shopId; // the signed-in user's shop
    QString title;
};
std::optional<MoneyLedger> moneyLedger(const MoneyAccountData &row, const QDateTime &start, const QDateTime &end);

// The about page's entries and how each one opens in a layout.
enum class AboutEntry { HomePage, Phone, Email, VersionHistory, Agreement, Privacy, Filing };
enum class AboutLaunch { Browser, InApp, Dial, Nothing };
AboutLaunch aboutLaunch(AboutEntry entry, bool desktop);
// The deployment's addresses and texts of the about page (app settings).
struct AboutSettings {
    QString homeUrl;
    QString phone;
    QString email;
    QString versionUrl;
    QString agreementUrl;
    QString privacyUrl;        // desktop
    QString privacyCompactUrl; // compact
    QString filingNumber;
    QString filingUrl;
    QString legalNotice;
};
AboutSettings aboutSettings();
// The address an entry opens in a layout (empty: nothing).
QString aboutAddress(const AboutSettings &s, AboutEntry entry, bool desktop);
// The product line: the name, " v " and the version (empty when unknown).
QString aboutVersionLine(const std::optional<QString> &version);

// The compact finance overview: the three amounts, "0" before the answer or without a value.
struct FinanceOverviewAmounts {
    QString receipt;
    QString pay;
    QString total;
};
FinanceOverviewAmounts financeOverviewAmounts(const std::optional<CashTotalData> &totals);

// ---- compact header ------------------------------------------------------------------------

// The header pager follows the tab animation: offset = tab position × page width.
inline double pagerOffset(double tabValue, double pageWidth) { return tabValue * pageWidth; }
// The header line: at half the height, from the larger of the left padding and 0 to the
// smaller of the width and the width minus the right padding.
struct LineSpan {
    double x1 = 0;
    double x2 = 0;
    double y = 0;
};
LineSpan lineSpan(double width, double height, double left, double right);
// The first panel's texts: the sales line (marked figures) and the receipts line.
QString headerSaleText(const BlockSaleData &d);
QString headerReceiptsText(const BlockSaleData &d);

} // namespace dashboard
