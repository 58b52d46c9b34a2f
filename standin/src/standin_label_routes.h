#pragma once
// Goods label templates as the service keeps them ("label_template" rows): the list (all, or
// by "id": an unknown id answers an empty list), PUT save (an "id" null creates), DELETE
// {"id"}, the copy ("other/template/label/copy" {"id"}) and the label field catalogue
// ("other/template/label/field"). A saved picture under "template/" must name an object of the
// store in the firm's template folder.
#include <QString>

namespace standin {

class Server;

inline const QString kLabelTemplateStore = QStringLiteral("label_template");

void installLabelRoutes(Server &server);
// One 40 × 30 mm template with a name field, a barcode and a price; its id.
qint64 seedLabelTemplate(Server &server, const QString &name = QStringLiteral("货品标签"));

} // namespace standin
