#pragma once
// The compact home's module pages: each draws the modules of one business area as a flow
// chart, columns of module tiles joined by arrows, on a card over a coloured band.
#include "entity/report/cash_total_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QScrollArea>
#include <optional>

class ModulePageView : public QScrollArea {
    Q_OBJECT
public:
    // The module ids of the page's tiles, in the page's order.
    QList<qint64> tileIds() const;
    QWidget *card() const { return m_card; }

protected:
    // Five parts (column, arrow, column, arrow, column) sharing the card's width by `stretch`.
    ModulePageView(const QString &name, const QList<QWidget *> &parts, const QList<int> &stretch, int bottomPadding,
                   QWidget *parent);

private:
    QWidget *m_card = nullptr;
};

class GoodsPageView : public ModulePageView {
public:
    explicit GoodsPageView(QWidget *parent = nullptr);
};

class PurchasePageView : public ModulePageView {
public:
    explicit PurchasePageView(QWidget *parent = nullptr);
};

class StockPageView : public ModulePageView {
public:
    explicit StockPageView(QWidget *parent = nullptr);
};

class SalePageView : public ModulePageView {
public:
    explicit SalePageView(QWidget *parent = nullptr);
};

// The compact home's finance page: today's receipts, payments and balance, each opening the
// cash report; an empty card without the right to it.
class FinancePageView : public QScrollArea {
    Q_OBJECT
public:
    explicit FinancePageView(QWidget *parent = nullptr);
    QWidget *card() const { return m_card; }

private:
    QCoro::Task<void> loadData();
    void rebuild();
    QWidget *m_card = nullptr;
    bool m_power = false;
    std::optional<CashTotalData> m_totals;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
