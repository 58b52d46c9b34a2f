#pragma once
// The shipping and invoice panels of a bill's foot: the customer's delivery address, the
// tracking number with its tracking button, the delivery company and the invoice state. Each
// holds the bill and draws itself again after its own edits; buttons take the focus and open on
// Enter or Space.
#include "entity/base/customer_side_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class BM;
class ExIconButton;
class QHBoxLayout;

// The customer's address sheet (the desktop panel and the bill page's delivery block): the
// chosen addresses, none when closed without a result. onAdd / onEdit open the address page
// from inside the sheet.
using CustomerAddressSheet = std::function<QCoro::Task<std::optional<QList<CustomerAddressData>>>(
    BM *bill, std::function<QCoro::Task<QList<CustomerAddressData>>()> onAdd,
    std::function<QCoro::Task<CustomerAddressData>(const CustomerAddressData &)> onEdit)>;
// A line of the sheet: contact and telephone over the address widget `where`, "缺省" beside.
QWidget *customerAddressRow(const CustomerAddressData &a, bool checked, QWidget *where);
// The real sheet over the bill's addresses, its present one ticked; `row` draws a line.
QCoro::Task<std::optional<QList<CustomerAddressData>>>
showCustomerAddressSheet(BM *bill, std::function<QCoro::Task<QList<CustomerAddressData>>()> onAdd,
                         std::function<QCoro::Task<CustomerAddressData>(const CustomerAddressData &)> onEdit,
                         std::function<QWidget *(const CustomerAddressData &, bool)> row);

// A panel that rebuilds its content from the bill.
class BillShippingPanel : public QWidget {
    Q_OBJECT
public:
    explicit BillShippingPanel(BM *bill, QWidget *parent = nullptr);
    // The value button (or the add icon), null when the panel shows none.
    ExIconButton *valueButton() const { return m_value; }
    void redraw();

protected:
    virtual void fill(QHBoxLayout *row) = 0;
    // The label and one text of the bill as the value button (the add icon while empty) that
    // runs `run`; the panel hides instead where the text is neither shown nor editable. Whether
    // it shows.
    bool fillText(QHBoxLayout *row, const QString &label, const QString &value, std::function<void()> run);
    // Asks for one text of the bill while it may be edited before it ships and keeps it, cut at
    // maxLength (none: the input's own): true when kept.
    QCoro::Task<bool> editText(QString title, QString BM::*field, std::optional<int> maxLength = std::nullopt);
    QPointer<BM> m_bill;
    QPointer<ExIconButton> m_value;

private:
    QPointer<QWidget> m_content;

protected:
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

class CustomerAddressWidget : public BillShippingPanel {
    Q_OBJECT
public:
    explicit CustomerAddressWidget(BM *bill, QWidget *parent = nullptr);
    QCoro::Task<void> press();
    // The list sheet: the real one unless a test puts its own.
    using Sheet = CustomerAddressSheet;
    static Sheet sheet;

protected:
    void fill(QHBoxLayout *row) override;
};

class BillCourierWidget : public BillShippingPanel {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 20;
    explicit BillCourierWidget(BM *bill, QWidget *parent = nullptr);
    QCoro::Task<void> press();
    QCoro::Task<void> track();
    ExIconButton *trackButton() const { return m_track; }

protected:
    void fill(QHBoxLayout *row) override;

private:
    QPointer<ExIconButton> m_track;
};

class BillDeliveryWidget : public BillShippingPanel {
    Q_OBJECT
public:
    explicit BillDeliveryWidget(BM *bill, QWidget *parent = nullptr);
    QCoro::Task<void> press();

protected:
    void fill(QHBoxLayout *row) override;
};

class BillInvoiceWidget : public BillShippingPanel {
    Q_OBJECT
public:
    explicit BillInvoiceWidget(BM *bill, QWidget *parent = nullptr);
    QCoro::Task<void> press();

protected:
    void fill(QHBoxLayout *row) override;
};
