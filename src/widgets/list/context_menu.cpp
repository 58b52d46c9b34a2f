#include "widgets/list/context_menu.h"

#include "widgets/common_widget/box_decoration.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <coroutine>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

// ---- ModalRoute

// The caller's side of a route: completed once, resumed from the event loop (never inside the
// entry that popped the route).
struct ModalRoute::Completion {
    std::optional<QVariant> value;
    std::coroutine_handle<> waiter;
    void complete(const QVariant &v, std::shared_ptr<Completion> self) {
        if (value)
            return;
        value = v;
        if (waiter)
            QMetaObject::invokeMethod(qApp, [self] {
                if (auto h = std::exchange(self->waiter, {}))
                    h.resume();
            }, Qt::QueuedConnection);
    }
    struct Awaiter {
        std::shared_ptr<Completion> state;
        bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
        QVariant await_resume() { return state->value.value_or(QVariant()); }
    };
};

ModalRoute::ModalRoute(QWidget *window, const Builder &builder)
    : QWidget(window), m_window(window), m_completion(std::make_shared<Completion>()) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(barrierLabel());
    setGeometry(window->rect());
    window->installEventFilter(this);
    m_previousFocus = QApplication::focusWidget();

    m_page = builder ? builder(this) : nullptr;
    if (!m_page)
        m_page = new QWidget;
    m_page->setParent(this);
    m_page->setGeometry(rect());
    m_opacity = new QGraphicsOpacityEffect(m_page);
    m_opacity->setOpacity(FadeScaleTransition::openingOpacity(0));
    m_page->setGraphicsEffect(m_opacity);

    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kTransitionMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const double t = v.toDouble();
        if (m_opacity)
            m_opacity->setOpacity(m_popped ? FadeScaleTransition::closingOpacity(t)
                                           : FadeScaleTransition::openingOpacity(t));
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_popped) {
            deleteLater();
            return;
        }
        // Faded in: the page draws itself again. An effect keeps a picture of the page, and
        // a scroll area's late layout (the menu's entries) never reached that picture.
        m_page->setGraphicsEffect(nullptr);
        m_opacity = nullptr;
        m_page->update();
    });
    show();
    raise();
    // The keyboard goes to the route unless its page already put it inside.
    if (!isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::PopupFocusReason);
    m_animation->start();
}

ModalRoute::~ModalRoute() {
    if (m_window)
        m_window->removeEventFilter(this);
    // A route that goes with its window still answers its caller.
    if (!m_popped) {
        m_popped = true;
        m_completion->complete(QVariant(), m_completion);
        Q_EMIT popped(QVariant());
    }
}

ModalRoute *ModalRoute::of(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *route = qobject_cast<ModalRoute *>(const_cast<QWidget *>(w)))
            return route;
    return nullptr;
}

void ModalRoute::pop(const QVariant &result) {
    if (m_popped)
        return;
    m_popped = true;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_previousFocus && m_previousFocus->isVisible())
        m_previousFocus->setFocus(Qt::PopupFocusReason);
    else
        clearFocus();
    m_animation->stop();
    m_animation->setDuration(kReverseTransitionMs);
    if (!m_opacity) {
        m_opacity = new QGraphicsOpacityEffect(m_page);
        m_page->setGraphicsEffect(m_opacity);
    }
    m_opacity->setOpacity(FadeScaleTransition::closingOpacity(0));
    m_animation->start();
    m_completion->complete(result, m_completion);
    Q_EMIT popped(result);
}

bool ModalRoute::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::Resize) {
        setGeometry(m_window->rect());
        m_page->setGeometry(rect());
    }
    return QWidget::eventFilter(watched, event);
}

void ModalRoute::mousePressEvent(QMouseEvent *event) {
    // Whatever the page leaves to us is the barrier.
    event->accept();
    pop();
}

void ModalRoute::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        pop();
        return;
    }
    QWidget::keyPressEvent(event);
}

double FadeScaleTransition::openingOpacity(double progress) {
    return std::clamp(progress / 0.3, 0.0, 1.0);
}

double FadeScaleTransition::closingOpacity(double progress) {
    return std::clamp(1.0 - progress, 0.0, 1.0);
}

QCoro::Task<QVariant> showModal(QWidget *context, ModalRoute::Builder builder) {
    QWidget *window = context ? context->window() : nullptr;
    if (!window)
        co_return QVariant();
    auto *route = new ModalRoute(window, builder);
    // A named awaiter: g++ 12 mishandles temporaries in a co_await operand.
    ModalRoute::Completion::Awaiter awaiter{route->m_completion};
    const QVariant result = co_await awaiter;
    co_return result;
}

// ---- the menu

namespace {
// The menu's card (painted by the menu under it); presses inside it stay inside.
class MenuPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
};
} // namespace

