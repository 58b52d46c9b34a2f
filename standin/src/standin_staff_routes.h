#pragma once
// Shops ("base/shop/list", 45 of them so clients must page), warehouses
// ("base/warehouse/list": POST creates or updates by "id", DELETE takes "id_list") and the
// attribute values ("base/attr/package"), checked as the service checks them. Stores: "shop",
// "warehouse", "attr_value".
namespace standin {

class Server;

// Installs the routes once and seeds the stores when they are empty.
void installStaffRoutes(Server &server);

} // namespace standin
