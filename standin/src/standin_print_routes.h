#pragma once
// Bill print templates as the service keeps them: the list by bill type with new, saved and
// deleted templates ("other/template/prt/list"), one template ("…/detail"), page settings
// ("…/update"), the preferred template ("…/top") and the printable fields ("…/field"). A saved
// picture must name an object of the store in the firm's template folder.
#include <QString>

namespace standin {

class Server;

inline const QString kPrtTemplateStore = QStringLiteral("prt_template");

void installPrintRoutes(Server &server);

} // namespace standin
