#include "util/route_names.h"
#include "json/json_value.h"
#include "model/home/dashboard_blocks.h"

#include "model/common_model.h"
#include "model/report/cust_total_model.h"
#include "model/report/finance_model.h"
#include "model/config/firm.h"
#include "model/home/home_block_sheet.h"
#include "model/home/home_model.h"
#include "model/config/owner_model.h"
#include "model/report/report_model.h"
#include "network/dio_utils.h"
#include "util/app_config.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/time_utils.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace dashboard {

namespace {
QString text(const QDateTime &t) { return ReportModel::queryDateTime(t); }
Json period(const QDateTime &start, const QDateTime &end) {
    return Json{{"startTime", text(start).toStdString()}, {"endTime", text(end).toStdString()}};
}
TapTarget pageTarget(const QString &route, Json arguments = Json()) {
    TapTarget t;
    t.route = route;
    t.arguments = std::move(arguments);
    return t;
}
TapTarget tabTarget(const QString &route, Json arguments = Json(), Json tabArguments = Json()) {
    TapTarget t = pageTarget(route, std::move(arguments));
    t.tabArguments = std::move(tabArguments);
    t.tab = true;
    return t;
}
} // namespace

// ---- the column ---------------------------------------------------------------------------

QString blockKind(qint64 id, bool desktop) {
    switch (id) {
    case 101: return desktop ? QStringLiteral("BlockSale") : QString();
    case 102: return desktop ? QString() : QStringLiteral("BlockOften");
    case 103: return QStringLiteral("BlockFeature");
    case 104: return QStringLiteral("BlockHelp");
    case 105: return QStringLiteral("BlockStart");
    case 106: return QStringLiteral("BlockMultiDevice");
    case 201: return QStringLiteral("BlockGoodsRank");
    case 202: return QStringLiteral("BlockSaleTrend");
    case 203: return QStringLiteral("BlockOwnerSale");
    case 204: return QStringLiteral("BlockStockRatio");
    case 205: return QStringLiteral("BlockGoodsStockWarn");
    case 206: return QStringLiteral("BlockGoodsExpWarn");
    case 207: return QStringLiteral("BlockCustomerDebt");
    case 208: return QStringLiteral("BlockCustomerTrend");
    case 209: return QStringLiteral("BlockCustomerLost");
    case 210: return QStringLiteral("BlockCustomerBirthday");
    case 211: return QStringLiteral("BlockMoneyAccount");
    case 212: return QStringLiteral("BlockMyPerformance");
    case 500: return QStringLiteral("BlockAd");
    default: return QString();
    }
}

QList<BlockSlot> factorySlots(const QList<BlockData> &blocks, bool desktop) {
    QList<BlockSlot> out;
    for (const BlockData &b : blocks) {
        if (desktop && b.state.value_or(0) == 2)
            continue;
        out.append({b, blockKind(b.id.value_or(0), desktop)});
    }
    return out;
}

double ColumnWidth::initial(bool pad) {
    if (pad)
        return 260;
    return std::max(0.0, SpUtil::getDouble(QString::fromLatin1(prefKey), defaultWidth));
}

double ColumnWidth::drag(double width, double dx, double windowWidth) {
    const double w = std::clamp(width - dx, 0.0, std::max(0.0, windowWidth / 2));
    SpUtil::putDouble(QString::fromLatin1(prefKey), w);
    return w;
}

ColumnShape ColumnWidth::shape(double width) {
    if (width > 200)
        return ColumnShape::Full;
    if (width > 20)
        return ColumnShape::Dots;
    return ColumnShape::Nothing;
}

QCoro::Task<ChoiceOutcome> applyChoice(std::optional<QList<BlockData>> chosen) {
    if (!chosen)
        co_return ChoiceOutcome::Closed;
    const bool saved = co_await HomeBlockSheet::saveChoice(*chosen);
    co_return saved ? ChoiceOutcome::Saved : ChoiceOutcome::TooMany;
}

