#pragma once
// The frame the batch, SKU and colour/size pickers share: a head that drags the window (a
// right click on it closes without a result) with the goods photo and the stock bar, a close
// button at the top right, the picker's body and a foot with "【Alt+S】保存".
#include "model/bill/bill_picker_items.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class BillGoodsStockBar;
class ExIconButton;
class QHBoxLayout;
class QKeyEvent;
class QVBoxLayout;

class BillPickerFrame : public QWidget {
    Q_OBJECT
public:
    // The stock bar starts on the warehouse given.
    BillPickerFrame(CartGoods *goods, GoodsSku *sku, std::optional<qint64> whseId, QWidget *parent = nullptr);

    BillGoodsStockBar *stockBar() const { return m_stockBar; }
    ExIconButton *saveButton() const { return m_save; }
    ExIconButton *closeButton() const { return m_close; }
    QWidget *head() const { return m_head; }
    // Closes the window around the picker (none: without a result).
    void finish(const QVariant &value = {});

protected:
    // The picker's body between the head and the foot; the foot's own items before the button.
    void setBody(QWidget *body);
    QHBoxLayout *footLayout() const { return m_foot; }
    void setSaveVisible(bool visible);
    // "【Alt+S】保存" and Alt+S.
    virtual void savePressed() = 0;
    // The stock bar switched to another warehouse.
    virtual void warehouseChosen(qint64 whseId, const QString &whseName) = 0;
    // Shown the first time, the picker takes the keyboard, then starts (its load).
    virtual void firstShown() = 0;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    bool m_shown = false;
    QVBoxLayout *m_lay = nullptr;
    QWidget *m_head = nullptr;
    BillGoodsStockBar *m_stockBar = nullptr;
    ExIconButton *m_close = nullptr;
    ExIconButton *m_save = nullptr;
    QHBoxLayout *m_foot = nullptr;

protected:
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// True for Alt+S.
bool isPickerSaveKey(const QKeyEvent *e);
