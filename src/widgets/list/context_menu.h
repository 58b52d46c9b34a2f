#pragma once
// The pop-up menu at the pointer (right-click or long press), shown in a modal layer of its
// own that fades in and out, keeps itself inside the window and sizes itself to its entries
// once they have been laid out.
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class QGraphicsOpacityEffect;
class QScrollArea;
class QTimer;
class QVariantAnimation;
class QVBoxLayout;

// A modal layer over the whole window with a transparent barrier: a press on the barrier or
// Escape closes it with no result. The page is built inside it.
class ModalRoute : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(ModalRoute *route)>;
    static constexpr int kTransitionMs = 450;
    static constexpr int kReverseTransitionMs = 75;

    ModalRoute(QWidget *window, const Builder &builder);
    ~ModalRoute() override;

    // The route that holds the widget, or nullptr.
    static ModalRoute *of(const QWidget *widget);
    // Closes the route with the result (once); the layer fades out and goes.
    void pop(const QVariant &result = QVariant());
    bool isPopped() const { return m_popped; }
    QWidget *page() const { return m_page; }
    QString barrierLabel() const { return QStringLiteral("Dismiss"); }
    // The fade's effect; none once the page has faded in.
    QGraphicsOpacityEffect *opacityEffect() const { return m_opacity; }

Q_SIGNALS:
    void popped(const QVariant &result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Completion;
    friend QCoro::Task<QVariant> showModal(QWidget *context, ModalRoute::Builder builder);
    QPointer<QWidget> m_window;
    std::shared_ptr<Completion> m_completion;
    QPointer<QWidget> m_previousFocus;
    QWidget *m_page = nullptr;
    QGraphicsOpacityEffect *m_opacity = nullptr; // owned by the page while it fades
    QVariantAnimation *m_animation = nullptr;
    bool m_popped = false;
};

// The opacity of a route's page: while opening it follows the first 30 % of the transition
// linearly; while closing it falls linearly over the reverse transition.
class FadeScaleTransition {
public:
    // progress: 0..1 of the 450 ms opening.
    static double openingOpacity(double progress);
    // progress: 0..1 of the 75 ms closing.
    static double closingOpacity(double progress);
};

// Pushes a modal route over the context's window; completes with the value it is popped with
// (an invalid QVariant when the barrier closed it).
QCoro::Task<QVariant> showModal(QWidget *context, ModalRoute::Builder builder);

// Builds the menu's entries; the context is the menu inside its route, so an entry closes the
// menu with ModalRoute::of(entry)->pop() before it acts.
using ContextMenuBuilder = std::function<QList<QWidget *>(QWidget *context)>;

// Opens the menu at a point in the context window's coordinates; does not wait.
void showContextMenu(const ContextMenuBuilder &menuBuilder, QWidget *context, QPoint position);

// The menu as shown in its route: placed at the pointer, then again after its entries have
// been measured.
class ContextMenuWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kVerticalPadding = 4;
    static constexpr int kWidth = 160;
    static constexpr int kUnmeasuredHeight = 24;

    ContextMenuWidget(QPoint position, const ContextMenuBuilder &menuBuilder, QWidget *parent = nullptr);

    // Where the panel goes in a window of that size for a menu of that height.
    static QRect placement(QPoint pointer, QSize window, int height);
    // 8 + measured heights + 24 for each entry not measured yet, at most the window height.
    int menuHeight() const;
    QRect panelRect() const { return m_panelRect; }
    QList<QWidget *> entries() const { return m_entries; }
    bool measured(QWidget *entry) const { return m_heights.contains(entry); }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    void place();
    void measure();
    QPoint m_position;
    QList<QWidget *> m_entries;
    QList<QWidget *> m_wrappers;
    QHash<QWidget *, int> m_heights;
    QWidget *m_panel = nullptr;
    QRect m_panelRect;
    bool m_measureQueued = false;
};

// Wraps a control: a right-click (or the menu key) or a long press on it opens the menu at
// the pointer.
class ContextMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;
    static constexpr int kLongPressSlop = 18;

    ContextMenu(QWidget *child, ContextMenuBuilder menuBuilder, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void open(QPoint globalPos);
    QWidget *m_child = nullptr;
    ContextMenuBuilder m_menuBuilder;
    QTimer *m_longPress = nullptr;
    QPoint m_pressGlobal;
};
