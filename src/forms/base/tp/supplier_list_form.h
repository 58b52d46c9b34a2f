#pragma once
// The supplier module's list form: as the customer list, without the filter and the merge,
// with the firm's default supplier kept from the row delete.
#include "forms/base/tp/tp_list_form_base.h"
#include "model/partner/supplier_list_model.h"

class SupplierListForm : public TpListFormBase {
    Q_OBJECT
public:
    explicit SupplierListForm(QWidget *parent = nullptr);

    SupplierListModel *model() const { return m_model; }

    QCoro::Task<void> addPartner() override;
    QCoro::Task<void> modifyRow(LatticeRowPtr row) override;
    QCoro::Task<void> deleteRow(LatticeRowPtr row) override;
    QCoro::Task<void> batchEdit();
    QCoro::Task<void> batchDelete();

    static std::vector<LatticeColumnPtr> columns();

protected:
    QCoro::Task<QList<nlohmann::ordered_json>> loadRows(int page, int pageSize, std::optional<QString> field,
                                                        std::optional<bool> asc) override;
    QList<std::pair<QString, std::function<void(LatticeRowPtr)>>> rowCommands() override;

private:
    SupplierListModel *m_model;
};
