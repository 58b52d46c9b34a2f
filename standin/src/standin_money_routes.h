#pragma once
// Money accounts and subjects ("base/subject/list", "base/subject/account",
// "base/subject/shop_init_acnt"), the system settings ("other/config/system" GET and POST,
// 29 keys in order and of their kinds), and the time zone and currency lists of the firm.
#include <QString>

namespace standin {

class Server;

inline const QString kSubjectStore = QStringLiteral("subject_acnt");
inline const QString kSystemConfigStore = QStringLiteral("system_config");

// Installs the routes once; seeds the subjects and the settings when their stores are empty.
// Shops are those of the "shop" store (two are seeded when it is empty).
void installMoneyRoutes(Server &server);

} // namespace standin
