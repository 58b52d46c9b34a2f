#include "model/report/statement_model.h"

#include "entity/bill/bill_type.h"
#include "model/base_field.h"
#include "model/common_model.h"
#include "model/config/firm.h"
#include "model/report/report_model.h"
#include "network/dio_utils.h"
#include "util/decimal.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/server_area.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "util/url_encrypt_utils.h"

#include <QSet>
#include <QUuid>

namespace {
const char *const kStatementPath = "report/statement/detail";

Decimal statementDec(double v) { return Decimal::fromDouble(v); }
double statementDiff(double a, double b) { return (statementDec(a) - statementDec(b)).toDouble(); }
int statementTotalPlaces() { return firmFormat().decimalTotal.value_or(2); }

// The bill-loading indicator of the screens.
void showStatementLoading() { Toast::show(tt(QStringLiteral("正在加载单据信息...")), 1000000); }

QVariant statementCell(const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(); }
QVariant statementCell(double v) { return QVariant(v); }

// The statement's detail (an answer without one reads as an empty statement); none when the
// request failed.
QCoro::Task<std::optional<StatementDetailData>> statementDetail(nlohmann::ordered_json query) {
    std::optional<StatementDetailData> answer;
    SuccessCallback<StatementDetailEntity> onSuccess = [&answer](const StatementDetailEntity &e,
                                                                 std::optional<qint64>) {
        answer = e.data.value_or(StatementDetailData{});
    };
    const ErrorCallback<StatementDetailEntity> noErr;
    co_await DioUtils::requestNetwork<StatementDetailEntity>(Method::GET, QString::fromLatin1(kStatementPath),
                                                             std::move(query), std::nullopt, onSuccess, noErr, false);
    co_return answer;
}

std::optional<QDateTime> statementRowDate(const QString &text) {
    if (text.isEmpty())
        return std::nullopt;
    return strToDate(text);
}
} // namespace

double StatementFigures::periodDebt() const { return statementDiff(currTotal, currMoney); }

StatementModel::StatementModel(qint64 id, QString name, QObject *parent)
    : QObject(parent), tpId(id), tpName(std::move(name)),
      newUuid([] { return QUuid::createUuid().toString(QUuid::WithoutBraces); }) {
    const struct {
        const char *title, *tips, *key;
        bool group;
    } entries[] = {
        {"排序-日期", "按单据业务日期排序", "date", false},
        {"排序-金额", "按单据交易总额排序", "total", false},
        {"排序-欠款", "按单据应收总额-已收金额排序", "debt", false},
        {"分期-日", "按单据业务日期分组统计", "day", true},
        {"分期-周", "按单据业务周分组统计", "week", true},
        {"分期-月", "按单据业务月分组统计", "month", true},
        {"分期-季", "按单据业务季分组统计", "quarter", true},
        {"分期-年", "按单据业务年分组统计", "year", true},
    };
    for (const auto &e : entries)
        sortList.append(Json{{"title", tt(QString::fromUtf8(e.title)).toStdString()},
                             {"tips", tt(QString::fromUtf8(e.tips)).toStdString()},
                             {"key", e.key},
                             {"group", e.group}});
}

StatementFigures StatementModel::figures() const {
    return {prevDebt, currTotal, currMoney, currWrite, currDebt, writeMoney};
}

void StatementModel::applyFigures(const StatementFigures &f) {
    prevDebt = f.prevDebt;
    currTotal = f.currTotal;
    currMoney = f.currMoney;
    currWrite = f.currWrite;
    currDebt = f.currDebt;
}

StatementFigures StatementModel::figuresOf(const StatementDetailData &data) {
    StatementFigures f;
    f.prevDebt = data.prevDebt;
    f.currTotal = data.currTotal;
    f.currMoney = data.currMoney;
    f.currWrite = data.currWrite;
    f.currDebt = roundTo(data.currDebt, statementTotalPlaces());
    Decimal write;
    for (const auto &row : data.billList)
        write += statementDec(row.writeMoney);
    f.writeMoney = write.toDouble();
    return f;
}

// ===== queries =====

