#pragma once
// The module flow chart of the desktop home tab: a page of the user's often-used modules, six
// pages of modules per business area with arrows from one step of the work to the next, and a
// getting-started page, switched by a tab bar or by dragging the pages sideways.
#include "entity/base/owner_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVariantAnimation;
class ExIconButton;

class FlowWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 8;
    explicit FlowWidget(QWidget *parent = nullptr);
    ~FlowWidget() override;

    // Rebuilds the often-used list from the firm's module list and redraws its page.
    void loadData();
    const QList<ModuleData> &oftenModules() const { return m_often; }
    int currentPage() const { return m_page; }
    // Jumps to a page at once (a tab tap); `animate` slides there instead.
    void setPage(int page, bool animate = false);
    // The page, built when first asked for.
    QWidget *pageWidget(int page);
    QList<QLabel *> tabs() const { return m_tabs; }
    ExIconButton *customButton() const { return m_custom; }
    QVariantAnimation *slide() const { return m_slide; }

    // The page a drag ends on: a release faster than 100 px/s goes back one page, slower than
    // -100 px/s on one page; else the page nearest to `position` (in pages).
    static int pageAfterDrag(int current, double position, double velocity, int count = kPageCount);
    // Ends a drag at a horizontal speed in px/s.
    void endDrag(double velocity);
    // Opens the often-used module chooser; a saved choice reloads the often-used page.
    QCoro::Task<void> customize();

Q_SIGNALS:
    void pageChanged(int page);
    void reloaded();

protected:
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> reloadModules();
    void buildPages();
    QWidget *makePage(int index);
    void placePages(double position);
    void pageShown(int page);
    void styleTab(int index, bool selected);
    void watchDrags(QWidget *root);

    QList<ModuleData> m_often;
    QList<QLabel *> m_tabs;
    QScrollArea *m_tabBar = nullptr;
    ExIconButton *m_custom = nullptr;
    QWidget *m_viewport = nullptr;
    QList<QWidget *> m_pages;
    QWidget *m_oftenHolder = nullptr;
    QVariantAnimation *m_slide = nullptr;
    int m_page = 0;
    double m_position = 0; // in pages
    bool m_dragging = false;
    bool m_moved = false;
    QPointF m_dragStart;
    double m_dragStartPosition = 0;
    QList<std::pair<qint64, double>> m_samples; // time (ms), x
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
