#pragma once
// The record pages the bill forms open from their heads and delivery block, each awaited for
// what it closes with: the partner pages add a partner from a typed name or phone, the address
// page adds a delivery address while a bill is entered.
#include "entity/base/customer_entity.h"
#include "entity/base/customer_side_entity.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/customer/info_address_page.h"
#include "pages/base/supplier/supplier_info_page.h"

#include <QCoroTask>
#include <optional>

namespace BillPages {
// The bill's address picker opens the address page this high.
inline constexpr double kAddressPageHeight = 420;

// The saved customer, none when left.
QCoro::Task<std::optional<CustomerData>> openCustomerInfo(CustomerPageArgs args);
// The saved supplier, none when left.
QCoro::Task<std::optional<SupplierData>> openSupplierInfo(SupplierPageArgs args);
// A new address of the customer (default when the picker asks for it): what the page stored,
// none when left. Without a customer id nothing is sent and the address comes back unsaved.
QCoro::Task<std::optional<InfoAddressResult>> openAddress(std::optional<qint64> customerId, bool asDefault);
} // namespace BillPages
