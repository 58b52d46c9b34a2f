#pragma once
// The colour-by-size matrix of a clothing-style goods line: a grid with one row per colour and
// a column per size (its stock beside each cell), the row tools "减", "手", "加", "复制", "粘贴",
// a unit price for what is saved and "【Alt+S】保存". The line changes only on save.
#include "forms/bill/info/bill_picker_frame.h"
#include "model/goods/color_size_matrix.h"

#include <memory>

class FormGrid;
class FormGridController;
class ItemEditor;
class LatticeRow;

class BillSelectColorSizeForm : public BillPickerFrame {
    Q_OBJECT
public:
    BillSelectColorSizeForm(CartGoods *goods, BM *bm, QWidget *parent = nullptr);
    ~BillSelectColorSizeForm() override;

    ColorSizeMatrix &matrix() { return *m_matrix; }
    FormGridController *gridController() const { return m_ctrl; }
    FormGrid *grid() const { return m_grid; }
    ItemEditor *priceEditor() const { return m_price; }
    // The matrix is there and no reload of the grid is on its way (a newer one queues behind it).
    bool loaded() const;
    // Its first cell has had the keyboard: keys typed now reach the matrix.
    bool focusTaken() const { return m_focusTaken; }
    // The dialog's height rule: min(window height / 1.2, (colours + 3) × 31 + 160).
    static double maxHeight(double windowHeight, int colours);
    // The opener's width rule: min(0.8 × window width, 80 × sizes + 500).
    static double dialogWidth(double windowWidth, int sizes);
    void saveData();

Q_SIGNALS:
    // The first cell has the keyboard (focusTaken).
    void ready();

protected:
    void savePressed() override { saveData(); }
    void warehouseChosen(qint64 whseId, const QString &whseName) override;
    void firstShown() override;

private:
    std::vector<std::shared_ptr<class LatticeColumn>> initTabColumns();
    void onCellSubmitted(LatticeRow &row, const QString &field, const QVariant &value);
    void onCellTap(LatticeRow &row, const QString &field);
    // Writes the matrix row back into the grid row.
    void syncRow(int matrixRow);
    int matrixRowOf(const LatticeRow &row) const;
    // Once it is due and the rows are in: the first size cell takes the keyboard.
    void takeFirstCell();

    std::shared_ptr<ColorSizeMatrix> m_matrix;
    FormGridController *m_ctrl = nullptr;
    FormGrid *m_grid = nullptr;
    ItemEditor *m_price = nullptr;
    bool m_focusDue = false;
    bool m_focusTaken = false;
};

// Shows the matrix sized to its sizes and waits: true after saving, none otherwise.
QCoro::Task<std::optional<bool>> openBillSelectColorSize(CartGoods *goods, BM *bm);
