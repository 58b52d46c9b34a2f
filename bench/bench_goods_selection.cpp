// The goods list selection.
// The model: select-all over the loaded rows, 1,000 single toggles, then adding every loaded
// row again (all already chosen). Prints the median ms for 2,000 and 20,000 loaded rows, run
// in turn, each from cold caches, and their ratio. Target: linear, ratio <= 12.
// The shop-mode form over the stand-in, with 1,000, 2,000 and 5,000 loaded rows checked by
// the header box: "清空选择", a successful "上架" (from "确认上架" to the rows patched and
// unchecked) and "下架" (confirmed). Prints the median ms and the 5,000 / 1,000 ratio of each.
// Target: linear, ratio <= 7.
#include "bench_verdict.h"
#include "forms/base/goods/goods_list_form.h"
#include "main/my_app.h"
#include "model/config/firm.h"
#include "model/goods/goods_list_model.h"
#include "standin_bench.h"
#include "standin_catalogue_routes.h"
#include "standin_goods_list_routes.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/startup_hooks.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {
using Json = nlohmann::ordered_json;

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

struct Phases {
    double all = 0, toggles = 0, again = 0;
};

// Memory written over between the building of a list and its timing, twice the size of the
// machine's last cache: both sizes start from memory, as a list loaded a while before the
// click does. Timed straight after its building, a list of 2,000 rows (2 MB) was read from a
// cache still warm while one of 20,000 (20 MB) was read from memory, the more so the busier
// the other cores: the ratio then followed the machine's load, not the rows.
void coolCaches() {
    static std::vector<char> sweep(64u << 20);
    static char pass = 0;
    ++pass;
    // A store a line, not memset: a memset this large writes past the caches.
    for (std::size_t i = 0; i < sweep.size(); i += 64)
        sweep[i] = pass;
}

// One run over a fresh model of `rows` loaded goods: the select-all, toggles and select-all
// again, in ms.
double measureOnce(int rows, Phases *phases) {
    GoodsListModel model;
    model.goodsList.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        GoodsListData g;
        g.id = 100000 + i;
        g.name = QStringLiteral("货品%1").arg(i);
        model.goodsList.append(g);
    }
    coolCaches();
    const auto t0 = std::chrono::steady_clock::now();
    model.selectLoadedRows();
    const double all = msSince(t0);
    for (int t = 0; t < 1000; ++t)
        model.selectSingleGoods((qsizetype(t) * 7919) % rows);
    const double toggles = msSince(t0) - all;
    model.selectLoadedRows();
    const double total = msSince(t0);
    *phases = {all, toggles, total - all - toggles};
    if (model.selectedList().size() != rows) {
        std::printf("FAILED: unexpected selection size %lld\n", static_cast<long long>(model.selectedList().size()));
        std::exit(1);
    }
    return total;
}

