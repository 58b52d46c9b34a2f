// The finance and stock report grids at scale (run by hand). Prints, for each case, the times
// and their ratio (every case but the stock detail grid and the chart judged on each size's
// best round, the sizes run in turn):
// - the money account journal with single bills ("明细"): 10,000 and 100,000 lines decoded from
//   the answer text, turned into grid rows, filtered to one account, footed in exact decimals
//   and written as a spreadsheet. Target: 100,000 / 10,000 <= 12x.
// - subject balances: 2,000 and 200 lines put in order with their indent and footed.
//   Target: 2,000 / 200 <= 12x.
// - the trend chart: 365 day points on two lines with their labels, drawn offscreen (ms).
// - the stock detail form: a goods of 120 and 1,200 SKUs x 3 batches answered by a stand-in on
//   loopback, its detail grid reloaded (request, decode, rows, grid rows) and the form painted.
//   Target: 1,200 / 120 SKUs <= 12x.
// - the stock query form with SKU rows and 30 warehouse columns on: 10,000 and 100,000 rows
//   paged in 40 at a time as the grid asks on scrolling, with the service's totals for the
//   footer; all of them exported as a spreadsheet; then a search matching a tenth of the names
//   (its first page and totals); both sizes are served from one catalogue of 100,000 rows.
//   Target: load + export + search, 100,000 / 10,000 <= 12x.
//   The whole catalogue cannot come in one answer: the client refuses an answer that large.
// - the sale totals form with "明细" on: 10,000 and 100,000 SKU lines paged in 50 at a time,
//   the footer from the service's totals, a search matching a tenth of the names, and all the
//   lines exported. Target: load + filter + footer + export, 100,000 / 10,000 <= 12x.
// - the purchase-sale-stock detail form: 10,000 and 100,000 generated lines of 53 keys paged in
//   50 at a time with the service's sums for the footer, a "contains" search on the goods
//   text, the footer read, the xlsx export; ms and peak memory per step. Target: load +
//   search + export, 100,000 / 10,000 <= 12x; and each step's peak above the memory held
//   before the load <= 3x the heap the 100,000 lines take as records, in every round.
//   `bench_report_grid jxc` runs this form alone.
#include "entity/bill/detail_total_entity.h"
#include "entity/report/cash_list_entity.h"
#include "entity/report/finance_balance_entity.h"
#include "entity/report/stock_info_entity.h"
#include "entity/report/stock_list_entity.h"
#include "forms/report/bill/jxc_detail_total_form.h"
#include "forms/report/stock/stock_query_form.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "forms/report/goods/goods_total_list_form.h"
#include "model/base_field.h"
#include "model/sheet/excel_model.h"
#include "model/report/finance_report_rules.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "standin_server.h"
#include "util/app_config.h"
#include "util/decimal.h"
#include "util/dialog_hooks.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "widgets/grid/form_grid/form_grid_controller.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QElapsedTimer>
#include <QFile>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QTemporaryDir>
#include <QValueAxis>
#include <algorithm>
#include <chrono>
#include <malloc.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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

// ---- stock grids against a stand-in ----
constexpr int kRgWarehouses = 30;
// Rounds of each size (see main): the journal is cheap, a form of 100,000 rows is not. Five of
// the journal: with three, a neighbour's build at its memory-heaviest kept every 100,000-line
// round slow once and put the ratio at 12.4.
constexpr int kRgCashRounds = 5;
constexpr int kRgFormRounds = 2;
// The stock query form a round more: its small size lasts 2 s and its large one 25 s, and
// beside other builds on the machine the best of two short rounds found a quiet moment far
// more often than the best of two long ones (the same code's ratio ran from 9.3 to 12.5).
constexpr int kRgQueryRounds = 3;

standin::Reply rgEnvelope(const BenchJson &data) { return standin::Reply::envelope(0, QStringLiteral("ok"), data); }