ContextMenuWidget::ContextMenuWidget(QPoint position, const ContextMenuBuilder &menuBuilder, QWidget *parent)
    : QWidget(parent), m_position(position) {
    m_panel = new MenuPanel(this);
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    auto *listLayout = new QVBoxLayout(list);
    // With the border's pixel, 4 above and 4 below the entries.
    listLayout->setContentsMargins(0, kVerticalPadding - 1, 0, kVerticalPadding - 1);
    listLayout->setSpacing(0);
    m_entries = menuBuilder ? menuBuilder(this) : QList<QWidget *>();
    m_entries.removeAll(nullptr);
    for (QWidget *entry : std::as_const(m_entries)) {
        auto *wrap = new QWidget;
        auto *l = new QVBoxLayout(wrap);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(entry);
        listLayout->addWidget(wrap);
        m_wrappers.append(wrap);
    }
    listLayout->addStretch(1);
    scroll->setWidget(list);
    panelLayout->addWidget(scroll);
}

QRect ContextMenuWidget::placement(QPoint pointer, QSize window, int height) {
    int left = pointer.x(), top = pointer.y();
    int right = window.width() - pointer.x() - kWidth;
    if (right < 0) {
        left += right;
        right = 0;
    }
    int bottom = window.height() - pointer.y() - height;
    if (bottom < 0) {
        top += bottom;
        bottom = 0;
    }
    return QRect(QPoint(left, top), QPoint(window.width() - right - 1, window.height() - bottom - 1));
}

int ContextMenuWidget::menuHeight() const {
    int h = 2 * kVerticalPadding;
    for (QWidget *entry : m_entries)
        h += m_heights.value(entry, kUnmeasuredHeight);
    return std::min(h, height());
}

void ContextMenuWidget::place() {
    m_panelRect = placement(m_position, size(), menuHeight());
    m_panel->setGeometry(m_panelRect);
    update();
}

void ContextMenuWidget::measure() {
    m_measureQueued = false;
    for (int i = 0; i < m_entries.size(); ++i) {
        QWidget *wrap = m_wrappers[i];
        if (m_heights.contains(m_entries[i]))
            continue;
        const int h = wrap->hasHeightForWidth() ? wrap->heightForWidth(wrap->width()) : wrap->sizeHint().height();
        m_heights.insert(m_entries[i], std::max(0, h));
    }
    place();
}

void ContextMenuWidget::resizeEvent(QResizeEvent *) { place(); }

void ContextMenuWidget::showEvent(QShowEvent *) {
    place();
    if (!m_measureQueued && m_heights.size() < m_entries.size()) {
        // Entries report their heights once, after the first layout.
        m_measureQueued = true;
        QTimer::singleShot(0, this, &ContextMenuWidget::measure);
    }
}

void ContextMenuWidget::paintEvent(QPaintEvent *) {
    // White with a light border and a soft shadow.
    QPainter p(this);
    BoxDecoration d;
    d.color = QColor(Qt::white);
    d.border = Border::all(QColor::fromRgba(0xFFE5E5E5), 1);
    d.borderRadius = BorderRadius::circular(9);
    d.boxShadow = {BoxShadow{QColor::fromRgba(0x80CCCCCC), QPointF(), 10, 0.1}};
    paintDecoration(p, QRectF(m_panelRect), d);
}

void showContextMenu(const ContextMenuBuilder &menuBuilder, QWidget *context, QPoint position) {
    // Not awaited: the entries act on their own.
    showModal(context, [menuBuilder, position](ModalRoute *route) -> QWidget * {
        return new ContextMenuWidget(position, menuBuilder, route);
    });
}

// ---- ContextMenu

ContextMenu::ContextMenu(QWidget *child, ContextMenuBuilder menuBuilder, QWidget *parent)
    : QWidget(parent), m_child(child), m_menuBuilder(std::move(menuBuilder)) {
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (m_child) {
        l->addWidget(m_child);
        m_child->installEventFilter(this);
    }
    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(kLongPressMs);
    connect(m_longPress, &QTimer::timeout, this, [this] { open(m_pressGlobal); });
}

void ContextMenu::open(QPoint globalPos) {
    m_longPress->stop();
    QWidget *window = this->window();
    showContextMenu(m_menuBuilder, this, window->mapFromGlobal(globalPos));
}

bool ContextMenu::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_child)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ContextMenu: {
        // The right button already opened it on its press; the menu key opens it here.
        auto *e = static_cast<QContextMenuEvent *>(event);
        if (e->reason() != QContextMenuEvent::Mouse)
            open(m_child->mapToGlobal(m_child->rect().center()));
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::RightButton) {
            open(e->globalPosition().toPoint());
            return true;
        }
        if (e->button() == Qt::LeftButton) {
            m_pressGlobal = e->globalPosition().toPoint();
            m_longPress->start();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_longPress->isActive() &&
            (e->globalPosition().toPoint() - m_pressGlobal).manhattanLength() > kLongPressSlop)
            m_longPress->stop();
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::Hide:
        m_longPress->stop();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_context_menu.cpp"