QCoro::Task<QList<BlockData>> loadColumn() {
    Firm::blockList = co_await CommonModel::loadBlockList();
    co_return HomeBlockSheet::chosenBlocks(Firm::blockList);
}

// ---- 101 ----------------------------------------------------------------------------------

SaleBlockModel::SaleBlockModel() {
    const BlockSaleData &fore = Firm::foreSaleData;
    saleData.total = fore.total;
    saleData.count = fore.count;
    saleData.backTotal = fore.backTotal;
    saleData.backCount = fore.backCount;
}

QCoro::Task<bool> SaleBlockModel::loadData() {
    const ScreenWork::Ticket self = m_work.latest(slot::load);
    const std::optional<BlockSaleData> answer = co_await self(HomeModel::homeBlockSale());
    if (!answer)
        co_return false;
    saleData = *answer;
    co_return true;
}

void SaleBlockModel::countArrived() const {
    BlockSaleData &fore = Firm::foreSaleData;
    fore.total = saleData.total;
    fore.count = saleData.count;
    fore.backTotal = saleData.backTotal;
    fore.backCount = saleData.backCount;
}

TapTarget SaleBlockModel::cardTarget() { return pageTarget(route::GoodsSaleListPage.text()); }

TapTarget SaleBlockModel::receiptsTarget() const {
    Json args = period(TimeUtils::dayStart(), TimeUtils::dayEnd());
    args["type"] = "P";
    args["total"] = saleData.backTotal.value_or(0);
    return pageTarget(route::SaleTrendDetailPage.text(), std::move(args));
}

bool NumberCount::setEnd(double to) {
    if (to == m_to)
        return false;
    m_from = m_value;
    m_to = to;
    return true;
}

bool NumberCount::step(double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double eased = 1 - (1 - t) * (1 - t) * (1 - t);
    m_value = t >= 1 ? m_to : m_from + (m_to - m_from) * eased;
    return m_value > 0 && m_value >= m_to;
}

// ---- 203 ----------------------------------------------------------------------------------

OwnerSaleModel::OwnerSaleModel() { setTab(3); }

QStringList OwnerSaleModel::tabs() { return {tt(QStringLiteral("今年")), tt(QStringLiteral("本季")), tt(QStringLiteral("本月")), tt(QStringLiteral("今日"))}; }

void OwnerSaleModel::setTab(int index) {
    tab = std::clamp(index, 0, 3);
    switch (tab) {
    case 0: start = TimeUtils::yearStart(); end = TimeUtils::yearEnd(); break;
    case 1: start = TimeUtils::quarterStart(); end = TimeUtils::quarterEnd(); break;
    case 2: start = TimeUtils::monthStart(); end = TimeUtils::monthEnd(); break;
    default: start = TimeUtils::dayStart(); end = TimeUtils::dayEnd(); break;
    }
}

QCoro::Task<bool> OwnerSaleModel::loadData() {
    const ScreenWork::Ticket self = m_work.latest(slot::load);
    std::optional<QList<PerformanceData>> answer =
        co_await self(OwnerModel::performanceList(start, end, QStringLiteral("sale_total")));
    if (!answer)
        co_return false;
    rows = std::move(*answer);
    total = 0;
    for (const PerformanceData &r : rows)
        total += r.saleTotal.value_or(0);
    co_return true;
}

double OwnerSaleModel::share(const PerformanceData &row) const {
    return total == 0 ? 0 : row.saleTotal.value_or(0) / total;
}

QString OwnerSaleModel::shareText(const PerformanceData &row) const {
    if (total == 0)
        return QStringLiteral("0%");
    return roundToTotal(share(row) * 100) + QLatin1Char('%');
}

TapTarget OwnerSaleModel::moreTarget(bool desktop) {
    return desktop ? tabTarget(route::PerformanceForm.text()) : pageTarget(route::PerformancePage.text());
}

TapTarget OwnerSaleModel::rowTarget(const PerformanceData &row) const {
    Json args = period(start, end);
    args["id"] = jsonOrNull(row.id);
    args["name"] = jsonOrNull(row.name);
    return pageTarget(route::PerformanceInfoPage.text(), std::move(args));
}

