#include "widgets/grid/lattice_grid/ui/lattice_grid_layout_delegate.h"

#include <algorithm>

LatticeGridLayoutResult LatticeGridLayoutDelegate::performLayout(const LatticeGridLayoutInput &in) {
    LatticeGridLayoutResult r;
    const double W = in.width, H = in.height;
    double T = 0, L = 0, R = 0, F = 0;
    if (in.header) {
        // A header never takes more than 40 % of the grid.
        const double h = std::min(in.headerHeight, H / 100 * 40);
        r.header = QRectF(0, 0, W, h);
        r.headerMeasured = h;
        T = h;
        r.headerDivider = QRectF(0, T, W, 1);
    }
    if (in.footer) {
        F = std::min(in.footerHeight, H);
        r.footer = QRectF(0, H - F, W, F);
        r.footerDivider = QRectF(0, H - F, W, 1);
    }
    if (in.leftFrozen) {
        const double w = std::min(in.leftFrozenWidth, W);
        if (!in.rtl) {
            r.leftFrozenColumns = QRectF(0, T, w, in.titleBandHeight);
            L = w;
            r.leftFrozenDivider = QRectF(L - 1, T, 1, H - T - F);
        } else {
            r.leftFrozenColumns = QRectF(W - w, T, w, in.titleBandHeight);
            R = w;
            L = 0;
            r.leftFrozenDivider = QRectF(W - R - 2, T, 1, H - T - F);
        }
    }
    if (in.rightFrozen) {
        const double w = std::min(in.rightFrozenWidth, W);
        if (!in.rtl) {
            r.rightFrozenColumns = QRectF(W - w + 1, T, w, in.titleBandHeight);
            R = w;
            r.rightFrozenDivider = QRectF(W - R - 1, T, 1, H - T - F);
            R += 1;
        } else {
            r.rightFrozenColumns = QRectF(0, T, w, in.titleBandHeight);
            L = w;
            r.rightFrozenDivider = QRectF(L, T, 1, H - T - F);
            L += 1;
        }
    }
    const double bodyW = std::max(0.0, W - L - R);
    r.bodyColumns = in.rtl ? QRectF(W - bodyW - R, T, bodyW, in.titleBandHeight) : QRectF(L, T, bodyW, in.titleBandHeight);
    T += in.titleBandHeight;
    r.columnRowDivider = QRectF(0, T, W, 1);
    T += 1;
    const double rowsH = std::max(0.0, H - T - F);
    if (in.leftFrozen)
        r.leftFrozenRows = in.rtl ? QRectF(W - R + 1, T, R, rowsH) : QRectF(0, T, L, rowsH);
    if (in.rightFrozen)
        r.rightFrozenRows = in.rtl ? QRectF(0, T, L, rowsH) : QRectF(W - R + 1, T, R, rowsH);
    r.bodyRows = QRectF(L, T, bodyW, rowsH);
    if (in.footer)
        r.sumTotalText = QRectF(0, H - F, std::max(in.sumLabelWidth, 45.0), in.rowHeight);
    return r;
}
