#include "standin_cloud_print_routes.h"

#include "standin_excel_routes.h"
#include "standin_query.h"

namespace standin {

namespace {
Reply cloudPrintReply(int code, const QString &msg, const Json &rows = Json::array()) {
    Json body = {{"code", code}, {"msg", msg.toStdString()}, {"data", {{"row", rows}, {"total", rows.size()}}}};
    return Reply::json(body);
}

const char *const kCloudJobFields[] = {"deviceId", "deviceKey", "devicePort", "printerModel", "dmPaperSize",
                                       "jpAutoScale", "jpScale", "jpAutoAlign", "dmPaperLength", "dmPaperWidth"};
} // namespace

CloudPrintStandin::CloudPrintStandin(Server &server) : QObject(&server), m_server(server) {
    setObjectName(QStringLiteral("standinCloudPrint"));
    Box box;
    box.id = QStringLiteral("CB-1001");
    box.key = QStringLiteral("box-key-1001");
    box.printers = Json::array({{{"MDL", "XP-58"}, {"driver_name", "XP-58"}, {"driver_type", 1}, {"port", 1},
                                 {"printer_name", "前台小票机"}, {"printer_state", "idle"}, {"species", 2}},
                                {{"MDL", "TSC-244"}, {"driver_name", "TSC-244"}, {"driver_type", 0}, {"port", 2},
                                 {"printer_name", "仓库标签机"}, {"printer_state", "printing"}, {"species", 3}}});
    boxes << box;
    server.addHandler(QStringLiteral("GET"), QStringLiteral("/api/external_api/printer_list"),
                      [this](const Request &req, Server &) { return answer(req, false); }, false);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("/api/print/job"),
                      [this](const Request &req, Server &) { return answer(req, true); }, false);
}

QString CloudPrintStandin::apiRoot(const Server &server) {
    return QStringLiteral("http://127.0.0.1:%1/api/").arg(server.port());
}

Reply CloudPrintStandin::answer(const Request &req, bool job) {
    if (QString::fromUtf8(req.header("ApiKey")) != m_server.config().cloudPrintApiKey) {
        Reply r = cloudPrintReply(403, QStringLiteral("ApiKey无效"));
        r.status = 403;
        return r;
    }
    switch (mode) {
    case Mode::Ok: break;
    case Mode::Accepted: {
        Reply r = cloudPrintReply(200, QStringLiteral("accepted"));
        r.status = 201;
        return r;
    }
    case Mode::Refuse: return cloudPrintReply(refuseCode, refuseMessage);
    case Mode::ServerError: {
        Reply r;
        r.status = 500;
        r.body = "<html><body>500 Internal Server Error</body></html>";
        r.contentType = "text/html";
        return r;
    }
    case Mode::Stall: {
        Reply r = cloudPrintReply(200, QStringLiteral("ok"));
        r.delayMs = stallMs;
        return r;
    }
    }

    QString id;
    QString key;
    Job recorded;
    if (job) {
        const auto parts = parseMultipart(req.header("content-type"), req.body);
        if (!parts)
            return cloudPrintReply(400, QStringLiteral("不是multipart表单"));
        for (const auto &p : *parts) {
            if (p.fileName) {
                if (p.name == QLatin1String("jobFile")) {
                    recorded.fileName = *p.fileName;
                    recorded.png = p.body;
                }
                continue;
            }
            recorded.fields.append({p.name, QString::fromUtf8(p.body)});
        }
        const auto field = [&recorded](const char *name) -> std::optional<QString> {
            for (const auto &[k, v] : recorded.fields)
                if (k == QLatin1String(name))
                    return v;
            return std::nullopt;
        };
        for (const char *name : kCloudJobFields)
            if (!field(name))
                return cloudPrintReply(400, QStringLiteral("缺少参数") + QLatin1String(name));
        if (!recorded.png.startsWith("\x89PNG\r\n\x1a\n") || !recorded.fileName.endsWith(QLatin1String(".png")))
            return cloudPrintReply(400, QStringLiteral("jobFile不是PNG图片"));
        id = *field("deviceId");
        key = *field("deviceKey");
    } else {
        id = query(req, "deviceId").value_or(QString());
        key = query(req, "deviceKey").value_or(QString());
    }
    const auto box = std::find_if(boxes.cbegin(), boxes.cend(), [&id](const Box &b) { return b.id == id; });
    if (box == boxes.cend() || box->key != key)
        return cloudPrintReply(401, QStringLiteral("云盒不存在或密钥错误"));
    if (!job)
        return cloudPrintReply(200, QStringLiteral("ok"), box->printers);
    jobs << recorded;
    return cloudPrintReply(200, QStringLiteral("ok"));
}

CloudPrintStandin &cloudPrint(Server &server) {
    if (auto *existing = server.findChild<CloudPrintStandin *>(QStringLiteral("standinCloudPrint"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new CloudPrintStandin(server);
}

} // namespace standin

#include "moc_standin_cloud_print_routes.cpp"