// ---- 212 ----------------------------------------------------------------------------------

MyPerformanceModel::MyPerformanceModel() : begin(TimeUtils::monthStart()), end(TimeUtils::monthEnd()) {}

void MyPerformanceModel::setMode(int quarterMode) {
    quarter = quarterMode ? 1 : 0;
    begin = quarter ? TimeUtils::quarterStart() : TimeUtils::monthStart();
    end = quarter ? TimeUtils::quarterEnd() : TimeUtils::monthEnd();
}

std::optional<QDateTime> MyPerformanceModel::readDate(const QString &text) {
    QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid())
            t = QDateTime(d, QTime(0, 0));
    }
    if (!t.isValid()) {
        const QDate d = QDate::fromString(text, TimeUtils::dateFormat());
        if (d.isValid())
            t = QDateTime(d, QTime(0, 0));
    }
    return t.isValid() ? std::optional<QDateTime>(t) : std::nullopt;
}

void MyPerformanceModel::buildBars(const MyPerformanceData &data) {
    bars.clear();
    maxValue = 0;
    minValue = 0;
    const qsizetype n = std::min<qsizetype>(data.saleList.size(), 13);
    for (qsizetype i = 0; i < n; ++i) {
        const MyPerformanceDataSaleList &e = data.saleList[i];
        const auto date = readDate(e.date.value_or(QString()));
        if (!date)
            continue;
        const int month = date->date().month();
        const double value = e.total.value_or(0);
        bars.append({quarter ? (month + 2) / 3 : month, value});
        maxValue = std::max(maxValue, value);
        minValue = std::min(minValue, value);
    }
}

QCoro::Task<bool> MyPerformanceModel::loadData() {
    const ScreenWork::Ticket self = m_work.latest(slot::load);
    Json query = Json::object();
    query["begin_date"] = text(begin).toStdString();
    query["end_date"] = text(end).toStdString();
    query["date_type"] = quarter ? "quarter" : "month";
    query["get_list"] = getList;
    std::optional<MyPerformanceData> data;
    bool answered = false;
    SuccessCallback<MyPerformanceEntity> onSuccess = [&](const MyPerformanceEntity &e, std::optional<qint64>) {
        answered = true;
        data = e.data;
    };
    if (!co_await self(DioUtils::requestNetwork<MyPerformanceEntity>(
            Method::GET, QStringLiteral("home/block/my_performance"), query, std::nullopt, onSuccess)) ||
        !answered)
        co_return false;
    answer = data;
    if (data)
        buildBars(*data);
    co_return true;
}

QString MyPerformanceModel::barLabel(int x) const {
    return quarter ? QStringLiteral("Q%1").arg(x) : Language::trans(QString::number(x)) + tt(QStringLiteral("月"));
}

bool MyPerformanceModel::tapBar(int index) {
    if (!answer || index < 0 || index >= answer->saleList.size())
        return false;
    const auto date = readDate(answer->saleList[index].date.value_or(QString()));
    if (!date)
        return false;
    begin = TimeUtils::monthStart(*date);
    end = TimeUtils::monthEnd(*date);
    return true;
}

QCoro::Task<std::optional<PerformanceData>> MyPerformanceModel::periodRecord() const {
    PerformanceQuery options;
    options.ownerId = Firm::data.ownerId;
    const QList<PerformanceData> rows =
        co_await OwnerModel::performanceList(begin, end, QStringLiteral("sale_total"), options);
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first();
}

// ---- 202 ----------------------------------------------------------------------------------

QCoro::Task<bool> SaleTrendModel::loadSaleData(QString type) {
    const ScreenWork::Ticket self = m_work.latest(slot::load);
    dateType = type;
    pageSize = type == QLatin1String("day") ? 30 : 12;
    const std::optional<QList<SaleTrendData>> answer = co_await self(FinanceModel::getSaleTrend(type, 1, pageSize));
    if (!answer)
        co_return false;
    compute(*answer);
    co_return true;
}

