#pragma once
// The firm's settings as the service keeps them: bill types ("other/config/bill"), goods field
// names ("other/config/base_field"), the firm record ("sys/firm/info", "sys/firm/update") and
// feedback ("other/config/feedback"). Each body is checked the way the service checks it.
#include <QString>

namespace standin {

class Server;

inline const QString kBillConfigStore = QStringLiteral("bill_config");
inline const QString kBaseFieldStore = QStringLiteral("base_field");
inline const QString kFeedbackStore = QStringLiteral("feedback");

// Installs the routes once and seeds the bill types when their store is empty.
void installConfigRoutes(Server &server);

} // namespace standin
