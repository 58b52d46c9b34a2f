// The cart sheet's redraws, driven by clicks on the shown pages. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_cart_sheet
//   build/release/bin/bench_cart_sheet
// 1. One "+" on a size of a colour-and-size line in the shown sheet, with the page's redraw
//    (the sheet rebuilds its page on every change of the line): 20 colours × 15 sizes against
//    5 × 5 (all open, every size entered); the ratio must stay at or below 12 (linear).
// 2. One tap on a serial's button of the shown serial-number page, with its redraw: 5,000
//    stock serials against 500; the ratio must stay at or below 12.
// Each press is timed until the events it posted (layouts, paints, deletions) are handled, as
// the window's loop handles them before the next press. Exits 1 past a bound or when a press
// does not reach its quantity.
#include "bench_verdict.h"
#include "model/bill/bill_model.h"
#include "model/bill/cart_sheet_model.h"
#include "model/config/firm.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/qty_editor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {
// What the window's loop does after a press: every posted event, the deletions among them.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

double bestMs(int runs, const std::function<void()> &fn) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        settle();
        QElapsedTimer t;
        t.start();
        fn();
        settle();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The "+" of a size, found as the user sees it: in the sheet's page as it is now.
ExIconButton *sizePlus(QWidget &sheet, int colour, int size) {
    auto *editor = sheet.findChild<QtyEditor *>(QStringLiteral("sizeQty_%1_%2").arg(colour).arg(size));
    return editor ? editor->plusButton() : nullptr;
}

double dressEditMs(BM &bill, int colours, int sizes, bool *reached) {
    auto *line = new CartGoods(&bill);
    bill.cartGoodsList.append(line);
    BillGoodsDataSpec spec;
    spec.id = 1;
    spec.price = 9.9;
    line->goodsRecord->spec = {spec};
    for (int c = 0; c < colours; ++c)
        line->goodsRecord->color.append(BillGoodsDataColor{qint64(100 + c), QStringLiteral("C%1").arg(c)});
    for (int s = 0; s < sizes; ++s)
        line->goodsRecord->size.append(BillGoodsDataSize{qint64(500 + s), QStringLiteral("S%1").arg(s)});
    double ms = 0;
    {
        CartSheetPage sheet(false, line, &bill);
        auto *page = dynamic_cast<CartDress *>(sheet.cartPage());
        if (!page) {
            std::printf("FAILED: the sheet of a colour-and-size line has no colour-and-size page\n");
            *reached = false;
            bill.deleteCartGoods(line);
            return 0;
        }
        for (auto &c : page->state.colors)
            c.opened = true;
        for (int c = 0; c < colours; ++c)
            for (int s = 0; s < sizes; ++s)
                page->state.updateSizeQty(c, s, 1, false);
        CartLineOps::notify(*line);
        sheet.resize(480, 900);
        sheet.show();
        settle();
        const int colour = colours / 2, size = sizes / 2;
        const double before = page->state.colors.at(colour).sizes.at(size).qty.value_or(0);
        int presses = 0;
        ms = bestMs(7, [&] {
            if (ExIconButton *plus = sizePlus(sheet, colour, size)) {
                QTest::mouseClick(plus, Qt::LeftButton);
                ++presses;
            }
        });
        const double after = page->state.colors.at(colour).sizes.at(size).qty.value_or(0);
        if (presses != 7 || after != before + 7) {
            std::printf("FAILED: %d of 7 presses on the size's + found it, its quantity went %.0f -> %.0f\n", presses,
                        before, after);
            *reached = false;
        }
        sheet.hide();
    }
    settle();
    bill.deleteCartGoods(line);
    return ms;
}

double snToggleMs(int stock, bool *reached) {
    QStringList chosen;
    QStringList stockList;
    for (int i = 0; i < stock; ++i)
        stockList << QStringLiteral("SN%1").arg(i, 6, 10, QLatin1Char('0'));
    for (int i = 0; i < stock / 10; ++i)
        chosen << stockList.at(i * 10);
    CartSnInputPage page(&chosen, stockList, true, true);
    page.resize(480, 900);
    page.show();
    settle();
    const QString target = stockList.at(stock / 2 + 1);
    const qsizetype before = chosen.size();
    int presses = 0;
    // Found before the taps: the user's finger needs no search of the page's thousands of
    // buttons, and a search inside the timing grew with them on its own.
    QPointer<QPushButton> found = page.findChild<QPushButton *>(QStringLiteral("sn_") + target);
    const double ms = bestMs(7, [&] {
        if (!found)
            found = page.findChild<QPushButton *>(QStringLiteral("sn_") + target);
        if (QPushButton *button = found) {
            // Pressed from the keyboard (the button may lie outside the scrolled view).
            button->click();
            ++presses;
        }
    });
    // Seven taps: chosen, then off again, ... ends chosen.
    if (presses != 7 || chosen.size() != before + 1) {
        std::printf("FAILED: %d of 7 taps on the serial found it, the chosen went %lld -> %lld\n", presses,
                    qint64(before), qint64(chosen.size()));
        *reached = false;
    }
    return ms;
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FirmData firm;
    firm.tradeId = 1; // the clothing trade: colour-and-size lines get their page
    firm.viewCostPrice = true;
    Firm::signIn(firm);
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Sale;

    bool reached = true;
    dressEditMs(*bill, 5, 5, &reached); // warm-up: fonts, styles and the first widgets
    const double small = dressEditMs(*bill, 5, 5, &reached);
    const double large = dressEditMs(*bill, 20, 15, &reached);
    const double dressRatio = BenchVerdict::ratio(large, small);
    std::printf("dress size + and redraw: 5x5 %.3f ms, 20x15 %.3f ms, ratio %.1f (limit 12)\n", small, large, dressRatio);

    snToggleMs(500, &reached);
    const double few = snToggleMs(500, &reached);
    const double many = snToggleMs(5000, &reached);
    const double snRatio = BenchVerdict::ratio(many, few);
    std::printf("serial tap and redraw: 500 %.3f ms, 5,000 %.3f ms, ratio %.1f (limit 12)\n", few, many, snRatio);
    BenchVerdict verdict;
    verdict.step("every press reached its quantity", reached);
    verdict.within("dress size + ratio", dressRatio, 12);
    verdict.within("serial tap ratio", snRatio, 12);
    return verdict.exitCode();
}