void SaleTrendModel::compute(const QList<SaleTrendData> &answer) {
    double hi = 1.0, lo = 0.0;
    saleSum = 0;
    cashSum = 0;
    for (const SaleTrendData &p : answer) {
        hi = std::max({hi, p.saleTotal, p.cashMoney});
        lo = std::min({lo, p.saleTotal, p.cashMoney});
        saleSum += p.saleTotal;
        cashSum += p.cashMoney;
    }
    top = std::trunc(hi * 1.2 / 10) * 10;
    bottom = std::trunc(lo * 1.2 / 10) * 10;
    saleSeries.clear();
    cashSeries.clear();
    for (qsizetype i = answer.size() - 1, x = 0; i >= 0; --i, ++x) {
        saleSeries.append(QPointF(double(x), answer[i].saleTotal));
        cashSeries.append(QPointF(double(x), answer[i].cashMoney));
    }
    points = answer;
}

QString SaleTrendModel::label(int x) const {
    const qsizetype i = points.size() - 1 - x;
    if (x < 0 || i < 0)
        return QString();
    const QString date = points[i].date.value_or(QString());
    if (dateType == QLatin1String("day")) {
        const auto d = MyPerformanceModel::readDate(date);
        return d ? QString::number(d->date().day()) : QString();
    }
    const auto d = MyPerformanceModel::readDate(date + QStringLiteral("-01"));
    return d ? d->toString(QStringLiteral("MM")) : QString();
}

TapTarget SaleTrendModel::chartTarget(bool desktop) {
    return desktop ? tabTarget(route::SaleTrendForm.text()) : pageTarget(route::SaleTrendPage.text());
}

// ---- 201 ----------------------------------------------------------------------------------

QCoro::Task<bool> GoodsRankModel::loadRankList(QString type) {
    const ScreenWork::Ticket self = m_work.latest(slot::load);
    rankType = type;
    Json query = Json::object();
    query["rank_type"] = type.toStdString();
    std::optional<QList<GoodsRankData>> answer;
    SuccessCallback<GoodsRankEntity> onSuccess = [&answer](const GoodsRankEntity &e, std::optional<qint64>) {
        answer = e.data.value_or(QList<GoodsRankData>());
    };
    if (!co_await self(DioUtils::requestNetwork<GoodsRankEntity>(Method::GET, QStringLiteral("home/block/goods_rank"),
                                                                   query, std::nullopt, onSuccess)) ||
        !answer)
        co_return false;
    rows = std::move(*answer);
    co_return true;
}

TapTarget GoodsRankModel::rowTarget(const GoodsRankData &row, bool desktop) {
    Json args = Json::object();
    if (desktop)
        args["totalType"] = "销售";
    args["id"] = jsonOrNull(row.id);
    args["code"] = jsonOrNull(row.code);
    args["name"] = jsonOrNull(row.name);
    args["photo"] = jsonOrNull(row.photo);
    if (!desktop)
        return pageTarget(route::GoodsSaleInfoPage.text(), std::move(args));
    TapTarget t = tabTarget(route::GoodsTotalInfoForm.text(), std::move(args), Json{{"totalType", "销售"}});
    t.title = ttArgs(QStringLiteral("%s销售详情"), {row.name.value_or(QString())});
    return t;
}

TapTarget GoodsRankModel::moreTarget(bool desktop) {
    if (!desktop)
        return pageTarget(route::GoodsSaleListPage.text());
    return tabTarget(route::GoodsTotalListForm.text(), Json{{"totalType", "销售"}}, Json{{"totalType", "销售"}});
}

// ---- 204 ----------------------------------------------------------------------------------

QCoro::Task<bool> StockRatioModel::loadData() {
    const ScreenWork::Ticket self = m_work.latest(slot::load);
    std::optional<QList<StockRatioData>> answer;
    SuccessCallback<StockRatioEntity> onSuccess = [&answer](const StockRatioEntity &e, std::optional<qint64>) {
        answer = e.data.value_or(QList<StockRatioData>());
    };
    if (!co_await self(DioUtils::requestNetwork<StockRatioEntity>(
            Method::GET, QStringLiteral("home/block/stock_ratio"), std::nullopt, std::nullopt, onSuccess)) ||
        !answer)
        co_return false;
    rows = std::move(*answer);
    groupData(QStringLiteral("total"), QStringLiteral("class"));
    co_return true;
}

