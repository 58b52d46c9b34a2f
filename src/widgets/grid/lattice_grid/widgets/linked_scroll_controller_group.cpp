#include "widgets/grid/lattice_grid/widgets/linked_scroll_controller_group.h"

#include <QPointF>
#include <QVariantAnimation>
#include <algorithm>

// ---- member ----

LinkedScrollController::LinkedScrollController(LinkedScrollControllerGroup &group, double initialOffset)
    : QObject(&group), m_group(&group), m_pixels(initialOffset) {}

void LinkedScrollController::attach(double viewportDimension, double contentExtent) {
    // A view that joins later starts where its peers are.
    const auto peers = m_group->attached();
    if (!m_attached && !peers.empty())
        m_pixels = peers.front()->offset();
    m_attached = true;
    m_viewport = viewportDimension;
    m_content = contentExtent;
    Q_EMIT changed();
    m_group->memberChanged();
}

void LinkedScrollController::detach() {
    if (!m_attached)
        return;
    m_attached = false;
    m_group->memberChanged();
}

double LinkedScrollController::maxScrollExtent() const { return std::max(0.0, m_content - m_viewport); }

void LinkedScrollController::setContentExtent(double extent) {
    if (m_content == extent)
        return;
    m_content = extent;
    Q_EMIT changed();
}

void LinkedScrollController::applyViewportDimension(double viewport) {
    if (m_viewport == viewport)
        return;
    m_viewport = viewport;
    Q_EMIT changed();
}

void LinkedScrollController::setOwn(double offset) {
    if (m_pixels == offset)
        return;
    m_pixels = offset;
    Q_EMIT changed();
}

double LinkedScrollController::setPixels(double offset) {
    m_group->stopAnimation();
    const double clamped = std::clamp(offset, 0.0, maxScrollExtent());
    if (clamped == m_pixels)
        return offset - clamped;
    // Peers follow with their own physics: each stops at its own end.
    for (LinkedScrollController *peer : m_group->attached()) {
        if (peer != this)
            peer->setOwn(std::clamp(clamped, 0.0, peer->maxScrollExtent()));
    }
    setOwn(clamped);
    m_group->memberChanged();
    return offset - clamped;
}

void LinkedScrollController::forcePixels(double offset) {
    for (LinkedScrollController *peer : m_group->attached()) {
        if (peer != this)
            peer->setOwn(offset);
    }
    setOwn(offset);
    m_group->memberChanged();
}

void LinkedScrollController::clampToRange() { setOwn(std::clamp(m_pixels, 0.0, maxScrollExtent())); }

bool LinkedScrollController::isScrolling() const { return m_attached && m_group->isAnimating(); }

// ---- group ----

LinkedScrollControllerGroup::LinkedScrollControllerGroup(QObject *parent) : QObject(parent) {}

LinkedScrollControllerGroup::~LinkedScrollControllerGroup() { stopAnimation(); }

LinkedScrollController *LinkedScrollControllerGroup::addAndGet() {
    auto *c = new LinkedScrollController(*this, offset());
    m_controllers.push_back(c);
    return c;
}

void LinkedScrollControllerGroup::remove(LinkedScrollController *controller) {
    auto it = std::find(m_controllers.begin(), m_controllers.end(), controller);
    if (it == m_controllers.end())
        return;
    m_controllers.erase(it);
    delete controller;
    memberChanged();
}

std::vector<LinkedScrollController *> LinkedScrollControllerGroup::attached() const {
    std::vector<LinkedScrollController *> out;
    for (auto *c : m_controllers) {
        if (c->hasClients())
            out.push_back(c);
    }
    return out;
}

double LinkedScrollControllerGroup::offset() const {
    for (auto *c : m_controllers) {
        if (c->hasClients())
            return c->offset();
    }
    return 0;
}

void LinkedScrollControllerGroup::jumpTo(double offset) {
    stopAnimation();
    for (auto *c : attached())
        c->setOwn(offset);
    memberChanged();
}

void LinkedScrollControllerGroup::animateTo(double target, int ms, QEasingCurve curve, std::function<void()> done) {
    stopAnimation();
    auto *a = new QVariantAnimation(this);
    a->setStartValue(offset());
    a->setEndValue(target);
    a->setDuration(std::max(1, ms));
    a->setEasingCurve(curve);
    connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const double o = v.toDouble();
        for (auto *c : attached())
            c->setOwn(std::clamp(o, 0.0, c->maxScrollExtent()));
        memberChanged();
    });
    connect(a, &QVariantAnimation::finished, this, [done = std::move(done)] {
        if (done)
            done();
    });
    m_animation = a;
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

bool LinkedScrollControllerGroup::isAnimating() const {
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void LinkedScrollControllerGroup::stopAnimation() {
    if (m_animation) {
        QVariantAnimation *a = m_animation;
        m_animation = nullptr;
        a->stop(); // deletes itself
    }
}

void LinkedScrollControllerGroup::applyViewportDimension(double viewport) {
    for (auto *c : attached())
        c->applyViewportDimension(viewport);
}

void LinkedScrollControllerGroup::notifyListeners() {
    for (auto *c : attached())
        Q_EMIT c->changed();
}

QMetaObject::Connection LinkedScrollControllerGroup::addOffsetChangedListener(std::function<void()> listener) {
    return connect(this, &LinkedScrollControllerGroup::offsetChanged, this, std::move(listener));
}

void LinkedScrollControllerGroup::memberChanged() {
    const double o = offset();
    if (m_lastReported && *m_lastReported == o)
        return;
    m_lastReported = o;
    Q_EMIT offsetChanged();
}

QEasingCurve LinkedScrollControllerGroup::cubic(double x1, double y1, double x2, double y2) {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return c;
}

QEasingCurve LinkedScrollControllerGroup::easeCurve() { return cubic(0.25, 0.1, 0.25, 1.0); }

#include "moc_linked_scroll_controller_group.cpp"
