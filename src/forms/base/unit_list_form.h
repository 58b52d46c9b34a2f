#pragma once
// The units module's list form: a paged grid of the firm's units with search, export, add,
// edit and delete, one by one or the checked rows at once.
#include "entity/base/unit_entity.h"
#include "forms/base/base_list_form.h"
#include "model/goods/unit_list_selection.h"

#include <QCoroTask>
#include <QHash>
#include <QWidget>
#include <memory>
#include <optional>

class UnitListForm : public BaseListForm {
    Q_OBJECT
public:
    explicit UnitListForm(QWidget *parent = nullptr);

    const UnitListSelection &selection() const { return m_selection; }

    // The row commands of the grid and its menu.
    QCoro::Task<void> addUnit();
    QCoro::Task<void> modifyRow(LatticeRowPtr row) override;
    QCoro::Task<void> deleteRow(LatticeRowPtr row) override;
    QCoro::Task<void> deleteChecked();
    void clearChecks();

    // The unit type as its cell shows it; other values show empty.
    static QString unitTypeText(const QVariant &value);

private:
    QCoro::Task<QList<Json>> loadPage(int page, int pageSize, std::optional<QString> sortField, std::optional<bool> asc);
    QList<QWidget *> menuEntries();
    // The unit behind a row, as the service last sent or stored it.
    std::optional<UnitData> unitOfRow(const LatticeRowPtr &row) const;

    UnitListSelection m_selection;
    LoadedRecords<UnitData> m_units; // and the edits since
};
