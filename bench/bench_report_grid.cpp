// The finance report grids at scale. Prints, for each case, the times and their ratio:
// - the money account journal with single bills ("明细"): 10,000 and 100,000 lines decoded from
//   the answer text, turned into grid rows, filtered to one account, footed in exact decimals
//   and written as a spreadsheet. Target: 100,000 / 10,000 <= 12x.
// - subject balances: 2,000 and 200 lines put in order with their indent and footed.
//   Target: 2,000 / 200 <= 12x.
// - the trend chart: 365 day points on two lines with their labels, drawn offscreen (ms).
#include "entity/report/cash_list_entity.h"
#include "entity/report/finance_balance_entity.h"
#include "model/excel_model.h"
#include "model/finance_report_rules.h"
#include "util/decimal.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QTemporaryDir>
#include <QValueAxis>
#include <chrono>
#include <cstdio>

namespace {
using BenchJson = nlohmann::ordered_json;

double benchMsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::string cashAnswer(int lines) {
    BenchJson data = BenchJson::array();
    for (int i = 0; i < lines; ++i)
        data.push_back({{"bill_id", 100000 + i},
                        {"bill_type_id", 13 + i % 6},
                        {"bill_code", "SK" + std::to_string(i)},
                        {"tp_name", "往来单位" + std::to_string(i % 97)},
                        {"create_time", "2026-12-15 10:00:00"},
                        {"comment", ""},
                        {"shop_id", 1 + i % 3},
                        {"shop_name", "门店"},
                        {"subject_code", i % 4 == 0 ? "1001" : "1002"},
                        {"subject_name", i % 4 == 0 ? "库存现金" : "银行存款"},
                        {"bill_date", "2026-12-15"},
                        {"receipt_total", double(i % 1000) / 100.0},
                        {"pay_total", double(i % 300) / 100.0},
                        {"balance", double(i % 700) / 100.0}});
    return BenchJson{{"code", 0}, {"msg", "ok"}, {"data", data}}.dump();
}

double cashJournalMs(int lines, const QString &dir) {
    const std::string answer = cashAnswer(lines);
    const auto t0 = std::chrono::steady_clock::now();
    const BenchJson parsed = BenchJson::parse(answer);
    const auto entity = CashListEntityFromJson(parsed);
    QList<BenchJson> rows;
    for (const CashListData &l : entity ? entity->data.value_or(QList<CashListData>()) : QList<CashListData>())
        rows.append(CashListDataToJson(l).value_or(BenchJson::object()));
    QList<BenchJson> shown;
    for (const BenchJson &r : rows)
        if (r.value("subject_code", std::string()) == "1001")
            shown.append(r);
    Decimal receipts, pays, balance;
    for (const BenchJson &r : rows) {
        receipts += Decimal::fromDouble(r.value("receipt_total", 0.0));
        pays += Decimal::fromDouble(r.value("pay_total", 0.0));
        balance += Decimal::fromDouble(r.value("balance", 0.0));
    }
    QList<ExcelModel::Row> sheet;
    sheet.append({QStringLiteral("类型"), QStringLiteral("单据编号"), QStringLiteral("往来单位"), QStringLiteral("收入"),
                  QStringLiteral("支出"), QStringLiteral("结余")});
    for (const BenchJson &r : rows)
        sheet.append({r.value("bill_type_id", 0), QString::fromStdString(r.value("bill_code", std::string())),
                      QString::fromStdString(r.value("tp_name", std::string())), r.value("receipt_total", 0.0),
                      r.value("pay_total", 0.0), r.value("balance", 0.0)});
    sheet.append({QStringLiteral("合计"), QString(), QString(), receipts.toDouble(), pays.toDouble(), balance.toDouble()});
    ExcelModel::writeXlsx(dir + QStringLiteral("/cash_%1.xlsx").arg(lines), sheet);
    const double ms = benchMsSince(t0);
    if (shown.isEmpty())
        std::printf("(no line of the account)\n");
    return ms;
}

double balanceMs(int lines) {
    QList<FinanceBalanceData> data;
    for (int i = 0; i < lines; ++i) {
        FinanceBalanceData d;
        d.subjectCode = i % 10 == 0 ? QStringLiteral("%1").arg(1000 + i) : QStringLiteral("%1%2").arg(1000 + i / 10).arg(i % 10, 2, 10, QLatin1Char('0'));
        d.subjectName = QStringLiteral("科目%1").arg(i);
        d.initTotal = i * 0.01;
        d.currTotal = i * 0.02;
        d.endTotal = i * 0.03;
        d.yearTotal = i * 0.04;
        data.append(d);
    }
    const int rounds = 20;
    const auto t0 = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        const QList<BenchJson> shown = financerules::balanceLines(data, QString());
        Decimal sum;
        for (const BenchJson &r : shown)
            sum += Decimal::fromDouble(r.value("end_total", 0.0));
        if (shown.size() < lines)
            std::printf("(lines dropped)\n");
    }
    return benchMsSince(t0) / rounds;
}

double trendChartMs() {
    QList<SaleTrendData> list;
    const QDate first(2026, 1, 1);
    for (int i = 0; i < 365; ++i) {
        SaleTrendData d;
        d.date = first.addDays(i).toString(Qt::ISODate);
        d.saleTotal = 100 + (i * 37) % 250;
        d.cashMoney = 60 + (i * 17) % 200;
        list.append(d);
    }
    QList<QPointF> sales, receipts;
    QChartView view;
    view.resize(1200, 200);
    QImage image(1200, 200, QImage::Format_ARGB32_Premultiplied);
    const int rounds = 10;
    const auto t0 = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        financerules::trendPoints(list, sales, receipts);
        QChart *chart = view.chart();
        chart->removeAllSeries();
        for (QAbstractAxis *axis : chart->axes()) {
            chart->removeAxis(axis);
            delete axis;
        }
        auto *s = new QLineSeries();
        s->append(sales);
        auto *r = new QLineSeries();
        r->append(receipts);
        chart->addSeries(s);
        chart->addSeries(r);
        auto *x = new QCategoryAxis();
        for (qsizetype i = 0; i < list.size(); ++i)
            x->append(financerules::trendLabel(QStringLiteral("day"), *list[i].date, false), double(i));
        x->setRange(0, double(list.size() - 1));
        auto *y = new QValueAxis();
        y->setRange(0, 400);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (QLineSeries *line : {s, r}) {
            line->attachAxis(x);
            line->attachAxis(y);
        }
        image.fill(Qt::white);
        QPainter p(&image);
        view.render(&p);
    }
    return benchMsSince(t0) / rounds;
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const double small = cashJournalMs(10000, dir.path());
    const double large = cashJournalMs(100000, dir.path());
    std::printf("cash journal with bills: 10,000 lines %.1f ms, 100,000 lines %.1f ms, ratio %.2f (target <= 12)\n",
                small, large, large / small);
    const double few = balanceMs(200);
    const double many = balanceMs(2000);
    std::printf("subject balances: 200 lines %.2f ms, 2,000 lines %.2f ms, ratio %.2f (target <= 12)\n", few, many,
                many / few);
    std::printf("trend chart, 365 points: %.1f ms a redraw\n", trendChartMs());
    return 0;
}
