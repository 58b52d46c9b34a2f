#include "widgets/list/overlay_sheet.h"

#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

namespace {
constexpr int kDefaultDuration = 200;
constexpr double kDefaultRadius = 9;

Qt::Corner cornerOf(Qt::Alignment a) {
    const bool bottom = a & Qt::AlignBottom;
    const bool right = a & Qt::AlignRight;
    if (bottom)
        return right ? Qt::BottomRightCorner : Qt::BottomLeftCorner;
    return right ? Qt::TopRightCorner : Qt::TopLeftCorner;
}

// The popup's frame: it clips the child while it grows; presses inside stay inside.
class OverlayPopup : public QWidget {
public:
    using QWidget::QWidget;
    QWidget *child = nullptr;

protected:
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
};

// The full-window layer: a press that reaches it (outside the popup) closes the sheet. It
// paints the popup's raised card under the popup.
class OverlayLayer : public QWidget {
public:
    OverlayLayer(QWidget *window, std::function<void()> onOutsidePress)
        : QWidget(window), m_window(window), m_onOutsidePress(std::move(onOutsidePress)) {
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(window->rect());
        window->installEventFilter(this);
        // Esc closes the popup wherever the keyboard is in its window: a popup opened by the
        // pointer leaves the focus where it was.
        qApp->installEventFilter(this);
    }
    ~OverlayLayer() override {
        qApp->removeEventFilter(this);
        if (m_window)
            m_window->removeEventFilter(this);
    }
    OverlayPopup *popup = nullptr;
    BorderRadius radius = BorderRadius::circular(kDefaultRadius);
    QColor shadow;
    QColor card;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_window && event->type() == QEvent::Resize)
            setGeometry(m_window->rect());
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        if (key && escapeOutside(watched, static_cast<QKeyEvent *>(event))) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept(); // the key itself comes next, not a shortcut of the window
                return false;
            }
            if (m_onOutsidePress)
                m_onOutsidePress();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // Esc given to a widget of this window outside the popup and outside any dialog (which
    // handles its own Esc, and the popup's owner its keys inside the popup).
    bool escapeOutside(QObject *watched, const QKeyEvent *key) const {
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !isVisible() || !m_window || w->window() != m_window.data() || w == this || isAncestorOf(w))
            return false;
        for (QWidget *p = w; p; p = p->parentWidget())
            if (qobject_cast<DialogRoute *>(p))
                return false;
        return true;
    }
    void mousePressEvent(QMouseEvent *e) override {
        e->accept();
        if (m_onOutsidePress)
            m_onOutsidePress();
    }
    void paintEvent(QPaintEvent *) override {
        if (!popup || popup->width() <= 0 || popup->height() <= 0)
            return;
        // A raised card (elevation 10).
        QPainter p(this);
        BoxDecoration d;
        d.color = card;
        d.borderRadius = radius;
        d.boxShadow = {BoxShadow{shadow, QPointF(0, 4), 12, 0}};
        paintDecoration(p, QRectF(popup->geometry()), d);
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_onOutsidePress;
};
} // namespace

QRectF OverlayPlacement::rect(QSizeF popup, QSizeF window) const {
    const double x = left ? *left : window.width() - right.value_or(0) - popup.width();
    const double y = top ? *top : window.height() - bottom.value_or(0) - popup.height();
    return QRectF(QPointF(x, y), popup);
}

OverlayPlacement OverlayEntrySheet::placement(QPointF offset, QSizeF window, const OverlayShowOptions &options) {
    OverlayPlacement p;
    p.left = offset.x();
    p.top = offset.y();
    if (options.alignment) {
        p.anchored = cornerOf(*options.alignment);
        if (p.anchored == Qt::BottomRightCorner) {
            p.right = window.width() - offset.x();
            p.bottom = window.height() - offset.y();
            p.left.reset();
            p.top.reset();
        }
        return p;
    }
    if (options.height && offset.y() + *options.height > window.height()) {
        p.bottom = window.height() - offset.y();
        p.top.reset();
    }
    if (options.width && offset.x() + *options.width > window.width()) {
        p.right = window.width() - offset.x();
        p.left.reset();
    }
    p.anchored = cornerOf((p.bottom ? Qt::AlignBottom : Qt::AlignTop) | (p.right ? Qt::AlignRight : Qt::AlignLeft));
    return p;
}

OverlayEntrySheet::~OverlayEntrySheet() { close(); }

void OverlayEntrySheet::show(QWidget *child, QWidget *context, QPointF offset, const OverlayShowOptions &options) {
    close();
    QWidget *window = context ? context->window() : nullptr;
    if (!window || !child) {
        delete child;
        return;
    }
    auto *layer = new OverlayLayer(window, [this] { close(); });
    layer->radius = options.borderRadius.value_or(BorderRadius::circular(kDefaultRadius));
    layer->shadow = options.shadowColor.value_or(WidgetTheme::shadow());
    layer->card = WidgetTheme::card();
    auto *popup = new OverlayPopup(layer);
    layer->popup = popup;
    popup->child = child;
    child->setParent(popup);

    // A child of fixed width or height keeps it (its hint only measures the contents).
    const QSize full = child->sizeHint()
                           .expandedTo(child->minimumSizeHint())
                           .expandedTo(child->minimumSize())
                           .boundedTo(child->maximumSize())
                           .expandedTo(QSize(1, 1));
    child->resize(full);
    const OverlayPlacement place = placement(offset, window->size(), options);
    m_target = place.rect(full, window->size()).toRect();
    m_entry = layer;
    m_popup = popup;
    m_gone = QObject::connect(layer, &QObject::destroyed, [this] {
        // The window went away with the popup.
        m_entry = nullptr;
        m_popup = nullptr;
        tag.clear();
    });

    const QRect target = m_target;
    const Qt::Corner corner = place.anchored;
    auto grow = [layer, popup, child, target, corner, full](double t) {
        const int w = qRound(full.width() * t), h = qRound(full.height() * t);
        const bool right = corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner;
        const bool bottom = corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner;
        const int x = right ? target.right() + 1 - w : target.left();
        const int y = bottom ? target.bottom() + 1 - h : target.top();
        popup->setGeometry(x, y, w, h);
        // The child keeps its size, pinned at the anchored corner.
        child->move(right ? w - full.width() : 0, bottom ? h - full.height() : 0);
        layer->update();
    };
    const int duration = options.duration.value_or(kDefaultDuration);
    layer->show();
    layer->raise();
    if (duration <= 0) {
        grow(1);
        return;
    }
    grow(0);
    auto *anim = new QVariantAnimation(layer);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(duration);
    QObject::connect(anim, &QVariantAnimation::valueChanged, layer, [grow](const QVariant &v) { grow(v.toDouble()); });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void OverlayEntrySheet::close() {
    if (!m_entry)
        return;
    QObject::disconnect(m_gone);
    QWidget *layer = m_entry;
    m_entry = nullptr;
    m_popup = nullptr;
    tag.clear();
    // Owners close from inside their popup's own handlers: remove it now, delete it later.
    layer->hide();
    layer->deleteLater();
}

OverlayEntrySheet &SysOverlay::overlay() {
    static OverlayEntrySheet sheet;
    return sheet;
}