void StockRatioModel::groupData(std::optional<QString> total, std::optional<QString> cls) {
    if (total)
        totalType = *total;
    if (cls)
        classType = *cls;
    groups.clear();
    const bool byClass = classType == QLatin1String("class");
    const bool byQty = totalType == QLatin1String("qty");
    for (const StockRatioData &r : rows) {
        const QString name = (byClass ? r.className : r.whseName).value_or(QString());
        const double v = (byQty ? r.stockQty : r.stockTotal).value_or(0);
        auto it = std::find_if(groups.begin(), groups.end(), [&name](const StockGroup &g) { return g.name == name; });
        if (it == groups.end())
            groups.append({name, v});
        else
            it->value += v;
    }
    grandTotal = 0;
    for (const StockGroup &g : groups)
        grandTotal += g.value;
    std::stable_sort(groups.begin(), groups.end(), [](const StockGroup &a, const StockGroup &b) { return a.value > b.value; });
    if (groups.size() > 10)
        groups.resize(10);
}

QString StockRatioModel::legendValue(int i) const {
    if (i < 0 || i >= groups.size())
        return QString();
    const double v = groups[i].value;
    const QString share = grandTotal == 0 ? QStringLiteral("0") : roundToTotal(v / grandTotal * 100);
    return roundToTotal(v) + QStringLiteral(" (") + share + QStringLiteral("%)");
}

quint32 StockRatioModel::paletteColor(int i) {
    static const quint32 palette[10] = {0xFF716DA3, 0xFFEEA300, 0xFF79B477, 0xFF4A8BC6, 0xFF9570E9,
                                        0xFFFF8B8B, 0xFF9BAB29, 0xFF797B90, 0xFF60C8C8, 0xFFA09E6D};
    return palette[((i % 10) + 10) % 10];
}

// ---- 205 ----------------------------------------------------------------------------------

QCoro::Task<bool> StockWarnModel::loadData() {
    const ScreenWork::Ticket self = m_work.latest(slot::load);
    std::optional<GoodsStockWarnData> answer;
    SuccessCallback<GoodsStockWarnEntity> onSuccess = [&answer](const GoodsStockWarnEntity &e, std::optional<qint64>) {
        answer = e.data;
    };
    if (!co_await self(DioUtils::requestNetwork<GoodsStockWarnEntity>(
            Method::GET, QStringLiteral("home/block/goods_stock_warn"), std::nullopt, std::nullopt, onSuccess)) ||
        !answer)
        co_return false;
    upperList = answer->upperList;
    lowerList = answer->lowerList;
    co_return true;
}

// ---- list blocks --------------------------------------------------------------------------

namespace {
template <class Row> struct EntityOf;
template <> struct EntityOf<GoodsExpWarnData> { using type = GoodsExpWarnEntity; };
template <> struct EntityOf<CustDebtData> { using type = CustDebtEntity; };
template <> struct EntityOf<CustomerLostData> { using type = CustomerLostEntity; };
template <> struct EntityOf<CustomerBirthdayData> { using type = CustomerBirthdayEntity; };
template <> struct EntityOf<MoneyAccountData> { using type = MoneyAccountEntity; };
} // namespace

template <class Row>
QCoro::Task<bool> ListBlockModel<Row>::loadData() {
    using Entity = typename EntityOf<Row>::type;
    const ScreenWork::Ticket self = m_work.latest(slot::load);
    // A named value: gcc destroys a temporary of a co_await expression twice.
    std::optional<Json> q;
    if (Json built = query(); !built.is_null())
        q = std::move(built);
    std::optional<QList<Row>> answer;
    SuccessCallback<Entity> onSuccess = [&answer](const Entity &e, std::optional<qint64>) {
        answer = e.data.value_or(QList<Row>());
    };
    if (!co_await self(DioUtils::requestNetwork<Entity>(Method::GET, path(), q, std::nullopt, onSuccess)) || !answer)
        co_return false;
    rows = std::move(*answer);
    co_return true;
}