namespace {
// The parts of the statement the view shows, as the list asks for them.
void addShownParts(StatementModel::Json &q, bool goods, bool spec, bool simple) {
    if (goods)
        q["has_goods"] = true;
    if (spec)
        q["has_spec"] = true;
    if (simple)
        q["simple_mode"] = true;
}
} // namespace

StatementModel::Json StatementModel::listQuery(int page, int pageSize) const {
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = pageSize;
    addShownParts(q, showGoods, showSpec, simpleMode);
    q["start_date"] = startDate ? Json(ReportModel::queryDateTime(*startDate).toStdString()) : Json(nullptr);
    q["end_date"] = endDate ? Json(ReportModel::queryDateTime(*endDate).toStdString()) : Json(nullptr);
    q["tp_id"] = tpId;
    if (!searchText.isEmpty())
        q["q"] = searchText.toStdString();
    if (!sortKey.isEmpty()) {
        const char *order = sortAsc ? "asc" : "desc";
        if (groupMode) {
            q[order] = "date";
            q["group_key"] = sortKey.toStdString();
        } else {
            q[order] = sortKey.toStdString();
            q["group_key"] = "none";
        }
    }
    return q;
}

StatementModel::Json StatementModel::desktopQuery(std::optional<bool> asc, std::optional<QString> sortField, int page,
                                                  int pageSize) const {
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = pageSize;
    q["group_key"] = "none";
    addShownParts(q, showGoods, showSpec, simpleMode);
    if (!sortField || !asc)
        q["desc"] = "date";
    else
        q[*asc ? "asc" : "desc"] = sortField->toStdString();
    q["start_date"] = startDate ? Json(ReportModel::queryDateTime(*startDate).toStdString()) : Json(nullptr);
    q["end_date"] = endDate ? Json(ReportModel::queryDateTime(*endDate).toStdString()) : Json(nullptr);
    q["tp_id"] = tpId;
    return q;
}

// ===== loads =====

QCoro::Task<bool> StatementModel::loadList(bool refresh, LoadOptions options) {
    if (loading || (noMore && !refresh))
        co_return false;
    if (refresh) {
        billRows.clear();
        pageNo = 1;
        noMore = false;
    }
    loading = true;
    if (options.containDetail)
        showGoods = *options.containDetail;
    if (options.q)
        searchText = *options.q;
    const Json query = listQuery(pageNo, options.pageSize.value_or(defaultPageSize));
    if (options.containDetail.value_or(false))
        showStatementLoading();
    const ScreenWork::Ticket self = m_work.alive();
    const std::optional<StatementDetailData> reply = co_await self(statementDetail(query));
    if (!self)
        co_return false;
    loading = false;
    if (!reply) {
        // The request's message stays: it replaced the indicator.
        Q_EMIT changed();
        co_return false;
    }
    Toast::dismissAll();
    const StatementDetailData &data = *reply;
    const StatementFigures f = figuresOf(data);
    applyFigures(f);
    writeMoney = f.writeMoney;
    for (StatementDetailDataBillList row : data.billList) {
        row.groupKey = groupTitle(sortKey, row);
        billRows.append(std::move(row));
    }
    ++pageNo;
    if (data.billList.size() < defaultPageSize)
        noMore = true;
    Q_EMIT changed();
    co_return true;
}

QCoro::Task<std::optional<StatementSnapshot>> StatementModel::fetchSnapshot(int pageSize) {
    const Json query = listQuery(1, pageSize);
    const QString key = sortKey;
    const std::optional<StatementDetailData> answer = co_await statementDetail(query);
    if (!answer)
        co_return std::nullopt;
    StatementSnapshot out;
    const StatementDetailData &data = *answer;
    out.figures = figuresOf(data);
    out.rows = data.billList;
    for (auto &row : out.rows)
        row.groupKey = groupTitle(key, row);
    co_return out;
}

QCoro::Task<QList<StatementDetailDataBillList>> StatementModel::loadDesktopList(std::optional<bool> asc,
                                                                                std::optional<QString> sortField,
                                                                                int page, int pageSize, QString q) {
    groupMode = false;
    sortKey = QStringLiteral("date");
    sortAsc = false;
    if (sortField && asc) {
        sortKey = *sortField;
        sortAsc = *asc;
    }
    searchText = q;
    Json query = desktopQuery(asc, sortField, page, pageSize);
    if (!searchText.isEmpty())
        query["q"] = searchText.toStdString();
    const ScreenWork::Ticket self = m_work.alive();
    const std::optional<StatementDetailData> reply = co_await self(statementDetail(query));
    if (!reply)
        co_return {};
    const StatementDetailData &data = *reply;
    applyFigures(figuresOf(data));
    Q_EMIT changed();
    co_return desktopRows(data.billList);
}

