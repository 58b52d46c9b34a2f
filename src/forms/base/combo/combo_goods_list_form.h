#pragma once
// The firm's combos (kits of member goods): 50 a page, export, print, "新增", and each row's
// editor and delete.
#include "forms/base/base_list_form.h"

#include <QCoroTask>
#include <QVariant>
#include <QWidget>
#include <vector>

class ComboGoodsListForm : public BaseListForm {
    Q_OBJECT
public:
    explicit ComboGoodsListForm(QWidget *parent = nullptr);
    ~ComboGoodsListForm() override;

    static std::vector<LatticeColumnPtr> columns();

    QCoro::Task<void> addCombo();
    QCoro::Task<void> modifyRow(LatticeRowPtr row) override;
    QCoro::Task<void> deleteRow(LatticeRowPtr row) override;

};
