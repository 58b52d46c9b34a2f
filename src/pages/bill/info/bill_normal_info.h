#pragma once
// The goods bill on the bill page: one scrolling column of sections (head card, goods line
// cards with their detail grids, the payment and write-off section, the named slots of the
// sections that come later) above the action bar, with a back-to-top button on long bills.
// Every decision comes from model/bill_info_body.h; these widgets draw and ask.
#include "model/bill/bill_info_body.h"
#include "pages/bill/info/bill_head_widgets.h"
#include "util/screen_work.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>

class BM;
class BillActionBar;
class BillBodyProvider;
class BillFooterProvider;
class BillHeadProvider;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// One goods line: goods, stock line, figures, detail grid and comment. While the bill is a
// draft the card edits the line: the head opens the SKU chooser (long press: the line menu),
// the figures open input dialogs, a swipe to the left offers "删除".
class BillGoodsCard : public QFrame {
    Q_OBJECT
public:
    BillGoodsCard(CartGoods *goods, BillBodyProvider *provider, int index, bool expand, BM *bill,
                  QWidget *parent = nullptr);
    // The SKU and batch table under the card; its titles sort the SKUs.
    QWidget *buildDetailGrid();
    QWidget *grid() const { return m_grid; }
    bool editable() const;

    // The actions, as the controls call them.
    QCoro::Task<void> tapHead();
    QCoro::Task<void> lineMenu();
    void deleteLine();
    QCoro::Task<void> editQty();
    QCoro::Task<void> editPrice();
    QCoro::Task<void> editAmount();
    void openStock();
    QCoro::Task<void> openOrder();    // the badge of an order-goods line
    QCoro::Task<void> openExecBill(); // the delivered line of a posted bill
    void revealDelete(bool on);
    QPushButton *swipeDelete() const { return m_delete; }
    CartGoods *line() const { return m_goods; }
    int index() const { return m_index; }
    bool expanded() const { return m_expand; }
    // An edit of this line's figures; unset, the body notifier rebuilds the whole body.
    std::function<void(BillGoodsCard *)> onLineEdited;

    // Grid editors.
    QCoro::Task<void> gridInputQty(GoodsSku *sku, GoodsBatch *batch, bool dua);
    QCoro::Task<void> gridInputPrice(GoodsSku *sku);
    QCoro::Task<void> gridInputTotal(GoodsSku *sku);
    QCoro::Task<bool> gridInputBatchCode(GoodsSku *sku, GoodsBatch *batch);
    QCoro::Task<bool> gridInputProdDate(GoodsSku *sku, GoodsBatch *batch);
    QCoro::Task<void> gridInputSn(GoodsSku *sku);
    QCoro::Task<void> gridDeleteRow(BillDetailGrid::Row row);
    void sortBy(const QString &key);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void notify();
    void rebuildGrid();
    CartGoods *m_goods;
    BillBodyProvider *m_provider;
    int m_index;
    bool m_expand;
    BM *m_bill;
    QWidget *m_grid = nullptr;
    QPushButton *m_delete = nullptr;
    int m_pressX = -1;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

// The bill's payment lines, its deposit and debts (goods bills) or reduction and write-offs.
class BillCashList : public QFrame {
    Q_OBJECT
public:
    BillCashList(BM *bill, bool editable = true, QWidget *parent = nullptr);
    ~BillCashList() override;
    void rebuild();
    void setEditable(bool on) { m_editable = on; }
    BillCashRules::WriteOffState writeOff;

    QCoro::Task<void> editMoney(int index);
    void tick(int index);
    QCoro::Task<void> addAccount();
    QCoro::Task<void> editDeposit();
    QCoro::Task<void> editPreferential();
    QCoro::Task<void> pickPeriod(std::optional<QDateTime> start, std::optional<QDateTime> end);
    QCoro::Task<void> editWriteMoney(int index);
    void tickWriteOff(int index);
    void openWrittenBy();
    void openOpenBill(int index);

private:
    void calcWriteTotal();
    QWidget *writeOffCard();
    BM *m_bill;
    bool m_editable;
    QVBoxLayout *m_lay;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

// The bill pages' column built again: the new content in place of the old at the same scroll
// offset; the controls kept across rebuilds that the new content did not take are deleted.
void swapBillColumn(QScrollArea *scroll, QWidget *content, int offset, std::initializer_list<QWidget *> kept);

class BillNormalInfo : public QWidget {
    Q_OBJECT
public:
    BillNormalInfo(BillHeadProvider *head, BillBodyProvider *body, BillFooterProvider *footer, BM *bill,
                   QWidget *parent = nullptr);
    void rebuild();
    // The column built again a turn later, once for all the changes told before it.
    void rebuildSoon();
    bool linesShown = true;
    bool backToTop() const { return m_backToTop; }
    QScrollArea *scrollArea() const { return m_scroll; }
    BillHeadCustomer *customer() const { return m_customer; }
    BillCashList *cashList() const { return m_cash; }
    BillActionBar *actionBar() const { return m_actions; }
    // Called after the bill was deleted, and with the save result after a save, send or roll back.
    std::function<void()> onDeleted;
    std::function<void(const EffectBillData &)> onSaved;

    // The header of one side's goods lines: label, summary, find and collapse from 11 distinct
    // goods, and on a draft the scan, input and pick buttons.
    QWidget *goSelectGoods(const QString &label, bool expand);
    QCoro::Task<void> findGoods();
    void toggleLines();
    QCoro::Task<void> scanGoods(bool expand);
    QCoro::Task<void> inputGoods(bool expand);
    QCoro::Task<void> selectGoods(bool expand);
    // After an edit of one line's figures: that card and the blocks with totals are drawn
    // again; the whole body only when the edit changed which sections or lines there are.
    void lineEdited(BillGoodsCard *card);

private:
    BillGoodsCard *goodsCard(CartGoods *line, int index, bool expand, QWidget *parent);
    void goodsPicked();
    void listenScroll(int offset);
    QWidget *slot(const QString &name, const QString &text = {});
    BillHeadProvider *m_head;
    BillBodyProvider *m_body;
    BillFooterProvider *m_footer;
    BM *m_bill;
    QScrollArea *m_scroll;
    QVBoxLayout *m_column = nullptr;
    QPushButton *m_top;
    QPointer<BillHeadCustomer> m_customer; // kept across rebuilds: its text and candidates live on
    QPointer<BillCashList> m_cash;
    QList<QPointer<BillGoodsCard>> m_mainCards; // by index, for the find
    // What the last rebuild showed, so that a line edit redraws only its card and the totals.
    QList<BillInfoBody::Section> m_sections;
    QList<CartGoods *> m_lines;
    QList<std::pair<QPointer<QWidget>, bool>> m_goodsHeads; // with their finished-side flag
    QPointer<QWidget> m_money;
    BillActionBar *m_actions = nullptr;
    bool m_backToTop = false;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
