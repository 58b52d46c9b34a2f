#pragma once
// The opening stock of the goods edit page: one quantity field while there is one place to
// put stock, else the total with the stock grid on demand. It follows every change of the
// unit, specs, colours and sizes (the event "updateInitStockWidget").
#include "model/stock/init_goods_stock_rules.h"

#include <QSet>
#include <QWidget>

class GoodsInfoModel;
class GridEditor;
class GridEditorController;
class QLabel;
class QLineEdit;
class QVBoxLayout;

class InitGoodsStockWidget : public QWidget {
    Q_OBJECT
public:
    // Both stay the page's.
    InitGoodsStockWidget(GoodsInfoModel *model, GridEditorController *controller, QWidget *parent = nullptr);
    ~InitGoodsStockWidget() override;

    void rebuild();
    void setOpen(bool open);
    bool isOpen() const { return m_open; }
    QLineEdit *singleField() const { return m_single; }
    QLabel *totalLabel() const { return m_total; }
    GridEditor *grid() const { return m_grid; }
    QWidget *toggleButton() const { return m_toggle; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cellChanged(const QString &columnKey, const QString &rowKey, const QString &text);
    void showTotal();

    GoodsInfoModel *m_model;
    GridEditorController *m_controller;
    QVBoxLayout *m_layout;
    bool m_open = false;
    QString m_singleText;
    QLineEdit *m_single = nullptr;
    QLabel *m_total = nullptr;
    GridEditor *m_grid = nullptr;
    QWidget *m_toggle = nullptr;
    InitGoodsStock::StockTotal m_count;
    QSet<QString> m_left; // rows the grid may write again as its editor leaves them
};
