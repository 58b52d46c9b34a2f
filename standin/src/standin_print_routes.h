#pragma once
// Bill print templates as the service keeps them: the list by bill type with new, saved and
// deleted templates ("other/template/prt/list"), one template ("…/detail"), page settings
// ("…/update"), the preferred template ("…/top"), the printable fields ("…/field") and the
// system templates to copy ("other/template/sys/list"). A saved
// picture must name an object of the store in the firm's template folder.
#include <QString>

namespace standin {

class Server;

inline const QString kPrtTemplateStore = QStringLiteral("prt_template");

void installPrintRoutes(Server &server);
// System templates ("other/template/sys/list"): copies answer without "data" while refused.
void setSysCopyRefused(Server &server, bool refused);

} // namespace standin