void rgWaitUntil(const std::function<bool()> &done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double rgMedian(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// One goods in one warehouse with n colour/size SKUs of 3 batches each.
BenchJson rgStockInfo(int skus) {
    StockInfoData info;
    info.goodsId = 1;
    info.goodsName = QStringLiteral("批次货品");
    info.batchState = true;
    info.expState = true;
    StockInfoDataWhseList w;
    w.whseId = 1;
    w.whseName = QStringLiteral("仓库1");
    for (int i = 0; i < skus; ++i) {
        StockInfoDataWhseListDetail sku;
        sku.id = 1 + i;
        sku.goodsId = 1;
        sku.whseId = 1;
        sku.specId = 0;
        sku.colorId = 1 + i % 40;
        sku.colorName = QStringLiteral("色%1").arg(i % 40);
        sku.sizeId = 1 + i / 40;
        sku.sizeName = QStringLiteral("码%1").arg(i / 40);
        sku.qty = 9;
        sku.price = 2.5;
        sku.total = 22.5;
        for (int b = 0; b < 3; ++b) {
            StockInfoDataWhseListDetailBatchList batch;
            batch.code = QStringLiteral("B%1-%2").arg(i).arg(b);
            batch.prodDate = QStringLiteral("2026-01-01");
            batch.expDate = QStringLiteral("2027-0%1-15").arg(3 + b);
            batch.qty = 3;
            batch.price = 2.5;
            batch.total = 7.5;
            sku.batchList << batch;
        }
        w.detail << sku;
    }
    info.whseList << w;
    info.sumQty = 9.0 * skus;
    info.sumTotal = 22.5 * skus;
    return StockInfoDataToJson(info).value_or(BenchJson::object());
}

// SKU rows of a catalogue, each stocked in 5 of the 30 warehouses; a tenth of the names
// carry the searched word.
BenchJson rgStockRows(int rows) {
    BenchJson out = BenchJson::array();
    const char *marks[] = {"款A", "款B", "款C", "款D", "款E", "款F", "款G", "款H", "款I", "款J"};
    for (int i = 0; i < rows; ++i) {
        StockListData r;
        r.id = 1 + i / 4;
        r.code = QStringLiteral("SP%1").arg(i / 4, 6, 10, QLatin1Char('0'));
        r.name = QStringLiteral("货品%1 ").arg(i / 4) + QString::fromUtf8(marks[i % 10]);
        r.barcode = QStringLiteral("69%1").arg(i, 8, 10, QLatin1Char('0'));
        r.unitName = QStringLiteral("件");
        r.specName = QStringLiteral("默认");
        r.colorName = QStringLiteral("色%1").arg(i % 4);
        r.sizeName = QStringLiteral("码%1").arg(i % 7);
        r.stockQty = 10 + i % 50;
        r.sumQty = r.stockQty + 2;
        r.orderQty = 2;
        r.stockPrice = 12.5;
        r.stockTotal = r.stockQty * 12.5;
        r.updateTime = QStringLiteral("2026-12-15 10:00:00");
        for (int k = 0; k < 5; ++k) {
            StockListDataWhseList w;
            w.whseId = 1 + (i + k * 6) % kRgWarehouses;
            w.whseName = QStringLiteral("仓库%1").arg(*w.whseId);
            w.whseQty = r.stockQty / 5;
            r.whseList << w;
        }
        out.push_back(StockListDataToJson(r).value_or(BenchJson::object()));
    }
    return out;
}

struct RgService {
    BenchJson info = BenchJson::object();
    // The catalogue of the largest size, made once; the service answers its first
    // stockRows rows. Each size then meets the same service and heap: a catalogue made anew
    // for each size left the larger one alone with a service several times the size, whose
    // pages and scans came from memory spread over a heap the smaller size never had.
    BenchJson rows = BenchJson::array();
    size_t stockRows = 0;
    BenchJson saleRows = BenchJson::array();
};

BenchJson rgSaleRows(int rows) {
    BenchJson out = BenchJson::array();
    for (int i = 0; i < rows; ++i) {
        const double qty = 1 + i % 7, total = qty * 12.5;
        out.push_back(BenchJson{{"id", 8000 + i / 4}, {"code", "G" + std::to_string(i / 4)},
                                {"name", (i % 10 == 0 ? "款C" : "款") + std::to_string(i / 4)},
                                {"photo", ""}, {"count", 1 + i % 3}, {"unit_name", "件"}, {"qty", qty},
                                {"dual_qty", 0.0}, {"dual_name", ""}, {"price", 12.5}, {"total", total},
                                {"cost_price", 10.0}, {"cost_total", qty * 10}, {"profit", total - qty * 10},
                                {"spec_name", "规格"}, {"color_name", i % 2 ? "红" : "蓝"}, {"size_name", "M"},
                                {"sn_code", ""}, {"batch_code", ""}, {"prod_date", ""}, {"tp_name", ""},
                                {"custom1", ""}, {"custom2", ""}, {"custom3", ""}});
    }
    return out;
}

size_t rgStockCount(const RgService &svc) { return std::min(svc.stockRows, svc.rows.size()); }

bool rgMatches(const BenchJson &row, const std::string &q) {
    return q.empty() || row.value("name", std::string()).find(q) != std::string::npos;
}

// The stock reads the two forms make, answered from what the bench put in the service.
void rgInstallStock(standin::Server &server, RgService &svc) {
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/info"),
                      [&svc](const standin::Request &, standin::Server &) { return rgEnvelope(svc.info); }, false);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/history"),
                      [](const standin::Request &, standin::Server &) { return rgEnvelope(BenchJson::array()); }, false);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/history/sum"),
                      [](const standin::Request &, standin::Server &) { return rgEnvelope(BenchJson::object()); }, false);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/list"),
                      [&svc](const standin::Request &req, standin::Server &) {
                          const int page = req.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt();
                          const int size = req.queryValue(QStringLiteral("page_size")).value_or(QStringLiteral("40")).toInt();
                          const std::string q = req.queryValue(QStringLiteral("barcode")).value_or(QString()).toStdString();
                          BenchJson shown = BenchJson::array();
                          if (q.empty()) {
                              for (size_t i = size_t((page - 1) * size); i < rgStockCount(svc) && int(shown.size()) < size; ++i)
                                  shown.push_back(svc.rows[i]);
                              return rgEnvelope(shown);
                          }
                          int skipped = 0;
                          for (size_t i = 0; i < rgStockCount(svc); ++i) {
                              const BenchJson &r = svc.rows[i];
                              if (int(shown.size()) == size)
                                  break;
                              if (!rgMatches(r, q))
                                  continue;
                              if (skipped++ >= (page - 1) * size)
                                  shown.push_back(r);
                          }
                          return rgEnvelope(shown);
                      },
                      false);
    for (const char *method : {"GET", "POST"})
        server.addHandler(QString::fromLatin1(method), QStringLiteral("base/goods_class/list"),
                          [](const standin::Request &, standin::Server &) { return rgEnvelope(BenchJson::array()); }, false);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/class_total"),
                      [&svc](const standin::Request &req, standin::Server &) {
                          const std::string q = req.queryValue(QStringLiteral("barcode")).value_or(QString()).toStdString();
                          double qty = 0, total = 0, sum = 0;
                          qint64 count = 0;
                          for (size_t i = 0; i < rgStockCount(svc); ++i)
                              if (const BenchJson &r = svc.rows[i]; rgMatches(r, q)) {
                                  qty += r.value("stock_qty", 0.0);
                                  total += r.value("stock_total", 0.0);
                                  sum += r.value("sum_qty", 0.0);
                                  ++count;
                              }
                          return rgEnvelope(BenchJson{{"stock_qty", qty}, {"stock_count", count}, {"stock_total", total},
                                                      {"sum_qty", sum}});
                      },
                      false);
}

