#include "standin_mail_routes.h"

#include "standin_server.h"

#include <QRegularExpression>

namespace standin {

namespace {
bool deliverable(const QString &address) {
    static const QRegularExpression re(QStringLiteral("^[^@\\s<>,;\"]+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2,}$"));
    return re.match(address).hasMatch() && !address.toLower().endsWith(QLatin1String(".invalid"));
}
} // namespace

void installMailRoutes(Server &server) {
    if (server.property("standinMailRoutes").toBool())
        return;
    server.setProperty("standinMailRoutes", true);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("sys/login/verify_email"),
                      [](const Request &req, Server &) {
                          const auto email = req.queryValue(QStringLiteral("email"));
                          if (!email || email->isEmpty())
                              return Reply::envelope(-1, QStringLiteral("邮箱不能为空"));
                          return Reply::envelope(0, QStringLiteral("ok"), Json{{"valid", deliverable(*email)}});
                      },
                      false);
}

} // namespace standin
