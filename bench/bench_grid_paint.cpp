// Painting the grid while it scrolls: 100 rows and 100,000 rows of 60 columns, offscreen,
// each frame rendered into an image (QWidget::render) after the body moved by three rows and
// now and then sideways. Prints the time per frame of both and their ratio.
// Targets: ratio <= 1.5, under 8 ms per frame. Exits 1 past either.
#include "util/currency.h"
#include "util/firm_format.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/widgets/lattice_grid_scroll_holder.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kText = 30, kDouble = 15, kInt = 10, kDate = 5; // 60 columns
const int kFrames = qEnvironmentVariableIntValue("BENCH_FRAMES") > 0 ? qEnvironmentVariableIntValue("BENCH_FRAMES") : 300;

std::vector<LatticeColumnPtr> makeColumns() {
    std::vector<LatticeColumnPtr> cols;
    cols.push_back(LatticeColumn::create(QStringLiteral("t0"), QStringLiteral("Code"), LatticeColumnType::text(),
                                         {.width = 90, .frozen = LatticeColumnFrozen::start}));
    for (int i = 1; i < kText; ++i)
        cols.push_back(LatticeColumn::create(QStringLiteral("t%1").arg(i), QStringLiteral("Text %1").arg(i),
                                             LatticeColumnType::text(), {.width = 110}));
    for (int i = 0; i < kDouble; ++i)
        cols.push_back(LatticeColumn::create(QStringLiteral("d%1").arg(i), QStringLiteral("Real %1").arg(i),
                                             LatticeColumnType::doubleType({.decimalPoint = 2}),
                                             {.width = 90, .textAlign = LatticeColumnTextAlign::right}));
    for (int i = 0; i < kInt; ++i)
        cols.push_back(LatticeColumn::create(QStringLiteral("i%1").arg(i), QStringLiteral("Int %1").arg(i),
                                             LatticeColumnType::intType(), {.width = 80}));
    for (int i = 0; i < kDate; ++i)
        cols.push_back(LatticeColumn::create(QStringLiteral("a%1").arg(i), QStringLiteral("Date %1").arg(i),
                                             LatticeColumnType::date(), {.width = 100}));
    return cols;
}

std::vector<LatticeRowPtr> makeRows(int count, const std::vector<LatticeColumnPtr> &columns) {
    QStringList fields;
    for (const auto &c : columns)
        fields << c->field;
    const auto index = LatticeFieldIndex::forFields(fields);
    static const char *words[] = {"红色", "shirt", "blue", "帽子", "green", "cotton", "长袖", "wool", "夏季", "sale"};
    std::vector<LatticeRowPtr> rows;
    rows.reserve(size_t(count));
    for (int n = 0; n < count; ++n) {
        auto row = std::make_shared<LatticeRow>(index);
        for (int k = 0; k < kText; ++k)
            row->setCell(QStringLiteral("t%1").arg(k),
                         QStringLiteral("%1 %2 %3").arg(words[(n + k) % 10]).arg(words[(n * 7 + k) % 10]).arg(n % 997));
        for (int k = 0; k < kDouble; ++k)
            row->setCell(QStringLiteral("d%1").arg(k), double((n * 37 + k * 101) % 1000000) / 100.0);
        for (int k = 0; k < kInt; ++k)
            row->setCell(QStringLiteral("i%1").arg(k), qint64((n * 13 + k) % 100000));
        for (int k = 0; k < kDate; ++k)
            row->setCell(QStringLiteral("a%1").arg(k), QDate(2024, 1, 1).addDays((n + k * 31) % 700).toString(Qt::ISODate));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Milliseconds per frame while scrolling a grid of `rowCount` rows.
double paintPerFrame(int rowCount) {
    const auto columns = makeColumns();
    LatticeGridParams p;
    p.setup.columns = columns;
    p.setup.rows = makeRows(rowCount, columns);
    p.setup.configuration.scrollbar.isAlwaysShown = true;
    LatticeGrid grid(std::move(p));
    grid.resize(1280, 800);
    grid.show();
    QCoreApplication::processEvents();
    auto &s = grid.stateManager();
    s.setCurrentCell(s.refRows()[1]->cell(QStringLiteral("t3")), 1);
    QCoreApplication::processEvents();

    QImage frame(grid.size() * grid.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(grid.devicePixelRatioF());
    auto &scroll = grid.scrollHolder();
    const double step = s.rowTotalHeight() * 3;
    // Warm up the font caches.
    for (int i = 0; i < 10; ++i) {
        QPainter painter(&frame);
        grid.render(&painter);
    }
    double offset = 0;
    const auto t = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        offset += step;
        if (offset > scroll.maxScrollVertical())
            offset = 0;
        scroll.vertical.jumpTo(offset);
        if (i % 10 == 0)
            scroll.horizontal.jumpTo(std::fmod(i * 35.0, std::max(1.0, scroll.maxScrollHorizontal())));
        QPainter painter(&frame);
        grid.render(&painter);
    }
    const double total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    return total / kFrames;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    firmFormat().currencyStyle = 1;
    firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
    Currency::init();

    const double small = paintPerFrame(100);
    const double large = paintPerFrame(100000);
    std::printf("grid 1280 x 800, 60 columns, %d frames each, body moved 3 rows per frame\n", kFrames);
    std::printf("100 rows       %7.3f ms per frame\n", small);
    std::printf("100,000 rows   %7.3f ms per frame   (target < 8)\n", large);
    std::printf("ratio          %7.3f               (target <= 1.5)\n", large / small);
    if (large / small > 1.5 || large >= 8) {
        std::printf("FAILED: past a bound\n");
        return 1;
    }
    return 0;
}
