#pragma once
// The first page of the compact navigator: a collapsing head (firm and greeting, drawer,
// search and scan, the current inner page's tab block, a strip of six round page tabs) over
// six inner pages: the dashboard, then the goods, purchase, stock, sales and finance views.
// The dashboard lists the user's chosen blocks and ends with the box that opens the block
// choice sheet.
#include "entity/base/owner_entity.h"
#include "pages/home/block/home_block_state.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QStackedWidget;
class QVariantAnimation;
class ExIconButton;
class HomeTabBlock;

// The tab controller of the six inner pages: the index and the animation's position, which
// runs fractionally between two tabs while a switch or swipe is under way.
class HomeTabController : public QObject {
    Q_OBJECT
public:
    explicit HomeTabController(int length, QObject *parent = nullptr);
    int length() const { return m_length; }
    int index() const { return m_index; }
    double value() const { return m_value; }
    // Moves to a tab over `ms` milliseconds (0: at once).
    void animateTo(int index, int ms = 300);
    // A swipe's position (tests and the page body set it).
    void setValue(double value);

Q_SIGNALS:
    void indexChanged(int index);
    void valueChanged(double value);

private:
    int m_length;
    int m_index = 0;
    double m_value = 0;
    QVariantAnimation *m_animation = nullptr;
};

// Tells the tab strip to rebuild; it holds no data.
class HomeHeadProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void notify() { Q_EMIT changed(); }
Q_SIGNALS:
    void changed();
};

// Holds one child and reports a preferred size of unbounded width and 50 high.
class PreferredSizeHead : public QWidget {
    Q_OBJECT
public:
    PreferredSizeHead(QWidget *child, double height, QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(QWIDGETSIZE_MAX, 50); }
    QWidget *child() const { return m_child; }
    // A widget drawn behind the child across the whole head (the tab strip's line).
    void setBackground(QWidget *back);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *m_child;
    QWidget *m_back = nullptr;
};

// The band in the head colour behind the top of the inner pages; it folds away once the
// page is scrolled beyond 95.
class AnimateCardBackColor : public QWidget {
    Q_OBJECT
public:
    explicit AnimateCardBackColor(QScrollArea *scroll, QWidget *parent = nullptr);
    bool bandVisible() const { return m_visible; }
    void onScrolled(int offset);
    static constexpr int threshold = 95;
    static constexpr int bandHeight = 220;
    static constexpr int foldMs = 600;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_visible = true;
    QVariantAnimation *m_fold = nullptr;
};

class HomePage : public QWidget {
    Q_OBJECT
public:
    HomePage(HomeTabController *tabController, QWidget *parent = nullptr);
    ~HomePage() override;

    int tabIndex() const { return m_tabIndex; }
    const QList<BlockData> &chosenBlocks() const { return m_blocks; }
    QList<ExIconButton *> tabButtons() const { return m_tabButtons; }
    HomeTabBlock *tabBlock() const { return m_tabBlock; }
    QWidget *adjustBox() const { return m_adjust; }
    QWidget *loadingDots() const { return m_loading; }
    QScrollArea *scrollArea() const { return m_scroll; }
    AnimateCardBackColor *backdrop() const { return m_backdrop; }
    QStackedWidget *innerPages() const { return m_inner; }
    // The dashboard's built blocks in order (an empty element for a block this layout
    // does not show).
    const QList<BlockItem> &blockItems() const { return m_items; }

    QCoro::Task<void> _loadHomeBlock();
    void refreshBlock();
    // The chosen blocks in their new order, none when the sheet closed without confirming.
    QCoro::Task<std::optional<QList<BlockData>>> showTopBlockDialog();
    // The adjust box's tap: the sheet, then the save and reload.
    QCoro::Task<void> adjustBlocks();
    void _listenTabScroll();

private:
    void buildDashboard();
    void refreshTabs();
    QWidget *buildHead();

    QPointer<HomeTabController> m_tabs;
    HomeTabBlock *m_tabBlock = nullptr;
    HomeHeadProvider *m_head = nullptr;
    int m_tabIndex = 0;
    QList<BlockData> m_blocks;
    QList<BlockItem> m_items;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_dashboard = nullptr;
    QWidget *m_adjust = nullptr;
    QWidget *m_loading = nullptr;
    QStackedWidget *m_inner = nullptr;
    AnimateCardBackColor *m_backdrop = nullptr;
    QList<ExIconButton *> m_tabButtons;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