// The sale totals per goods: a page of the lines matching "q" with the totals over all of them.
// The service answers a page from its own index: the lines matching a search and their sums are
// taken once per search (and per data set), so a page costs its own lines, as the program's
// paging does, and the ratio measures the client.
struct RgSaleQuery {
    const BenchJson *data = nullptr;
    size_t size = 0;
    std::string q;
    std::vector<const BenchJson *> rows;
    double qty = 0, total = 0, profit = 0;
    qint64 count = 0;
};
void rgInstallSaleTotals(standin::Server &server, RgService &svc) {
    auto cache = std::make_shared<RgSaleQuery>();
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/goods_sale/list"),
                      [&svc, cache](const standin::Request &req, standin::Server &) {
                          const int page = req.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt();
                          const int size = req.queryValue(QStringLiteral("page_size")).value_or(QStringLiteral("50")).toInt();
                          const std::string q = req.queryValue(QStringLiteral("q")).value_or(QString()).toStdString();
                          const BenchJson *data = svc.saleRows.empty() ? nullptr : &svc.saleRows.front();
                          if (cache->data != data || cache->size != svc.saleRows.size() || cache->q != q) {
                              *cache = RgSaleQuery{data, svc.saleRows.size(), q};
                              for (const BenchJson &r : svc.saleRows) {
                                  if (!rgMatches(r, q))
                                      continue;
                                  cache->qty += r.value("qty", 0.0);
                                  cache->total += r.value("total", 0.0);
                                  cache->profit += r.value("profit", 0.0);
                                  cache->count += r.value("count", qint64(0));
                                  cache->rows.push_back(&r);
                              }
                          }
                          BenchJson ls = BenchJson::array();
                          for (size_t i = size_t(qMax(0, page - 1)) * size_t(qMax(0, size));
                               i < cache->rows.size() && int(ls.size()) < size; ++i)
                              ls.push_back(*cache->rows[i]);
                          return rgEnvelope(BenchJson{{"count", cache->count}, {"ls", ls}, {"qty", cache->qty},
                                                      {"total", cache->total}, {"dual_qty", 0.0},
                                                      {"profit", cache->profit}});
                      },
                      false);
}

