#include "widgets/state_page/window_state.h"

#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

// The strip over the top of a window screen: dragging it moves the application window.
class WindowTitleStrip : public QWidget {
public:
    WindowTitleStrip(QWidget *title, QWidget *parent) : QWidget(parent) {
        setObjectName(QStringLiteral("windowTitle"));
        setFixedHeight(WindowState::kTitleHeight);
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(5, 7, 5, 7);
        if (title)
            lay->addWidget(title);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton) {
            m_press = e->globalPosition();
            m_down = true;
        }
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        if (!m_down)
            return;
        QWidget *top = window();
        // The system moves the window where it can; elsewhere the window follows the pointer.
        if (QWindow *handle = top->windowHandle(); handle && handle->startSystemMove()) {
            m_down = false;
            return;
        }
        const QPointF d = e->globalPosition() - m_press;
        m_press = e->globalPosition();
        top->move(top->pos() + d.toPoint());
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        m_down = false;
        e->accept();
    }

private:
    QPointF m_press;
    bool m_down = false;
};

WindowState::WindowState(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WindowState"));
    QTimer::singleShot(0, this, [this] { initState(); });
}

WindowState::~WindowState() {
    // The registry may have been replaced since (tests); only the one listened to is told.
    if (m_wm && platform<WindowManagerService>() == m_wm)
        m_wm->removeListener(this);
}

void WindowState::showEvent(QShowEvent *e) {
    initState();
    QWidget::showEvent(e);
}

void WindowState::initState() {
    if (m_started)
        return;
    m_started = true;
    m_wm = platform<WindowManagerService>();
    if (m_wm) {
        m_wm->addListener(this);
        m_wm->setBackgroundColor(QColor(0, 0, 0, 0));
        // From here a click on the close button asks onWindowClose of every window screen.
        m_wm->setPreventClose(true);
    }
    build();
}

void WindowState::build() {
    // A tree moved under a new parent is styled all over again under the app's style sheet:
    // the strip is made in its place, and a body made there stays.
    m_body = body();
    if (m_body) {
        if (m_body->parentWidget() != this)
            m_body->setParent(this);
        m_body->show();
    }
    m_strip = new WindowTitleStrip(title(), this);
    m_strip->show();
    m_strip->raise();
    resizeEvent(nullptr);
}

void WindowState::resizeEvent(QResizeEvent *) {
    if (m_body)
        m_body->setGeometry(rect());
    if (m_strip)
        m_strip->setGeometry(0, 0, width(), kTitleHeight);
}

QWidget *WindowState::titleStrip() const { return m_strip; }

bool WindowState::listening() const { return m_wm && m_wm->hasListener(const_cast<WindowState *>(this)); }

void WindowState::onWindowFocus() { update(); }

void WindowState::onWindowUnmaximize() { update(); }

#include "moc_window_state.cpp"
