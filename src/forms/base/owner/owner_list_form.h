#pragma once
// The desktop staff list: one row per staff member with sign-in and the twelve rights at a
// glance; add and edit open the staff record editor and reload from page 1 after a save.
#include "entity/base/owner_entity.h"
#include "forms/base/base_list_form.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>

class OwnerListForm : public BaseListForm {
    Q_OBJECT
public:
    explicit OwnerListForm(QWidget *parent = nullptr);

    QCoro::Task<void> addOwner();
    QCoro::Task<void> modifyRow(LatticeRowPtr row) override;
    QCoro::Task<void> deleteRow(LatticeRowPtr row) override;

};
