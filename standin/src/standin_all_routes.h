#pragma once
// Every route the stand-in program serves, in the order it installs them (later routes
// replace earlier ones of the same path): tests that stand for the whole service use it.
namespace standin {
class Server;
void installAllRoutes(Server &server);
} // namespace standin
