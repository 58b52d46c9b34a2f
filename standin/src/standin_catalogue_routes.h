#pragma once
// The service's goods classes and partner labels, kept in the store:
//   "goods_class" rows {id, name, par_id, sort_id, son_count} (son_count is computed on reading);
//   "customer_label" rows {id, name, type_name, sort_id, sys};
//   "label_usage" rows {label_id, tp_name, type}: which partner uses a label (tests seed it).
// Paths: "base/goods_class/list" (GET, POST, PUT, DELETE), "base/goods_class/top" (POST),
// "base/customer/label_group" (GET), "base/customer/label" (POST, DELETE),
// "base/customer/label_type" (POST), "base/customer/search_label" (GET).
//
// Refusals, as the service makes them: a class name that is empty, longer than 50 characters
// or already used by a sibling; a fourth level; an unknown parent or class; deleting a class
// that has sub-classes. A label or group name that is empty or longer than 50 characters; a
// label name already in its group; renaming a group to a name another group has.
namespace standin {

class Server;

// Installs the routes once.
void installCatalogueRoutes(Server &server);

} // namespace standin
