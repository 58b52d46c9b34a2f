#pragma once
// The goods bill on the bill page: one scrolling column of sections (head card, goods line
// cards with their detail grids, the payment and write-off section, the named slots of the
// sections that come later) above the action bar, with a back-to-top button on long bills.
// Every decision comes from model/bill_info_body.h; these widgets draw and ask.
#include "model/bill_info_body.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

class BM;
class BillBodyProvider;
class BillFooterProvider;
class BillHeadProvider;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// One goods line: goods, stock line, figures, detail grid and comment.
class BillGoodsCard : public QFrame {
    Q_OBJECT
public:
    BillGoodsCard(CartGoods *goods, BillBodyProvider *provider, int index, bool expand, BM *bill,
                  QWidget *parent = nullptr);
    // The SKU and batch table under the card; its titles sort the SKUs.
    QWidget *buildDetailGrid();

private:
    void notify();
    QCoro::Task<void> editQty();
    CartGoods *m_goods;
    BillBodyProvider *m_provider;
    int m_index;
    bool m_expand;
    BM *m_bill;
    QWidget *m_grid = nullptr;
};

// The bill's payment lines, its deposit and debts (goods bills) or reduction and write-offs.
class BillCashList : public QFrame {
    Q_OBJECT
public:
    BillCashList(BM *bill, bool editable = true, QWidget *parent = nullptr);
    void rebuild();
    BillCashRules::WriteOffState writeOff;

private:
    QCoro::Task<void> editMoney(int index);
    BM *m_bill;
    bool m_editable;
    QVBoxLayout *m_lay;
};

// Head field of the bill date ("交货日期" on orders); read-only once posted.
class BillHeadDate : public QWidget {
    Q_OBJECT
public:
    explicit BillHeadDate(BM *bill, QWidget *parent = nullptr);
};

// A warehouse of the head (the second one with `second`).
class BillHeadWarehouse : public QWidget {
    Q_OBJECT
public:
    BillHeadWarehouse(bool second, BM *bill, QWidget *parent = nullptr);
};

class BillNormalInfo : public QWidget {
    Q_OBJECT
public:
    BillNormalInfo(BillHeadProvider *head, BillBodyProvider *body, BillFooterProvider *footer, BM *bill,
                   QWidget *parent = nullptr);
    void rebuild();
    bool linesShown = true;
    bool backToTop() const { return m_backToTop; }
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    void listenScroll(int offset);
    QWidget *slot(const QString &name, const QString &text = {});
    BillHeadProvider *m_head;
    BillBodyProvider *m_body;
    BillFooterProvider *m_footer;
    BM *m_bill;
    QScrollArea *m_scroll;
    QVBoxLayout *m_column = nullptr;
    QPushButton *m_top;
    bool m_backToTop = false;
};