struct RgSaleTimes {
    double load;
    double filter;
    double footer;
    double exportXlsx;
    size_t rows;
    size_t shown;
};

RgSaleTimes rgSaleTotalsForm(RgService &svc, int rows, const QString &dir) {
    svc.saleRows = BenchJson::array();
    SpUtil::putBool(QStringLiteral("goodsTotalCheckMap"), true);
    GoodsTotalListForm form(QStringLiteral("销售"));
    form.resize(1600, 900);
    form.show();
    FormGridController *ctrl = form.controller();
    rgWaitUntil([&] { return ctrl->initialized() && !ctrl->isLoading(); });
    svc.saleRows = rgSaleRows(rows);

    RgSaleTimes out{};
    QElapsedTimer t;
    t.start();
    QCoro::waitFor(ctrl->buildGridData(true));
    while (!ctrl->isLastPage())
        QCoro::waitFor(ctrl->buildGridData(false));
    out.load = double(t.nsecsElapsed()) / 1e6;
    out.rows = ctrl->rows().size();

    t.start();
    double footer = 0;
    for (const LatticeColumnPtr &c : ctrl->columns())
        if (c->showTotal)
            footer += form.columnTotal(c->field);
    out.footer = double(t.nsecsElapsed()) / 1e6;
    if (footer <= 0)
        std::printf("(no footer)\n");

    t.start();
    const QList<ExcelModel::Row> sheet = QCoro::waitFor(ctrl->buildDataRows());
    ExcelModel::writeXlsx(dir + QStringLiteral("/sale_%1.xlsx").arg(rows), sheet);
    out.exportXlsx = double(t.nsecsElapsed()) / 1e6;

    t.start();
    QCoro::waitFor(form.search(QStringLiteral("款C")));
    rgWaitUntil([&] { return !ctrl->isLoading(); });
    out.filter = double(t.nsecsElapsed()) / 1e6;
    out.shown = ctrl->rows().size();
    form.hide(); // see rgDetailForm
    return out;
}

struct RgDetailTimes {
    double reload;
    double paint;
    size_t rows;
};

