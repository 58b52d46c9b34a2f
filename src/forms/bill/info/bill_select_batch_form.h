#pragma once
// The batch picker of one SKU of a goods line: the batches a warehouse holds with their cost,
// stock and expiry; ↓ ↑ move, Enter (or a click) takes the current row, Esc closes.
#include "forms/bill/info/bill_picker_frame.h"

#include <QMetaType>
#include <memory>

class QLabel;
class QVBoxLayout;

Q_DECLARE_METATYPE(BillGoodsItem)

class BillSelectBatchForm : public BillPickerFrame {
    Q_OBJECT
public:
    BillSelectBatchForm(CartGoods *goods, GoodsSku *sku, BM *bm, std::optional<QString> format = std::nullopt,
                        QWidget *parent = nullptr);
    ~BillSelectBatchForm() override;

    BatchPickerModel &model() { return *m_model; }
    bool loaded() const { return m_loaded; }
    // The shown rows: one widget per batch (their labels are the cells).
    QList<QWidget *> rowWidgets() const { return m_rowWidgets; }
    QLabel *emptyLabel() const { return m_empty; }
    QStringList headerTexts() const;
    // Closes with the row (none: nothing chosen).
    void choose(int index);

protected:
    void savePressed() override;
    void warehouseChosen(qint64 whseId, const QString &whseName) override;
    void keyPressEvent(QKeyEvent *e) override;
    void firstShown() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QCoro::Task<void> initList();
    QCoro::Task<void> switchTo(qint64 whseId, QString whseName);
    void rebuildRows();
    void paintCurrent();

    std::shared_ptr<BatchPickerModel> m_model;
    QWidget *m_table = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QWidget *m_header = nullptr;
    QLabel *m_empty = nullptr;
    QList<QWidget *> m_rowWidgets;
    bool m_loaded = false;
};

// Shows the picker 700 wide and waits: the chosen row, or none.
QCoro::Task<std::optional<BillGoodsItem>> openBillSelectBatch(CartGoods *goods, GoodsSku *sku, BM *bm,
                                                              std::optional<QString> format = std::nullopt);
