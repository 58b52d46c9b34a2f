#include "model/report/cust_report_rules.h"

#include "entity/report/statement_list_entity.h"
#include "json/json_value.h"
#include "model/report/sale_info_figures.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <algorithm>
#include <cmath>

namespace custreport {

namespace {
Decimal custReportDec(const std::optional<double> &v) { return v ? Decimal::fromDouble(*v) : Decimal(); }

std::optional<QDateTime> custReportDateTime(const std::optional<QString> &text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    for (const char *f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(*text, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    const QDateTime iso = QDateTime::fromString(*text, Qt::ISODate);
    return iso.isValid() ? std::optional<QDateTime>(iso) : std::nullopt;
}
} // namespace

std::optional<Decimal> totalsSum(const std::optional<CustSaleListData> &answer, const QString &key, bool canViewCost) {
    if (key == QLatin1String("dual_qty"))
        return std::nullopt;
    if (key == QLatin1String("profit") && !canViewCost)
        return std::nullopt;
    if (!answer)
        return Decimal();
    if (key == QLatin1String("count"))
        return Decimal(answer->count.value_or(0));
    if (key == QLatin1String("qty"))
        return custReportDec(answer->qty);
    if (key == QLatin1String("total"))
        return custReportDec(answer->total);
    if (key == QLatin1String("profit"))
        return custReportDec(answer->profit);
    return Decimal();
}

std::optional<Decimal> detailSum(const std::optional<CustSaleInfoData> &info, const QString &key, bool canViewCost) {
    // Masked like the profit cells: the summary's profit must not show beside "***".
    if (key == QLatin1String("profit") && !canViewCost)
        return std::nullopt;
    if (!info)
        return Decimal();
    return saleinfo::netSum(*info, key);
}

QList<HeaderFigure> detailHeaderFigures(const std::optional<CustSaleInfoData> &info, bool dualUnit, bool canViewCost) {
    return saleinfo::headerFigures<HeaderFigure>(info.value_or(CustSaleInfoData()), dualUnit, canViewCost);
}

QString figureText(const HeaderFigure &figure) {
    return QStringLiteral("┋") + figure.value + QStringLiteral("┋\n") + figure.label;
}

QList<BillListItem> billListItems(const QList<Json> &rows) {
    QList<BillListItem> out;
    for (const Json &row : rows) {
        const auto id = jsonInt(row, "id");
        if (!id)
            continue;
        out.append(BillListItem{Json(*id), jsonBillType(row, "type_id").value_or(BillType::Opening)});
    }
    return out;
}

QList<BillListItem> billListItems(const QList<CustSaleHistoryData> &rows) {
    QList<BillListItem> out;
    for (const CustSaleHistoryData &row : rows)
        if (row.id)
            out.append(BillListItem{Json(*row.id), row.typeId.value_or(BillType::Opening)});
    return out;
}

Json billListJson(const QList<BillListItem> &items) {
    Json list = Json::array();
    for (const BillListItem &i : items)
        list.push_back(Json{{"id", i.id}, {"typeId", billTypeNumber(i.typeId)}});
    return list;
}

QString saleCountText(const CustSaleInfoData &info) {
    QString text = tt(QStringLiteral("销售")) + QStringLiteral(" ┋") + numToStr(info.saleCount) + QStringLiteral("┋ ") +
                   tt(QStringLiteral("笔"));
    if (info.backCount > 0)
        text += QStringLiteral(" ") + tt(QStringLiteral("退")) + QStringLiteral(" ‡") + numToStr(info.backCount) +
                QStringLiteral("‡ ") + tt(QStringLiteral("单"));
    return text;
}

QString detailSpecText(const CustSaleInfoDataDetail &line) {
    QString text = line.specName;
    if (!line.colorName.isEmpty())
        text += QStringLiteral("/") + line.colorName;
    if (!line.sizeName.isEmpty())
        text += QStringLiteral("/") + line.sizeName;
    return text;
}

void sortDetailByTotal(QList<CustSaleInfoDataDetail> &lines, bool ascending) {
    std::stable_sort(lines.begin(), lines.end(), [ascending](const CustSaleInfoDataDetail &a, const CustSaleInfoDataDetail &b) {
        return ascending ? a.total < b.total : a.total > b.total;
    });
}

QString historyQtyText(const CustSaleHistoryData &row) {
    return tt(QStringLiteral("数量")) + QStringLiteral("：┋") + roundToQty(std::abs(row.qty.value_or(0))) +
           QStringLiteral("┋");
}

QString historyTotalText(const CustSaleHistoryData &row) {
    return tt(QStringLiteral("金额")) + QStringLiteral("：┋") + roundToTotal(std::abs(row.total.value_or(0))) +
           QStringLiteral("┋");
}

std::optional<int> formMaxLevel(const QList<CustomerLevelCountData> &levels) {
    qint64 best = 0;
    std::optional<int> index;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const qint64 c = levels[i].count.value_or(0);
        if (c > best) {
            best = c;
            index = int(i);
        }
    }
    return index;
}

int pageMaxLevel(const QList<CustomerLevelCountData> &levels, int kept) { return formMaxLevel(levels).value_or(kept); }

QString shareNumber(qint64 count, double allCount) {
    const Decimal all = Decimal::fromDouble(allCount);
    if (!all.isValid() || all.isZero())
        return QString();
    const Decimal share = (Decimal(count) * Decimal(100)).divided(all, 12);
    return roundToTotal(share.toDouble());
}

QString centreText(const QList<CustomerLevelCountData> &levels, std::optional<int> index, double allCount) {
    if (!index || *index < 0 || *index >= levels.size())
        return QString();
    const CustomerLevelCountData &l = levels[*index];
    return shareNumber(l.count.value_or(0), allCount) + QStringLiteral("%\n") + l.levelName.value_or(QString());
}

StackSegments stackSegments(const CustomerTrendData &period) {
    StackSegments s;
    s.lazyTop = period.lazyCount;
    s.tradeTop = period.lazyCount + period.tradeCount;
    s.allTop = period.allCount;
    return s;
}

QString wholeText(double value) { return QString::number(qint64(std::llround(value))); }

QString formTooltip(const CustomerTrendData &period) {
    return QStringList{tt(QStringLiteral("新增")) + QStringLiteral("：") + wholeText(period.newCount),
                       tt(QStringLiteral("新增交易")) + QStringLiteral("：") + wholeText(period.newTradeCount),
                       tt(QStringLiteral("活跃")) + QStringLiteral("：") + wholeText(period.tradeCount),
                       tt(QStringLiteral("沉寂")) + QStringLiteral("：") + wholeText(period.lazyCount)}
        .join(QLatin1Char('\n'));
}

QString pageTooltip(const CustomerTrendData &period) {
    return QStringList{period.date, tt(QStringLiteral("新增")) + QStringLiteral("：") + wholeText(period.newCount),
                       tt(QStringLiteral("活跃")) + QStringLiteral("：") + wholeText(period.tradeCount),
                       tt(QStringLiteral("沉寂")) + QStringLiteral("：") + wholeText(period.lazyCount)}
        .join(QLatin1Char('\n'));
}

double trendValue(const CustomerTrendData &period, const QString &key) {
    if (key == QLatin1String("new_count"))
        return period.newCount;
    if (key == QLatin1String("new_trade_count"))
        return period.newTradeCount;
    if (key == QLatin1String("trade_count"))
        return period.tradeCount;
    if (key == QLatin1String("Lazy_count"))
        return period.lazyCount;
    if (key == QLatin1String("all_count"))
        return period.allCount;
    return 0;
}

TrendRange trendRange(const QString &dateType, const QString &date, const QDateTime &now) {
    const QStringList parts = date.split(QLatin1Char('-'));
    const QString first = parts.value(0);
    const QString last = parts.isEmpty() ? QString() : parts.last();
    TrendRange r;
    constexpr qint64 kCustReportDaySeconds = 24 * 3600;
    if (dateType == QLatin1String("month")) {
        const QDate day(int(strToInt(first)), int(strToInt(last)), 1);
        if (!day.isValid())
            return r;
        r.start = QDateTime(day, QTime(0, 0));
        r.end = TimeUtils::monthEnd(*r.start);
    } else if (dateType == QLatin1String("quarter")) {
        const qint64 n = strToInt(last.mid(1));
        const QDate day(int(strToInt(first)), int(3 * n - 2), 1);
        if (n < 1 || n > 4 || !day.isValid())
            return r;
        r.start = QDateTime(day, QTime(0, 0));
        r.end = TimeUtils::quarterEnd(*r.start);
    } else if (dateType == QLatin1String("days")) {
        r.start = now.addSecs(-strToInt(first) * kCustReportDaySeconds);
        r.end = TimeUtils::dayEnd(now);
    } else if (dateType == QLatin1String("birthday")) {
        r.start = TimeUtils::dayEnd(now);
        r.end = now.addSecs(strToInt(first) * kCustReportDaySeconds);
    }
    return r;
}

QString trendCustomerName(const CustomerTrendDetailData &row) { return row.name.value_or(QString()) + row.tel.value_or(QString()); }

QString trendCustomerCreated(const CustomerTrendDetailData &row) {
    const auto created = custReportDateTime(row.createTime);
    return (created ? TimeUtils::pastFormat(*created) : row.createTime) + QStringLiteral(" ") + tt(QStringLiteral("创建"));
}

QString trendCustomerTrade(const CustomerTrendDetailData &row) {
    if (!row.recentDate)
        return tt(QStringLiteral("最近无交易"));
    const auto recent = custReportDateTime(row.recentDate);
    return (recent ? TimeUtils::pastFormat(*recent) : *row.recentDate) + QStringLiteral(" ") + tt(QStringLiteral("交易金额")) +
           QStringLiteral("：") + roundToCurrency(row.finalTotal.value_or(0));
}

StatementListData statementRecord(const CustomerTrendDetailData &row) {
    StatementListData s;
    s.id = row.id;
    s.name = row.name;
    s.type = 1;
    return s;
}

} // namespace custreport
