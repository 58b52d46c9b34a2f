#include "forms/bill/bill_pages.h"

#include "forms/form_routes.h"

QCoro::Task<std::optional<CustomerData>> BillPages::openCustomerInfo(CustomerPageArgs args) {
    const QVariant result = co_await Routes::inst().to(new CustomerInfoPage(std::move(args)));
    if (!result.canConvert<CustomerData>())
        co_return std::nullopt;
    co_return result.value<CustomerData>();
}

QCoro::Task<std::optional<SupplierData>> BillPages::openSupplierInfo(SupplierPageArgs args) {
    const QVariant result = co_await Routes::inst().to(new SupplierInfoPage(std::move(args)));
    if (!result.canConvert<SupplierData>())
        co_return std::nullopt;
    co_return result.value<SupplierData>();
}

QCoro::Task<std::optional<InfoAddressResult>> BillPages::openAddress(std::optional<qint64> customerId, bool asDefault) {
    CustomerAddressData fresh;
    fresh.tpId = customerId;
    if (asDefault)
        fresh.defAddress = true;
    ToOptions o;
    o.height = kAddressPageHeight;
    const QVariant result = co_await Routes::inst().to(new InfoAddressPage(fresh, customerId), o);
    if (!result.canConvert<InfoAddressResult>())
        co_return std::nullopt;
    co_return result.value<InfoAddressResult>();
}
