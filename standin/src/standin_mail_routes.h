#pragma once
// The service's address check: GET "sys/login/verify_email" ("email") answers whether mail
// can reach the address. Used before sign-in, so no token is needed.
#include <QSet>
#include <QString>

namespace standin {

class Server;

// Installs the route once. Addresses are refused when they are not of the form name@domain.tld
// or their domain is under ".invalid" (the reserved name for domains that never exist).
void installMailRoutes(Server &server);

} // namespace standin
