#pragma once
// The delivery block of a purchase or sales bill: the customer's address (sales side), the
// courier number with its tracking and the logistics company. It edits the bill model only;
// the values are stored with the bill.
#include "entity/base/customer_side_entity.h"
#include "forms/bill/common/bill_shipping_widgets.h"
#include "pages/bill/section/section_parts.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class BM;
class BillBodyProvider;
class BillHeadProvider;

class NormalSend : public billsection::Block {
    Q_OBJECT
public:
    // The notifiers may be null; the block rebuilds on either.
    NormalSend(BM *bill, BillHeadProvider *head, BillBodyProvider *body, QWidget *parent = nullptr);

    // Types 1 to 6 whose configuration has "show_send".
    static bool shown(const BM &bill);
    void rebuild();

    // The rows' taps, as the controls call them.
    QCoro::Task<void> tapAddress();
    QCoro::Task<void> editCourier();
    QCoro::Task<void> track();
    QCoro::Task<void> scanCourier();
    QCoro::Task<void> editDelivery();

    // The address list sheet (tests put a script in place): the list it closed with, none when
    // left without one.
    using AddressSheet = CustomerAddressSheet;
    static AddressSheet addressSheet;

private:
    // Asks for one text of the bill under this title and keeps it, cut at the length the
    // service stores.
    QCoro::Task<void> editText(QString title, QString BM::*field);
};
