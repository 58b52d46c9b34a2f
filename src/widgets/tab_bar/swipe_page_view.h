#pragma once
// A horizontal page view on a PageController: one page per index, built by the owner when it
// comes into view. A sideways drag (mouse or touch) moves to a neighbour while swiping is on,
// and the controller follows fractionally, so a page strip on the same controller moves with
// it and reports the page the view settles on; a jump of the controller shows its page at once.
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>

class PageController;
class QVariantAnimation;

class SwipePageView : public QWidget {
    Q_OBJECT
public:
    // A drag beyond this share of the width moves one page when released.
    static constexpr double kTurnShare = 0.2;
    static constexpr int kSettleMs = 250;

    SwipePageView(PageController *controller, int count, std::function<QWidget *(int page)> build,
                  QWidget *parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);
    bool swipeEnabled() const { return m_swipe; }
    void setSwipeEnabled(bool on);
    // The position, fractional while a drag or the settling runs.
    double position() const { return m_pos; }
    int currentPage() const;
    // The page shown at the current position (null before it was built).
    QWidget *currentWidget() const { return m_pages.value(currentPage()); }
    // Shows a page at once without moving the controller (the owner's own choice).
    void showPage(int page);
    // Moves to a page as a finished swipe does, through the controller.
    void settleTo(int page, int ms = kSettleMs);
    // The owner's content changed: the pages are built again.
    void rebuildPages();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void place();
    QWidget *pageAt(int page);
    void dragTo(double pos);
    void watch(QWidget *w);

    QPointer<PageController> m_controller;
    int m_count;
    std::function<QWidget *(int)> m_build;
    QMap<int, QWidget *> m_pages;
    double m_pos = 0;
    bool m_swipe = false;
    QVariantAnimation *m_settle = nullptr;
    // The drag under way: where it started and whether it has been taken as sideways.
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    double m_pressPos = 0;
};
