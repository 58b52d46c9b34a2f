#include "standin_bill_info_routes.h"

#include "standin_query.h"
#include "standin_server.h"

namespace standin {

namespace {
const QString kBillInfoStore = QStringLiteral("bill_info");

Reply billInfoGet(const Request &req, Server &s)
{
    const auto id = queryInt(req, "id");
    const auto type = queryInt(req, "type_id");
    if (!id || !type)
        return Reply::envelope(-1, QStringLiteral("参数错误"));
    const auto bill = s.store().find(kBillInfoStore, QString::number(*id));
    // A bill is found only under its own type, as the service keeps them apart.
    if (!bill || Store::text(bill->value("type_id", Json())) != QString::number(*type))
        return Reply::envelope(-1, QStringLiteral("单据不存在或已被删除"));
    return Reply::envelope(0, QStringLiteral("操作成功"), *bill);
}
} // namespace

void installBillInfoRoutes(Server &server)
{
    server.addHandler(QStringLiteral("GET"), QStringLiteral("bill/info"), billInfoGet);
}

} // namespace standin
