#pragma once
// Scroll positions that move as one: every change of one member's offset (a drag, a wheel,
// an animation, a jump) sets the same offset on the other attached members of its group.
// The grid has two groups: vertical (body rows, left and right frozen rows) and horizontal
// (body column titles, body rows, sum footer). A member is one scroll view's position: its
// offset, its viewport and its content extent.
#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class QVariantAnimation;
class LinkedScrollControllerGroup;

class LinkedScrollController : public QObject {
    Q_OBJECT
public:
    LinkedScrollControllerGroup &group() const { return *m_group; }

    // A member is attached while its view uses it (has a viewport); only attached members
    // take part in linking and in the group's offset.
    bool hasClients() const { return m_attached; }
    void attach(double viewportDimension, double contentExtent);
    void detach();

    double offset() const { return m_pixels; }
    double minScrollExtent() const { return 0; }
    // Content minus viewport, never below 0.
    double maxScrollExtent() const;
    std::optional<double> viewportDimension() const {
        return m_attached ? std::optional<double>(m_viewport) : std::nullopt;
    }
    double contentExtent() const { return m_content; }
    void setContentExtent(double extent);
    // The viewport changed size (the view was laid out again).
    void applyViewportDimension(double viewport);

    // A user scroll: the offset is clamped to this member's range, and every peer takes it,
    // clamped to its own range. Ends a running animation of the group. Returns the part of
    // the offset beyond the range (the over-scroll), 0 when in range.
    double setPixels(double offset);
    // A jump: this member and every peer take the offset unchanged, even beyond an end.
    void forcePixels(double offset);
    // Brings an offset beyond the range back into it, without moving the peers.
    void clampToRange();
    // Whether an animation of the group is moving this member.
    bool isScrolling() const;

Q_SIGNALS:
    // The offset, the viewport or the content extent changed.
    void changed();

private:
    friend class LinkedScrollControllerGroup;
    explicit LinkedScrollController(LinkedScrollControllerGroup &group, double initialOffset);
    void setOwn(double offset);

    LinkedScrollControllerGroup *m_group;
    bool m_attached = false;
    double m_pixels = 0;
    double m_viewport = 0;
    double m_content = 0;
};

class LinkedScrollControllerGroup : public QObject {
    Q_OBJECT
public:
    explicit LinkedScrollControllerGroup(QObject *parent = nullptr);
    ~LinkedScrollControllerGroup() override;

    // A new member starting at the group's current offset (0 while none is attached). The
    // group owns it; remove() gives it up.
    LinkedScrollController *addAndGet();
    void remove(LinkedScrollController *controller);
    const std::vector<LinkedScrollController *> &controllers() const { return m_controllers; }
    std::vector<LinkedScrollController *> attached() const;

    // The offset of the first attached member (0 while none is attached).
    double offset() const;
    // Every attached member jumps there without animation (ends a running animation).
    void jumpTo(double offset);
    // Every attached member glides there over `ms` along the curve (by default 300 ms along
    // the ease curve); with physics, so each stops at its own end. `done` runs when it ends.
    void animateTo(double offset, int ms = 300, QEasingCurve curve = easeCurve(), std::function<void()> done = {});
    bool isAnimating() const;
    void stopAnimation();
    void applyViewportDimension(double viewport);
    // Every attached member tells its listeners to lay out again.
    void notifyListeners();
    // Runs when the group's offset differs from the one reported last.
    QMetaObject::Connection addOffsetChangedListener(std::function<void()> listener);

    // The standard ease curve: cubic (0.25, 0.1, 0.25, 1.0).
    static QEasingCurve easeCurve();
    static QEasingCurve cubic(double x1, double y1, double x2, double y2);

Q_SIGNALS:
    void offsetChanged();

private:
    friend class LinkedScrollController;
    void memberChanged();

    std::vector<LinkedScrollController *> m_controllers;
    std::optional<double> m_lastReported;
    QPointer<QVariantAnimation> m_animation;
};