template class ListBlockModel<GoodsExpWarnData>;
template class ListBlockModel<CustDebtData>;
template class ListBlockModel<CustomerLostData>;
template class ListBlockModel<CustomerBirthdayData>;
template class ListBlockModel<MoneyAccountData>;

Json CustLostModel::query() const {
    const qint64 days = Firm::config ? Firm::config->lostCustDays.value_or(30) : 30;
    Json q = Json::object();
    q["start_time"] = text(TimeUtils::now().addDays(-days)).toStdString();
    q["end_time"] = text(TimeUtils::dayEnd()).toStdString();
    q["page"] = 1;
    q["page_size"] = 5;
    return q;
}

TapTarget CustLostModel::moreTarget(bool desktop) {
    if (desktop)
        return tabTarget(route::CustomerTrendForm.text());
    const qint64 days = Firm::config ? Firm::config->lostCustDays.value_or(30) : 30;
    return pageTarget(route::CustomerTrendDetailPage.text(),
                      Json{{"dateType", "days"}, {"date", QString::number(days).toStdString()}, {"type", "lazy"}});
}

TapTarget CustBirthdayModel::moreTarget() {
    const qint64 days = Firm::config ? Firm::config->birthdayAhead.value_or(0) : 0;
    return pageTarget(route::CustomerTrendDetailPage.text(),
                      Json{{"dateType", "birthday"}, {"date", QString::number(days).toStdString()}, {"type", "birthday"}});
}

Json MoneyAccountModel::query() const {
    return Json{{"start_time", text(start).toStdString()}, {"end_time", text(end).toStdString()}};
}

QCoro::Task<bool> MoneyAccountModel::loadAccounts() {
    start = TimeUtils::dayStart();
    end = TimeUtils::dayEnd();
    co_return co_await loadData();
}

// ---- 208, 104, 102, 500 -------------------------------------------------------------------

QCoro::Task<bool> CustTrendModel::loadData() {
    const ScreenWork::Ticket self = m_work.latest(slot::load);
    std::optional<QList<CustomerTrendData>> answer = co_await self(CustTotalModel::trendList(dateType));
    if (!answer)
        co_return false;
    rows = std::move(*answer);
    if (!rows.isEmpty()) {
        last = rows.last();
        allCount = rows.last().allCount;
    }
    co_return true;
}

TapTarget CustTrendModel::chartTarget(bool desktop) {
    return desktop ? tabTarget(route::CustomerTrendForm.text()) : pageTarget(route::CustomerTrendPage.text());
}

QCoro::Task<bool> HelpBlockModel::loadData() {
    const ScreenWork::Ticket self = m_work.latest(slot::load);
    const std::optional<QList<HelpData>> groups = co_await self(CommonModel::getHelpList());
    if (!groups || groups->isEmpty())
        co_return false;
    items = groups->first().items.value_or(QList<HelpDataItems>()).mid(0, 3);
    items.append(HelpDataItems());
    co_return true;
}

void OftenBlockModel::loadData() {
    modules.clear();
    for (const auto &[id, m] : Firm::moduleList)
        if (m.sortId)
            modules.append(m);
    std::stable_sort(modules.begin(), modules.end(),
                     [](const ModuleData &a, const ModuleData &b) { return *a.sortId < *b.sortId; });
}

QCoro::Task<bool> AdBlockModel::loadData() {
    const ScreenWork::Ticket self = m_work.latest(slot::load);
    std::optional<QList<SysAdData>> answer = co_await self(CommonModel::loadAdList());
    if (!answer)
        co_return false;
    rows = std::move(*answer);
    co_return true;
}

// ---- stock, customer and advert blocks ------------------------------------------------------