QList<StatementDetailDataBillList> StatementModel::desktopRows(QList<StatementDetailDataBillList> bills) const {
    const QString dateFmt = TimeUtils::dateFormat();
    const QString dateTimeFmt = TimeUtils::dateTimeFormat();
    for (auto &row : bills) {
        row.date = timeStrToDate(row.date, dateFmt);
        if (row.accountTime)
            row.accountTime = timeStrToDateTime(*row.accountTime, dateTimeFmt);
    }
    if (!showGoods)
        return bills;
    QList<StatementDetailDataBillList> out;
    out.reserve(bills.size());
    const bool codeFirst = BaseField::codeBeforeName;
    for (const auto &bill : bills) {
        out.append(bill);
        for (const auto &line : bill.detail) {
            StatementDetailDataBillList g;
            g.typeId = bill.typeId;
            g.code = codeFirst ? line.code : line.name;
            g.date = codeFirst ? line.name : line.code;
            g.accountTime = line.specName;
            g.specName = line.specName;
            g.unitName = line.unitName;
            g.qty = line.qty;
            g.price = line.price;
            g.finalTotal = line.total.value_or(0);
            g.cashMoney = line.cash.value_or(0);
            g.debtMoney = ((bill.typeId && isOrderBill(*bill.typeId)) || simpleMode)
                              ? 0.0
                              : statementDiff(line.total.value_or(0), line.cash.value_or(0));
            out.append(std::move(g));
        }
        if (bill.detail.size() == kDetailNoteAfter) {
            StatementDetailDataBillList note;
            note.typeId = bill.typeId;
            note.date = tt(QStringLiteral("已省略超过100行的数据...."));
            out.append(std::move(note));
        }
    }
    return out;
}

// ===== rows of a row =====

QString StatementModel::groupTitle(const QString &key, const StatementDetailDataBillList &row) {
    const auto date = statementRowDate(row.date);
    const QString part = row.groupKey.value_or(QString());
    auto datePart = [&](const char *fmt) { return date ? date->toString(QString::fromLatin1(fmt)) : QString(); };
    if (key == QLatin1String("day"))
        return datePart("yyyy-MM") + part + QStringLiteral("日");
    if (key == QLatin1String("week"))
        return (date ? date->toString(QStringLiteral("yyyy")) + QStringLiteral("第") : QString()) + part +
               QStringLiteral("周");
    if (key == QLatin1String("month"))
        return datePart("yyyy") + part + QStringLiteral("月");
    if (key == QLatin1String("quarter"))
        return (date ? date->toString(QStringLiteral("yyyy")) + QStringLiteral("第") : QString()) + part +
               QStringLiteral("季");
    if (key == QLatin1String("year"))
        return part + QStringLiteral("年");
    return QString();
}

double StatementModel::cardDebt(const StatementDetailDataBillList &bill, bool simple) {
    Decimal d = statementDec(bill.finalTotal) - statementDec(bill.cashMoney);
    if (simple)
        d -= statementDec(bill.writeMoney);
    return d.toDouble();
}

double StatementModel::lineDebt(const StatementDetailDataBillList &bill, const StatementDetailDataBillListDetail &line) {
    if (bill.typeId && isOrderBill(*bill.typeId) && line.qty.value_or(0) != 0)
        return 0;
    return statementDiff(line.total.value_or(0), line.cash.value_or(0));
}

QString StatementModel::lineName(const StatementDetailDataBillList &bill, const StatementDetailDataBillListDetail &line,
                                 bool spec) {
    if (bill.typeId && isMoneyBill(*bill.typeId))
        return line.name;
    QString name = BaseField::codeBeforeName ? line.code + line.name : line.name + line.code;
    if (spec)
        name += QStringLiteral(" ") + line.specName;
    return name;
}

