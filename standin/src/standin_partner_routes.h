#pragma once
// The partners a user pinned to the top of the partner lists: GET "base/tp/top" ("type": 1
// customers, 0 suppliers, empty both) lists them, PUT (with "id") pins a partner first, DELETE (with "id")
// unpins it and answers the number removed. Partners are the rows of the store "tp" (served
// at "base/tp/list" by the fixtures); pins live in the store "tp_top".
namespace standin {

class Server;

// Installs the routes once.
void installPartnerRoutes(Server &server);

} // namespace standin
