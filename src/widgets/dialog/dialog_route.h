#pragma once
// A modal route over the application frame: a barrier over the whole frame with a dialog
// box or an in-app window on it. Routes stack; each completes with the value it is closed
// with, or null for any dismissal.
#include "widgets/common_widget/box_decoration.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

#include <coroutine>
#include <memory>
#include <vector>

// Holds the value of a closed route until its awaiters take it.
struct RouteCompletion {
    bool done = false;
    QVariant value;
    std::vector<std::coroutine_handle<>> waiters;
    void complete(const QVariant &v);
};

struct DialogRouteOptions {
    enum class Kind { dialog, window };
    Kind kind = Kind::dialog;
    bool barrierDismissible = true;
    QColor barrierColor = QColor::fromRgba(0x8A000000); // black54
    QString barrierLabel;
    // Dialog boxes: the space kept free around the box.
    EdgeInsets insetPadding = EdgeInsets::symmetric(30, 20);
    // Windows: the size (defaults: 40 % of the width in 468..688, 90 % of the height).
    std::optional<double> width;
    std::optional<double> height;
    bool maxWindow = false;
    int transitionMs = 0;
    // Windows whose owner keeps their geometry (the navigator's in-app windows): the window's
    // rectangle in an area of the given size, and what a drag of the title does.
    std::function<QRectF(QSizeF area)> placeWindow;
    std::function<void(double dx, double dy)> moveWindow;
    // Escape asks to close (through willPop) even when a click beside does not close it.
    bool escapeCloses = false;
};

// Tells when a route opens or closes, so that code above the dialogs (the route observer)
// hears them without the dialogs knowing it.
class DialogStackNotifier : public QObject {
    Q_OBJECT
public:
    static DialogStackNotifier &instance();
Q_SIGNALS:
    void changed();
};

class DialogRoute : public QWidget {
    Q_OBJECT
public:
    // Shows `content` on `host` (the application frame when null) and takes it over.
    static DialogRoute *push(QWidget *content, const DialogRouteOptions &options, QWidget *host = nullptr);
    // The frame dialogs are shown on: the application's root widget.
    static QWidget *defaultHost();
    // The nearest route around a widget, or null.
    static DialogRoute *of(const QWidget *w);
    // The open routes, bottom first.
    static QList<DialogRoute *> stack();
    static DialogRoute *top();

    ~DialogRoute() override;

    // Waits for the route to close; the value it closed with (invalid for a dismissal).
    QCoro::Task<QVariant> result();
    // Closes the route with a value. Only the first close counts.
    void pop(const QVariant &value = {});
    // A dismissal (barrier, Escape, back): asks the guard first; answers whether it closed.
    bool maybePop();
    // Refuses dismissals it returns false for; may close the route itself.
    std::function<bool()> willPop;

    bool isClosed() const { return m_closed; }
    QWidget *content() const { return m_content; }
    const DialogRouteOptions &options() const { return m_opts; }
    // Where the dialog box or window sits inside the route.
    QRect contentRect() const;
    // Moves a window by a drag step, kept reachable on the frame.
    void moveWindowBy(double dx, double dy);
    QPointF windowPos() const;
    // Places the dialog box or window again (after its owner changed its geometry).
    void relayout();

protected:
    DialogRoute(QWidget *content, const DialogRouteOptions &options, QWidget *host);
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class ModalGuard;
    QSize windowSize() const;
    void focusFirst();
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_previousFocus;
    DialogRouteOptions m_opts;
    std::shared_ptr<RouteCompletion> m_completion;
    std::optional<QPointF> m_windowPos; // after the window has been dragged
    bool m_closed = false;
    bool m_barrierPressed = false;
};

// The value of a route's result as T, or none (a dismissal or another type).
template <class T> std::optional<T> routeValue(const QVariant &v) {
    if (!v.isValid() || !v.canConvert<T>())
        return std::nullopt;
    return v.value<T>();
}
