#include "pages/report/finance/finance_page_bills.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "util/env.h"
#include "widgets/dialog/dialog_function.h"

#include <QPointer>
#include <QTimer>

namespace financepages {

void closePage(QWidget *page) {
    if (page && (RouteTag::of(page) || WindowProvider::of(page)))
        Routes::inst().back();
}

void openBill(QWidget *page, BillType typeId, qint64 billId, const nlohmann::ordered_json &bills, bool formOnDesktop) {
    if (formOnDesktop && ENV::isDesktop) {
        closePage(page);
        BillFormOptions options;
        options.billId = billId;
        options.nextBillList = bills;
        FormRoutes::goBillForm(typeId, options);
        return;
    }
    // The bill page dismisses the loading notice once the bill is loaded.
    showLoadingBill();
    nlohmann::ordered_json args{{"typeId", billTypeNumber(typeId)}, {"billId", billId}, {"nextBillList", bills}};
    QWidget *form = FormRouteList::buildForm(route::BillInfoPage, args);
    ToOptions options;
    options.arguments = nlohmann::ordered_json{{"typeId", billTypeNumber(typeId)}};
    Routes::inst().to(form, options);
}

} // namespace financepages
