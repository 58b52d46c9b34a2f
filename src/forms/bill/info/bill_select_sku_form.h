#pragma once
// The SKU picker of a goods line: colour, size and spec one step at a time, each choice with
// its stock in the warehouse of the stock bar; the last step of a full choice sets quantities.
// Keys: ↓ ↑ move, → ← add or take one, Enter confirms, Esc steps back, Alt+S saves.
#include "forms/bill/info/bill_picker_frame.h"
#include "model/goods/sku_picker_model.h"

#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;

class BillSelectSkuForm : public BillPickerFrame {
    Q_OBJECT
public:
    BillSelectSkuForm(CartGoods *goods, BM *bm, nlohmann::ordered_json row = nlohmann::ordered_json::object(),
                      std::optional<int> selectType = std::nullopt,
                      std::function<void(const FormGoodsItem &)> onSelected = {}, QWidget *parent = nullptr);
    ~BillSelectSkuForm() override;

    SkuPickerModel &model() { return *m_model; }
    bool loaded() const { return m_model->loaded(); }
    QLabel *titleLabel() const { return m_title; }
    QStringList headerTexts() const;
    // The texts of a shown row: name, stock, order stock, price and (with quantities) quantity.
    QStringList rowTexts(int index) const;
    int shownRows() const { return int(m_rowWidgets.size()); }
    QWidget *skipButton() const { return m_skip; }
    QWidget *backButton() const { return m_back; }
    QScrollArea *rowArea() const { return m_scroll; }

Q_SIGNALS:
    // The rows are in (after the first load and after a warehouse switch): keys now take effect.
    void ready();

protected:
    void savePressed() override;
    void warehouseChosen(qint64 whseId, const QString &whseName) override;
    void keyPressEvent(QKeyEvent *e) override;
    void firstShown() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QCoro::Task<void> load();
    QCoro::Task<void> switchTo(qint64 whseId, QString whseName);
    QCoro::Task<void> typeQty(int index);
    void apply(SkuPickerModel::Step step);
    void rebuild();
    void paintSelected();
    void refreshRow(int index);
    double windowHeight() const;

    std::shared_ptr<SkuPickerModel> m_model;
    QWidget *m_back = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QLabel *m_help = nullptr;
    QWidget *m_skip = nullptr;
    QList<QWidget *> m_rowWidgets;
};

// Shows the picker 800 wide and waits: true confirmed, false stepped back from the first
// step, none closed.
QCoro::Task<std::optional<bool>> openBillSelectSku(CartGoods *goods, BM *bm,
                                                   nlohmann::ordered_json row = nlohmann::ordered_json::object(),
                                                   std::optional<int> selectType = std::nullopt,
                                                   std::function<void(const FormGoodsItem &)> onSelected = {});
