#pragma once
// The customer module's list form: the label tree beside a paged grid of customers with
// search, filter, print, import, export, add, edit, delete, batch edit and delete, merge and
// the commands that start a bill, a statement or the price tracking of one customer.
#include "forms/base/tp/tp_list_form_base.h"
#include "model/partner/cust_list_model.h"

#include <QColor>

class CustomerListForm : public TpListFormBase {
    Q_OBJECT
public:
    explicit CustomerListForm(QWidget *parent = nullptr);

    CustListModel *model() const { return m_model; }

    QCoro::Task<void> addPartner() override;
    QCoro::Task<void> modifyRow(LatticeRowPtr row) override;
    QCoro::Task<void> deleteRow(LatticeRowPtr row) override;
    QCoro::Task<void> batchEdit();
    QCoro::Task<void> batchDelete();
    QCoro::Task<void> merge(LatticeRowPtr row);
    void openFilter() override;

    static std::vector<LatticeColumnPtr> columns();
    // The "来源" icon of a customer's channel (a code point of the icon font and its colour).
    struct SourceIcon {
        int codePoint;
        QColor color;
    };
    static SourceIcon sourceIcon(const QVariant &source);

protected:
    QCoro::Task<QList<nlohmann::ordered_json>> loadRows(int page, int pageSize, std::optional<QString> field,
                                                        std::optional<bool> asc) override;
    QList<std::pair<QString, std::function<void(LatticeRowPtr)>>> rowCommands() override;

private:
    QCoro::Task<void> runFilter();
    CustListModel *m_model;
};
