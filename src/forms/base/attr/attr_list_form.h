#pragma once
// The list of the firm's attribute types with their details: add, edit, delete (forced on a
// second question when goods carry the type's details).
#include "entity/base/attr_type_entity.h"
#include "forms/base/base_list_form.h"

#include <QCoroTask>
#include <QHash>
#include <QWidget>
#include <memory>

class AttrListForm : public BaseListForm {
    Q_OBJECT
public:
    explicit AttrListForm(QWidget *parent = nullptr);

    QCoro::Task<void> addType();
    QCoro::Task<void> modifyRow(LatticeRowPtr row) override;
    QCoro::Task<void> deleteRow(LatticeRowPtr row) override;

private:
    QCoro::Task<QList<nlohmann::ordered_json>> loadPage(int page, int pageSize);
    std::optional<AttrTypeData> typeOfRow(const LatticeRowPtr &row) const;

    LoadedRecords<AttrTypeData> m_types;
};
