#pragma once
// The firm's combos (kits of member goods): 50 a page, export, print, "新增", and each row's
// editor and delete.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

class FormGrid;
class FormGridController;
class LatticeColumn;
class LatticeRow;
using LatticeRowPtr = std::shared_ptr<LatticeRow>;
using LatticeColumnPtr = std::shared_ptr<LatticeColumn>;

class ComboGoodsListForm : public QWidget {
    Q_OBJECT
public:
    explicit ComboGoodsListForm(QWidget *parent = nullptr);
    ~ComboGoodsListForm() override;

    FormGridController *controller() const { return m_gridCtrl; }
    static std::vector<LatticeColumnPtr> columns();

    void reload();
    QCoro::Task<void> addCombo();
    QCoro::Task<void> modifyRow(LatticeRowPtr row);
    QCoro::Task<void> deleteRow(LatticeRowPtr row);

private:
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