RgDetailTimes rgDetailForm(RgService &svc, int skus) {
    svc.info = rgStockInfo(skus);
    StockQueryInfoForm form(1);
    form.resize(1400, 800);
    form.show();
    FormGridController *ctrl = form.stockController();
    rgWaitUntil([&] { return !ctrl->isLoading() && ctrl->rows().size() >= size_t(skus) * 3; });
    std::vector<double> reload, paint;
    for (int r = 0; r < 5; ++r) {
        QElapsedTimer t;
        t.start();
        QCoro::waitFor(ctrl->buildGridData(true));
        reload.push_back(double(t.nsecsElapsed()) / 1e6);
        t.start();
        const QImage picture = form.grab().toImage();
        paint.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const RgDetailTimes out{rgMedian(reload), rgMedian(paint), ctrl->rows().size()};
    // Hidden while its members live: closing a shown top-level form in ~QWidget moves the
    // focus, and the footers would read sums the form has already destroyed.
    form.hide();
    return out;
}

struct RgQueryTimes {
    double load;
    double exportXlsx;
    double filter;
    size_t rows;
    size_t shown;
    size_t columns;
};

RgQueryTimes rgQueryForm(RgService &svc, int rows, const QString &dir) {
    svc.stockRows = 0;
    StockQueryForm form;
    form.resize(1600, 900);
    form.show();
    FormGridController *ctrl = form.gridController();
    rgWaitUntil([&] { return ctrl->initialized() && !ctrl->isLoading(); });
    // Both switches while the catalogue is still empty, so only the timed load is a big one.
    form.setSkuRows(true);
    rgWaitUntil([&] { return !ctrl->isLoading(); });
    form.setWhseColumns(true);
    rgWaitUntil([&] { return !ctrl->isLoading(); });
    svc.stockRows = size_t(rows);

    RgQueryTimes out{};
    QElapsedTimer t;
    t.start();
    // The first page with the totals, then every page of 40 as the grid asks on scrolling.
    QCoro::waitFor(ctrl->buildGridData(true));
    while (!ctrl->isLastPage())
        QCoro::waitFor(ctrl->buildGridData(false));
    out.load = double(t.nsecsElapsed()) / 1e6;
    out.rows = ctrl->rows().size();
    for (const LatticeColumnPtr &c : ctrl->columns())
        out.columns += c->hide ? 0 : 1;

    t.start();
    const QList<ExcelModel::Row> sheet = QCoro::waitFor(ctrl->buildDataRows());
    ExcelModel::writeXlsx(dir + QStringLiteral("/stock_%1.xlsx").arg(rows), sheet);
    out.exportXlsx = double(t.nsecsElapsed()) / 1e6;

    t.start();
    form.setSearch(QStringLiteral("款C"));
    rgWaitUntil([&] { return !ctrl->isLoading(); });
    out.filter = double(t.nsecsElapsed()) / 1e6;
    out.shown = ctrl->rows().size();
    form.hide(); // see rgDetailForm
    return out;
}
// ---- purchase-sale-stock detail lines ----
// n goods lines of 53 keys, three lines a bill, gifts, returns and serial lines among them.
BenchJson rgJxcLines(int n) {
    BenchJson lines = BenchJson::array();
    for (int i = 0; i < n; ++i) {
        const int bill = i / 3;
        lines.push_back(BenchJson{
            {"batch_code", i % 7 ? "" : "B" + std::to_string(i)}, {"bill_code", "XS" + std::to_string(bill)},
            {"bill_cost_price", 2.5}, {"bill_id", bill + 1}, {"cart_price", 4.0}, {"cart_state", i % 11 == 0 ? 1 : i % 13 == 0 ? 2 : 0},
            {"cart_total", 8.0}, {"color_id", i % 5}, {"color_name", "红"}, {"custom1", ""}, {"custom2", ""},
            {"custom3", ""}, {"date", "2026-05-01"}, {"discount", 1.0}, {"dual_qty", 0.0},
            {"goods_code", "G" + std::to_string(i % 5000)}, {"goods_id", i % 5000 + 1},
            {"goods_name", (i % 10 == 0 ? std::string("款C") : std::string("款A")) + std::to_string(i % 5000)},
            {"goods_type", i % 17 == 0 ? 1 : 0}, {"owner_id", 3}, {"owner_name", "张三"}, {"photo", ""}, {"price", 4.0},
            {"prod_date", ""}, {"profit", 3.0}, {"qty", 2.0}, {"round", 0.0}, {"shop_id", 1}, {"shop_name", "总店"},
            {"size_id", i % 4}, {"size_name", "M"}, {"sn_code", i % 19 ? "" : "SN" + std::to_string(i)},
            {"spec_id", i % 3}, {"spec_name", "标准"}, {"total", 8.0}, {"tp_id", 500 + i % 90}, {"tp_name", "客户"},
            {"type_id", i % 2 ? 4 : 5}, {"unit_name", "个"}, {"unit_rate", 1.0}, {"whse_ex_id", 0},
            {"whse_ex_name", ""}, {"whse_id", 1}, {"whse_name", "主仓"}, {"goods_comment", ""},
            {"goods_description", ""}, {"create_time", "2026-05-01 10:00:00"}, {"account_time", "2026-05-01 10:00:00"},
            {"send_time", "2026-05-01 10:00:00"}, {"status", 1}, {"source", 0}, {"attr_name", ""}, {"settle", 1}});
    }
    return lines;
}

void rgInstallJxc(standin::Server &server, const BenchJson &lines) {
    // The lines of a search, taken once per search and data set (see RgSaleQuery).
    struct Matched {
        const BenchJson *data = nullptr;
        size_t size = 0;
        std::string q;
        std::vector<const BenchJson *> rows;
    };
    auto cache = std::make_shared<Matched>();
    const auto matching = [&lines, cache](const standin::Request &req) -> const std::vector<const BenchJson *> & {
        const std::string q = req.queryValue(QStringLiteral("q")).value_or(QString()).toStdString();
        const BenchJson *data = lines.empty() ? nullptr : &lines.front();
        if (cache->data == data && cache->size == lines.size() && cache->q == q)
            return cache->rows;
        *cache = Matched{data, lines.size(), q, {}};
        for (const BenchJson &r : lines)
            if (q.empty() || r.value("goods_name", std::string()).find(q) != std::string::npos)
                cache->rows.push_back(&r);
        return cache->rows;
    };
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/center/detail"),
                      [matching](const standin::Request &req, standin::Server &) {
                          const int page = req.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt();
                          const int size = req.queryValue(QStringLiteral("page_size")).value_or(QStringLiteral("50")).toInt();
                          const auto &rows = matching(req);
                          BenchJson shown = BenchJson::array();
                          for (size_t i = size_t((page - 1) * size); i < rows.size() && int(shown.size()) < size; ++i)
                              shown.push_back(*rows[i]);
                          return rgEnvelope(shown);
                      },
                      false);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/center/detail/sum"),
                      [matching](const standin::Request &req, standin::Server &) {
                          double qty = 0, total = 0, profit = 0;
                          for (const BenchJson *r : matching(req)) {
                              qty += r->value("qty", 0.0);
                              total += r->value("cart_total", 0.0);
                              profit += r->value("profit", 0.0);
                          }
                          return rgEnvelope(BenchJson{{"qty", qty}, {"cart_total", total}, {"total", total}, {"profit", profit}});
                      },
                      false);
}

