#pragma once
// The firm's dangerous operations as the service runs them: the data reset ("sys/firm/init",
// which needs the main account, encrypted), backups of the whole in-memory store
// ("sys/firm/get_backup", "sys/firm/backup", "sys/firm/restore"; the five most recent are
// kept), the trade switch ("sys/firm/trade") and the cancellation of the account
// ("sys/register/cancel_register", only right after a "restore" code check of the main
// account; the account cannot sign in afterwards).
#include <QString>

namespace standin {

class Server;

// Installs the routes once.
void installFirmDataRoutes(Server &server);

// The names of the stored backups, newest first.
QStringList firmBackupNames(Server &server);

} // namespace standin
