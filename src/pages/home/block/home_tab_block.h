#pragma once
// The compact home header: a pager of six panels that slides with the inner pages' tab
// animation (today's sales first, a short word on each module area after), and the thin line
// painted behind the header's tab strip.
#include "entity/home/block_sale_entity.h"
#include "util/screen_work.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class HomeTabController;
class SuperRichText;
namespace dashboard {
class SaleBlockModel;
}

class HomeTabBlock : public QWidget {
    Q_OBJECT
public:
    explicit HomeTabBlock(HomeTabController *tabController, QWidget *parent = nullptr);
    ~HomeTabBlock() override;

    // Awaits today's sales; an answer replaces the figures, none keeps them.
    void loadData();
    // Jumps the pager to the tab animation's position × the page width.
    void _listenTabScroll();
    double pageWidth() const { return m_pageWidth; }
    double offset() const { return m_offset; }
    const BlockSaleData &saleData() const;
    QWidget *panel(int index) const { return m_panels.value(index); }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void rebuild();
    void place();
    QPointer<HomeTabController> m_tabs;
    std::shared_ptr<dashboard::SaleBlockModel> m_model;
    QWidget *m_strip = nullptr;
    QList<QWidget *> m_panels;
    SuperRichText *m_sale = nullptr;
    SuperRichText *m_receipts = nullptr;
    double m_pageWidth = 0;
    double m_offset = 0;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

// Paints one straight line at half its height between its paddings.
class HorizontalDrawLine : public QWidget {
    Q_OBJECT
public:
    HorizontalDrawLine(QColor color, double left = 0, double right = 0, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QColor m_color;
    double m_left;
    double m_right;
};