QString StatementModel::lineQtyText(const StatementDetailDataBillList &bill, const StatementDetailDataBillListDetail &line) {
    if (line.qty.value_or(0) == 0 || (bill.typeId && isMoneyBill(*bill.typeId)))
        return QString();
    return roundToQty(*line.qty) + QStringLiteral(" x ") + roundToQty(line.price.value_or(0));
}

QString StatementModel::billTypeName(std::optional<BillType> typeId) {
    return typeId ? Firm::billTypeName(*typeId) : QString();
}

// ===== spreadsheet =====

std::pair<std::optional<QDateTime>, std::optional<QDateTime>> StatementModel::rowsRange(
    const QList<StatementDetailDataBillList> &rows) {
    QStringList dates;
    dates.reserve(rows.size());
    for (const auto &r : rows)
        dates << r.date;
    return {TimeUtils::getBillMinDate(dates), TimeUtils::getBillMaxDate(dates)};
}

QList<ExcelModel::Row> StatementModel::_buildRowList(const StatementSnapshot &statement) const {
    using Row = ExcelModel::Row;
    const auto [from, to] = rowsRange(statement.rows);
    const StatementFigures &f = statement.figures;
    const QString money = Language::trans(moneyTitle);
    QList<Row> out;
    out.reserve(statement.rows.size() * 2 + 8);
    const Row blank{QString()};
    out << Row{tpName, timeScopeOf(from, to) + QStringLiteral(" ") + tt(QStringLiteral("对账单"))};
    out << blank;
    out << Row{tt(QStringLiteral("上期欠款")), tt(QStringLiteral("本期")) + QStringLiteral(" ") + totalTitle,
               tt(QStringLiteral("本期")) + QStringLiteral(" ") + money, tt(QStringLiteral("本期欠款")),
               tt(QStringLiteral("期末欠款"))};
    out << Row{roundToCurrency(f.prevDebt), roundToCurrency(f.currTotal), roundToCurrency(f.currMoney),
               roundToCurrency(f.periodDebt()), roundToCurrency(f.currDebt)};
    out << blank;
    Row head{tt(QStringLiteral("日期")), tt(QStringLiteral("项目")), tt(QStringLiteral("编号")),
             tt(QStringLiteral("下单时间")), tt(QStringLiteral("数量")), tt(QStringLiteral("均价")),
             tt(QStringLiteral("金额")), money};
    if (simpleMode)
        head << QStringLiteral("核销");
    head << tt(QStringLiteral("欠款")) << tt(QStringLiteral("摘要")) << tt(QStringLiteral("备注"));
    out << head;
    const QString dateTimeFmt = TimeUtils::dateTimeFormat();
    QSet<QString> seenGroups;
    const int places = statementTotalPlaces();
    for (const auto &bill : statement.rows) {
        const QString group = bill.groupKey.value_or(QString());
        if (!group.isEmpty() && !seenGroups.contains(group)) {
            seenGroups.insert(group);
            out << blank;
            Row g{group, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), statementCell(bill.sumFinalTotal),
                  statementCell(bill.sumCashMoney)};
            if (simpleMode)
                g << QVariant();
            g << roundTo(statementDiff(bill.sumFinalTotal.value_or(0), bill.sumCashMoney.value_or(0)), places);
            out << g << blank;
        }
        Row r{bill.date,
              billTypeName(bill.typeId),
              bill.code.value_or(QString()),
              bill.accountTime ? timeStrToDateTime(*bill.accountTime, dateTimeFmt) : QString(),
              statementCell(bill.qty),
              statementCell(bill.price),
              statementCell(bill.finalTotal),
              statementCell(bill.cashMoney)};
        if (simpleMode)
            r << statementCell(bill.writeMoney);
        r << statementCell(bill.debtMoney) << bill.summary << bill.comment;
        out << r;
        if (!showGoods)
            continue;
        const bool moneyBill = bill.typeId && isMoneyBill(*bill.typeId);
        for (const auto &line : bill.detail) {
            if (moneyBill) {
                out << Row{QString(), line.code, line.name, QVariant(), QVariant(), QVariant(), QVariant(),
                           statementCell(line.total)};
            } else {
                const QString qty = line.qty ? roundToQty(*line.qty) + line.unitName : QString();
                out << Row{QString(), line.code, line.name, line.specName, qty, statementCell(line.price),
                           statementCell(line.total)};
            }
        }
    }
    return out;
}

