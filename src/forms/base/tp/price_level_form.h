#pragma once
// The price level module's form: a grid of the firm's price levels with add, edit and delete.
// Every change goes through the price level service, so the session's levels follow at once.
#include "entity/base/price_level_entity.h"
#include "forms/base/base_list_form.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class PriceLevelForm : public BaseListForm {
    Q_OBJECT
public:
    explicit PriceLevelForm(QWidget *parent = nullptr);

    QCoro::Task<void> addLevel();
    QCoro::Task<void> modifyRow(LatticeRowPtr row) override;
    QCoro::Task<void> deleteRow(LatticeRowPtr row) override;

    std::optional<PriceLevelData> levelOfRow(const LatticeRowPtr &row) const;

private:
    QCoro::Task<QList<nlohmann::ordered_json>> loadPage(int page);
};
