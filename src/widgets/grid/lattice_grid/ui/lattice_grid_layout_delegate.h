#pragma once
// Where the grid's bands go: header, column titles of the three blocks, the dividers, the
// three row areas and the sum footer, from the grid's size and what it shows. A plain
// computation (no widgets), so the layout is tested on its own.
#include <QRectF>
#include <optional>

struct LatticeGridLayoutInput {
    double width = 0;
    double height = 0;
    bool rtl = false;
    // Slots present, with what their children measure.
    bool header = false;
    double headerHeight = 31; // what the header asks for
    bool footer = false;
    double footerHeight = 31;
    bool leftFrozen = false;
    double leftFrozenWidth = 0;
    bool rightFrozen = false;
    double rightFrozenWidth = 0;
    double titleBandHeight = 30; // column titles with group and filter rows
    double sumLabelWidth = 45;
    double rowHeight = 30;
};

struct LatticeGridLayoutResult {
    std::optional<QRectF> header, headerDivider;
    std::optional<QRectF> footer, footerDivider, sumTotalText;
    std::optional<QRectF> leftFrozenColumns, leftFrozenDivider, leftFrozenRows;
    std::optional<QRectF> rightFrozenColumns, rightFrozenDivider, rightFrozenRows;
    QRectF bodyColumns, columnRowDivider, bodyRows;
    double headerMeasured = 0;
};

class LatticeGridLayoutDelegate {
public:
    static LatticeGridLayoutResult performLayout(const LatticeGridLayoutInput &in);
};