// The two sizes run in turn, one of each per round, so both medians come from the same spells
// of the machine's load: run as two blocks one after the other, a busy spell met by one block
// only moved the ratio by itself.
void measurePair(int small, int big, double &smallMs, double &bigMs, Phases &ps, Phases &pb) {
    std::vector<double> a, b;
    for (int r = 0; r < 15; ++r) {
        a.push_back(measureOnce(small, &ps));
        b.push_back(measureOnce(big, &pb));
    }
    smallMs = median(a);
    bigMs = median(b);
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 120000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void seedGoods(standin::Server &server, int n) {
    QList<Json> list;
    list.reserve(n);
    for (int i = 1; i <= n; ++i)
        list << Json{{"id", i},
                     {"name", QStringLiteral("货%1").arg(i).toStdString()},
                     {"code", QStringLiteral("G%1").arg(i).toStdString()},
                     {"class_id", 3},
                     {"def_price", 5.0},
                     {"stock_qty", 12.0},
                     {"status", 1},
                     {"on_shelves", false},
                     {"moq", 0},
                     {"type", 0},
                     {"create_time", QDateTime(QDate(2026, 1, 1), QTime(9, 0))
                                         .addSecs(i * 60)
                                         .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                         .toStdString()}};
    server.store().collection(QStringLiteral("goods")).rows = list;
}

int checkedRows(GoodsListForm &form) {
    int n = 0;
    for (const LatticeRowPtr &r : form.controller()->rows())
        n += r->checked ? 1 : 0;
    return n;
}

// The header's check box clicked, and the whole query's count come.
bool checkAll(GoodsListForm &form, int n) {
    auto *grid = form.findChild<LatticeGrid *>();
    if (!grid)
        return false;
    for (const LatticeColumnPtr &c : grid->stateManager().refColumns().original())
        if (c->field == FormGridFields::check)
            if (const std::optional<QRectF> box = grid->checkAllRect(*c)) {
                QTest::qWait(QApplication::doubleClickInterval() + 50); // a click of its own, not a double click
                QTest::mouseClick(grid, Qt::LeftButton, {}, box->center().toPoint());
                if (waitUntil([&] { return form.model()->selectCount == n && checkedRows(form) == n; }, 20000))
                    return true;
                std::fprintf(stderr, "select-all: %lld counted, %d rows checked\n", qint64(form.model()->selectCount),
                             checkedRows(form));
                return false;
            }
    return false;
}

bool failed(const char *step) {
    std::fprintf(stderr, "failed at: %s\n", step);
    return false;
}

// The toolbar's "上架", marking when it has ended (a function, so nothing it reads is a
// temporary of the caller).
QCoro::Task<void> shelveThenMark(GoodsListForm *form, bool *done) {
    co_await form->batchShelves();
    *done = true;
}

struct FormTimes {
    double clear = 0, shelve = 0, unshelve = 0;
};

// One form of `n` goods, all loaded; each command timed over `rounds` select-alls.
bool measureForm(standin::Server &server, QWidget *frame, int n, int rounds, FormTimes &out) {
    seedGoods(server, n);
    GoodsListForm form(1, frame);
    form.resize(1300, 700);
    form.show();
    FormGridController *ctrl = form.controller();
    if (!waitUntil([&] { return ctrl->initialized() && !ctrl->isLoading() && !ctrl->rows().empty(); }))
        return failed("the first page");
    while (ctrl->rows().size() < size_t(n)) {
        const size_t before = ctrl->rows().size();
        QCoro::waitFor(ctrl->buildGridData(false));
        waitUntil([&] { return !ctrl->isLoading(); });
        if (ctrl->rows().size() == before)
            return failed("a later page");
    }
    std::vector<double> clear, shelve, unshelve;
    for (int r = 0; r < rounds; ++r) {
        if (!checkAll(form, n))
            return failed("select-all before 清空选择");
        auto t0 = std::chrono::steady_clock::now();
        form.clearSelection();
        clear.push_back(msSince(t0));
        if (checkedRows(form) != 0 || form.model()->selectCount != 0)
            return failed("清空选择 left checks");

        if (!checkAll(form, n))
            return failed("select-all before 上架");
        bool shelved = false;
        QCoro::Task<void> shelving = shelveThenMark(&form, &shelved);
        QPushButton *yes = nullptr;
        if (!waitUntil([&] {
                DialogRoute *top = DialogRoute::top();
                yes = top ? top->findChild<QPushButton *>(QStringLiteral("shelvesConfirm")) : nullptr;
                return yes && yes->isVisible();
            }, 20000))
            return failed("the shelves dialog");
        QTest::qWait(300); // the dialog's opening transition
        t0 = std::chrono::steady_clock::now();
        QTest::mouseClick(yes, Qt::LeftButton);
        if (!waitUntil([&] { return shelved; }))
            return failed("上架 ended");
        shelve.push_back(msSince(t0));
        if (checkedRows(form) != 0 || !ctrl->rows().front()->value(QStringLiteral("on_shelves")).toBool())
            return failed("上架 left checks or rows unshelved");
        waitUntil([] { return !DialogRoute::top(); }, 5000);

        if (!checkAll(form, n))
            return failed("select-all before 下架");
        t0 = std::chrono::steady_clock::now();
        QCoro::waitFor(form.batchDownShelves());
        unshelve.push_back(msSince(t0));
        if (checkedRows(form) != 0 || ctrl->rows().front()->value(QStringLiteral("on_shelves")).toBool())
            return failed("下架 left checks or rows shelved");
    }
    out = {median(clear), median(shelve), median(unshelve)};
    return true;
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    Phases ps, pb;
    double small = 0, big = 0;
    measurePair(2000, 20000, small, big, ps, pb);
    std::printf("phases (select-all, toggles, again): 2000 rows %.2f %.2f %.2f ms, 20000 rows %.2f %.2f %.2f ms\n", ps.all,
                ps.toggles, ps.again, pb.all, pb.toggles, pb.again);
    std::printf("selection: 2000 rows %.3f ms, 20000 rows %.3f ms, ratio %.1f (target <= 12)\n", small, big,
                big / std::max(small, 1e-6));
    BenchVerdict verdict;
    verdict.within("selection ratio", BenchVerdict::ratio(big, small), 12);

    QTemporaryDir dir;
    standin::Server server;
    if (!startStandinBenchSession(server, dir)) {
        std::fprintf(stderr, "the stand-in does not start\n");
        return 2;
    }
    standin::installCatalogueRoutes(server);
    standin::installGoodsListRoutes(server);
    DialogHooks::showConfirm = [](ConfirmRequest) -> QCoro::Task<bool> { co_return true; };
    DialogHooks::showToast = [](ToastRequest) {};
    FirmData firm;
    firm.firmId = 1001;
    firm.userId = 3001;
    firm.modifyGoods = true;
    firm.tradeId = 1;
    Firm::signIn(firm);
    Firm::config = FirmDataConfig{};
    Firm::config->defaultPriceLevelId = 1;

    // The application frame the dialogs open over, on a bare placeholder screen.
    ENV::isDesktop = true;
    startupHooks().firstScreen = nullptr;
    MyApp frame;
    frame.resize(1400, 800);
    frame.show();

    const int sizes[] = {1000, 2000, 5000};
    FormTimes times[3];
    for (int i = 0; i < 3; ++i) {
        if (!measureForm(server, &frame, sizes[i], 3, times[i])) {
            std::fprintf(stderr, "the form road of %d rows did not complete\n", sizes[i]);
            return 3;
        }
        std::printf("form, %d checked rows: 清空选择 %.2f ms, 上架 %.2f ms, 下架 %.2f ms\n", sizes[i], times[i].clear,
                    times[i].shelve, times[i].unshelve);
    }
    const auto ratio = [](double a, double b) { return a / std::max(b, 1e-6); };
    std::printf("form 5000 / 1000: 清空选择 %.1f, 上架 %.1f, 下架 %.1f (target <= 7)\n", ratio(times[2].clear, times[0].clear),
                ratio(times[2].shelve, times[0].shelve), ratio(times[2].unshelve, times[0].unshelve));
    verdict.within("form 清空选择 ratio", BenchVerdict::ratio(times[2].clear, times[0].clear), 7);
    verdict.within("form 上架 ratio", BenchVerdict::ratio(times[2].shelve, times[0].shelve), 7);
    verdict.within("form 下架 ratio", BenchVerdict::ratio(times[2].unshelve, times[0].unshelve), 7);
    return verdict.exitCode();
}
