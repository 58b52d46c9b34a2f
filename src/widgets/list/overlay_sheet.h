#pragma once
// A light popup in the window's overlay, anchored at a point in window coordinates: it grows
// out of that point, opens upward or to the left when the caller's expected size would cross
// the window's edge, and closes on the next press anywhere outside it. One sheet shows at most
// one popup at a time.
#include "widgets/common_widget/box_decoration.h"

#include <QColor>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <optional>

class QWidget;

struct OverlayShowOptions {
    // The anchored corner; bottom-right puts the popup's bottom-right corner on the point,
    // any other keeps the top-left placement. None: chosen from width and height.
    std::optional<Qt::Alignment> alignment;
    std::optional<BorderRadius> borderRadius; // none: all 9
    std::optional<int> duration;        // grow time in ms; none: 200
    std::optional<double> height;       // expected size, only to choose the direction
    std::optional<QColor> shadowColor;  // none: the theme's
    std::optional<double> width;
};

// Where a popup goes: the set edges are distances from the window's edges.
struct OverlayPlacement {
    std::optional<double> left, top, right, bottom;
    Qt::Corner anchored = Qt::TopLeftCorner;
    // The popup's rectangle for its own size in a window of that size.
    QRectF rect(QSizeF popup, QSizeF window) const;
    bool operator==(const OverlayPlacement &) const = default;
};

class OverlayEntrySheet {
public:
    OverlayEntrySheet() = default;
    OverlayEntrySheet(const OverlayEntrySheet &) = delete;
    OverlayEntrySheet &operator=(const OverlayEntrySheet &) = delete;
    ~OverlayEntrySheet();

    static OverlayPlacement placement(QPointF offset, QSizeF window, const OverlayShowOptions &options);

    // Closes what is shown, then shows the child (taken over) in the overlay of the context's
    // window at the offset. Returns at once.
    void show(QWidget *child, QWidget *context, QPointF offset, const OverlayShowOptions &options = {});
    // Removes the popup and empties the tag; nothing when none is shown.
    void close();

    // The overlay layer now shown, or nullptr.
    QWidget *entry() const { return m_entry; }
    // The popup's card inside the layer and where it ends up once grown.
    QWidget *popup() const { return m_popup; }
    QRect popupRect() const { return m_target; }

    QString tag;      // the owner's mark of what is shown
    qint64 stamp = 0; // free for the owner; 0 means none

private:
    QPointer<QWidget> m_entry;
    QPointer<QWidget> m_popup;
    QRect m_target;
    QMetaObject::Connection m_gone;
};

// The shared sheet for controls without an owner of their own (image preview, select lists).
class SysOverlay {
public:
    static OverlayEntrySheet &overlay();
};
