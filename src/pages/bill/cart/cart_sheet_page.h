#pragma once
// The sheet that edits one goods line of a bill: its head, the cart page that fits the
// goods (normal, colour and size, batch out, batch in), the line kind, the comment, the
// line's warehouses and a bottom bar with quantity, price, discount and amount. The pages
// draw the states of model/cart_sheet_model.h and redraw whenever the line changes.
#include "entity/bill/bill_type.h"
#include "model/bill/cart_sheet_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>

class BM;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The chips that pick the SKU dimensions the page's rows do not list.
class CartSelectSkuHead : public QWidget {
    Q_OBJECT
public:
    CartSelectSkuHead(CartGoods *line, GoodsItemType rowKind, BM *bill, QWidget *parent = nullptr);
    CartSkuHeadState state;
    void rebuild();
Q_SIGNALS:
    void chosen(CartSkuHeadState::IdMapPtr ids, CartSkuHeadState::NameMapPtr names);

private:
    QVBoxLayout *m_lay;
};

// A cart page: rebuilt from its state on every change of the line.
class CartPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void rebuild() = 0;

protected:
    void clearBody();
    QVBoxLayout *body();

private:
    QVBoxLayout *m_body = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

class CartNormal : public CartPage {
    Q_OBJECT
public:
    CartNormal(bool expand, CartGoods *line, BM *bill, QWidget *parent = nullptr);
    CartNormalState state;
    CartSelectSkuHead *head;
    void rebuild() override;

private:
    QCoro::Task<void> openSn(int row);
    QCoro::Task<void> editPrice(int row);
    QWidget *m_rows;
};

class QtyEditor;

class SizeListWidget : public QWidget {
    Q_OBJECT
public:
    SizeListWidget(CartDressState *state, int color, QWidget *parent = nullptr);
    // The colour's figures shown again; false when its rows changed and it must be built anew.
    bool refresh();

private:
    struct SizeRow {
        QLabel *name;
        QtyEditor *qty;
        bool showZero;
    };
    CartDressState *m_state;
    int m_color;
    bool m_opened;
    QLabel *m_head = nullptr;
    QtyEditor *m_colorQty = nullptr;
    QList<SizeRow> m_sizes;
};

class CartDress : public CartPage {
    Q_OBJECT
public:
    CartDress(CartGoods *line, BM *bill, QWidget *parent = nullptr);
    CartDressState state;
    void rebuild() override;

private:
    // A "+" changes figures, not rows: the widgets built last show them again in place, where
    // building every colour's rows anew on each press grew with the sizes shown.
    bool refreshInPlace();
    QList<QPointer<SizeListWidget>> m_colors;
    QList<QPointer<QPushButton>> m_specChips;
};

class CartBatchOut : public CartPage {
    Q_OBJECT
public:
    CartBatchOut(CartGoods *line, BM *bill, QWidget *parent = nullptr);
    CartBatchOutState state;
    CartSelectSkuHead *head;
    void rebuild() override;

private:
    // The batch price: one price for the SKU, typed.
    QCoro::Task<void> editPrice();
};

class CartBatchIn : public CartPage {
    Q_OBJECT
public:
    CartBatchIn(CartGoods *line, BM *bill, QWidget *parent = nullptr);
    CartBatchInState state;
    CartSelectSkuHead *head;
    void rebuild() override;
    QCoro::Task<void> openGoodsBatchInput(GoodsBatch *batch);
    // One price for every batch of the SKU, typed.
    QCoro::Task<void> editPrice();
    // After "确认删除当前批次吗？".
    QCoro::Task<void> deleteBatch(qint64 batchId);
};

// The batch form: code, production date and quantity of one batch.
class CartBatchInput : public QWidget {
    Q_OBJECT
public:
    CartBatchInput(CartGoods *line, GoodsBatch *batch, SkuIdMap idMap, SkuNameMap nameMap, QWidget *parent = nullptr);
    CartBatchInputState state;

private:
    void refreshNote();
    QLabel *m_note;
};

class CartSheetPage : public QWidget {
    Q_OBJECT
public:
    CartSheetPage(bool expand, CartGoods *line, BM *bill, QWidget *parent = nullptr);

    // The page for the middle area, made once per sheet.
    CartPage *goCartGoodsPage(BillType billType);
    CartPage *cartPage() const { return m_page; }

private:
    void refresh();
    QCoro::Task<void> editDiscount();
    QCoro::Task<void> editComment();
    QCoro::Task<void> chooseWarehouse(bool second);

    bool m_expand;
    QPointer<CartGoods> m_line;
    BM *m_bill;
    CartPage *m_page = nullptr;
    QLabel *m_stock;
    QFrame *m_divider;
    QWidget *m_kinds;
    QPushButton *m_comment;
    QList<QPushButton *> m_whse;
    QLabel *m_qty, *m_price, *m_discount, *m_amount;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