QCoro::Task<std::optional<ExcelWriteResult>> StatementModel::exportExcel() {
    if (!Firm::data.excelExport) {
        Toast::show(tt(QStringLiteral("你没有excel导出权限")));
        co_return std::nullopt;
    }
    // A second press while the first export loads its rows is ignored.
    const auto busy = m_work.once(slot::exportExcel);
    if (!busy)
        co_return std::nullopt;
    const auto held = co_await busy(fetchSnapshot(kExportPageSize));
    if (!held)
        co_return std::nullopt;
    const std::optional<StatementSnapshot> &statement = held;
    Toast::dismissAll();
    QList<ExcelModel::Row> rows = _buildRowList(*statement);
    const QString name = tpName + QStringLiteral(" ") + tt(QStringLiteral("对账单")) + QStringLiteral(" ") + newUuid();
    if (excelWriter) {
        QCoro::Task<ExcelWriteResult> write = excelWriter(name, std::move(rows));
        co_return co_await std::move(write);
    }
    // The rows are written off the UI thread; the progress shows once the file is chosen.
    ExcelWriteControl control;
    auto shown = std::make_shared<bool>(false);
    control.onProgress = [shown](qint64, qint64) {
        if (!*shown && DialogHooks::showProgress) {
            *shown = true;
            DialogHooks::showProgress(tt(QStringLiteral("正在处理，请稍后...")));
        }
    };
    control.onFinished = [shown] {
        if (*shown && DialogHooks::hideProgress)
            DialogHooks::hideProgress();
    };
    QCoro::Task<ExcelWriteResult> write = ExcelModel::exportExcelFile(name, std::move(rows), {}, control);
    co_return co_await std::move(write);
}

// ===== texts, sorting, sharing =====

QString StatementModel::timeScopeOf(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end) {
    if (!start || !end)
        return tt(QStringLiteral("全部时间"));
    return timeToDate(start) + QStringLiteral(" ~ ") + timeToDate(end);
}

QString StatementModel::timeScopeStr() const { return timeScopeOf(startDate, endDate); }

QCoro::Task<void> StatementModel::setSortType(int index) {
    if (index < 0 || index >= sortList.size())
        co_return;
    sortAsc = index == sortIndex ? !sortAsc : false;
    sortIndex = index;
    const Json &entry = sortList[index];
    sortKey = QString::fromStdString(entry.value("key", std::string("date")));
    groupMode = entry.value("group", false);
    co_return;
}

QString StatementModel::miniProgramPath() const {
    return QStringLiteral("pages/home/index?firmId=%1&server=%2&ownerId=%3&statementId=%4")
        .arg(Firm::data.firmId.value_or(0))
        .arg(ServerArea::currArea().key)
        .arg(Firm::data.ownerId.value_or(0))
        .arg(tpId);
}

QString StatementModel::miniProgramTitle() const { return Firm::data.firmName + tt(QStringLiteral("向你分享对账单")); }

QString StatementModel::webMallLink() const {
    ShareUrlArgs args;
    args.statementId = tpId;
    return UrlEncryptUtil::generateShareUrl(args);
}

QString StatementModel::webMallText() const { return tpName + QStringLiteral("\n\n") + tt(QStringLiteral("对账单")); }

QCoro::Task<void> StatementModel::shareToMall() {
    if (!shareChooser)
        co_return;
    const QString title = miniProgramTitle(), path = miniProgramPath(), link = webMallLink(), text = webMallText();
    const ScreenWork::Ticket self = m_work.alive();
    QCoro::Task<std::optional<ShareWay>> ask = shareChooser(tt(QStringLiteral("分享对账单")));
    const std::optional<ShareWay> way = co_await self(std::move(ask));
    if (!way)
        co_return;
    if (*way == ShareWay::webMall) {
        co_await CommonModel::shareWebMall(link, text);
        co_return;
    }
    const QString image =
        ImageUtils::imageUrl(QStringLiteral("/sys/share/statement_share.jpg"), CosStyle::crop1000Webp);
    co_await CommonModel::shareWechatMall(title, path, image);
}

#include "moc_statement_model.cpp"
