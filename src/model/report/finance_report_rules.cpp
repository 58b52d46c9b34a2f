#include "model/report/finance_report_rules.h"
#include "json/json_value.h"

#include "model/report/finance_model.h"
#include "util/language.h"
#include "util/time_utils.h"

namespace financerules {
namespace {
double financeRuleNumber(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}
std::optional<qint64> financeRuleInt(const Json &row, const char *key) {
    const auto it = row.find(key);
    if (it == row.end() || !it->is_number())
        return std::nullopt;
    return it->is_number_integer() ? it->get<qint64>() : qint64(it->get<double>());
}
QString indentedOnce(const QString &text) { return text.startsWith(kSubjectIndent) ? text : kSubjectIndent + text; }
Json financePrintRow(const QStringList &columns, const QString &label, std::optional<double> total = std::nullopt) {
    Json row = Json::object();
    for (const QString &c : columns) {
        if (c == QLatin1String("subject_name"))
            row[c.toStdString()] = label.toStdString();
        else if (c == QLatin1String("total") && total)
            row[c.toStdString()] = *total;
        else
            row[c.toStdString()] = "";
    }
    return row;
}
} // namespace

QList<Json> financeGridRows(const QList<FinanceTotalData> &list) {
    QList<Json> rows;
    rows.reserve(list.size());
    for (const FinanceTotalData &d : list) {
        QString code = d.subjectCode.value_or(QString());
        QString name = d.subjectName.value_or(QString());
        if (code.trimmed().size() > 4) {
            code = indentedOnce(code);
            name = indentedOnce(name);
        }
        Json row = Json::object();
        row["shop_id"] = d.shopId ? Json(*d.shopId) : Json(nullptr);
        row["subject_code"] = code.toStdString();
        row["subject_name"] = name.toStdString();
        row["total"] = d.total ? Json(*d.total) : Json(nullptr);
        rows.append(row);
    }
    return rows;
}

QList<Json> financePrintRows(bool incomeView, const QList<Json> &leftRows, const QList<Json> &rightRows,
                             const FinanceModel &model, const QStringList &columns) {
    QList<Json> out;
    out.append(financePrintRow(columns, tt(incomeView ? QStringLiteral("收入") : QStringLiteral("资产"))));
    out += leftRows;
    out.append(financePrintRow(columns, tt(QStringLiteral("合计")), incomeView ? model.incomeTotal : model.assetTotal));
    out.append(financePrintRow(columns, QString()));
    out.append(financePrintRow(columns, tt(incomeView ? QStringLiteral("支出") : QStringLiteral("负债"))));
    out += rightRows;
    out.append(
        financePrintRow(columns, tt(QStringLiteral("合计")), incomeView ? model.expenseTotal : model.liabilityTotal));
    out.append(financePrintRow(columns, QString()));
    out.append(financePrintRow(columns, tt(incomeView ? QStringLiteral("利润") : QStringLiteral("所有者权益")),
                               incomeView ? model.profit : model.equity));
    return out;
}

std::optional<LedgerRequest> financeLedger(const Json &row, const Time &start, const Time &end, qint64 shopId) {
    const double total = financeRuleNumber(row, "total");
    if (total == 0)
        return std::nullopt;
    LedgerRequest r;
    r.subject.subjectCode = jsonString(row, "subject_code").trimmed();
    r.subject.subjectName = jsonString(row, "subject_name").trimmed();
    r.subject.total = total;
    r.subject.shopId = shopId;
    if (start && start->isValid())
        r.start = TimeUtils::dayStart(*start);
    if (end && end->isValid())
        r.end = TimeUtils::dayEnd(*end);
    r.shopId = shopId;
    r.title = *r.subject.subjectName + tt(QStringLiteral("明细账"));
    return r;
}

bool isBalanceGroupCode(const QString &code) {
    static const QStringList groups{QStringLiteral("10"), QStringLiteral("6002"), QStringLiteral("6003"),
                                    QStringLiteral("6402"), QStringLiteral("6403")};
    return groups.contains(code);
}

QList<Json> balanceLines(const QList<FinanceBalanceData> &lines, const QString &search) {
    QList<Json> out;
    Json head = Json::object();
    head["curr_total"] = 0;
    head["end_total"] = 0;
    head["init_total"] = 0;
    head["subject_code"] = "10";
    head["subject_name"] = tt(QStringLiteral("现金银行")).toStdString();
    head["year_total"] = 0;
    out.append(head);
    const bool filtered = !search.trimmed().isEmpty();
    const QString upper = search.toUpper();
    for (const FinanceBalanceData &l : lines) {
        if (filtered && !l.subjectCode.contains(search) && !l.subjectName.toUpper().contains(upper))
            continue;
        const bool indent = l.subjectCode.size() >= 5 || l.subjectCode.startsWith(QLatin1String("10"));
        Json row = Json::object();
        row["curr_total"] = l.currTotal;
        row["end_total"] = l.endTotal;
        row["init_total"] = l.initTotal;
        row["subject_code"] = l.subjectCode.toStdString();
        row["subject_name"] = (indent ? kSubjectIndent + l.subjectName : l.subjectName).toStdString();
        row["year_total"] = l.yearTotal;
        out.append(row);
    }
    return out;
}

std::optional<std::pair<Time, Time>> balancePeriod(const QString &column, const Time &start, const Time &end,
                                                   const QDateTime &now) {
    if (column == QLatin1String("init_total")) {
        Time e;
        if (start && start->isValid())
            e = start->addSecs(-1);
        return std::make_pair(Time(), e);
    }
    if (column == QLatin1String("year_total")) {
        const QDate d = now.date();
        return std::make_pair(Time(QDateTime(QDate(d.year(), 1, 1), QTime(0, 0))),
                              Time(QDateTime(QDate(d.year(), 12, 31), QTime(23, 59, 59))));
    }
    if (column == QLatin1String("curr_total") || column == QLatin1String("end_total"))
        return std::make_pair(start, end);
    return std::nullopt;
}

std::optional<LedgerRequest> balanceLedger(const Json &line, const QString &column, const QString &columnTitle,
                                           const Time &start, const Time &end, qint64 shopId, const QDateTime &now) {
    const QString code = jsonString(line, "subject_code");
    if (isBalanceGroupCode(code))
        return std::nullopt;
    const auto period = balancePeriod(column, start, end, now);
    if (!period)
        return std::nullopt;
    const QString name = jsonString(line, "subject_name");
    LedgerRequest r;
    r.subject.subjectCode = code;
    r.subject.subjectName = name + QStringLiteral("（") + columnTitle + QStringLiteral("）");
    r.subject.total = financeRuleNumber(line, column.toUtf8().constData());
    r.subject.shopId = shopId;
    r.start = period->first;
    r.end = period->second;
    r.shopId = shopId;
    r.title = name + tt(QStringLiteral("明细账"));
    return r;
}

CashRowAction cashRowAction(const Json &row, const CashFlags &flags, const Time &start, const Time &end,
                            std::optional<qint64> menuShop) {
    CashRowAction a;
    const Decimal receipt = Decimal::fromDouble(financeRuleNumber(row, "receipt_total"));
    const Decimal pay = Decimal::fromDouble(financeRuleNumber(row, "pay_total"));
    if (flags.detail) {
        if (const auto bill = financeRuleInt(row, "bill_id")) {
            a.kind = CashRowAction::Kind::Bill;
            a.billId = *bill;
            a.billTypeId = billTypeKept(financeRuleInt(row, "bill_type_id").value_or(0));
        }
        return a;
    }
    if (flags.subject) {
        if (receipt == Decimal() && pay == Decimal())
            return a;
        a.kind = CashRowAction::Kind::Ledger;
        const QString name = jsonString(row, "subject_name");
        a.ledger.subject.subjectName = name;
        a.ledger.subject.subjectCode = jsonString(row, "subject_code");
        a.ledger.subject.total = (receipt - pay).toDouble();
        a.ledger.subject.shopId = financeRuleInt(row, "shop_id");
        a.ledger.start = start;
        a.ledger.end = end;
        if (flags.date) {
            const auto day = TimeUtils::checkToDate(jsonString(row, "bill_date"));
            if (day) {
                a.ledger.start = TimeUtils::dayStart(*day);
                a.ledger.end = TimeUtils::dayEnd(*day);
            }
        }
        a.ledger.shopId = flags.shop ? financeRuleInt(row, "shop_id") : menuShop;
        a.ledger.title = name + tt(QStringLiteral("明细账"));
        return a;
    }
    a.kind = CashRowAction::Kind::Toast;
    a.toast = tt(QStringLiteral("请在顶部勾选账户后，再查看明细账"));
    return a;
}

QList<DayEntry> cashDayEntries(const QDateTime &today) {
    QList<DayEntry> out;
    for (int back = 6; back >= 0; --back) {
        const QDateTime day = today.addDays(-back);
        DayEntry e;
        e.start = TimeUtils::dayStart(day);
        e.end = TimeUtils::dayEnd(day);
        e.title = back == 0 ? tt(QStringLiteral("今日")) : QString::number(day.date().day()) + tt(QStringLiteral("号"));
        out.append(e);
    }
    return out;
}

AccountLook cashAccountLook(const QString &code) {
    if (code == QLatin1String("1001"))
        return {59268, 30, 0xFFEEA300u};
    if (code == QLatin1String("1002"))
        return {58938, 30, 0xFF59B21Eu};
    if (code == QLatin1String("1003"))
        return {58950, 30, 0xFF2C9CFEu};
    if (code == QLatin1String("1004"))
        return {58934, 28, std::nullopt};
    return {};
}

void mergeTrendPage(QList<SaleTrendData> &list, const QList<SaleTrendData> &page, bool reset) {
    if (reset)
        list.clear();
    QList<SaleTrendData> front(page.rbegin(), page.rend());
    list = front + list;
}

void trendPoints(const QList<SaleTrendData> &list, QList<QPointF> &sales, QList<QPointF> &receipts) {
    sales.clear();
    receipts.clear();
    for (qsizetype i = 0; i < list.size(); ++i) {
        sales.append(QPointF(double(i), list[i].saleTotal));
        receipts.append(QPointF(double(i), list[i].cashMoney));
    }
}

std::optional<std::pair<QDateTime, QDateTime>> trendPeriod(const QString &dateType, const QString &date) {
    if (dateType == QLatin1String("day")) {
        const auto d = TimeUtils::checkToDate(date);
        if (!d)
            return std::nullopt;
        return std::make_pair(TimeUtils::dayStart(*d), TimeUtils::dayEnd(*d));
    }
    const auto d = TimeUtils::checkToDate(date + QStringLiteral("-01"));
    if (!d)
        return std::nullopt;
    return std::make_pair(TimeUtils::monthStart(*d), TimeUtils::monthEnd(*d));
}

QString trendLabel(const QString &dateType, const QString &date, bool compact) {
    if (dateType == QLatin1String("day")) {
        const auto d = TimeUtils::checkToDate(date);
        return d ? d->toString(QStringLiteral("MM-dd")) : QString();
    }
    const auto d = TimeUtils::checkToDate(date + QStringLiteral("-01"));
    return d ? d->toString(compact ? QStringLiteral("yy-MM") : QStringLiteral("yyyy-MM")) : QString();
}

std::optional<quint64> TrendPager::begin(const QString &type, bool rebuild) {
    if (!rebuild && (loading || finished))
        return std::nullopt;
    if (rebuild) {
        list.clear();
        page = 1;
        salesSum = Decimal();
        receiptsSum = Decimal();
        finished = false;
        salesPoints.clear();
        receiptsPoints.clear();
    }
    loading = true;
    dateType = type;
    pageSize = type == QLatin1String("day") ? 30 : 12;
    return ++m_load;
}

bool TrendPager::take(quint64 load, const QList<SaleTrendData> &rows) {
    if (load != m_load)
        return false;
    loading = false;
    for (const SaleTrendData &r : rows) {
        salesSum += Decimal::fromDouble(r.saleTotal);
        receiptsSum += Decimal::fromDouble(r.cashMoney);
    }
    list += rows;
    salesPoints.clear();
    receiptsPoints.clear();
    for (qsizetype i = list.size() - 1, x = 0; i >= 0; --i, ++x) {
        salesPoints.append(QPointF(double(x), list[i].saleTotal));
        receiptsPoints.append(QPointF(double(x), list[i].cashMoney));
    }
    ++page;
    if (rows.size() < pageSize)
        finished = true;
    return true;
}
} // namespace financerules
