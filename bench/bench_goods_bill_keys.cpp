// Keys into the goods-bill form of a draft sale of 100 against 1,000 lines, through the window
// system's key delivery: a character typed into the entry row's code cell, Enter on a quantity
// mid-bill (the edit, its one recompute and its rows), and a scanned goods raising an existing
// line. Prints the key-to-updated-screen time of each (best of several, the grid repainted).
// The goods look-ups are answered by the stand-in on loopback, which holds the bills' goods.
// Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_goods_bill_keys
//   QT_QPA_PLATFORM=offscreen build/release/bin/bench_goods_bill_keys
// Target: each figure at 1,000 lines at most 2 × the one at 100 lines. Exits 1 above it.
#include "entity/bill/bill_info_entity.h"
#include "forms/bill/goods_bill_form.h"
#include "model/bill/cart_model.h"
#include "model/config/firm.h"
#include "standin_bench.h"
#include "standin_bill_goods_routes.h"
#include "util/firm_format.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>

Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString &text = QString(), bool autorep = false, ushort count = 1);

namespace {
class BenchKeysForm : public GoodsBillForm {
public:
    using GoodsBillForm::GoodsBillForm;
    QCoro::Task<void> rebuildFirst() { return rebuildGrid(firstGridCtrl); }

protected:
    QCoro::Task<void> initData() override { co_return; }
};

Json benchKeysBill(int lines)
{
    Json rows = Json::array();
    for (int l = 0; l < lines; ++l) {
        Json details = Json::array();
        details.push_back({{"id", l * 10}, {"spec_id", 1}, {"unit_rate", 1.0}, {"qty", 2.0}, {"price", 12.5},
                           {"cart_price", 12.5}, {"total", 25.0}, {"cart_total", 25.0}, {"round", 0.0},
                           {"discount", 1.0}});
        rows.push_back({{"id", l + 1}, {"goods_id", 1000 + l}, {"goods_name", "货品"}, {"goods_code", "G"},
                        {"default_spec_id", 1}, {"whse_id", 1}, {"qty", 2.0}, {"details", details}});
    }
    return Json{{"id", 0}, {"type_id", 4}, {"date", "2024-06-01"}, {"status", 0}, {"subject", Json::array()},
                {"rows", rows}};
}

void benchKey(QWindow *w, int key, const QString &text = QString())
{
    qt_handleKeyEvent(w, QEvent::KeyPress, key, Qt::NoModifier, text);
    qt_handleKeyEvent(w, QEvent::KeyRelease, key, Qt::NoModifier, text);
}

double benchKeysBest(int runs, const std::function<void()> &prepare, const std::function<void()> &act,
                     QWidget *paint)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        act();
        QCoreApplication::processEvents();
        paint->repaint();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

struct BenchKeysFigures {
    double typed = 0, enterQty = 0, scan = 0;
};

BenchKeysFigures benchKeysRun(int lines)
{
    const std::optional<BillInfoData> data = BillInfoDataFromJson(benchKeysBill(lines));
    if (!data) {
        std::fprintf(stderr, "the bill does not read\n");
        std::exit(2);
    }
    BillFormArgs args;
    args.typeId = BillType::Sale;
    BenchKeysForm form(args);
    form.resize(1280, 800);
    form.start();
    form.bm->typeId = BillType::Sale;
    form.bm->tp.id = 7;
    form.bm->fillLoadedBill(*data);
    form.bm->status = 0;
    QCoro::waitFor(form.rebuildFirst());
    form.show();
    QCoreApplication::processEvents();
    FormGridController *ctrl = form.firstGridCtrl;
    LatticeGrid *lattice = form.grid(1)->findChild<LatticeGrid *>();
    QWindow *w = form.window()->windowHandle();
    if (!lattice || !w) {
        std::fprintf(stderr, "no grid window\n");
        std::exit(2);
    }
    BenchKeysFigures f;
    f.typed = benchKeysBest(
        7,
        [&] {
            ctrl->stateManager()->setEditing(false);
            ctrl->setFocusCell(QStringLiteral("code"), ctrl->rows().back());
            lattice->setFocus();
        },
        [&] { benchKey(w, Qt::Key_K, QStringLiteral("K")); }, form.grid(1));
    const LatticeRowPtr middle = ctrl->rows().at(size_t(lines / 2));
    int n = 3;
    f.enterQty = benchKeysBest(
        7,
        [&] {
            ctrl->stateManager()->setEditing(false);
            ctrl->setFocusCell(QStringLiteral("sku_qty"), middle);
            lattice->setFocus();
            ++n;
            benchKey(w, Qt::Key_0 + (n % 9) + 1, QString::number(n % 9 + 1));
        },
        [&] { benchKey(w, Qt::Key_Return); }, form.grid(1));
    BillGoodsData scanned;
    scanned.id = 1000 + lines / 2;
    scanned.defaultSpecId = 1;
    scanned.wholeCode = QStringLiteral("6900000000000");
    f.scan = benchKeysBest(
        7, [] {}, [&] { QCoro::waitFor(form._addBarCodeGoods(ctrl, scanned)); }, form.grid(1));
    return f;
}

// The goods of the bills as the stand-in's goods records, so the form's look-ups are answered.
QList<Json> benchKeysGoods(int lines)
{
    QList<Json> goods;
    for (int l = 0; l < lines; ++l)
        goods << Json{{"id", 1000 + l}, {"name", "货品"}, {"code", "G"}, {"default_spec_id", 1},
                      {"spec_list", Json::array({Json{{"id", 1}, {"name", "件"}, {"unit_rate", 1.0}}})}};
    return goods;
}

bool benchKeysCheck(const char *what, double small, double large)
{
    const double ratio = large / std::max(small, 1e-6);
    std::printf("%s: %.3f ms at 100 lines, %.3f ms at 1,000, ratio %.2f (limit 2)\n", what, small, large, ratio);
    return ratio <= 2;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    standin::Server server;
    standin::installBillGoodsRoutes(server);
    server.store().seed(QStringLiteral("bill_goods"), benchKeysGoods(1000));
    if (!startStandinBenchSession(server, dir)) {
        std::fprintf(stderr, "the stand-in does not start\n");
        return 2;
    }
    FirmData firm;
    firm.firmId = 1;
    firm.userId = 1;
    firm.viewCostPrice = true;
    firm.modifySalePrice = true;
    Firm::signIn(firm);
    Firm::config = FirmDataConfig{};
    firmFormat().decimalQty = 2;
    firmFormat().decimalPrice = 2;
    firmFormat().decimalTotal = 2;
    benchKeysRun(100); // warm-up
    const BenchKeysFigures small = benchKeysRun(100);
    const BenchKeysFigures large = benchKeysRun(1000);
    bool ok = benchKeysCheck("character into the code cell", small.typed, large.typed);
    ok = benchKeysCheck("Enter on a quantity mid-bill", small.enterQty, large.enterQty) && ok;
    ok = benchKeysCheck("scan raising an existing line", small.scan, large.scan) && ok;
    int answered = 0, asked = 0;
    for (const standin::Request &r : server.requestsTo(QStringLiteral("bill/goods/info"))) {
        ++asked;
        answered += r.verdict == QLatin1String("ok") ? 1 : 0;
    }
    std::printf("goods look-ups: %d asked, %d answered by the stand-in\n", asked, answered);
    ok = answered == asked && ok;
    return ok ? 0 : 1;
}
