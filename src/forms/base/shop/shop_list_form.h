#pragma once
// The desktop list of the firm's shops ("机构"): add, rename and delete change the loaded rows
// in place; only the first load and scrolling ask the service.
#include "entity/base/whse_entity.h"
#include "forms/base/base_list_form.h"
#include "model/save_answer.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>
#include <optional>

class ShopListForm : public BaseListForm {
    Q_OBJECT
public:
    explicit ShopListForm(QWidget *parent = nullptr);

    // The commands of the add button and the row columns.
    QCoro::Task<void> addShop();
    QCoro::Task<void> modifyRow(LatticeRowPtr row) override;
    QCoro::Task<void> deleteRow(LatticeRowPtr row) override;

private:
    // Asks the name and saves it: the saved shop, none when cancelled or refused.
    QCoro::Task<SaveAnswer<ShopListData>> postShopInfo(ShopListData record);

};
