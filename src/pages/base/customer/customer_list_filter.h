#pragma once
// The customer filter panel: ranges of debt, sales, bills, days without trade and discount,
// status, price levels, labels, creation dates and birthdays. It writes the caller's record
// only when the user applies.
#include "model/partner/customer_list_filter_state.h"

#include "pages/base/list_filter_panel.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <memory>

class ExIconButton;
class QVBoxLayout;
class TextEditingController;

class CustomerListFilter : public ListFilterPanel {
    Q_OBJECT
public:
    CustomerListFilter(std::shared_ptr<CustomerListDrawerData> record, QString spKey,
                       CustomerListFilterState::GroupLoader loader = {}, QWidget *parent = nullptr);
    ~CustomerListFilter() override;

    CustomerListFilterState *state() const { return m_state; }
    // The ten range fields, in the panel's order (from, to of each row).
    const QList<TextEditingController *> &rangeFields() const { return m_fields; }

    void query();
    void remember();
    void reset();

private:
    void rebuild();
    void pullFields();
    void finish(bool applied);
    CustomerListFilterState *m_state;
    QList<TextEditingController *> m_fields;
};

// Opens the panel in a dialog 400 wide; true when conditions were applied.
QCoro::Task<bool> showCustomerListFilter(std::shared_ptr<CustomerListDrawerData> record, QString spKey);
