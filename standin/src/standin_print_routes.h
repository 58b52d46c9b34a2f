#pragma once
// Bill print templates as the service keeps them: the list by bill type with new, saved and
// deleted templates ("other/template/prt/list"), one template ("…/detail"), page settings
// ("…/update"), the preferred template ("…/top"), the printable fields ("…/field") and the
// system templates to copy ("other/template/sys/list"), and the firm's receipt printer
// settings: GET "other/config/receipt" {firm_id, ini_feed_lines, end_feed_lines, open_till,
// cut_paper} (0 and off until saved), POST with exactly those four keys but "firm_id", in
// that order, whole numbers and flags. A saved
// picture must name an object of the store in the firm's template folder.
#include <QList>
#include <QString>

namespace standin {

class Server;

inline const QString kPrtTemplateStore = QStringLiteral("prt_template");

void installPrintRoutes(Server &server);
// System templates ("other/template/sys/list"): copies answer without "data" while refused.
void setSysCopyRefused(Server &server, bool refused);
// POST "other/config/receipt" is refused ("保存失败") while set.
void setReceiptConfigRefused(Server &server, bool refused);
// Fixtures: firm templates of one bill type, two receipts (58 mm, 80 mm) and with withA4 an
// A4 sheet, none with margins of its own; their ids in list order.
QList<qint64> seedBillTemplates(Server &server, qint64 billTypeId, bool withA4);

} // namespace standin
