#pragma once
// The grid's scroll holder as its state sees it: the vertical and horizontal linked scroll
// groups and the body rows' views. The screen layer implements it over its scroll views;
// the state works without one (offsets 0, jumps ignored).
#include <optional>

class LatticeGridScrollController {
public:
    virtual ~LatticeGridScrollController() = default;

    // The offset of the vertical group; of the first attached member of the horizontal one.
    virtual double verticalOffset() const = 0;
    virtual double horizontalOffset() const = 0;
    // Maximum scroll extents of the body rows' views (0 without a view).
    virtual double maxScrollHorizontal() const = 0;
    virtual double maxScrollVertical() const = 0;
    // The viewport width of the body rows' horizontal view; none while it has no view or no
    // dimension yet.
    virtual std::optional<double> bodyRowsHorizontalViewport() const = 0;

    // Every attached member of the group jumps (no animation) or glides (300 ms, ease) there.
    virtual void jumpVertical(double offset) = 0;
    virtual void jumpHorizontal(double offset) = 0;
    virtual void animateHorizontal(double offset) = 0;
    // Gives every attached horizontal member this viewport width.
    virtual void applyHorizontalViewportDimension(double width) = 0;
    // Every attached horizontal position notifies its listeners (lay out again).
    virtual void notifyHorizontal() = 0;

    // The body rows' horizontal view: whether an animation moves it, and a glide there over
    // `ms` at constant speed (the drag of a column towards an edge).
    virtual bool isBodyRowsHorizontalScrolling() const { return false; }
    virtual void animateBodyRowsHorizontalLinear(double offset, int ms) {
        (void)ms;
        jumpHorizontal(offset);
    }
};