// Peak resident memory of the process so far, in MiB.
double rgPeakMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Resident memory now, in MiB.
double rgRssMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The peak so far starts again from the memory held now (the kernel's reset of VmHWM), after
// the heap gave back what is free: a step's peak is then its own, not an earlier form's.
void rgResetPeak() {
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// What the answer's records of these lines hold: the memory the lines take once read into the
// form's records, as the program reads a page of them (measured as the peaks are: resident).
double rgRecordsMiB(const BenchJson &lines) {
    malloc_trim(0);
    const double before = rgRssMiB();
    QList<BillDetailTotalData> records;
    records.reserve(qsizetype(lines.size()));
    for (const BenchJson &l : lines)
        if (std::optional<BillDetailTotalData> r = BillDetailTotalDataFromJson(l))
            records.append(std::move(*r));
    const double held = rgRssMiB() - before;
    if (records.size() != qsizetype(lines.size()))
        std::printf("(%lld of %zu lines read into records)\n", qint64(records.size()), lines.size());
    return held;
}

struct RgJxcTimes {
    double load, search, footer, exportXlsx;
    double loadMiB, searchMiB, exportMiB;
    size_t rows, found;
    // The records of all lines, and each step's peak above the memory held before the load.
    double recordsMiB, loadPeak, exportPeak, searchPeak;
    double peak() const { return std::max({loadPeak, exportPeak, searchPeak}); }
};
RgJxcTimes rgJxcForm(BenchJson &lines, int n, const QString &dir) {
    lines = BenchJson::array();
    JxcDetailTotalForm form;
    form.resize(1600, 900);
    form.show();
    FormGridController *ctrl = form.controller();
    rgWaitUntil([&] { return ctrl->initialized() && !ctrl->isLoading(); });
    lines = rgJxcLines(n);
    RgJxcTimes out{};
    out.recordsMiB = rgRecordsMiB(lines);
    rgResetPeak();
    const double held = rgRssMiB();
    QElapsedTimer t;
    t.start();
    QCoro::waitFor(ctrl->buildGridData(true));
    while (!ctrl->isLastPage())
        QCoro::waitFor(ctrl->buildGridData(false));
    out.load = double(t.nsecsElapsed()) / 1e6;
    out.loadMiB = rgPeakMiB();
    out.loadPeak = out.loadMiB - held;
    out.rows = ctrl->rows().size();
    t.start();
    double footer = 0;
    for (const LatticeColumnPtr &c : ctrl->columns())
        if (c->showTotal)
            footer += form.columnTotal(c->field);
    out.footer = double(t.nsecsElapsed()) / 1e6;
    if (footer < 0)
        std::printf("(negative footer)\n");
    rgResetPeak();
    t.start();
    if (QCoro::waitFor(ctrl->confirmExport())) {
        // As the export button writes once the file is chosen: the writer on its worker thread
        // draws the lines from the grid a block at a time.
        const ExcelWriteOutcome wrote = QCoro::waitFor(ExcelModel::writeXlsxFile(
            dir + QStringLiteral("/jxc_%1.xlsx").arg(n), ctrl->exportFeed({ExcelModel::Row{QString()}})));
        if (wrote.result != ExcelWriteResult::written)
            std::printf("(export not written: %s)\n", qPrintable(wrote.error));
    }
    out.exportXlsx = double(t.nsecsElapsed()) / 1e6;
    out.exportMiB = rgPeakMiB();
    out.exportPeak = out.exportMiB - held;
    rgResetPeak();
    t.start();
    QCoro::waitFor(form.setText(&billreport::DetailTexts::goods, QStringLiteral("款C")));
    rgWaitUntil([&] { return !ctrl->isLoading(); });
    out.search = double(t.nsecsElapsed()) / 1e6;
    out.searchMiB = rgPeakMiB();
    out.searchPeak = out.searchMiB - held;
    out.found = ctrl->rows().size();
    form.hide(); // see rgDetailForm
    return out;
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures show as they come
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Each size keeps its best of a few rounds, the sizes taken in turn: on a shared machine a
    // size measured once meets whatever else runs at that moment, and the ratio of two such
    // single figures swung by half its bound between runs of the same code.
    // Every ratio against its bound; one past it fails the run.
    bool ok = true;
    const auto within = [&ok](const char *what, double ratio, double bound) {
        if (!(ratio <= bound)) {
            std::printf("FAILED: %s ratio %.2f is past its bound %.0f\n", what, ratio, bound);
            ok = false;
        }
    };
    // "jxc": the purchase-sale-stock detail form alone (its times and memory).
    const bool onlyJxc = argc > 1 && QByteArray(argv[1]) == "jxc";
    if (!onlyJxc) {
        double small = 0, large = 0;
        for (int round = 0; round < kRgCashRounds; ++round) {
            const double s = cashJournalMs(10000, dir.path());
            const double l = cashJournalMs(100000, dir.path());
            small = round == 0 ? s : std::min(small, s);
            large = round == 0 ? l : std::min(large, l);
        }
        std::printf("cash journal with bills: 10,000 lines %.1f ms, 100,000 lines %.1f ms, ratio %.2f (target <= 12)\n",
                    small, large, large / small);
        within("cash journal", large / small, 12);
        // Rounds in turn here too: a size of a few ms met once could meet a neighbour's burst alone.
        double few = 0, many = 0;
        for (int round = 0; round < 7; ++round) {
            const double f = balanceMs(200);
            const double m = balanceMs(2000);
            few = round == 0 ? f : std::min(few, f);
            many = round == 0 ? m : std::min(many, m);
        }
        std::printf("subject balances: 200 lines %.2f ms, 2,000 lines %.2f ms, ratio %.2f (target <= 12)\n", few, many,
                    many / few);
        within("subject balances", many / few, 12);
        std::printf("trend chart, 365 points: %.1f ms a redraw\n", trendChartMs());
    }

    // The stock grids ask a stand-in on loopback; no dialog may wait for a click.
    DialogHooks::showTips = [](TipsRequest r) -> QCoro::Task<void> {
        std::printf("(tips: %s)\n", qPrintable(r.content));
        co_return;
    };
    DialogHooks::showConfirm = [](ConfirmRequest) -> QCoro::Task<bool> { co_return true; };
    standin::Server server;
    if (!server.start(0))
        return 1;
    RgService svc;
    rgInstallStock(server, svc);
    const QString config = dir.filePath(QStringLiteral("config.json"));
    server.writeClientConfig(config);
    qputenv("ERP_CONFIG", QFile::encodeName(config));
    AppConfig::reload();
    ServerArea::reloadSettings();
    DioUtils::reset();
    Firm::data.viewCostPrice = true;
    for (int i = 1; i <= kRgWarehouses; ++i) {
        WhseData w;
        w.id = i;
        w.name = QStringLiteral("仓库%1").arg(i);
        Firm::warehouseList << w;
    }
    for (BaseFieldConfigData &field : BaseField::goodsFieldList())
        field.state = 1;

    RgQueryTimes tenK{}, hundredK{};
    RgSaleTimes saleTenK{}, saleHundredK{};
    if (!onlyJxc) {
        const RgDetailTimes fewSkus = rgDetailForm(svc, 120);
        const RgDetailTimes manySkus = rgDetailForm(svc, 1200);
        std::printf("stock detail grid: 120 SKUs (%zu rows) %.1f ms, 1,200 SKUs (%zu rows) %.1f ms, ratio %.2f "
                    "(target <= 12); paint %.1f / %.1f ms\n",
                    fewSkus.rows, fewSkus.reload, manySkus.rows, manySkus.reload, manySkus.reload / fewSkus.reload,
                    fewSkus.paint, manySkus.paint);
        within("stock detail grid", manySkus.reload / fewSkus.reload, 12);

        auto printQuery = [](const RgQueryTimes &q) {
            std::printf("stock query form, %zu rows x %zu shown columns: load with totals, 40 a page %.0f ms, "
                        "export %.0f ms, search (first page and totals, %zu rows) %.0f ms, together %.0f ms\n",
                        q.rows, q.columns, q.load, q.exportXlsx, q.shown, q.filter, q.load + q.exportXlsx + q.filter);
        };
        const auto queryAll = [](const RgQueryTimes &q) { return q.load + q.exportXlsx + q.filter; };
        svc.rows = rgStockRows(100000);
        for (int round = 0; round < kRgQueryRounds; ++round) {
            const RgQueryTimes s = rgQueryForm(svc, 10000, dir.path());
            printQuery(s);
            const RgQueryTimes l = rgQueryForm(svc, 100000, dir.path());
            printQuery(l);
            if (round == 0 || queryAll(s) < queryAll(tenK))
                tenK = s;
            if (round == 0 || queryAll(l) < queryAll(hundredK))
                hundredK = l;
        }
        svc.rows = BenchJson::array(); // the later forms meet no catalogue left over
        const double tenKAll = queryAll(tenK);
        const double hundredKAll = queryAll(hundredK);
        std::printf("stock query form: ratio 100,000 / 10,000 rows %.2f (target <= 12)\n", hundredKAll / tenKAll);
        within("stock query form", hundredKAll / tenKAll, 12);

        rgInstallSaleTotals(server, svc);
        auto printSale = [](const RgSaleTimes &s) {
            std::printf("sale totals with 明细, %zu lines: load 50 a page %.0f ms, footer %.2f ms, export %.0f ms, "
                        "search (first page, %zu rows) %.0f ms\n",
                        s.rows, s.load, s.footer, s.exportXlsx, s.shown, s.filter);
        };
        const auto saleAll = [](const RgSaleTimes &s) { return s.load + s.filter + s.footer + s.exportXlsx; };
        for (int round = 0; round < kRgFormRounds; ++round) {
            const RgSaleTimes s = rgSaleTotalsForm(svc, 10000, dir.path());
            printSale(s);
            const RgSaleTimes l = rgSaleTotalsForm(svc, 100000, dir.path());
            printSale(l);
            if (round == 0 || saleAll(s) < saleAll(saleTenK))
                saleTenK = s;
            if (round == 0 || saleAll(l) < saleAll(saleHundredK))
                saleHundredK = l;
        }
        std::printf("sale totals form: ratio 100,000 / 10,000 lines %.2f (target <= 12)\n",
                    saleAll(saleHundredK) / saleAll(saleTenK));
        within("sale totals form", saleAll(saleHundredK) / saleAll(saleTenK), 12);
    }
    BenchJson jxcLines = BenchJson::array();
    rgInstallJxc(server, jxcLines);
    auto printJxc = [](const RgJxcTimes &j) {
        std::printf("jxc detail form, %zu lines: load with sums, 50 a page %.0f ms (process peak %.0f MiB), "
                    "footer %.2f ms, export %.0f ms (peak %.0f MiB), search (%zu lines) %.0f ms (peak %.0f MiB)\n",
                    j.rows, j.load, j.loadMiB, j.footer, j.exportXlsx, j.exportMiB, j.found, j.search, j.searchMiB);
        std::printf("jxc detail form, %zu lines: records %.0f MiB; above the memory held before the load: "
                    "load %.0f, export %.0f, search %.0f MiB; peak %.2f x the records (target <= 3)\n",
                    j.rows, j.recordsMiB, j.loadPeak, j.exportPeak, j.searchPeak, j.peak() / j.recordsMiB);
    };
    const auto jxcAll = [](const RgJxcTimes &j) { return j.load + j.search + j.exportXlsx; };
    RgJxcTimes jxcTen{}, jxcHundred{};
    double jxcWorstPeak = 0;
    for (int round = 0; round < kRgFormRounds; ++round) {
        const RgJxcTimes s = rgJxcForm(jxcLines, 10000, dir.path());
        printJxc(s);
        const RgJxcTimes l = rgJxcForm(jxcLines, 100000, dir.path());
        printJxc(l);
        if (round == 0 || jxcAll(s) < jxcAll(jxcTen))
            jxcTen = s;
        if (round == 0 || jxcAll(l) < jxcAll(jxcHundred))
            jxcHundred = l;
        jxcWorstPeak = std::max(jxcWorstPeak, l.peak() / l.recordsMiB);
    }
    const double jxcRatio = jxcAll(jxcHundred) / jxcAll(jxcTen);
    std::printf("jxc detail form: ratio 100,000 / 10,000 lines %.2f (target <= 12)\n", jxcRatio);
    within("jxc detail form", jxcRatio, 12);
    // The 100,000 lines' memory against their records, in every round.
    within("jxc detail form 100,000 lines peak / records", jxcWorstPeak, 3);
    const bool rowsRead = (onlyJxc || (saleTenK.rows > 0 && saleHundredK.rows == 10 * saleTenK.rows && tenK.rows > 0 &&
                                       hundredK.rows == 10 * tenK.rows)) &&
                          jxcTen.rows > 0 && jxcHundred.rows == 10 * jxcTen.rows;
    if (!rowsRead) {
        std::printf("FAILED: a form did not load all its rows\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
