// The history grid of one goods: 100 pages of 50 movements appended one after the other, the
// sum row following every page (it adds each page's rows to what it summed before). Prints the
// append time of page 1 and page 100 and their ratio.
// Target: ratio <= 1.5.
#include "bench_verdict.h"
#include "entity/report/goods_jxc_info_entity.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/ui/lattice_sum_footer.h"

#include <QApplication>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kPages = 100;
constexpr int kPageSize = 50;

std::vector<LatticeRowPtr> historyPage(const LatticeFieldIndexPtr &index, const QStringList &fields, int page) {
    std::vector<LatticeRowPtr> rows;
    for (int i = 0; i < kPageSize; ++i) {
        GoodsJxcInfoData d;
        const int n = page * kPageSize + i;
        d.date = QStringLiteral("2026-12-%1").arg(n % 28 + 1, 2, 10, QLatin1Char('0'));
        d.id = 90000 + n;
        d.qty = (n % 2) ? -1.5 : 2.25;
        d.total = (n % 2) ? -15.0 : 22.5;
        d.tpName = QStringLiteral("客户%1").arg(n % 40);
        d.typeId = (n % 2) ? BillType::Sale : BillType::Purchase;
        d.summary = QStringLiteral("摘要");
        const auto map = GoodsJxcInfoDataToJson(d).value_or(nlohmann::ordered_json::object());
        auto row = std::make_shared<LatticeRow>(index);
        for (const QString &f : fields) {
            const auto it = map.find(f.toStdString());
            if (it == map.end())
                continue;
            if (it->is_number())
                row->setCell(f, it->get<double>());
            else if (it->is_string())
                row->setCell(f, QString::fromStdString(it->get<std::string>()));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LatticeGridSetup setup;
    setup.configuration.showSumFooter = true;
    const QStringList fields = {"date", "type_id", "tp_name", "qty", "total", "summary"};
    for (const QString &f : fields) {
        const bool number = f == QLatin1String("qty") || f == QLatin1String("total");
        setup.columns.push_back(LatticeColumn::create(
            f, f, number ? LatticeColumnType::doubleType({.decimalPoint = 2}) : LatticeColumnType::text(),
            {.width = 100, .showTotal = number}));
    }
    const auto index = LatticeFieldIndex::forFields(fields);
    LatticeGridStateManager state(std::move(setup));
    LatticeSumFooter footer(state);
    footer.updateState();
    double first = 0, last = 0;
    for (int p = 0; p < kPages; ++p) {
        std::vector<LatticeRowPtr> rows = historyPage(index, fields, p);
        const auto t0 = std::chrono::steady_clock::now();
        state.appendRows(rows, false); // every loaded row counts in the sum row, each read once
        footer.updateState();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (p == 0)
            first = ms;
        if (p == kPages - 1)
            last = ms;
    }
    std::printf("history append with footer: page 1 %.3f ms, page %d %.3f ms, ratio %.2f (target <= 1.5)\n", first,
                kPages, last, first > 0 ? last / first : 0.0);
    BenchVerdict verdict;
    verdict.within("history append ratio", BenchVerdict::ratio(last, first), 1.5);
    return verdict.exitCode();
}
