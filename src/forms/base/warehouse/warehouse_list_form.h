#pragma once
// The desktop list of warehouses: a search over name and telephone, add (the new warehouse
// goes on top), edit in place and delete, which the default bill warehouse refuses.
#include "entity/base/whse_entity.h"
#include "forms/base/base_list_form.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>

class WarehouseListForm : public BaseListForm {
    Q_OBJECT
public:
    explicit WarehouseListForm(QWidget *parent = nullptr);

    QCoro::Task<void> addWarehouse();
    QCoro::Task<void> modifyRow(LatticeRowPtr row) override;
    QCoro::Task<void> deleteRow(LatticeRowPtr row) override;
};
