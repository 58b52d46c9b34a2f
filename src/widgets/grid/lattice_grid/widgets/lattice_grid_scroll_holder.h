#pragma once
// The grid's scroll holder over its two linked groups: what the state reads and moves, and
// the body rows' two members (taken when the body rows are set up).
#include "widgets/grid/lattice_grid/manager/lattice_grid_scroll_controller.h"
#include "widgets/grid/lattice_grid/widgets/linked_scroll_controller_group.h"

class LatticeGridScrollHolder : public QObject, public LatticeGridScrollController {
    Q_OBJECT
public:
    explicit LatticeGridScrollHolder(QObject *parent = nullptr);

    LinkedScrollControllerGroup vertical;
    LinkedScrollControllerGroup horizontal;
    LinkedScrollController *bodyRowsHorizontal = nullptr;
    LinkedScrollController *bodyRowsVertical = nullptr;

    double verticalOffset() const override { return vertical.offset(); }
    double horizontalOffset() const override { return horizontal.offset(); }
    double maxScrollHorizontal() const override {
        return bodyRowsHorizontal ? bodyRowsHorizontal->maxScrollExtent() : 0;
    }
    double maxScrollVertical() const override { return bodyRowsVertical ? bodyRowsVertical->maxScrollExtent() : 0; }
    std::optional<double> bodyRowsHorizontalViewport() const override {
        return bodyRowsHorizontal ? bodyRowsHorizontal->viewportDimension() : std::nullopt;
    }
    void jumpVertical(double offset) override { vertical.jumpTo(offset); }
    void jumpHorizontal(double offset) override { horizontal.jumpTo(offset); }
    void animateHorizontal(double offset) override { horizontal.animateTo(offset); }
    void applyHorizontalViewportDimension(double width) override { horizontal.applyViewportDimension(width); }
    void notifyHorizontal() override { horizontal.notifyListeners(); }
    bool isBodyRowsHorizontalScrolling() const override {
        return bodyRowsHorizontal && bodyRowsHorizontal->isScrolling();
    }
    void animateBodyRowsHorizontalLinear(double offset, int ms) override {
        horizontal.animateTo(offset, ms, QEasingCurve(QEasingCurve::Linear));
    }
};
