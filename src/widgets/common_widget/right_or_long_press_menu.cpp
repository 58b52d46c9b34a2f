#include "widgets/common_widget/right_or_long_press_menu.h"

#include "widgets/common_widget/box_decoration.h"
#include "widgets/common_widget/subtree_watcher.h"
#include "widgets/widget_theme.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

namespace {
QPointer<RightOrLongPressMenu> g_open;

// The layer over the whole overlay: a press anywhere on it closes the menu.
class MenuLayer : public QWidget {
public:
    explicit MenuLayer(QWidget *host, std::function<void()> close) : QWidget(host), m_close(std::move(close)) {
        setObjectName(QStringLiteral("menuLayer"));
        setGeometry(host->rect());
        host->installEventFilter(this);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override {
        e->accept();
        if (e->button() == Qt::RightButton || e->button() == Qt::LeftButton)
            QTimer::singleShot(0, this, [c = m_close] { c(); });
    }
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == parentWidget() && e->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }

private:
    std::function<void()> m_close;
};

// The menu's surface: card colour, elevation shadow, corners of 9.
class MenuSurface : public QWidget {
public:
    explicit MenuSurface(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("menuSurface")); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        BoxDecoration d;
        d.color = WidgetTheme::card();
        d.borderRadius = BorderRadius::circular(9);
        QColor sc = WidgetTheme::shadow();
        sc.setAlpha(std::max(sc.alpha(), 0x30));
        d.boxShadow = {BoxShadow{sc, QPointF(0, 4), 10, 0}};
        paintDecoration(p, QRectF(rect()).adjusted(6, 6, -6, -10), d);
    }
};
} // namespace

RightOrLongPressMenu::RightOrLongPressMenu(QWidget *child, std::function<void()> onOpen, MenuBuilder menuBuilder,
                                           QWidget *parent)
    : QWidget(parent), m_child(child), m_onOpen(std::move(onOpen)), m_builder(std::move(menuBuilder)) {
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (child)
        lay->addWidget(child);
    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(500);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        if (m_onOpen)
            m_onOpen();
        open();
    });
    new SubtreeWatcher(this, [this](QWidget *w, QEvent *e) { return handle(w, e); });
}

RightOrLongPressMenu::~RightOrLongPressMenu() {
    if (m_layer)
        m_layer->deleteLater();
}

QWidget *RightOrLongPressMenu::openMenu() { return g_open ? g_open->menu() : nullptr; }

QWidget *RightOrLongPressMenu::menu() const {
    return m_layer ? m_layer->findChild<QWidget *>(QStringLiteral("menuSurface")) : nullptr;
}

bool RightOrLongPressMenu::handle(QWidget *, QEvent *e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() == Qt::LeftButton)
            m_longPress->start();
        return false;
    }
    case QEvent::MouseMove:
        if (m_longPress->isActive())
            m_longPress->stop(); // a drag is not a long press
        return false;
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(e);
        m_longPress->stop();
        if (me->button() == Qt::RightButton) {
            if (m_onOpen)
                m_onOpen();
            open();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void RightOrLongPressMenu::open() {
    QWidget *host = window();
    if (!host || !m_builder)
        return;
    const QPoint anchor = host->mapFromGlobal(mapToGlobal(QPoint(width() / 2, height())));
    close();
    if (g_open && g_open != this)
        g_open->close();
    auto *layer = new MenuLayer(host, [self = QPointer<RightOrLongPressMenu>(this)] {
        if (self)
            self->close();
    });
    auto *surface = new MenuSurface(layer);
    auto *lay = new QVBoxLayout(surface);
    lay->setContentsMargins(6, 6, 6, 10);
    QWidget *content = m_builder(this, [self = QPointer<RightOrLongPressMenu>(this)] {
        if (self)
            self->close();
    });
    if (content)
        lay->addWidget(content);
    const QSize s = surface->sizeHint();
    const QRect target(anchor - QPoint(6, 6), s);
    m_layer = layer;
    g_open = this;
    layer->show();
    layer->raise();
    surface->setGeometry(target);
    surface->show();
    // Grows from its top-left corner.
    auto *anim = new QPropertyAnimation(surface, "geometry", surface);
    anim->setDuration(120);
    anim->setStartValue(QRect(target.topLeft(), QSize(1, 1)));
    anim->setEndValue(target);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void RightOrLongPressMenu::close() {
    if (m_layer) {
        m_layer->hide();
        m_layer->deleteLater();
        m_layer = nullptr;
    }
    if (g_open == this)
        g_open = nullptr;
}

#include "moc_right_or_long_press_menu.cpp"