QString expiryDateText(const GoodsExpWarnData &row) {
    const std::optional<QDateTime> made = strToDate(row.prodDate);
    if (!made)
        return QString();
    return formatDate(made->addDays(row.expDays.value_or(0)), TimeUtils::monthDayFormat());
}

ExpiryStatus expiryStatus(std::optional<qint64> expireDays) {
    const qint64 days = expireDays.value_or(0);
    if (days == 0)
        return {tt(QStringLiteral("已到期")), 0xFFEEA300};
    if (days < 0)
        return {tt(QStringLiteral("过期")) + QString::number(-days) + tt(QStringLiteral("天")), 0xFFBE73CC};
    return {tt(QStringLiteral("剩余")) + QString::number(days) + tt(QStringLiteral("天")), 0xFFEEA300};
}

bool showsMore(MoreList list, qsizetype count) {
    switch (list) {
    case MoreList::StockUpper:
    case MoreList::StockLower: return count >= 10;
    case MoreList::Expiry:
    case MoreList::Lost: return count >= 5;
    case MoreList::Birthday: return count >= 3;
    case MoreList::Debt: return true;
    }
    return false;
}

AdvertAddress advertAddress(const std::optional<QString> &openUrl) {
    const QString link = openUrl.value_or(QString()).trimmed();
    if (link.isEmpty())
        return {};
    if (link.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return {AdvertAddress::Open, link};
    // A scheme is letters (and + . -) before a colon; "host:8080" is a port, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    if (scheme.match(link).hasMatch())
        return {AdvertAddress::Refused, link};
    return {AdvertAddress::Open, QStringLiteral("https://") + link};
}

// ---- 208 figures ------------------------------------------------------------------------------

double activeOldCount(const CustomerTrendData &row) { return NumUtil::subtract(row.tradeCount, row.newTradeCount); }

QList<TrendSegment> trendSegments(const CustomerTrendData &row) {
    const double lazy = row.lazyCount;
    const double trading = lazy + row.tradeCount;
    return {TrendSegment{0, lazy, 0}, TrendSegment{lazy, trading, 0xFFFB7135},
            TrendSegment{trading, row.allCount, 0xFF3BD26B}};
}

QString trendLabel(const QString &dateType, const QString &date) {
    if (dateType != QLatin1String("month"))
        return date;
    const QDate d = QDate::fromString(date + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("MM")) : date;
}

QString trendTip(const CustomerTrendData &row) {
    const QString pattern = QStringLiteral("%s\n") + tt(QStringLiteral("新增")) + QStringLiteral("：%s\n") +
                            tt(QStringLiteral("活跃")) + QStringLiteral("：%s\n") + tt(QStringLiteral("沉寂")) +
                            QStringLiteral("：%s");
    return ttArgs(pattern, {row.date, numToStr(row.newCount), numToStr(row.tradeCount), numToStr(row.lazyCount)});
}

// ---- 211 ----------------------------------------------------------------------------------

SubjectLook subjectLook(const std::optional<QString> &subjectCode) {
    const QString code = subjectCode.value_or(QString());
    if (code == QLatin1String("1001"))
        return {0xFFF89B01, 0xFFE67E00, 0xE784};
    if (code == QLatin1String("1002"))
        return {0xFF64BD39, 0xFF54B425, 0xE63A};
    if (code == QLatin1String("1003"))
        return {0xFF298EE0, 0xFF1B94D6, 0xE646};
    return {0xFF434341, 0xFF515151, 0xE69E};
}

double shownPay(const MoneyAccountData &row) { return std::abs(row.payTotal.value_or(0)); }

std::optional<MoneyLedger> moneyLedger(const MoneyAccountData &row, const QDateTime &start, const QDateTime &end) {
    const double receipt = row.receiptTotal.value_or(0);
    const double pay = row.payTotal.value_or(0);
    if (receipt == 0 && pay == 0)
        return std::nullopt;
    MoneyLedger l;
    l.subject.shopId = Firm::defaultOwner ? Firm::defaultOwner->shopId : std::nullopt;
    l.subject.subjectCode = row.subjectCode;
    l.subject.subjectName = row.subjectName;
    l.subject.total = NumUtil::add(receipt, pay);
    l.start = start;
    l.end = end;
    l.shopId = Firm::data.shopId;
    l.title = row.subjectName.value_or(QString()) + tt(QStringLiteral("明细账"));
    return l;
}

// ---- about page ---------------------------------------------------------------------------

AboutLaunch aboutLaunch(AboutEntry entry, bool desktop) {
    switch (entry) {
    case AboutEntry::HomePage:
    case AboutEntry::Filing: return AboutLaunch::Browser;
    case AboutEntry::Phone: return AboutLaunch::Dial;
    case AboutEntry::Email: return AboutLaunch::Nothing;
    case AboutEntry::VersionHistory: return AboutLaunch::InApp;
    case AboutEntry::Agreement:
    case AboutEntry::Privacy: return desktop ? AboutLaunch::Browser : AboutLaunch::InApp;
    }
    return AboutLaunch::Nothing;
}

AboutSettings aboutSettings() {
    AboutSettings s;
    s.homeUrl = AppConfig::string("about.homeUrl");
    s.phone = AppConfig::string("servicePhone", AppConfig::string("supportTel"));
    s.email = AppConfig::string("about.email");
    s.versionUrl = AppConfig::string("about.versionUrl");
    s.agreementUrl = AppConfig::string("about.agreementUrl");
    s.privacyUrl = AppConfig::string("about.privacyUrl");
    s.privacyCompactUrl = AppConfig::string("about.privacyCompactUrl", s.privacyUrl);
    s.filingNumber = AppConfig::string("filingNumber");
    s.filingUrl = AppConfig::string("filingUrl");
    s.legalNotice = AppConfig::string("about.legalNotice");
    return s;
}

QString aboutAddress(const AboutSettings &s, AboutEntry entry, bool desktop) {
    switch (entry) {
    case AboutEntry::HomePage: return s.homeUrl;
    case AboutEntry::Phone: return s.phone.trimmed().isEmpty() ? QString() : QStringLiteral("tel:") + s.phone.trimmed();
    case AboutEntry::Email: return QString();
    case AboutEntry::VersionHistory: return s.versionUrl;
    case AboutEntry::Agreement: return s.agreementUrl;
    case AboutEntry::Privacy: return desktop ? s.privacyUrl : s.privacyCompactUrl;
    case AboutEntry::Filing: return s.filingUrl;
    }
    return QString();
}

QString aboutVersionLine(const std::optional<QString> &version) {
    return tFix(QStringLiteral("Quenlo进销存")) + QStringLiteral(" v ") + version.value_or(QString());
}

// ---- finance overview ---------------------------------------------------------------------

FinanceOverviewAmounts financeOverviewAmounts(const std::optional<CashTotalData> &totals) {
    const auto text = [](const std::optional<double> &v) { return v ? roundToTotal(*v) : QStringLiteral("0"); };
    if (!totals)
        return {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    return {text(totals->receiptTotal), text(totals->payTotal), text(totals->total)};
}

// ---- compact header ------------------------------------------------------------------------

LineSpan lineSpan(double width, double height, double left, double right) {
    return LineSpan{std::max(left, 0.0), std::min(width, width - right), height / 2};
}

QString headerSaleText(const BlockSaleData &d) {
    return ttArgs(QStringLiteral("今日销售 ┋%s┋ 笔，数量 ┋%s┋\n金额 ┋%s┋"),
                  {d.count ? toIntStr(*d.count) : QString(), d.qty ? roundToQty(*d.qty) : QStringLiteral("0"),
                   d.total ? roundToCurrency(*d.total) : QStringLiteral("0")});
}

QString headerReceiptsText(const BlockSaleData &d) {
    return ttArgs(QStringLiteral("回款 %s 笔，合计 %s"),
                  {d.backCount ? toIntStr(*d.backCount) : QString(),
                   d.backTotal ? roundToCurrency(*d.backTotal) : QStringLiteral("0")});
}

} // namespace dashboard
